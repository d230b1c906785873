#include "window/UMain.h"
#include "window/appearance.h"
#include "window/arguments.h"

#include <QApplication>

#include <cstdio>
#include <optional>

namespace {

// A program without a console (Windows) says it in a box, elsewhere on the terminal.
void Tell(const QString& text, bool error) {
#ifdef _WIN32
  vorlix::TMessageBoxes().Show(nullptr, vorlix::TMessage{text, error ? QStringLiteral("Fehler") : vorlix::AppTitle,
                                                         error ? QMessageBox::Critical : QMessageBox::Information,
                                                         QMessageBox::Ok});
#else
  std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), error ? stderr : stdout);
#endif
}

// Help and a wrong argument, said before there is a window system: on a
// terminal without a display the answer comes all the same. Returns the exit
// status, or nothing when the editor is to start.
std::optional<int> Answered(const vorlix::TArguments& args) {
  if (args.Help) {
    Tell(vorlix::UsageText(), false);
    return 0;
  }
  if (!args.Error.isEmpty()) {
    Tell(args.Error + QStringLiteral("\n\n") + vorlix::UsageText(), true);
    return 2;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
#ifndef _WIN32
  QStringList given;
  for (int i = 0; i < argc; ++i) given << QString::fromLocal8Bit(argv[i]);
  if (const auto status = Answered(vorlix::ParseArguments(given))) return *status;
#endif
  QApplication app(argc, argv);
  // The name, not the display name: Qt would append a display name to the window's caption.
  QApplication::setApplicationName(QStringLiteral("Vorlix"));
  vorlix::LoadGermanTranslations(app);

  const vorlix::TArguments args = vorlix::ParseArguments(QApplication::arguments());
  if (const auto status = Answered(args)) return *status;

  vorlix::TStartup startup;
  startup.GivenDir = args.GivenDir;
  startup.CodePage = args.CodePage;
  vorlix::TfrmMain frmMain(std::move(startup));
  if (!frmMain.MayShow()) return 0;
  frmMain.show();
  return QApplication::exec();
}
