/*
 * Turns the facts of a failed exchange or command into a German message. A caller starts from
 * FormatFacts(), fills in the fields its kind needs and may still change the kind before throwing,
 * as RefuseOtherLanguage() does; FormatErrorText() then chooses the sentence by Kind. The small
 * helpers build the parts that several sentences share, so a change to one reaches every message
 * using it. No state is kept between calls, and a fact left unset is not reported: numbers read as
 * 0 and strings as empty. File and Line are not put into the text here.
 */
#include "exchange/errors.h"

#include "codepage/codepage.h"
#include "codepage/systemcodepage.h"
#include "exchange/limits.h"
#include "textutil/numbertext.h"
#include "exchange/tocodepage.h"
#include "exchange/cells.h"
#include "install/installation.h"
#include "files/errors.h"
#include "text/table.h"

namespace vorlix::formats {

namespace {

// An unset number counts as 0. The cast to unsigned would turn -1 into 18446744073709551615, so a
// count handed over must not be negative.
std::string Count(const std::optional<std::int64_t>& n) { return CountText(static_cast<std::uint64_t>(n.value_or(0))); }
// The same rule as for Count(): unset is 0, and a negative size would come out enormous.
std::string Size(const std::optional<std::int64_t>& n) { return SizeText(static_cast<std::uint64_t>(n.value_or(0))); }
// Plain decimal digits with the sign kept, for values that are not counts or sizes to be dressed
// up, such as a packing method, a code page or a line.
std::string Number(const std::optional<std::int64_t>& n) { return std::to_string(n.value_or(0)); }
std::string Number(const std::optional<int>& n) { return std::to_string(n.value_or(0)); }
// The mask keeps the low eight bits, so the value always fits a byte: 0x81 stays 0x81, 0x181
// becomes 0x81 too, and an unset value is shown as byte 0.
std::string Hex2(const std::optional<std::int64_t>& n) { return ByteText(static_cast<unsigned char>(n.value_or(0) & 0xFF)); }

// What a workbook's reader puts before each fault of its archive or XML.
std::string Unreadable(const TFormatErrorFacts& f) { return "keine lesbare " + f.Format + "-Datei: "; }
// Ends right after the closing quote, so what a caller appends has to begin with a space and a
// verb: with Format ".xlsx" and Name "a.xml" the start reads: keine lesbare .xlsx-Datei: "a.xml".
std::string Member(const TFormatErrorFacts& f) { return Unreadable(f) + "\"" + f.Name + "\""; }
// Both forms can open a sentence and are followed by a singular verb, so the callers need no
// second wording for a cell without a name.
std::string CellOrAny(const TFormatErrorFacts& f) { return f.Cell.empty() ? "Eine Zelle" : "Zelle " + f.Cell; }
std::string EntryOf(const TFormatErrorFacts& f) { return "Eintrag " + Number(f.Entry) + " \"" + f.Key + "\""; }
// Where the game's folder came from, and how to name another.
std::string Whence(const TFormatErrorFacts& f) {
  // Other holds an option's name here. Empty gives the registry as the source; "--install-dir"
  // adds nothing, and any other option is named in brackets, so "--x" yields " (--x)".
  return f.Other.empty() ? " (aus der Registry)" : f.Other == "--install-dir" ? "" : " (" + f.Other + ")";
}
std::string OtherWay(const TFormatErrorFacts& f) {
  // Points back to the option that gave the folder, since that is the one to correct; a folder
  // from the registry came from no option, so --install-dir is offered instead. The leading
  // newline sets the advice on a line of its own.
  return "\nGib mit " + (f.Other.empty() ? std::string("--install-dir") : f.Other) +
         " den Ordner an, in dem der Ordner Text liegt.";
}
std::string InMember(const TFormatErrorFacts& f) {
  // Uses MemberLine and MemberColumn, which count inside the unpacked member. They must not be
  // mixed up with Line, which belongs to the file the user named.
  return " (Zeile " + Number(f.MemberLine) + ", Spalte " + Number(f.MemberColumn) + ")";
}

}  // namespace

namespace {

// The words the game's own files get for the same failure.
std::string GameFileText(TErrorKind kind) {
  // Sets nothing but the kind and leaves the wording to ErrorText(), so a change there carries
  // over to exchange files. It therefore suits kinds whose text needs no further fact.
  TErrorFacts facts;
  facts.Kind = kind;
  return ErrorText(facts);
}

}  // namespace

// Every case returns its finished sentence except Text and Problems, which leave the switch and
// hand back f.Text. There is no default, so a compiler that warns about unhandled enumerators can
// point to a new kind without a sentence; without a case, such a kind would show f.Text, which is
// usually empty.
std::string FormatErrorText(const TFormatErrorFacts& f) {
  using K = TFormatErrorKind;
  switch (f.Kind) {
    case K::Text:
    case K::Problems: break;

    case K::ZipNoDirectory: return Unreadable(f) + "kein Zip-Archiv (sein Inhaltsverzeichnis fehlt)";
    case K::ZipMultiPart: return Unreadable(f) + "ein Zip-Archiv über mehrere Teile wird nicht gelesen";
    case K::ZipTooLarge:
      return Unreadable(f) + "ein Zip64-Archiv ist größer, als eine Arbeitsmappe einer Sprache sein kann";
    case K::ZipTooManyMembers:
      return Unreadable(f) + "das Archiv hat " + Count(f.Value) + " Dateien, mehr als die erlaubten " + Count(f.Limit);
    case K::ZipDirectoryOutside:
      return Unreadable(f) + "das Inhaltsverzeichnis des Zip-Archivs liegt außerhalb der Datei";
    case K::ZipDirectoryDamaged: return Unreadable(f) + "das Inhaltsverzeichnis des Zip-Archivs ist beschädigt";
    case K::ZipMemberZip64:
      return Member(f) + " ist größer, als eine Arbeitsmappe einer Sprache sein kann (Zip64)";
    case K::ZipMemberEncrypted: return Member(f) + " ist verschlüsselt";
    case K::ZipMemberMethod: return Member(f) + " ist mit einem unbekannten Verfahren gepackt (" + Number(f.Value) + ")";
    case K::ZipMemberOverLimit:
      return Member(f) + " gibt an, " + Size(f.Value) + " zu enthalten; erlaubt sind höchstens " + Size(f.Limit) +
             " je Datei im Archiv";
    // Gives the limit alone, because the kind carries no sum of the claimed sizes.
    case K::ZipTotalOverLimit:
      return Unreadable(f) + "die Dateien im Archiv geben zusammen mehr als " + Size(f.Limit) + " an, mehr als erlaubt";
    case K::ZipMemberMisplaced: return Member(f) + " steht nicht, wo das Inhaltsverzeichnis sagt";
    case K::ZipMemberSizesDiffer: return Member(f) + " nennt im Archiv zwei verschiedene Größen";
    case K::ZipStoredSizesDiffer: return Member(f) + " ist ungepackt, aber nennt zwei Größen";
    case K::ZipChecksum: return Member(f) + " ist beschädigt (Prüfsumme falsch)";
    case K::ZipInflateStart: return Unreadable(f) + "zlib lässt sich nicht starten";
    case K::ZipInflateFailed:
      // zlib does not always supply a message; without one the brackets are dropped as well,
      // rather than left empty.
      return Member(f) + " lässt sich nicht entpacken" + (f.Detail.empty() ? "" : " (" + f.Detail + ")");
    // Names just the claimed size, as this kind brings no unpacked size with it; ZipUnpacksOther
    // below has both and shows them.
    case K::ZipUnpacksMore: return Member(f) + " gibt an, " + Size(f.Value) + " zu enthalten, entpackt sich aber zu mehr";
    case K::ZipUnpacksOther:
      return Member(f) + " gibt an, " + Size(f.Value) + " zu enthalten, entpackt sich aber zu " + Size(f.Found);

    // The XML of a workbook's member (Name), or of an XLIFF file (no Name).
    case K::XmlNoMemory:
      // An empty Name is what marks an XLIFF file in this group, so a fault in a workbook's member
      // must set Name or it gets the XLIFF wording without the Format prefix.
      return f.Name.empty() ? "zu wenig Speicher" : Unreadable(f) + "für das XML von " + f.Name + " fehlt der Speicher";
    case K::XmlDoctype:
      return f.Name.empty() ? "eine Dokumenttyp-Deklaration (<!DOCTYPE>) ist nicht erlaubt"
                            : Unreadable(f) + f.Name + " enthält eine Dokumenttyp-Deklaration";
    case K::XmlUnknownEntity:
      // Unlike its neighbours, this kind and the next have no wording for an empty Name; Format
      // and Name both have to be set.
      return Unreadable(f) + f.Name + " enthält die unbekannte XML-Entität \"" + f.Detail +
             "\"; erlaubt sind nur &lt; &gt; &amp; &quot; &apos; und Zeichennummern";
    case K::XmlUnknownEntityAt: return Unreadable(f) + f.Name + " enthält eine unbekannte XML-Entität" + InMember(f);
    case K::XmlMalformed:
      // A member's fault is located by InMember(), while an XLIFF file's position travels in Line
      // and the sentence shows the parser's message instead.
      return f.Name.empty() ? "fehlerhaftes XML: " + f.Detail
                            : Unreadable(f) + f.Name + " ist kein fehlerfreies XML" + InMember(f);
    case K::MemberMissing: return Unreadable(f) + f.Name + " fehlt im Archiv";
    case K::NoWorkbookPart: return Unreadable(f) + "das Archiv enthält keine Arbeitsmappe (" + f.Name + " fehlt)";
    case K::NoFirstSheetFile: return Unreadable(f) + f.Name + " nennt für die erste Tabelle keine Datei im Archiv";
    case K::FirstSheetMissing: return Unreadable(f) + "die erste Tabelle (" + f.Name + ") fehlt im Archiv";

    case K::CellsTextOverLimit:
      // The limit comes from the facts, but the 4096 is written into the sentence, here and in the
      // other messages that mention it. A different maximum of entries has to be changed in each
      // of them by hand.
      return "die Zellen der ersten Tabelle halten zusammen mehr als " + Size(f.Limit) +
             " Text, mehr als eine Sprache mit 4096 Einträgen braucht";
    case K::TooManyCells:
      return "die erste Tabelle hat mehr als " + Count(f.Limit) +
             " Zellen mit Inhalt, mehr als eine Sprache mit 4096 Einträgen braucht";
    case K::CellOutside:
      // The bounds come straight from the constants, not from f.Limit, so the thrower need not set
      // it. ColumnName() counts from 0, hence the minus one: with 26 columns the last is index 25,
      // column Z.
      return CellOrAny(f) + " liegt außerhalb des Bereichs, den eine Sprache braucht (höchstens " +
             CountText(MaxSheetRows) + " Zeilen und " + CountText(MaxSheetColumns) + " Spalten, A bis " +
             ColumnName(MaxSheetColumns - 1) + ")";
    case K::TooManyStrings:
      return "die Arbeitsmappe hat mehr als " + Count(f.Limit) +
             " Texte (Absätze), mehr als eine Sprache mit 4096 Einträgen braucht";
    case K::MissingSharedString:
      return CellOrAny(f) + " in " + f.Name + " verweist auf einen gemeinsamen Text, den es nicht gibt";
    case K::KeyTooLongForCell:
    case K::TextTooLongForCell:
    case K::SourceTooLongForCell:
      // Three kinds share one sentence with two switches: the first picks key or text as the
      // subject, the second closes the quote and, for the source text, adds the language. Both
      // branches of the second must keep the closing quote. A source text of entry K gives: Der
      // Text von "K" in der Vergleichssprache ist zu lang.
      return (f.Kind == K::KeyTooLongForCell ? "Der Schlüssel \"" : "Der Text von \"") + f.Key +
             (f.Kind == K::SourceTooLongForCell ? "\" in der Vergleichssprache" : "\"") +
             " ist zu lang für eine Zelle einer Arbeitsmappe: " + Number(f.Value) + " Zeichen, höchstens " +
             Number(f.Limit) + "; nichts wurde geschrieben (bitte als CSV oder PO exportieren)";
    case K::CellNotWritten: return "Zelle " + f.Cell + ": " + f.Detail;
    case K::TooManyRows:
      // Limit counts entries without the heading, so a limit of 4096 admits 4097 filled rows.
      return "mehr Zeilen mit Inhalt, als eine Sprache Einträge haben kann (höchstens " + Count(f.Limit) +
             " und die Kopfzeile)";
    case K::TooManyRecords:
      return "mehr Datensätze, als eine Sprache Einträge haben kann (höchstens " + Count(f.Limit) +
             " und die Kopfzeile)";

    case K::CsvBomWithEncoding:
      // Detail appears twice, once as the mark found and once as the encoding it proves.
      // LowerAscii() puts the name into the small letters shown for the option's value.
      return "Die Datei beginnt mit der " + f.Detail + "-Kennung (BOM), ist also " + f.Detail +
             "; bitte ohne --encoding " + LowerAscii(f.Name) + " einlesen";
    case K::CsvUtf8WithEncoding:
      // Quotes a letter from the file as evidence. An ä is the two bytes C3 A4 in UTF-8, which
      // Windows-1252 would read as the two characters Ã¤.
      return "die Datei ist gültiges UTF-8 (hier etwa „" + f.Detail + "“), nicht " + f.Name +
             ": in " + f.Name + " gelesen würde jeder Buchstabe außerhalb von ASCII zu mehreren falschen Zeichen. Bitte ohne --encoding " +
             LowerAscii(f.Name) + " einlesen";
    case K::CsvNotUtf8:
      // The remark about Excel's "ANSI" is added just for names beginning with "Windows-", so
      // "Windows-1252" gets it and a code page named otherwise does not.
      return "kein gültiges UTF-8. Wurde die Datei in " + f.Name + " gespeichert" +
             (f.Name.starts_with("Windows-") ? std::string(" (wie Excel es als \"ANSI\" tut)") : std::string()) +
             "? Dann mit --encoding " + LowerAscii(f.Name) + " einlesen";
    case K::CsvUndefinedByte:
      return "das Byte " + Hex2(f.Value) + " ist in " + f.Name + " kein Zeichen; ist die Datei wirklich in " + f.Name +
             " gespeichert?";
    case K::CsvBrokenUtf16:
      return "fehlerhaftes UTF-16 (ein halbes Zeichen oder ein Ersatzzeichen ohne sein Gegenstück)";
    case K::CsvQuoteMisplaced: return "fehlerhaftes CSV (ein Anführungszeichen steht an falscher Stelle)";
    case K::CsvQuoteOpen: return "Anführungszeichen nicht geschlossen";

    case K::TextNotUtf8: return "ungültiges UTF-8";
    case K::TextZeroCharacter: return "das Zeichen U+0000 ist in einem Text nicht erlaubt";
    case K::TextUnrepresentable:
      // Without a code point the message would speak of U+0000, so the thrower has to set it.
      return "das Zeichen " + ShownCharacter(f.CodePoint.value_or(0)) + " lässt sich in " + f.Other + " nicht darstellen";
    case K::PoMalformed: return "fehlerhafte PO-Datei: " + f.Detail;
    case K::PoMalformedUnnoted: return "fehlerhafte PO-Datei";
    case K::PoZeroCharacter:
      return "das Zeichen U+0000 ist in einem Text nicht erlaubt (es würde den Text dort abschneiden)";
    case K::PoCharset:
      return "die PO-Datei ist im Zeichensatz \"" + f.Name + "\" gespeichert; bitte als UTF-8 speichern";
    case K::XliffTooLarge: return "die Datei ist zu groß";
    case K::NotXliff: return "keine XLIFF-Datei";
    case K::NotXliffRoot: return "keine XLIFF-Datei (das äußerste Element ist <" + f.Name + ">)";
    case K::XliffTooDeep: return "die Elemente sind tiefer als " + Number(f.Limit) + " Ebenen verschachtelt";
    case K::Xliff2: return "XLIFF 2 wird nicht gelesen; bitte als XLIFF 1.2 speichern";
    case K::XliffMisplaced:
      return "<" + f.Name + "> in <" + f.Other +
             "> wird nicht unterstützt; ein Text des Spiels hat keine Auszeichnung";
    case K::XliffTooManyUnits:
      return "mehr als " + Number(f.Limit) + " trans-units; eine Sprache hat höchstens " + Number(f.Limit) +
             " Einträge";
    case K::XliffTwoTargets: return "die trans-unit hat mehr als ein <target>";
    case K::UnitWithoutId: return "trans-unit ohne id; jeder Eintrag wird über seine id (seinen Namen) gefunden";
    case K::UnknownEntry: return "unbekannter Eintrag \"" + f.Key + "\" (nicht in der Schlüsseldatei dieses Spiels)";

    case K::OtherLanguageConfirmed:
      return "die Datei ist aus der Sprache " + f.Name + " (" + f.Detail + "), --language nennt aber " + f.Other +
             "; nichts wurde gespeichert";
    case K::OtherLanguage:
      // The option suggested carries the file's own language, not the target: repeating that code
      // is how the user confirms the mismatch, and RefuseOtherLanguage() then lets the file pass.
      return "die Datei ist aus der Sprache " + f.Name + " (" + f.Detail + "), nicht aus " + f.Other +
             "; nichts wurde gespeichert. Soll sie wirklich nach " + f.Other + ": --language " + f.Name;
    case K::UnknownCodePage:
      return "die Datei nennt als Codepage \"" + f.Name + "\", die es nicht gibt (möglich: " + CodePagesOffered + ")";
    case K::OtherCodePage:
      // Name is for reading and Value for typing: the option is shown with the number, so both
      // must describe the same code page.
      return "die Datei wurde in " + f.Name + " exportiert, eingestellt ist " + f.Other + "; mit --codepage " +
             Number(f.Value) + " einlesen";

    case K::ArgumentNotUtf8: return f.Name + ": ungültiges UTF-8";
    case K::ArgumentUnrepresentable:
      return f.Name + ": das Zeichen " + ShownCharacter(f.CodePoint.value_or(0)) + " lässt sich in " + f.Other +
             " nicht darstellen";
    case K::BadRegex: return "ungültiger regulärer Ausdruck \"" + f.Detail + "\"";
    case K::EmptySearch: return "SUCHE ist leer";
    case K::RegexTextTooLong:
      return EntryOf(f) + ": der Text ist für --regex zu lang (mehr als " + Number(f.Limit) +
             " Zeichen); ohne --regex wird er durchsucht";
    case K::RegexTooComplex:
      return "der reguläre Ausdruck ist für den Text von " + EntryOf(f) + " zu aufwendig";
    case K::ZeroInResult: return EntryOf(f) + ": das Zeichen U+0000 ist in einem Text nicht erlaubt";
    case K::ResultTooLarge:
      return EntryOf(f) + ": die Texte würden größer, als die Dateien des Spiels fassen (" + Number(f.Limit) +
             " Bytes)";
    case K::NoMemory: return "zu wenig Speicher";
    case K::NoMemoryForRegex: return "zu wenig Speicher für den regulären Ausdruck";

    case K::GameNotFound:
      // Starting with a std::string makes the following + join strings.
      return std::string(GameNotFoundText) +
             "\nIst das Spiel nur kopiert, nicht installiert, gib seinen Ordner an (den Ordner mit Text):\n"
             "  vorlix-cli --install-dir ORDNER BEFEHL";
    case K::GameFolderMissing:
      return "Den Spielordner \"" + f.Name + "\"" + Whence(f) + " gibt es nicht" + OtherWay(f);
    case K::GameFolderTooLong:
      // Offers no other option, because naming the same folder differently would not shorten its
      // path; the game has to be moved.
      return "Der Pfad des Spielordners \"" + f.Name + "\"" + Whence(f) +
             " ist zu lang: Windows erreicht darin die Datei Text\\text.dbg nicht (höchstens " + Number(f.Limit) +
             " Zeichen je Pfad); verschiebe das Spiel in einen kürzeren Pfad";
    case K::TextFolderGiven:
      return "\"" + f.Name + "\" ist der Ordner Text selbst; gib den Ordner darüber an, in dem er liegt";
    case K::KeysFileMissing:
      return "Im Spielordner \"" + f.Name + "\"" + Whence(f) + " fehlt die Schlüsseldatei " + f.Detail +
             "; ist es der Ordner des Spiels?" + OtherWay(f);
    case K::KeyCountsDiffer:
      return "Die Schlüsseldateien unterscheiden sich: " + Number(f.Value) + " Einträge hier, " + Number(f.Found) +
             " in " + f.Name;
    case K::KeysDiffer:
      // Other is the other folder's key in this kind, not an option's name, so Whence() and
      // OtherWay() must not be used with it.
      return "Die Schlüsseldateien unterscheiden sich bei Index " + Number(f.Entry) + ": \"" + f.Key + "\" hier, \"" +
             f.Other + "\" in " + f.Name;
    case K::Conflicts:
      // Comparing the optional with 1 is false when it is unset, so 0, unset and 2 take the plural
      // and 1 alone the singular: "1 Konflikt", "0 Konflikte".
      return Number(f.Value) + (f.Value == 1 ? " Konflikt" : " Konflikte") +
             ": in der Datei und im Spiel geändert; nichts wurde gespeichert. --theirs übernimmt die "
             "Texte der Datei, --ours behält die des Spiels";
    case K::PlaceholdersDiffer:
      // Noun and verb change together: "1 Eintrag hat", "3 Einträge haben".
      return Number(f.Value) + (f.Value == 1 ? " Eintrag hat" : " Einträge haben") +
             " andere printf-Platzhalter als " + f.Name +
             " (oben unter „Prüfung“): das Spiel liest dort einen Wert falscher Art oder keinen und kann "
             "abstürzen; nichts wurde gespeichert. --force übernimmt die Texte trotzdem";
    case K::StrictProblems:
      return "--strict: " + Number(f.Value) + (f.Value == 1 ? " Problem oder Hinweis" : " Probleme und Hinweise") +
             " in den geänderten Einträgen; nichts wurde gespeichert";
    case K::FileNameNotAName: return "Der Dateiname lässt sich nicht in " + f.Other + " darstellen";
    case K::PngFailed: return "das Bild lässt sich nicht als PNG schreiben (libpng: " + f.Detail + ")";
    case K::PreviewKeyUnknown: return "Keinen Eintrag mit dem Schlüssel „" + f.Key + "“ in " + f.Name;
    case K::PreviewNoFonts: return "Keine Schriften gefunden: nichts zu zeichnen (vorlix-cli fonts; --fonts)";
    case K::PreviewFontUnknown: return "Keine Schrift heißt „" + f.Name + "“ (da sind: " + f.Other + ")";
    case K::PreviewNeedsFont: return "Mehrere Schriften: bitte eine mit --font nennen (da sind: " + f.Other + ")";
    case K::PreviewNotDrawn: return f.Name + ": " + f.Detail + "; kein Bild";
    case K::InputTooLarge:
      return "die Datei ist größer als " + Size(f.Limit) + ", mehr als eine Sprache mit 4096 Einträgen braucht";
    case K::StandardInputNotReadable: return "die Standardeingabe lässt sich nicht lesen";
    case K::OutputNotWritable: return "die Ausgabe lässt sich nicht schreiben";
    case K::ConsoleLacksCharacter:
      return "das Zeichen " + ShownCharacter(f.CodePoint.value_or(0)) + " fehlt in der Codepage " + Number(f.Value) +
             " der Konsole, in der CSV in eine Pipe geht; nichts wurde ausgegeben. -o DATEI schreibt die Datei in UTF-8";
    // Has no subject of its own, like several file messages below; it reads properly after the
    // file's name, so File should be set.
    case K::OutputIsFolder: return "ist ein Ordner; bitte den Namen einer Datei darin nennen";
    case K::OutputFolderMissing: return "den Ordner \"" + f.Detail + "\" gibt es nicht";

    case K::CannotCreate: return "lässt sich nicht anlegen";
    case K::CannotRead: return "lässt sich nicht lesen";
    case K::CannotWrite: return "lässt sich nicht schreiben" + (f.Detail.empty() ? "" : ": " + f.Detail);
    case K::NoTemporaryFile: return "Im temporären Ordner lässt sich keine Datei anlegen";
    case K::FileNotReadable: return "die Datei lässt sich nicht lesen";
    // Borrowed from the game's files, as is the refusal of access below, so the same failure reads
    // alike for both.
    case K::InputNotFound: return GameFileText(TErrorKind::NotFound);
    case K::InputIsFolder: return "ist ein Ordner, keine Datei";
    case K::InputAccessDenied: return GameFileText(TErrorKind::AccessDenied);
  }
  // Reached by Text and Problems, whose message was composed beforehand.
  return f.Text;
}

TFormatErrorFacts FormatFacts(TFormatErrorKind kind) {
  TFormatErrorFacts f;
  f.Kind = kind;
  return f;
}

TFormatErrorFacts FormatFacts(TFormatErrorKind kind, int line, std::string file) {
  TFormatErrorFacts f = FormatFacts(kind);
  if (line > 0) f.Line = line;
  f.File = std::move(file);
  return f;
}

}  // namespace vorlix::formats
