#pragma once
// Errors of reading and writing exchange files and of the commands around
// them. They carry facts (kind, file, line, cell, the values concerned); the
// German text is derived from the kind in FormatErrorText() alone, and
// EPlacedError prints it with its place.

#include <cstdint>
#include <optional>
#include <string>

namespace vorlix::formats {

enum class TFormatErrorKind {
  Text,      // a text composed elsewhere: the message of a parsing library
  Problems,  // the problems of a file to import, listed one a line (Text)

  // The zip archive of a workbook. Format names the kind of file (".xlsx"),
  // Name the member concerned.
  ZipNoDirectory,
  ZipMultiPart,
  ZipTooLarge,          // Zip64
  ZipTooManyMembers,    // Value members, Limit allowed
  ZipDirectoryOutside,
  ZipDirectoryDamaged,
  ZipMemberZip64,
  ZipMemberEncrypted,
  ZipMemberMethod,      // Value: the method's number
  ZipMemberOverLimit,   // Value claimed, Limit allowed
  ZipTotalOverLimit,    // Limit allowed
  ZipMemberMisplaced,
  ZipMemberSizesDiffer,
  ZipStoredSizesDiffer,
  ZipChecksum,
  ZipInflateStart,
  ZipInflateFailed,     // Detail: zlib's message, if any
  ZipUnpacksMore,       // Value claimed
  ZipUnpacksOther,      // Value claimed, Found unpacked

  // The XML of a workbook's member (Name), Format as above.
  // The XML of a workbook's member (Name, Format), or of an XLIFF file (no Name; Line).
  XmlNoMemory,
  XmlDoctype,
  XmlUnknownEntity,     // Detail: the entity as written
  XmlUnknownEntityAt,   // MemberLine, MemberColumn
  XmlMalformed,         // a member's: MemberLine, MemberColumn; XLIFF's: Detail, expat's message
  MemberMissing,        // Name
  NoWorkbookPart,       // Name: the workbook's part
  NoFirstSheetFile,     // Name: the workbook's part
  FirstSheetMissing,    // Name: the sheet's part

  // The bounds of a sheet. Cell names the cell, empty for one beyond naming.
  CellsTextOverLimit,   // Limit bytes
  TooManyCells,         // Limit cells
  CellOutside,
  TooManyStrings,       // Limit texts
  MissingSharedString,  // Name: the sheet's part
  KeyTooLongForCell,    // Key (shortened), Value characters, Limit
  TextTooLongForCell,   // as above
  SourceTooLongForCell, // as above, the text in the language compared with
  CellNotWritten,       // Detail: libxlsxwriter's message
  TooManyRows,          // Limit entries, Line
  TooManyRecords,       // Limit entries, Line

  // CSV. Name: a code page's name.
  CsvBomWithEncoding,   // Name: the encoding given; Detail: "UTF-8" or "UTF-16"
  CsvUtf8WithEncoding,  // Name: the encoding given; Detail: the first letter beyond ASCII; Line
  CsvNotUtf8,           // Name: the encoding the bytes' letters form; Line
  CsvUndefinedByte,     // Name: the encoding given; Value: the byte; Line
  CsvBrokenUtf16,       // Line
  CsvQuoteMisplaced,
  CsvQuoteOpen,

  // A text of a file in the code page. CodePoint, Other: the code page.
  TextNotUtf8,
  TextZeroCharacter,
  TextUnrepresentable,

  // PO and XLIFF.
  PoMalformed,          // Detail: the gettext library's words
  PoMalformedUnnoted,   // the same when even its words could not be kept
  PoZeroCharacter,
  PoCharset,            // Name: the charset
  XliffTooLarge,
  NotXliff,             // no element at all
  NotXliffRoot,         // Name: the outermost element
  XliffTooDeep,         // Limit levels
  Xliff2,
  XliffMisplaced,       // Name: the element, Other: where it stands
  XliffTooManyUnits,    // Limit
  XliffTwoTargets,
  UnitWithoutId,
  UnknownEntry,         // Key

  // A file's recorded language or code page.
  OtherLanguageConfirmed,  // Name: the file's, Other: --language, Detail: how it was found
  OtherLanguage,           // Name: the file's, Other: the target, Detail: how it was found
  UnknownCodePage,         // Name: what the file records
  OtherCodePage,           // Name: the file's, Other: the one in force, Value: the file's number

  // Replacing. Name: the argument (SUCHE, ERSATZ, --keys).
  ArgumentNotUtf8,
  ArgumentUnrepresentable,  // CodePoint, Other: the code page
  BadRegex,                 // Detail: the pattern
  EmptySearch,
  RegexTextTooLong,         // Entry, Key, Limit
  RegexTooComplex,          // Entry, Key
  ZeroInResult,             // Entry, Key
  ResultTooLarge,           // Entry, Key, Limit
  NoMemory,
  NoMemoryForRegex,

  // The game and the commands around it.
  GameNotFound,
  GameFolderMissing,        // Name: the folder (UTF-8), Other: the option that named it, empty for the registry
  TextFolderGiven,          // Name: the folder
  GameFolderTooLong,        // Name, Other as for GameFolderMissing; Limit: the longest path the system takes
  KeysFileMissing,          // Name, Other as above, Detail: the keys file's place in the folder
  KeyCountsDiffer,          // Value: entries here, Found: there, Name: the other folder
  KeysDiffer,               // Entry, Key: the key here, Other: there, Name: the other folder
  Conflicts,                // Value: how many
  StrictProblems,           // Value: how many
  PlaceholdersDiffer,       // Value: how many entries; Name: the reference language (UTF-8)
  FileNameNotAName,         // Other: the code page of names
  PngFailed,                // Detail: libpng's words
  PreviewKeyUnknown,        // Key: as typed (UTF-8), Name: the language
  PreviewNoFonts,
  PreviewFontUnknown,       // Name: the font as typed, Other: the fonts there are
  PreviewNeedsFont,         // Other: the fonts there are
  PreviewNotDrawn,          // Name: the font, Detail: why
  InputTooLarge,            // Limit bytes
  StandardInputNotReadable,
  OutputNotWritable,
  ConsoleLacksCharacter,    // CodePoint: the character; Value: the console's code page
  OutputIsFolder,           // File: the folder named as the output
  OutputFolderMissing,      // File: the output, Detail: the folder it would be in

  // Files.
  CannotCreate,
  CannotRead,
  CannotWrite,              // Detail: the library's message, if any
  NoTemporaryFile,
  FileNotReadable,          // "die Datei lässt sich nicht lesen", for a file the message does not name
  InputNotFound,            // as the game's files say it: "Datei nicht gefunden"
  InputIsFolder,
  InputAccessDenied,        // "Dateizugriff verweigert", as the game's files
};

struct TFormatErrorFacts {
  TFormatErrorKind Kind = TFormatErrorKind::Text;
  std::string File;                        // the file concerned, as the user named it
  std::optional<int> Line;                 // its line, counted from 1
  std::string Format;                      // the kind of file, ".xlsx"
  std::string Name;                        // what the kind concerns (see there)
  std::string Other;                       // a second name
  std::string Cell;                        // a sheet's cell, "B3"
  std::optional<std::int64_t> MemberLine;  // line and column inside an archive's member
  std::optional<std::int64_t> MemberColumn;
  std::optional<int> Entry;                // entry index
  std::string Key;                         // the entry's name, UTF-8
  std::optional<std::int64_t> Value;       // the value found
  std::optional<std::int64_t> Found;       // a second value found, against Value
  std::optional<std::int64_t> Limit;       // the bound it passes
  std::optional<char32_t> CodePoint;
  std::string Detail;                      // words not ours (a library's), or a text as written
  std::string Text;                        // Text: the whole text
};

// The German text of an error, without its place, e.g.
// "Anführungszeichen nicht geschlossen".
std::string FormatErrorText(const TFormatErrorFacts& facts);

// Facts of `kind` without anything else.
TFormatErrorFacts FormatFacts(TFormatErrorKind kind);
// Facts of `kind` at `line` (none when 0) of `file`.
TFormatErrorFacts FormatFacts(TFormatErrorKind kind, int line, std::string file = {});

}  // namespace vorlix::formats
