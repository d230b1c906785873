#include "UMain/UMain.h"
#include "UMain/appearance.h"
#include "UMain/messages.h"
#include "codepage/systemcodepage.h"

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
  const QCommandLineOption codePage(QStringLiteral("codepage"),
                                    QStringLiteral("Codepage der Texte: 874, 1250 bis 1258 (statt der des Systems)"),
                                    QStringLiteral("N"));
  parser.addOption(codePage);
  parser.process(app);

  vorlix::TStartup startup;
  if (parser.isSet(installDir)) startup.GivenDir = parser.value(installDir).toStdString();
  if (parser.isSet(codePage)) {
    const std::string given = parser.value(codePage).toStdString();
    startup.CodePage = vorlix::ParseCodePage(given);
    if (!startup.CodePage) {
      vorlix::TMessageBoxes().Show(nullptr, {QString::fromStdString(vorlix::UnknownCodePageText(given) + "."),
                                             QStringLiteral("Fehler"), QMessageBox::Critical, QMessageBox::Ok});
      return 2;
    }
  }
  vorlix::TfrmMain frmMain(std::move(startup));
  if (!frmMain.MayShow()) return 0;
  frmMain.show();
  return QApplication::exec();
}
