#include "UMain/UMain.h"
#include "UMain/appearance.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // The name, not the display name: Qt would append a display name to the window's caption.
  QApplication::setApplicationName(QStringLiteral("Vorlix"));
  vorlix::LoadGermanTranslations(app);

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Editor für die Texte von Need For Speed Hot Pursuit 2"));
  parser.addHelpOption();
  const QCommandLineOption installDir(QStringLiteral("install-dir"),
                                      QStringLiteral("Installationsordner des Spiels (statt der Registry)"),
                                      QStringLiteral("ORDNER"));
  parser.addOption(installDir);
  parser.process(app);

  vorlix::TStartup startup;
  if (parser.isSet(installDir)) startup.GivenDir = parser.value(installDir).toStdString();
  vorlix::TfrmMain frmMain(std::move(startup));
  if (!frmMain.MayShow()) return 0;
  frmMain.show();
  return QApplication::exec();
}
