/*
 * Turns failures into the German texts a user reads. File errors travel as TErrorFacts inside an
 * EFileError: ThrowFileError raises one, ErrorText words its kind, and FileErrorMessage and
 * ErrorTextWithPlace add the path or the position. ErrorTextOf picks the text for a standard
 * exception, and CurrentErrorText does so for the one being handled. What fits no case there ends
 * in one general text.
 */
#include "files/errors.h"

#include <cstdio>
#include <new>
#include <regex>
#include <system_error>

namespace vorlix {

namespace {
const char* const ProgramFaultText = "Unerwarteter Fehler im Programm; der Befehl wurde abgebrochen";
}  // namespace

std::string ErrorText(const TErrorFacts& f) {
  switch (f.Kind) {
    case TErrorKind::NotFound: return "Datei nicht gefunden";
    case TErrorKind::PathNotFound: return "Ungültiger Dateiname";
    case TErrorKind::TooManyOpenFiles: return "Zu viele geöffnete Dateien";
    case TErrorKind::AccessDenied: return "Dateizugriff verweigert";
    case TErrorKind::InUse:
      return "Die Datei wird von einem anderen Programm benutzt (etwa Excel oder dem laufenden Spiel); "
             "schließe es und versuche es noch einmal";
    case TErrorKind::ReadPastEnd: return "Versuch hinter dem Dateiende zu lesen";
    case TErrorKind::DiskFull: return "Zu wenig Speicherplatz";
    // The limit is written out in the text, so it does not follow a constant that changes
    // elsewhere.
    case TErrorKind::TooManyEntries:
      return "Die Datei enthält mehr als 4096 Einträge und kann nicht geladen werden";
    case TErrorKind::CountMismatch:
      return "Die Sprachdatei enthält " + std::to_string(f.Count) +
             " Einträge, die Schlüsseldatei aber " + std::to_string(f.Expected);
    case TErrorKind::TooLarge:
      return "Eintrag " + std::to_string(f.Entry.value_or(0)) +
             " ist zu lang: die Sprachdatei würde größer als 2 GiB, mehr als ihre 32-Bit-Positionen fassen; "
             "nichts wurde geschrieben";
    case TErrorKind::FileTooLarge:
      return "Die Datei ist größer als 2 GiB, mehr als die 32-Bit-Positionen einer Textdatei des Spiels fassen; "
             "sie wird nicht gelesen";
    case TErrorKind::NotRegularFile:
      return "Keine gewöhnliche Datei (ein Gerät oder eine Pipe); Vorlix liest und ersetzt nur gewöhnliche Dateien";
    case TErrorKind::AlreadyExists: return "Die Datei gibt es schon";
    case TErrorKind::TooManyLinks: return "Zu viele Ebenen symbolischer Verknüpfungen (eine Verknüpfung zeigt im Kreis?)";
    case TErrorKind::Replaced:
      return "Die Datei wurde nach dem Lesen durch eine andere oder eine Verknüpfung ersetzt; nichts wurde geschrieben. "
             "Bitte den Befehl erneut ausführen";
    case TErrorKind::ForeignLink:
      return "Eine Verknüpfung eines anderen Benutzers als dessen, worauf sie zeigt; Vorlix schreibt nicht durch sie";
    case TErrorKind::LinkToNothing:
      return "Die Verknüpfung zeigt auf eine Datei, die es nicht gibt; Vorlix legt durch eine Verknüpfung keine "
             "neue Datei an";
    // Here Code holds a TJournalDoubt, not a system error number. Only the file name is shown: in
    // "a/b.jnl" the last separator is at 1, so the name starts at 2. Without a separator
    // find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole path.
    case TErrorKind::ForeignJournal:
      return "Ein fremdes Journal (" + f.Path.substr(f.Path.find_last_of("\\/") + 1) + ") wurde nicht angewendet (" +
             JournalDoubtText(static_cast<TJournalDoubt>(f.Code)) +
             "); nichts wurde geschrieben. Stammt es nicht von einem abgebrochenen Speichern mit Vorlix, "
             "lösche es und versuche es noch einmal";
    case TErrorKind::IoError: break;
  }
  return "E/A-Fehler " + std::to_string(f.Code);
}

// The texts are clauses without a capital or full stop, since ErrorText and ForeignJournalNotice
// put them in brackets inside a sentence.
std::string JournalDoubtText(TJournalDoubt doubt) {
  switch (doubt) {
    case TJournalDoubt::NotAFile: return "es ist keine gewöhnliche Datei";
    case TJournalDoubt::Unreadable: return "es lässt sich nicht lesen";
    case TJournalDoubt::NotOurs: return "es ist kein vollständiges Journal dieser Version von Vorlix";
    case TJournalDoubt::OtherFiles: return "es nennt andere Dateien als die dieser Sprache";
    case TJournalDoubt::OtherOwner: return "es gehört einem anderen Benutzer";
    case TJournalDoubt::FilesChanged: return "die Dateien, die es nennt, sind nicht die, die sein Speichern geschrieben hat";
    case TJournalDoubt::ForeignLink: return "eine Sprachdatei ist eine Verknüpfung eines anderen Benutzers";
  }
  // Reached by a value outside the enumeration, which is possible because ErrorText casts a plain
  // code to TJournalDoubt.
  return "es ist kein vollständiges Journal dieser Version von Vorlix";
}

std::string ForeignJournalNotice(const std::string& shownPath, TJournalDoubt doubt) {
  return "Ein fremdes Journal „" + shownPath + "“ wurde nicht angewendet (" + JournalDoubtText(doubt) +
         "); die Dateien der Sprache bleiben, wie sie sind";
}

// The order of the tests matters: system_error and regex_error derive from runtime_error, so they
// come before the last step, which shows what() as it is. Tested later, they would show the
// library's own wording.
std::string ErrorTextOf(const std::exception& error) {
  if (const auto* file = dynamic_cast<const EFileError*>(&error)) return ErrorText(file->Facts());
  // A string or table larger than the library can hold is memory, too.
  if (dynamic_cast<const std::bad_alloc*>(&error) || dynamic_cast<const std::length_error*>(&error))
    return "Nicht genug Arbeitsspeicher; der Befehl wurde abgebrochen";
  if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
    TErrorFacts f;
    f.Code = system->code().value();
    return ErrorText(f);
  }
  // A regular expression too deep or too large for the text it is matched with.
  if (dynamic_cast<const std::regex_error*>(&error))
    return "Der reguläre Ausdruck lässt sich auf diesen Text nicht anwenden (zu aufwendig)";
  // The program raises runtime errors with German texts of its own; the
  // standard library raises these only for a fault of the program.
  const bool own = dynamic_cast<const std::runtime_error*>(&error) && !dynamic_cast<const std::range_error*>(&error) &&
                   !dynamic_cast<const std::overflow_error*>(&error) &&
                   !dynamic_cast<const std::underflow_error*>(&error);
  // A logic_error such as out_of_range is no runtime_error and so falls through to the general
  // text.
  if (own) return error.what();
  return ProgramFaultText;
}

// Call this only inside a catch block: a bare throw with no exception being handled ends the
// program through std::terminate.
std::string CurrentErrorText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return ErrorTextOf(e);
  } catch (...) {
    return ProgramFaultText;
  }
}

std::string FileErrorMessage(const TErrorFacts& f) {
  std::string text = ErrorText(f);
  if (!f.Path.empty()) text += ": " + f.Path;
  return text;
}

// Count, Expected, Entry and Offset keep their defaults, so a kind whose text needs them, such as
// CountMismatch or TooLarge, has to be thrown with facts the caller fills in.
void ThrowFileError(TErrorKind kind, const std::string& path, int code) {
  TErrorFacts f;
  f.Kind = kind;
  f.Path = path;
  f.Code = code;
  throw EFileError(std::move(f));
}

// Entry 12 with offset 255 gives "Eintrag 12, Byte 0xff"; with neither set the result is empty.
std::string ErrorPlace(const TErrorFacts& f) {
  if (f.Kind == TErrorKind::TooLarge) return {};  // its text names the entry
  std::string place;
  if (f.Entry) place = "Eintrag " + std::to_string(*f.Entry);
  if (f.Offset) {
    // The longest text, 7 characters and 16 hex digits with the closing null, takes 24 bytes.
    char buf[32];
    std::snprintf(buf, sizeof buf, "Byte 0x%llx", static_cast<unsigned long long>(*f.Offset));
    if (!place.empty()) place += ", ";
    place += buf;
  }
  return place;
}

// An empty place adds no brackets. The path is not appended here, unlike in FileErrorMessage.
std::string ErrorTextWithPlace(const TErrorFacts& facts) {
  const std::string place = ErrorPlace(facts);
  return ErrorText(facts) + (place.empty() ? "" : " (" + place + ")");
}

}  // namespace vorlix
