// The window beside the work it wraps: opening a language against loading it
// alone; starting the editor against starting an empty Qt window the same
// way, with the peak memory of each.
#include "UMain.h"
#include "languages.h"
#include "reader.h"

#include <QApplication>
#include <QComboBox>
#include <QListView>

#include <benchmark/benchmark.h>

#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vorlix;
using namespace vorlix::bench;

extern char** environ;

namespace {

class TSilent final : public TMessageSeam {
public:
  QMessageBox::StandardButton Show(QWidget*, const TMessage&) override { return QMessageBox::Ok; }
};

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
    LoadLanguage(*table, game.Dir(), "ENG", [](std::string_view) {});
    benchmark::DoNotOptimize(table->TextCount);
  }
  Label(state);
}

// Runs the probe to its end; returns the peak resident memory it reports, in MiB.
double RunProbe(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  char out[] = "/tmp/vorlix-probe-XXXXXX";
  const int fd = mkstemp(out);
  if (fd < 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fd, 1);
  pid_t pid;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned == 0) waitpid(pid, &status, 0);
  ::close(fd);
  std::ifstream report(out);
  long kib = -1;
  report >> kib;
  ::unlink(out);
  if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || kib < 0) return -1;
  return kib / 1024.0;
}

void Probe(benchmark::State& state, const std::vector<std::string>& args) {
  double peak = 0;
  for (auto _ : state) {
    const double mib = RunProbe(args);
    if (mib < 0) state.SkipWithError("probe failed");
    peak = std::max(peak, mib);
  }
  state.counters["peak_MiB"] = peak;
}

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
BENCHMARK(BM_Start_EmptyWindow)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Start_Editor)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Start_EditorWithWorstCaseOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  probe = QCoreApplication::applicationDirPath().toStdString() + "/vorlix_startup_probe";
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
