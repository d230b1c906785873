// Saving the loaded language into both of its files.

#include "UMain/UMain.h"

#include "UMain/busycursor.h"
#include "UMain/displaytext.h"
#include "install/installation.h"
#include "text/writer.h"
#include "text/filestamp.h"

#include <QScopeGuard>

namespace vorlix {

QString TfrmMain::SaveWarningText(const std::string& installDir, const std::string& code) {
  // The lines are parted by lone CRs; TMessageBoxes::Show turns each into a line feed before the
  // box gets the text.
  const QString cr = QStringLiteral("\r");
  const QString dir = ToDisplay(installDir);
  const QString lang = ToDisplay(code);
  return QStringLiteral("Klicke erst auf OK, wenn Du ein ") + cr + cr + QStringLiteral("Backup der Datei ") + dir +
         QStringLiteral("\\Text\\Text.") + lang + cr + QStringLiteral("und der Datei ") + dir +
         QStringLiteral("\\Text\\unicodeText.") + lang + cr + cr + QStringLiteral("gemacht hast.") + cr + cr +
         QStringLiteral("Ich übernehme keine Verantwortung für Schäden am Spiel oder PC!");
}

// Expects at least one name: an empty list would give the plural sentence with no file in it. From
// the second name on, a line begins with "und".
QString TfrmMain::ChangedElsewhereText(const std::vector<std::string>& files) {
  const QString cr = QStringLiteral("\r");
  const bool one = files.size() == 1;
  QString text = one ? QStringLiteral("Die Datei ") : QStringLiteral("Die Dateien ");
  for (std::size_t i = 0; i < files.size(); ++i)
    text += (i == 0 ? cr : cr + QStringLiteral("und ")) + ToDisplay(files[i]);
  return text + cr + (one ? QStringLiteral("wurde") : QStringLiteral("wurden")) +
         QStringLiteral(" nach dem Öffnen von einem anderen Programm geändert.") + cr + cr +
         (one ? QStringLiteral("Soll sie") : QStringLiteral("Sollen sie")) +
         QStringLiteral(" trotzdem überschrieben werden? Was das andere Programm geändert hat, geht dann verloren.");
}

// Asks first, writes second: a refusal at either question returns before the guard exists, so
// neither the files nor loaded_ change. The code is read once, so warning, save and restamp mean
// the same language.
void TfrmMain::cmdSaveClick() {
  const std::string code = SelectedCode();
  // Another program may have written the files since "Öffnen": its work is
  // only written over when the user says so.
  if (const auto changed = ChangedSince(loaded_); !changed.empty()) {
    // No is the default button, so Enter alone does not write over the other program's work.
    TMessage ask{ChangedElsewhereText(changed), QStringLiteral("Warnung!"), QMessageBox::Warning,
                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No};
    if (Message(ask) != QMessageBox::Yes) return;
  }
  if (Message(SaveWarningText(InstallDir, code), QStringLiteral("Warnung!"), QMessageBox::Warning,
              QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
    return;
  {
    // From now on the files are what this window wrote, also after a failure part way.
    const auto restamp = qScopeGuard([&] { loaded_ = StampLanguage(InstallDir, code); });
    TBusyCursor busy;
    // An exception leaves through the guard, which still restamps, and skips the success message
    // below.
    SaveLanguage(code);
  }
  Message(QStringLiteral("Speichern OK."), QStringLiteral("Info"), QMessageBox::Information, QMessageBox::Ok);
}

}  // namespace vorlix
