// The window beside the work it wraps: opening a language against loading it
// alone; starting the editor against starting an empty Qt window the same
// way, with the peak memory of each.
#include "window/UMain.h"
#include "window/memospelling.h"
#include "bench/languages.h"
#include "tests/support/loading.h"
#include "text/reader.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QThread>

#include <benchmark/benchmark.h>

#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vorlix;
using namespace vorlix::test;
using namespace vorlix::bench;

// POSIX leaves the declaration of environ to the program. RunProbe passes it to posix_spawn, so
// the probe inherits this process's environment, including the QT_QPA_PLATFORM that main sets.
extern char** environ;

namespace {

// Answers each message with OK and shows no box, since a modal box would stop the run until
// somebody clicked it. The window gets a plain pointer to it, so it is declared before the window
// and destroyed after it.
class TSilent final : public TMessageSeam {
public:
  QMessageBox::StandardButton Show(QWidget*, const TMessage&) override { return QMessageBox::Ok; }
};

// Argument 0 selects the worst case, every other value the typical game. Label repeats the same
// test, so the two must change together.
TShape ShapeOf(const benchmark::State& state) { return state.range(0) == 0 ? TShape::WorstCase : TShape::Typical; }
void Label(benchmark::State& state) { state.SetLabel(state.range(0) == 0 ? "worst case" : "typical"); }

// From "Öffnen" to the filled key list.
void BM_Window_Open(benchmark::State& state) {
  TBenchGame game(ShapeOf(state));
  TSilent silent;
  TStartup startup;
  startup.GivenDir = game.Dir();
  startup.Messages = &silent;
  TfrmMain frm(std::move(startup));
  frm.cmbLang->setCurrentIndex(frm.cmbLang->findText(QStringLiteral("ENG")));
  for (auto _ : state) {
    // The timed part is the read alone. The unload below runs with the clock stopped, so that the
    // next pass starts from an unloaded language again.
    frm.cmdReadClick();
    if (frm.lstKeys->model()->rowCount() == 0) state.SkipWithError("nothing loaded");
    state.PauseTiming();
    frm.cmdUnloadClick();
    state.ResumeTiming();
  }
  Label(state);
}

void BM_Window_LoadLanguageAlone(benchmark::State& state) {
  TBenchGame game(ShapeOf(state));
  auto table = std::make_unique<TTextTable>();
  for (auto _ : state) {
    // The same table is loaded again on each pass, so from the second pass on the time includes
    // replacing what the previous pass left in it. Progress or other messages go to an empty
    // callback.
    LoadLanguage(*table, game.Dir(), "ENG", [](std::string_view) {});
    benchmark::DoNotOptimize(table->TextCount);
  }
  Label(state);
}

// Each command of the window on the worst case, shown, from the handler's
// call to the end of the repaint it causes.
enum TCommand { Open, Sort, Search, QuickJump, Apply, Save };

// Delivers the events already waiting and then paints at once. repaint() does not wait for the
// event loop as update() would, so the painting falls inside the time of whoever calls this.
void Settle(TfrmMain& frm) {
  QCoreApplication::processEvents();
  frm.repaint();
}

void SelectFirstRow(TfrmMain& frm) {
  frm.lstKeys->selectionModel()->setCurrentIndex(frm.lstKeys->model()->index(0, 0),
                                                 QItemSelectionModel::ClearAndSelect);
}

void BM_Window_Command(benchmark::State& state) {
  TBenchGame game(TShape::WorstCase);
  TSilent silent;  // answers every box with OK at once
  TStartup startup;
  startup.GivenDir = game.Dir();
  startup.Messages = &silent;
  TfrmMain frm(std::move(startup));
  frm.show();
  frm.cmbLang->setCurrentIndex(frm.cmbLang->findText(QStringLiteral("ENG")));
  frm.cmdReadClick();
  Settle(frm);
  // The benchmark's argument is the enum's number and also the index into labels, so the order of
  // TCommand, the order of labels and the DenseRange at the registration have to agree.
  const auto command = static_cast<TCommand>(state.range(0));
  const char* labels[] = {"Öffnen", "alphabetisch sortieren", "Go! (nicht gefunden, Groß/klein gleich)",
                          "Schnellsuche zum letzten Schlüssel", "Übernehmen (längster Text)",
                          "Speichern ohne Meldungen"};
  state.SetLabel(labels[command]);
  // Finds the entry with the longest text for Apply; on a tie the first one stays. This and
  // lastKey read the table directly and rely on the load above having filled it.
  int longest = 0;
  for (int i = 0; i < frm.Table().TextCount; ++i)
    if (frm.Table().Texts[i].Text.size() > frm.Table().Texts[longest].Text.size()) longest = i;
  const QString lastKey = QString::fromLatin1(frm.Table().Texts[frm.Table().TextCount - 1].Key.data(),
                                              static_cast<qsizetype>(frm.Table().Texts[frm.Table().TextCount - 1].Key.size()));
  for (auto _ : state) {
    state.PauseTiming();
    // Puts the window into the same starting state before each pass, with the clock stopped. Sort
    // loads the language afresh, because a second sort would otherwise meet a list that is already
    // in order.
    switch (command) {
      case Open:
      case Sort:
        frm.cmdUnloadClick();
        if (command == Sort) frm.cmdReadClick();
        break;
      case Search:
        SelectFirstRow(frm);
        frm.chkCase->setChecked(true);  // upper and lower case alike: the slower search
        frm.txtSearch->setText(QStringLiteral("kommt nirgends vor"));
        break;
      case QuickJump:
        // QLineEdit emits textChanged only when the text really changes. Without the clearing, the
        // second pass would set the same key again and measure nothing; with the signals blocked,
        // the clearing itself starts no jump.
        frm.txtQuick->blockSignals(true);
        frm.txtQuick->clear();
        frm.txtQuick->blockSignals(false);
        SelectFirstRow(frm);
        break;
      case Apply:
        frm.lstKeys->selectionModel()->setCurrentIndex(frm.lstKeys->model()->index(longest, 0),
                                                       QItemSelectionModel::ClearAndSelect);
        // Adds one more exclamation mark to what the memo shows, so that there is an edit to apply
        // on each pass.
        frm.memText->setPlainText(frm.memText->toPlainText() + QStringLiteral("!"));
        break;
      case Save:
        break;
    }
    // Works off the events and painting that the preparation caused before the clock runs again;
    // otherwise they would be charged to the command.
    Settle(frm);
    state.ResumeTiming();
    switch (command) {
      case Open: frm.cmdReadClick(); break;
      case Sort: frm.cmdSortClick(); break;
      case Search: frm.cmdSearchClick(); break;
      case QuickJump: frm.txtQuick->setText(lastKey); break;
      case Apply: frm.cmdApplyClick(); break;
      case Save: frm.cmdSaveClick(); break;
    }
    // Still inside the timing: the repaint is part of what the command costs the user.
    Settle(frm);
  }
}

// Runs the probe to its end; returns the peak resident memory it reports, in MiB.
double RunProbe(const std::vector<std::string>& args) {
  // posix_spawn wants an array of char* ended by a null pointer. The pointers lead into the
  // strings of args, which must stay unchanged until the call is done.
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // A writable array, not a pointer to a literal, because mkstemp replaces the X characters in
  // place with the name it chose.
  char out[] = "/tmp/vorlix-probe-XXXXXX";
  const int fd = mkstemp(out);
  if (fd < 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Makes the temporary file the child's standard output. The parent reads the report through a
  // stream of its own, which starts at the beginning of the file, whereas the shared descriptor
  // stands behind what the child wrote.
  posix_spawn_file_actions_adddup2(&actions, fd, 1);
  pid_t pid;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned == 0) waitpid(pid, &status, 0);
  ::close(fd);
  std::ifstream report(out);
  // Stays at -1 when the report is empty, which the test below turns into a failure.
  long kib = -1;
  report >> kib;
  ::unlink(out);
  // A probe that could not start, died from a signal, returned a status other than 0 or reported
  // nothing gives -1. status stays 0 after a failed spawn, so spawned has to be tested as well.
  if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || kib < 0) return -1;
  return kib / 1024.0;
}

// Times whole runs of the probe, from its start to its end, and reports the largest peak of all
// passes rather than their mean. A failed run returns -1 and cannot lower that peak.
void Probe(benchmark::State& state, const std::vector<std::string>& args) {
  double peak = 0;
  for (auto _ : state) {
    const double mib = RunProbe(args);
    if (mib < 0) state.SkipWithError("probe failed");
    peak = std::max(peak, mib);
  }
  state.counters["peak_MiB"] = peak;
}

// Global because the benchmarks are plain functions that take nothing but the state. main fills it
// before it runs them.
std::string probe;  // the probe program, next to this one

void BM_Start_EmptyWindow(benchmark::State& state) { Probe(state, {probe, "empty"}); }

void BM_Start_Editor(benchmark::State& state) {
  TBenchGame game(TShape::WorstCase);
  Probe(state, {probe, "editor", game.Dir()});
}

void BM_Start_EditorWithWorstCaseOpen(benchmark::State& state) {
  TBenchGame game(TShape::WorstCase);
  Probe(state, {probe, "editor", game.Dir(), "open"});
}

}  // namespace

BENCHMARK(BM_Window_LoadLanguageAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Window_Open)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// DenseRange includes both ends, so this gives one run for each value from Open (0) to Save (5).
BENCHMARK(BM_Window_Command)->DenseRange(Open, Save)->Unit(benchmark::kMillisecond);
// One keystroke in the middle of a 64 KB text of the memo, with the
// spelling's underlines kept (en_US, Debian's hunspell-en-us) beside the
// same keystroke without a dictionary: what the spelling adds per key.
void BM_Window_KeystrokeIn64KbText(benchmark::State& state) {
  TBenchGame game(TShape::Typical);
  TSilent silent;
  TStartup startup;
  startup.GivenDir = game.Dir();
  startup.Messages = &silent;
  TfrmMain frm(std::move(startup));
  frm.show();
  frm.cmbLang->setCurrentIndex(frm.cmbLang->findText(QStringLiteral("ENG")));
  frm.cmdReadClick();
  const bool spelling = state.range(0) == 0;
  if (!spelling) frm.Spelling().SetLanguage("");
  // Waits at most 2000 times 5 ms, about ten seconds, for the dictionary, and keeps handling
  // events meanwhile. Without spelling the loop ends before its first pass.
  for (int i = 0; spelling && !frm.Spelling().Ready() && i < 2000; ++i) {
    QApplication::processEvents();
    QThread::msleep(5);
  }
  if (spelling && !frm.Spelling().Ready()) {
    state.SkipWithError("kein en_US (hunspell-en-us)");
    return;
  }
  QString text;
  const char* words[] = {"police ", "chase ", "Polize ", "%d ", "laps\n", "runde ", "12 "};
  // The seven words have 37 characters together. 1771 full rounds give 65527, then "police " and
  // "chase " take the text to 65540, the first size not below 65536.
  for (int k = 0; text.size() < 64 * 1024; ++k) text += QString::fromLatin1(words[k % 7]);
  frm.memText->setPlainText(text);
  state.SetLabel(spelling ? "mit Rechtschreibung" : "ohne Wörterbuch");
  QTextCursor cursor(frm.memText->document());
  int k = 0;
  for (auto _ : state) {
    // Moves through 64 neighbouring positions, so that the edit falls into different words and
    // gaps. Inserting and deleting leave the text as it was, and one pass therefore times two
    // changes of the document.
    cursor.setPosition(32 * 1024 + (k++ % 64));
    cursor.insertText(QStringLiteral("x"));
    cursor.deletePreviousChar();
  }
  state.counters["Unterstrichen"] = static_cast<double>(frm.Spelling().Underlined().size());
}

BENCHMARK(BM_Window_KeystrokeIn64KbText)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// The count is fixed because the work happens in a child process, whose CPU time is missing from
// the CPU time measured here; the library would otherwise choose the count from its own
// measurements.
BENCHMARK(BM_Start_EmptyWindow)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Start_Editor)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Start_EditorWithWorstCaseOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
  // Has to come before QApplication, which picks its platform plugin when it is constructed. A
  // platform the caller has set is kept; otherwise the windows are drawn without a display.
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  // applicationDirPath needs the application object, so this cannot move above it.
  probe = QCoreApplication::applicationDirPath().toStdString() + "/vorlix_startup_probe";
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
