#pragma once
// The single-byte Windows ANSI code pages (874, 1250 to 1258), in which the
// game's 8-bit texts are written: which one depends on the language, as on
// the Windows the translators used. The tables follow Windows'
// MultiByteToWideChar byte for byte, the bytes a code page leaves undefined
// included (the C1 controls or private-use characters Windows gives them),
// so that every byte 1 to 255 survives a trip to UTF-8 and back in every
// code page. Names (paths, language codes) are kept in the system's code
// page (systemcodepage.h); what the program writes itself into exchange
// files' names and headers stays in Windows-1252. Beside them, only for
// reading files that come in them, the ISO-8859 and KOI8 encodings
// (TCodePage::FileEncodings), as glibc's iconv has them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

struct TCodePageTable;

struct TEncodeFailure {
  std::size_t Position = 0;  // byte position in the UTF-8 input
  char32_t CodePoint = 0;    // the character that has no byte, or 0xFFFD for broken UTF-8
  bool BrokenUtf8 = false;
};

// One code page, a small value to pass around: the code page of a run is
// chosen once and handed to whatever converts texts.
class TCodePage {
 public:
  // The code page numbered `number`, or nothing when it is none of ours.
  static std::optional<TCodePage> Find(int number);
  static TCodePage Windows1252();
  // Every code page, by number.
  static const std::vector<int>& Numbers();
  // The other single-byte encodings a file may come in, never a code page
  // of the game's texts: ISO-8859-1 to -16 (no -12) and KOI8-R, KOI8-U, as
  // glibc's iconv has them. Their undefined bytes hold U+FFFD.
  static const std::vector<TCodePage>& FileEncodings();
  // One of them by its name ("ISO-8859-2", "koi8-r"), or nothing.
  static std::optional<TCodePage> FindFileEncoding(std::string_view name);

  // False for the encodings of FileEncodings.
  bool IsWindows() const;
  // Windows' number: 1250, or for an encoding of files 28592, 20866.
  int Number() const;
  // "Windows-1250", "ISO-8859-2", "KOI8-R".
  std::string Name() const;

  char32_t ToUnicode(unsigned char byte) const;
  // The byte of a code point, or nothing when the code page lacks it.
  std::optional<unsigned char> FromUnicode(char32_t cp) const;
  // The UTF-16 unit of each of the 256 bytes: every character of these
  // code pages is one unit.
  const char16_t* Utf16Units() const;
  // False for the bytes Windows leaves undefined in this code page (their
  // mapping only keeps them through a conversion).
  bool Defined(unsigned char byte) const;

  std::string ToUtf8(std::string_view bytes) const;
  // The same, appended to `out`. ASCII bytes stay as they are.
  void AppendUtf8(std::string& out, std::string_view bytes) const;
  // UTF-8 to this code page. Fails on broken UTF-8, on U+0000 and on any
  // character the code page cannot hold; `failure` then says where.
  std::optional<std::string> FromUtf8(std::string_view utf8, TEncodeFailure* failure = nullptr) const;

  bool operator==(const TCodePage& other) const { return table_ == other.table_; }

 private:
  explicit TCodePage(const TCodePageTable* table) : table_(table) {}
  const TCodePageTable* table_;
};

// Windows-1252, for the names the program makes itself.
char32_t Cp1252ToUnicode(unsigned char byte);
std::optional<unsigned char> UnicodeToCp1252(char32_t cp);
std::string Cp1252ToUtf8(std::string_view bytes);
void AppendCp1252AsUtf8(std::string& out, std::string_view bytes);
std::optional<std::string> Utf8ToCp1252(std::string_view utf8, TEncodeFailure* failure = nullptr);

// The byte position of the first broken UTF-8 sequence, or nothing when the
// whole text is valid UTF-8.
std::optional<std::size_t> FirstBrokenUtf8(std::string_view utf8);

// The characters of a UTF-8 text: every byte that does not continue a
// character starts one (so a broken byte counts as one, as a terminal and a
// spreadsheet show it).
std::size_t Utf8Length(std::string_view utf8);

// Decodes the one UTF-8 sequence at s[i] into cp; returns its length, or 0
// when it is broken (cut short, overlong, a surrogate, beyond U+10FFFF).
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp);

// a-z to A-Z (or back), every other byte unchanged: the one case rule of
// the game's names, keys and codes.
std::string UpperAscii(std::string s);
std::string LowerAscii(std::string s);

// The UTF-8 bytes of one code point, appended to `out`.
void AppendCodePointUtf8(std::string& out, char32_t cp);

// "U+20AC" style name of a code point, for messages.
std::string CodePointName(char32_t cp);

}  // namespace vorlix
