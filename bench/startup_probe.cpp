// Started by the window benchmarks as a process of its own: either the editor
// as the program starts it, or an empty Qt window started the same way. It
// ends as soon as the window is shown (after opening a language, if asked).
//
// usage: startup_probe editor DIR [open] | startup_probe empty
#include "window/UMain.h"
#include "window/appearance.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// The peak resident memory of this program since it started, in KiB. Unlike
// getrusage it does not count what the parent used before exec.
long PeakKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

class TSilent final : public vorlix::TMessageSeam {
public:
  QMessageBox::StandardButton Show(QWidget*, const vorlix::TMessage&) override { return QMessageBox::Ok; }
};

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) return 2;
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vorlix"));
  vorlix::LoadGermanTranslations(app);
  const bool editor = std::strcmp(argv[1], "editor") == 0;
  const bool open = argc > 3 && std::strcmp(argv[3], "open") == 0;

  std::unique_ptr<QWidget> window;
  TSilent silent;
  if (editor) {
    if (argc < 3) return 2;
    vorlix::TStartup startup;
    startup.GivenDir = argv[2];
    startup.Messages = &silent;
    auto frm = std::make_unique<vorlix::TfrmMain>(std::move(startup));
    if (!frm->MayShow()) return 1;
    window = std::move(frm);
  } else {
    window = std::make_unique<QWidget>();
    window->setFixedSize(368, 312);
  }
  window->show();
  QTimer::singleShot(0, [&] {
    if (open) static_cast<vorlix::TfrmMain*>(window.get())->cmdRead->click();
    QApplication::quit();
  });
  const int rc = QApplication::exec();
  std::printf("%ld\n", PeakKiB());
  return rc;
}
