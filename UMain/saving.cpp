// Saving the loaded language into both of its files.

#include "UMain/UMain.h"

#include "UMain/busycursor.h"
#include "UMain/displaytext.h"
#include "install/installation.h"
#include "text/writer.h"

namespace vorlix {

QString TfrmMain::SaveWarningText(const std::string& installDir, const std::string& code) {
  const QString cr = QStringLiteral("\r");
  const QString dir = ToDisplay(installDir);
  const QString lang = ToDisplay(code);
  return QStringLiteral("Klicke erst auf OK, wenn Du ein ") + cr + cr + QStringLiteral("Backup der Datei ") + dir +
         QStringLiteral("\\Text\\Text.") + lang + cr + QStringLiteral("und der Datei ") + dir +
         QStringLiteral("\\Text\\unicodeText.") + lang + cr + cr + QStringLiteral("gemacht hast.") + cr + cr +
         QStringLiteral("Ich übernehme keine Verantwortung für Schäden am Spiel oder PC!");
}

void TfrmMain::cmdSaveClick() {
  const std::string code = SelectedCode();
  if (Message(SaveWarningText(InstallDir, code), QStringLiteral("Warnung!"), QMessageBox::Warning,
              QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
    return;
  {
    TBusyCursor busy;
    SaveLanguage(code);
  }
  Message(QStringLiteral("Speichern OK."), QStringLiteral("Info"), QMessageBox::Information, QMessageBox::Ok);
}

}  // namespace vorlix
