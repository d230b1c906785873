/*
 * Checks the tables that turn single bytes of the Windows code pages and of other file encodings
 * into characters and back, both against pairs written by hand and byte by byte against the
 * platform's own converter. Letter kinds and case folding are tested within those same code pages.
 * The last tests cover how a code page is chosen, from a locale's name, a name the user typed or
 * the environment. The loops over bytes start at 1, because the encoder refuses the zero
 * character. The environment test changes the process's locale variables and leaves LANG set to
 * C.UTF-8 for whatever runs after it.
 */
#include "codepage/codepage.h"
#include "codepage/letters.h"
#include "codepage/systemcodepage.h"

#include <gtest/gtest.h>

#include <optional>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

using namespace vorlix;

namespace {

#ifndef _WIN32
// The character glibc's iconv gives one byte of a Windows code page, or
// nothing when it has none for it.
std::optional<char32_t> IconvCharacter(const std::string& encoding, unsigned char byte) {
  // Naming the byte order keeps iconv from writing a byte order mark first, so one character is
  // exactly four bytes of output.
  const iconv_t cd = iconv_open("UTF-32LE", encoding.c_str());
  // ADD_FAILURE and a separate return, because gtest's ASSERT macros return without a value and
  // cannot be used in a function that returns one.
  if (cd == reinterpret_cast<iconv_t>(-1)) ADD_FAILURE() << "iconv lacks " << encoding;
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  char in = static_cast<char>(byte);
  // Room for two characters, so that a byte giving more than one is noticed by its length instead
  // of failing for lack of space.
  unsigned char out[8] = {};
  char* from = &in;
  char* to = reinterpret_cast<char*>(out);
  std::size_t inLeft = 1, outLeft = sizeof out;
  const std::size_t done = iconv(cd, &from, &inLeft, &to, &outLeft);
  iconv_close(cd);
  // The result counts only when exactly four bytes were written. An error from iconv means that it
  // has no character for this byte.
  if (done == static_cast<std::size_t>(-1) || sizeof out - outLeft != 4) return std::nullopt;
  // Puts the little-endian bytes together: AC 20 00 00 gives 0x20AC, the euro sign. The top byte
  // is widened before its shift, since shifting an int by 24 could reach the sign bit.
  return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24);
}
std::optional<char32_t> IconvCharacter(int codePage, unsigned char byte) {
  return IconvCharacter("WINDOWS-" + std::to_string(codePage), byte);
}
#endif

}  // namespace

TEST(Codepage, EveryByteFromOneTo255SurvivesTheRoundTrip) {
  std::string all;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
  // loop.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const auto back = Utf8ToCp1252(Cp1252ToUtf8(all));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, all);
}

TEST(Codepage, KnownCharacters) {
  // Bytes without a character of their own, such as 0x81, become the control character of the same
  // number, U+0081. That is what lets every byte survive the trip through UTF-8.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\x80", "\u20ac"}, {"\xe4", "\u00e4"}, {"\x81", "\u0081"}, {"\x8d", "\u008d"}, {"\x8f", "\u008f"},
      {"\x90", "\u0090"}, {"\x9d", "\u009d"}, {"\x9f", "\u0178"}, {"\r\n", "\r\n"},
  };
  for (const auto& [cp, utf8] : cases) {
    EXPECT_EQ(Cp1252ToUtf8(cp), utf8);
    EXPECT_EQ(Utf8ToCp1252(utf8).value_or("<none>"), cp);
  }
}

TEST(Codepage, RefusesWhatTheCodePageCannotHold) {
  struct TCase {
    std::string utf8;
    // The offset in bytes, not in characters, at which the encoder stopped.
    std::size_t position;
    // The character that was refused, or U+FFFD when the bytes there are not valid UTF-8.
    char32_t cp;
    bool broken;
  };
  // Two kinds of failure are kept apart: a valid character the code page lacks, and broken UTF-8.
  // The zero character is of the first kind; its string needs an explicit length, because the
  // literal would otherwise end at the zero.
  const std::vector<TCase> cases = {
      {"ab\u4e2d", 2, 0x4E2D, false},
      {std::string("a\0b", 3), 1, 0, false},
      {"x\xff", 1, 0xFFFD, true},
      {"\xc3", 0, 0xFFFD, true},
      {"\xed\xa0\x80", 0, 0xFFFD, true},  // a surrogate
      {"\U0001F600", 0, 0x1F600, false},
  };
  for (const auto& c : cases) {
    TEncodeFailure f;
    EXPECT_FALSE(Utf8ToCp1252(c.utf8, &f));
    EXPECT_EQ(f.Position, c.position);
    EXPECT_EQ(f.CodePoint, c.cp);
    EXPECT_EQ(f.BrokenUtf8, c.broken);
  }
}

// The tables against the system's own conversion, every byte: glibc's iconv
// on Linux, Windows' MultiByteToWideChar in the Windows build (under Wine).
// iconv knows no character for the bytes Windows leaves undefined; Windows
// gives them one, and so do the tables.
TEST(Codepage, EveryTableAgreesWithTheSystemsConversion) {
  for (const int number : TCodePage::Numbers()) {
    const TCodePage cp = *TCodePage::Find(number);
    for (int b = 1; b < 256; ++b) {
      const auto byte = static_cast<unsigned char>(b);
      const char32_t ours = cp.ToUnicode(byte);
      SCOPED_TRACE(cp.Name() + " byte " + std::to_string(b));
#ifdef _WIN32
      wchar_t unit = 0;
      const char in = static_cast<char>(b);
      // With flags of 0 Windows also gives a character for bytes it leaves undefined, so the call
      // has to succeed for all 255 bytes.
      ASSERT_EQ(MultiByteToWideChar(static_cast<UINT>(number), 0, &in, 1, &unit, 1), 1);
      EXPECT_EQ(static_cast<char32_t>(unit), ours);
#else
      const std::optional<char32_t> theirs = IconvCharacter(number, byte);
      if (theirs) {
        EXPECT_EQ(*theirs, ours);
        EXPECT_TRUE(cp.Defined(byte));
      } else {
        // Where iconv has no character, ours tells why. U+0081 for byte 0x81 of Windows-1252 is a
        // control character, so the byte must be marked undefined; U+05BA for byte 0xCA of
        // Windows-1255 is a real character, so it must be marked defined.
        const bool c1OrPrivate = (ours >= 0x80 && ours <= 0x9F) || (ours >= 0xE000 && ours <= 0xF8FF);
        EXPECT_EQ(cp.Defined(byte), !c1OrPrivate);
      }
#endif
      // Back to the same byte, and to no other.
      EXPECT_EQ(cp.FromUnicode(ours), std::optional<unsigned char>(byte));
    }
  }
}

// The encodings files may come in (ISO-8859, KOI8) against the system's
// conversion too: iconv on Linux, and under Wine MultiByteToWideChar for
// those Windows has, but for the five bytes where its tables follow another
// edition. A byte the encoding leaves undefined holds U+FFFD.
TEST(Codepage, EveryFileEncodingAgreesWithTheSystemsConversion) {
  ASSERT_EQ(TCodePage::FileEncodings().size(), 17u);
  for (const TCodePage& e : TCodePage::FileEncodings()) {
    EXPECT_FALSE(e.IsWindows());
    // The two lists must not overlap: a file may arrive in one of these encodings, but Find must
    // not offer them for the game's texts.
    EXPECT_FALSE(TCodePage::Find(e.Number())) << e.Name() << " is no code page of the game's texts";
    EXPECT_EQ(TCodePage::FindFileEncoding(LowerAscii(e.Name())), std::optional<TCodePage>(e));
    for (int b = 1; b < 256; ++b) {
      const auto byte = static_cast<unsigned char>(b);
      const char32_t ours = e.ToUnicode(byte);
      SCOPED_TRACE(e.Name() + " byte " + std::to_string(b));
      // Unlike the Windows tables, which keep a distinct character even for an undefined byte,
      // these use U+FFFD for every such byte.
      EXPECT_EQ(e.Defined(byte), ours != 0xFFFD);
#ifdef _WIN32
      wchar_t unit = 0;
      const char in = static_cast<char>(b);
      // Where Windows keeps an older edition (ISO-8859-7 of 1987: ʽ ʼ for ‘ ’;
      // ISO-8859-8's ‾ for ¯) or another variant (its KOI8-U is KOI8-RU, with
      // Ў ў for ╬ ╝): the files come from Linux, whose iconv decides.
      const bool otherEdition = (e.Number() == 28597 && (b == 0xA1 || b == 0xA2)) ||
                                (e.Number() == 28598 && b == 0xAF) ||
                                (e.Number() == 21866 && (b == 0xAE || b == 0xBE));
      // MB_ERR_INVALID_CHARS makes the call fail for a byte Windows has no character for. Such
      // bytes, and encodings Windows lacks altogether, are left uncompared.
      if (!otherEdition && e.Defined(byte) &&
          MultiByteToWideChar(static_cast<UINT>(e.Number()), MB_ERR_INVALID_CHARS, &in, 1, &unit, 1) == 1) {
        EXPECT_EQ(static_cast<char32_t>(unit), ours);
      }
#else
      const std::optional<char32_t> theirs = IconvCharacter(e.Name(), byte);
      // One comparison covers both outcomes: where iconv has no character, ours must be U+FFFD.
      EXPECT_EQ(theirs.value_or(0xFFFD), ours);
#endif
      // Undefined bytes are left out of the way back, because they share U+FFFD and it cannot lead
      // back to one particular byte.
      if (e.Defined(byte)) {
        EXPECT_EQ(e.FromUnicode(ours), std::optional<unsigned char>(byte));
      }
    }
  }
}

TEST(Codepage, TextsOfEveryLanguageRoundTrip) {
  struct TCase {
    int CodePage;
    std::string Utf8;
    std::string Bytes;
  };
  // The expected bytes are written out by hand, so a mistake made alike in both directions of a
  // table would still be caught.
  const std::vector<TCase> cases = {
      {1250, "Zażółć gęślą jaźń", "Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1"},
      {1250, "Příliš žluťoučký kůň", "P\xf8\xedli\x9a \x9elu\x9dou\xe8k\xfd k\xf9\xf2"},
      {1251, "Гонка: полиция", "\xc3\xee\xed\xea\xe0: \xef\xee\xeb\xe8\xf6\xe8\xff"},
      {1253, "Καταδίωξη", "\xca\xe1\xf4\xe1\xe4\xdf\xf9\xee\xe7"},
      {1254, "Yarış şğİ", "Yar\xfd\xfe \xfe\xf0\xdd"},
      {1255, "מרוץ", "\xee\xf8\xe5\xf5"},
      {1256, "سباق", "\xd3\xc8\xc7\xde"},
      {1257, "Lenktynės ąčę", "Lenktyn\xeb\x73 \xe0\xe8\xe6"},
      {1258, "Đua xe", "\xd0ua xe"},
      {874, "แข่งรถ", "\xe1\xa2\xe8\xa7\xc3\xb6"},
      {1252, "Verfolgungsjagd Ä€", "Verfolgungsjagd \xc4\x80"},
  };
  for (const auto& c : cases) {
    const TCodePage cp = *TCodePage::Find(c.CodePage);
    SCOPED_TRACE(cp.Name() + ": " + c.Utf8);
    EXPECT_EQ(cp.ToUtf8(c.Bytes), c.Utf8);
    EXPECT_EQ(cp.FromUtf8(c.Utf8).value_or("<none>"), c.Bytes);
  }
  // A letter of one code page is not in every other.
  TEncodeFailure f;
  // The letter ą is in Windows-1250 and Windows-1257 but in neither code page asked here. The
  // second call also shows that the failure argument may be left out.
  EXPECT_FALSE(TCodePage::Find(1251)->FromUtf8("ą", &f));
  EXPECT_EQ(f.CodePoint, 0x0105u);
  EXPECT_FALSE(TCodePage::Find(1252)->FromUtf8("ą"));
}

// Case folds as each language has it, within the code page: both cases of a
// letter give the same byte, and a letter whose other case the code page
// lacks stays itself.
TEST(Codepage, LettersFoldTheirCaseInTheirCodePage) {
  struct TCase {
    int codePage;
    const char* capital;  // UTF-8
    const char* small;
  };
  const TCase cases[] = {
      {1250, "ŚĆŻŹĄĘŁŃÓ ČŘŠŽŐŰ", "śćżźąęłńó čřšžőű"}, {1251, "ЙЁГОНКАЇЎ", "йёгонкаїў"},
      {1252, "ÀÉÑÖŸŒŠ", "àéñöÿœš"},                  {1253, "ΣΣΆΩ", "σςάω"},
      {1254, "IĞŞ", "ığş"},                              {1257, "ĀČĖĢĶŅŠŪŽ", "āčėģķņšūž"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePage);
    const auto cp = *vorlix::TCodePage::Find(c.codePage);
    // Reading the optionals directly requires every letter in the table above to exist in its code
    // page; keep to that when adding cases.
    const std::string capital = *cp.FromUtf8(c.capital), small = *cp.FromUtf8(c.small);
    EXPECT_EQ(vorlix::FoldedCase(cp, capital), vorlix::FoldedCase(cp, small));
    for (const char b : capital) {
      // The Polish and Czech letters in the first case are separated by a space, which is no
      // capital letter.
      if (b == ' ') continue;
      EXPECT_EQ(vorlix::LetterOf(cp, static_cast<unsigned char>(b)), vorlix::TLetterKind::Capital) << b;
    }
  }
  const auto cp1250 = *vorlix::TCodePage::Find(1250);
  EXPECT_EQ(vorlix::FoldedCase(cp1250, *cp1250.FromUtf8("ß")), *cp1250.FromUtf8("ß"));  // no one-letter capital
  // Folding goes towards the small letter, and digits, spaces and signs stay as they are.
  EXPECT_EQ(vorlix::FoldedCase(cp1250, *cp1250.FromUtf8("A1 €")), *cp1250.FromUtf8("a1 €"));
  EXPECT_EQ(vorlix::LetterOf(cp1250, static_cast<unsigned char>(cp1250.FromUtf8("€")->front())), vorlix::TLetterKind::None);
  const auto cp1255 = *vorlix::TCodePage::Find(1255);
  // Hebrew letters have no case, but they must still count as letters, unlike the euro sign above.
  EXPECT_EQ(vorlix::LetterOf(cp1255, static_cast<unsigned char>(cp1255.FromUtf8("א")->front())), vorlix::TLetterKind::Caseless);
}

TEST(Codepage, OnlyTheSingleByteWindowsCodePagesAreKnown) {
  EXPECT_EQ(TCodePage::Numbers(), (std::vector<int>{874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}));
  // 1249 and 1259 lie just outside the range of known numbers. 932 and 65001 are real Windows code
  // pages, but they use more than one byte for some characters, which a table by single bytes
  // cannot hold.
  for (const int unknown : {0, 437, 850, 932, 1249, 1259, 65001}) EXPECT_FALSE(TCodePage::Find(unknown)) << unknown;
  EXPECT_EQ(TCodePage::Find(1250)->Name(), "Windows-1250");
}

TEST(Codepage, UndefinedBytesAreMarked) {
  // Collects the undefined bytes in ascending order, so the expected strings below have to be
  // sorted too.
  const auto undefined = [](int number) {
    std::string bytes;
    const TCodePage cp = *TCodePage::Find(number);
    for (int b = 1; b < 256; ++b)
      if (!cp.Defined(static_cast<unsigned char>(b))) bytes += static_cast<char>(b);
    return bytes;
  };
  EXPECT_EQ(undefined(1252), "\x81\x8d\x8f\x90\x9d");
  EXPECT_EQ(undefined(1250), "\x81\x83\x88\x90\x98");
  EXPECT_EQ(undefined(1251), "\x98");
  EXPECT_EQ(undefined(1256), "");
  // Greek's three holes outside 0x80..0x9F are private-use characters, as in Windows.
  EXPECT_EQ(TCodePage::Find(1253)->ToUnicode(0xAA), 0xF8F9u);
  // Finding the three bytes side by side also proves that nothing between them, nor between 0xAA
  // and 0xFF otherwise, is marked undefined.
  EXPECT_NE(undefined(1253).find("\xaa\xd2\xff"), std::string::npos);
  // Hebrew's 0xCA is a point Windows added later: defined, though iconv lacks it.
  EXPECT_TRUE(TCodePage::Find(1255)->Defined(0xCA));
  EXPECT_EQ(TCodePage::Find(1255)->ToUnicode(0xCA), 0x05BAu);
}

TEST(SystemCodePage, TheLocalesLanguageChoosesAsWineDoes) {
  // Only the language part decides, in either case: "PL_pl" and the bare "ru" work, and "@latin"
  // does not move Serbian away from 1251. The whole language code must match, so "plx" is not
  // taken for "pl" and falls back to 1252, as do "C", "POSIX" and an empty name.
  const std::vector<std::pair<std::string, int>> cases = {
      {"pl_PL.UTF-8", 1250}, {"cs_CZ.UTF-8", 1250}, {"sk_SK", 1250}, {"hu_HU.utf8", 1250}, {"sl_SI", 1250},
      {"hr_HR", 1250},       {"ro_RO", 1250},       {"ru_RU.UTF-8", 1251}, {"uk_UA", 1251}, {"be_BY", 1251},
      {"bg_BG", 1251},       {"sr_RS", 1251},       {"mk_MK", 1251},       {"el_GR.UTF-8", 1253}, {"tr_TR", 1254},
      {"az_AZ", 1254},       {"he_IL", 1255},       {"ar_EG", 1256},       {"fa_IR", 1256}, {"lt_LT", 1257},
      {"lv_LV", 1257},       {"et_EE", 1257},       {"vi_VN", 1258},       {"th_TH.UTF-8", 874}, {"de_DE.UTF-8", 1252},
      {"en_US", 1252},       {"C", 1252},           {"C.UTF-8", 1252},     {"POSIX", 1252}, {"", 1252},
      {"PL_pl", 1250},       {"ru", 1251},          {"sr_RS@latin", 1251}, {"plx_PL", 1252},
  };
  for (const auto& [locale, number] : cases) EXPECT_EQ(CodePageOfLocale(locale), number) << locale;
}

TEST(SystemCodePage, NamedCodePages) {
  // A name that is not recognised falls back to 1252 here, which differs from the expected 1250
  // and so fails the check without reading an empty optional.
  for (const std::string given : {"1250", "windows-1250", "Windows-1250", "CP1250", "cp1250"})
    EXPECT_EQ(ParseCodePage(given).value_or(TCodePage::Windows1252()).Number(), 1250) << given;
  EXPECT_EQ(ParseCodePage("874")->Number(), 874);
  // The whole text has to match: a leading space, a trailing letter or an extra digit is refused,
  // and so is a well-formed number outside the known code pages.
  for (const std::string bad : {"", "1249", "65001", "932", "utf-8", "windows-", "12500", "-1250", " 1250", "1250x"})
    EXPECT_FALSE(ParseCodePage(bad)) << bad;
}

#ifndef _WIN32
TEST(SystemCodePage, LcAllComesBeforeLcCtypeBeforeLang) {
  struct TCase {
    const char* LcAll;
    const char* LcCtype;
    const char* Lang;
    int Expected;
  };
  // A variable that is set but empty counts as not set: with LC_ALL and LC_CTYPE both "", LANG
  // still decides and gives 1254. With none of the three set the result is 1252.
  const TCase cases[] = {
      {nullptr, nullptr, "pl_PL.UTF-8", 1250}, {nullptr, "ru_RU.UTF-8", "pl_PL.UTF-8", 1251},
      {"el_GR.UTF-8", "ru_RU.UTF-8", "pl_PL.UTF-8", 1253}, {"", "", "tr_TR.UTF-8", 1254},
      {nullptr, nullptr, nullptr, 1252},
  };
  // A null value removes the variable instead of setting it to "", because the cases test unset
  // and empty separately.
  const auto set = [](const char* name, const char* value) {
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  };
  for (const auto& c : cases) {
    set("LC_ALL", c.LcAll);
    set("LC_CTYPE", c.LcCtype);
    set("LANG", c.Lang);
    EXPECT_EQ(SystemCodePage().Number(), c.Expected) << (c.Lang ? c.Lang : "-");
    // A code page named explicitly wins over the locale, whichever one the variables give; 874 is
    // expected from none of the cases, so it can only come from the argument.
    EXPECT_EQ(ChosenCodePage(TCodePage::Find(874)).Number(), 874);
  }
  unsetenv("LC_ALL");
  unsetenv("LC_CTYPE");
  // Leaves a fixed locale behind, so that what runs later in this process does not depend on the
  // last case.
  setenv("LANG", "C.UTF-8", 1);
}
#endif
