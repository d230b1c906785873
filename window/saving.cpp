// Saving the loaded language into both of its files.

#include "window/UMain.h"

#include "window/busycursor.h"
#include "window/displaytext.h"
#include "install/installation.h"
#include "codepage/systemcodepage.h"
#include "install/paths.h"
#include "text/filestamp.h"
#include "text/writer.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>

#include <filesystem>

namespace vorlix {

namespace {

// A game file as the window names it to the user. On Windows the path as the
// registry builds it, in the system's ANSI code page (what the A-functions of
// the file system take, whatever code page the texts are shown in): the path
// the user finds in Explorer. Elsewhere where the file lies on this system
// (in a Wine prefix, say), found as it is written: the user copies it from
// there.
QString ShownFile(const std::string& path) {
#ifdef _WIN32
  return ToDisplay(path, SystemCodePage());
#else
  std::error_code ec;
  std::filesystem::path native = std::filesystem::weakly_canonical(ToNativePath(path), ec);
  if (ec) native = ToNativePath(path);
  return QFile::decodeName(QByteArray::fromStdString(native.string()));
#endif
}

}  // namespace

QString TfrmMain::SaveWarningText(const std::string& installDir, const std::string& code) {
  const QString cr = QStringLiteral("\r");
#ifdef _WIN32
  // The folder as the registry holds it, then the file's name.
  const QString text = ShownFile(installDir + "\\Text\\Text." + code);
  const QString wide = ShownFile(installDir + "\\Text\\unicodeText." + code);
#else
  const QString text = ShownFile(LanguageFilePath(installDir, code));
  const QString wide = ShownFile(WideLanguageFilePath(installDir, code));
#endif
  return QStringLiteral("Klicke erst auf OK, wenn Du ein ") + cr + cr + QStringLiteral("Backup der Datei ") + text +
         cr + QStringLiteral("und der Datei ") + wide + cr + cr + QStringLiteral("gemacht hast.") + cr + cr +
         QStringLiteral("Ich übernehme keine Verantwortung für Schäden am Spiel oder PC!");
}

QString TfrmMain::ChangedElsewhereText(const std::vector<std::string>& files) {
  const QString cr = QStringLiteral("\r");
  const bool one = files.size() == 1;
  QString text = one ? QStringLiteral("Die Datei ") : QStringLiteral("Die Dateien ");
  for (std::size_t i = 0; i < files.size(); ++i)
    text += (i == 0 ? cr : cr + QStringLiteral("und ")) + ShownFile(files[i]);
  return text + cr + (one ? QStringLiteral("wurde") : QStringLiteral("wurden")) +
         QStringLiteral(" nach dem Öffnen von einem anderen Programm geändert.") + cr + cr +
         (one ? QStringLiteral("Soll sie") : QStringLiteral("Sollen sie")) +
         QStringLiteral(" trotzdem überschrieben werden? Was das andere Programm geändert hat, geht dann verloren.");
}

namespace {

// The user answered "Nein": the save ends without a word.
struct TSaveDeclined {};

}  // namespace

bool TfrmMain::MayOverwrite(TLanguageStamp& accepted, bool busy) {
  TLanguageStamp now = StampLanguageFiles(accepted.Files);
  const auto changed = ChangedFiles(accepted, now);
  if (changed.empty()) return true;
  // The question needs the normal cursor, the work after it the busy one; the
  // cursor changes only when there is a question.
  if (busy) QApplication::restoreOverrideCursor();
  const auto again = qScopeGuard([busy] {
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
  });
  TMessage ask{ChangedElsewhereText(changed), QStringLiteral("Warnung!"), QMessageBox::Warning,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No};
  if (Message(ask) != QMessageBox::Yes) return false;
  // What the user agreed to write over is this state of the files; a later
  // change is asked about again.
  accepted = std::move(now);
  return true;
}

void TfrmMain::cmdSaveClick() {
  const std::string code = SelectedCode();
  // Another program may have written the files since "Öffnen": its work is
  // only written over when the user says so. Asked before the warning, and
  // again just before the files are replaced: the warning sends the user off
  // to copy the files, just when another program may write them.
  TLanguageStamp accepted = loaded_;
  if (!MayOverwrite(accepted, false)) return;
  if (Message(SaveWarningText(game_.Dir, code), QStringLiteral("Warnung!"), QMessageBox::Warning,
              QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
    return;
  try {
    TBusyCursor busy;
    // The files opened are the files saved: resolved once, at "Öffnen", and
    // replaced only while they are still the files the user agreed to.
    SaveLanguage(
        *table_, accepted.Files, SystemFiles(),
        [&] {
          if (!MayOverwrite(accepted, true)) throw TSaveDeclined{};
        },
        &accepted.Text.Identity, &accepted.Wide.Identity);
  } catch (const TSaveDeclined&) {
    return;
  }
  // The files are now what this window wrote.
  loaded_ = StampLanguage(accepted.Files);
  Message(QStringLiteral("Speichern OK."), QStringLiteral("Info"), QMessageBox::Information, QMessageBox::Ok);
}

}  // namespace vorlix
