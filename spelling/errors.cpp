/*
 * Builds the German message of a spelling error from its kind and facts. ESpellingError calls
 * SpellingErrorText once, when constructed, and keeps the facts beside the finished text for
 * callers that need more than the message.
 */
#include "spelling/errors.h"

namespace vorlix::spelling {

namespace {

std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

// The shift rounds down to whole MiB: 1572864 bytes, one and a half, show as "1 MiB".
std::string MiB(std::int64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

}  // namespace

std::string SpellingErrorText(const TSpellingErrorFacts& f) {
  using K = TSpellingErrorKind;
  switch (f.Kind) {
    case K::NoDictionary: {
      // Put together from parts: the names only when the code has some, then the folders searched,
      // then a hint for the platform. The hints end without a full stop because the shared last
      // line continues the sentence.
      std::string text = "Kein Wörterbuch für " + f.Language;
      if (!f.Names.empty()) text += " (" + Joined(f.Names) + ")";
      text += " gefunden; gesucht in " + (f.Folders.empty() ? std::string("keinem Ordner") : Joined(f.Folders)) + ". ";
#ifdef _WIN32
      text += "Lege das Wörterbuch (NAME.dic und NAME.aff) in den Ordner dictionaries neben dem Programm";
#else
      if (!f.Package.empty()) text += "Installiere das Debian-Paket " + f.Package + " (sudo apt install " + f.Package + ")";
      else text += "Debian hat kein Paket dafür: lege ein Wörterbuch (NAME.dic und NAME.aff) in /usr/share/hunspell";
#endif
      return text + " oder nenne eines mit --dictionary NAME oder --dictionary DATEI.dic";
    }
    case K::DictionaryNotFound:
      return "Das Wörterbuch „" + f.Value + "“ gibt es nicht; gesucht in " +
             (f.Folders.empty() ? std::string("keinem Ordner") : Joined(f.Folders));
    case K::AffixFileMissing: return "Die Affixdatei (.aff) neben dem Wörterbuch fehlt";
    case K::NotAFile: return "keine gewöhnliche Datei";
    case K::Unreadable: return "lässt sich nicht lesen";
    case K::TooLarge:
      return "zu groß (" + MiB(f.Size) + "; angenommen werden höchstens " + MiB(f.Bound) + ")";
    case K::UnknownEncoding: return "unbekannte Kodierung des Wörterbuchs „" + f.Value + "“ (SET)";
    case K::BrokenUtf8: return "kein gültiges UTF-8 (Wortlisten sind UTF-8)";
    case K::WordTooLong: return "das Wort ist zu lang (höchstens " + std::to_string(f.Bound) + " Bytes)";
    case K::TooManyWords: return "zu viele Wörter (höchstens " + std::to_string(f.Bound) + ")";
  }
  // Reached only by a value outside the cases above. Without a default label, compilers can warn
  // when a new kind has no case.
  return "Fehler der Rechtschreibprüfung";
}

// The base class is initialised before facts_, so the text is built before the facts are moved
// away.
ESpellingError::ESpellingError(TSpellingErrorFacts facts)
    : std::runtime_error(SpellingErrorText(facts)), facts_(std::move(facts)) {}

}  // namespace vorlix::spelling
