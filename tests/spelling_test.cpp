// The spelling library: the words of a text, dictionaries by language code,
// their encodings against the texts' code page, the team's word lists, and
// Hunspell asked through all of it.
#include "spelling/dictionaries.h"
#include "spelling/dictionarytext.h"
#include "spelling/errors.h"
#include "spelling/speller.h"
#include "spelling/wordlist.h"
#include "spelling/words.h"
#include "tests/support/dictionaries.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

#include <random>

using namespace vorlix;
using namespace vorlix::spelling;
using namespace vorlix::test;

namespace {

// Find's result is dereferenced unchecked, while the program starts and before any test runs, so
// these code pages have to be known to the library.
const TCodePage Cp1250 = *TCodePage::Find(1250);
const TCodePage Cp1251 = *TCodePage::Find(1251);
const TCodePage Cp1252 = TCodePage::Windows1252();

// WordsOf yields positions, not strings: Start and Length count bytes of the text, and the slices
// are copied out here for easy comparing.
std::vector<std::string> Words(std::string_view text, const TCodePage& cp = Cp1252) {
  std::vector<std::string> out;
  for (const auto& w : WordsOf(text, cp)) out.emplace_back(text.substr(w.Start, w.Length));
  return out;
}

TEST(SpellingWords, TakesLettersAndLeavesTheRest) {
  struct TCase {
    const char* name;
    std::string text;
    std::vector<std::string> want;
    TCodePage cp = Cp1252;
  };
  // Literals such as "dr\xfc" "cken" are split because a hex escape takes every hex digit that
  // follows, and c is one. A word touching a digit or underscore drops out whole: GT2 leaves no
  // "GT", CAR_NAME_01 no "CAR". Apostrophes and hyphens count only between letters, so -Ende-
  // gives Ende.
  const std::vector<TCase> cases = {
      {"plain words", "Taste dr\xfc" "cken zum Start", {"Taste", "dr\xfc" "cken", "zum", "Start"}},
      {"placeholders are no words", "%s Runden, %d Punkte, %-5.2f km, %I64d und %%s", {"Runden", "Punkte", "km", "und"}},
      {"a placeholder glued to a word", "%sKM fahren", {"KM", "fahren"}},
      {"control bytes part words", "Zeile\r\nzwei\tdrei\x01vier", {"Zeile", "zwei", "drei", "vier"}},
      {"numbers, keys and names with digits", "Runde 3 von 12, GT2 und CAR_NAME_01 oder 3D", {"Runde", "von", "und", "oder"}},
      {"single letters are no words", "z. B. a b c", {}},
      {"apostrophe and hyphen inside", "klappt's E-Mail don't -Ende- 'Quote'", {"klappt's", "E-Mail", "don't", "Ende", "Quote"}},
      {"typographic apostrophe of the code page", "don\x92t", {"don\x92t"}},
      {"Polish letters of 1250", "Wy\x9c" "cig \xb9" "b", {"Wy\x9c" "cig", "\xb9" "b"}, Cp1250},
      {"Cyrillic letters of 1251", "\xc3\xee\xed\xea\xe0 1", {"\xc3\xee\xed\xea\xe0"}, Cp1251},
      {"empty", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Words(c.text, c.cp), c.want);
  }
}

// What the window checks again after a keystroke are exactly the words of
// the whole text that lie about the change.
TEST(SpellingWords, AroundAChangeAsInTheWholeText) {
  // The fixed seed and plain % instead of a standard distribution give the same texts on every
  // platform, so a failing round can be repeated.
  std::mt19937 random(40);
  // The pieces are joined without separators, so neighbours change each other's meaning: "GT2" and
  // "ab" fuse into "GT2ab", and "%5" before "x" reads as the format "%5x". A search that starts in
  // the middle of such a run is easily misled.
  const std::string pieces[] = {"Wort", " ", "%s", "%5.2f", "\r\n", "GT2", "-", "'", "ab", "%", "x", "\xfc" "ber", "12", "% ", "%5"};
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int n = static_cast<int>(random() % 20);
    for (int k = 0; k < n; ++k) text += pieces[random() % std::size(pieces)];
    // The empty text is handled apart, as % 0 is undefined. The change spans up to three bytes and
    // is clipped to the text: with size 10 and from 8, a draw of 3 gives to = 10, not 11.
    const std::size_t from = text.empty() ? 0 : random() % text.size();
    const std::size_t to = std::min(text.size(), from + random() % 4);
    SCOPED_TRACE(text + " @" + std::to_string(from));
    const auto all = WordsOf(text, Cp1252);
    const auto some = WordsBetween(text, from, to, Cp1252);
    // First direction: nothing may be reported that the whole text does not have, such as half a
    // word. Real words further from the change are tolerated.
    for (const auto& w : some) EXPECT_NE(std::find(all.begin(), all.end(), w), all.end());
    for (const auto& w : all) {
      // Touching counts as lying about the change. A word at 5 with length 4 ends at 9, so it must
      // be found for from = 9, since typing there would lengthen it.
      if (w.Start + w.Length >= from && w.Start <= to) {
        EXPECT_NE(std::find(some.begin(), some.end(), w), some.end()) << w.Start;
      }
    }
  }
}

TEST(SpellingEncoding, HunspellsNamesAreKnown) {
  struct TCase {
    std::string set;
    std::string want;  // "" for unknown
  };
  // Different spellings come down to one name: "utf8" and "UTF-8" are the same. "ISO8859-99" has a
  // familiar beginning but no such encoding exists, so matching the prefix is not enough.
  const std::vector<TCase> cases = {
      {"UTF-8", "UTF-8"},           {"utf8", "UTF-8"},        {"ISO8859-2", "ISO-8859-2"},
      {"ISO-8859-7", "ISO-8859-7"}, {"", "ISO-8859-1"},       {"KOI8-R", "KOI8-R"},
      {"microsoft-cp1251", "Windows-1251"},                   {"ISO8859-99", ""},
      {"EBCDIC", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    const auto text = TDictionaryText::ForEncoding(c.set);
    EXPECT_EQ(text ? text->Name() : "", c.want);
  }
}

TEST(SpellingEncoding, WordsGoBetweenTheCodePageAndTheDictionary) {
  const auto iso2 = *TDictionaryText::ForEncoding("ISO8859-2");
  // "wyścig" in Windows-1250 (ś 9C) and ISO-8859-2 (ś B6).
  EXPECT_EQ(iso2.FromText("wy\x9c" "cig", Cp1250), "wy\xb6" "cig");
  // The way back must return the very byte the text uses, or a suggestion would put a foreign
  // letter into the text.
  EXPECT_EQ(iso2.ToText("wy\xb6" "cig", Cp1250), "wy\x9c" "cig");
  // A letter the dictionary's encoding lacks: no word of it.
  EXPECT_EQ(iso2.FromText("\x80", Cp1250), std::nullopt);  // €
  // A suggestion the texts' code page cannot hold is dropped.
  EXPECT_EQ(iso2.ToText("\xb6", Cp1252), std::nullopt);
  const auto utf8 = *TDictionaryText::ForEncoding("UTF-8");
  // One byte becomes two here (FC to C3 BC), so lengths and positions in the dictionary's encoding
  // do not fit the text.
  EXPECT_EQ(utf8.FromText("Zur\xfc" "ck", Cp1252), "Zur\xc3\xbc" "ck");
  // FF occurs nowhere in UTF-8; broken input yields no value instead of a wrong letter.
  EXPECT_EQ(utf8.ToText("\xff", Cp1252), std::nullopt);
}

TEST(SpellingDictionaries, EachLanguageCodeHasItsDictionary) {
  struct TCase {
    const char* code;
    std::vector<std::string> want;
  };
  // The order within a list is the order of preference, en_US before en_GB. Case does not matter
  // ("deu"), and several codes may lead to one dictionary, as CSY and CES do.
  const std::vector<TCase> cases = {
      {"ENG", {"en_US", "en_GB"}}, {"GER", {"de_DE"}}, {"deu", {"de_DE"}}, {"POL", {"pl_PL"}}, {"CSY", {"cs_CZ"}},
      {"CES", {"cs_CZ"}},          {"BRA", {"pt_BR"}}, {"ELL", {"el_GR"}}, {"NOR", {"nb_NO"}}, {"XYZ", {}},
      {"GE", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(DictionaryNamesOf(c.code), c.want);
  }
  EXPECT_EQ(DebianPackageOf("de_DE"), "hunspell-de-de");
  EXPECT_EQ(DebianPackageOf("fi_FI"), "");
}

TEST(SpellingDictionaries, FoundInTheFirstFolderThatHasOne) {
  TScratchDir dir;
  // At first a is empty, b holds en_GB, and lo holds a German dictionary whose name carries an
  // addition.
  const auto a = dir.Path() / "a", b = dir.Path() / "b", lo = dir.Path() / "dict-de";
  WriteGermanDictionary(b, "en_GB");
  WriteGermanDictionary(lo, "de_DE_frami");
  std::filesystem::create_directories(a);
  EXPECT_EQ(FindDictionaryFor("ENG", {a, b}).Dic, b / "en_GB.dic");
  WriteGermanDictionary(a, "en_US");
  // b comes first in the list and has en_GB, yet en_US from a wins: the names are tried in order
  // of preference, and the folders within each name.
  EXPECT_EQ(FindDictionaryFor("ENG", {b, a}).Dic, a / "en_US.dic") << "en_US before en_GB, in whichever folder";
  // A name that continues after de_DE is accepted for it.
  EXPECT_EQ(FindDictionaryFor("GER", {a, lo}).Dic, lo / "de_DE_frami.dic");
  // A .dic without its .aff is none.
  std::filesystem::remove(a / "en_US.aff");
  EXPECT_EQ(FindDictionaryFor("ENG", {a, b}).Dic, b / "en_GB.dic");
}

TEST(SpellingDictionaries, NoneSaysWhereAndWhatToInstall) {
  TScratchDir dir;
  try {
    // Neither folder was created, so a search path that does not exist must lead to this error and
    // not to one from the file system.
    FindDictionaryFor("POL", {dir.Path() / "x", dir.Path() / "y"});
    FAIL();
  } catch (const ESpellingError& e) {
    const std::string text = e.what();
    EXPECT_EQ(e.Facts().Kind, TSpellingErrorKind::NoDictionary);
    EXPECT_NE(text.find("Kein Wörterbuch für POL (pl_PL) gefunden; gesucht in "), std::string::npos) << text;
    EXPECT_NE(text.find(PathText(dir.Path() / "y")), std::string::npos) << text;
    EXPECT_NE(text.find("--dictionary"), std::string::npos) << text;
#ifndef _WIN32
    EXPECT_NE(text.find("hunspell-pl"), std::string::npos) << text;
#endif
  }
}

TEST(SpellingDictionaries, AFileGivenNeedsItsAffixFile) {
  TScratchDir dir;
  const auto dic = WriteGermanDictionary(dir.Path(), "mine");
  // A path works without any search folders; the bare name in the next check is looked up in the
  // folders given.
  EXPECT_EQ(DictionaryOfArgument(PathText(dic), {}).Name, "mine");
  EXPECT_EQ(DictionaryOfArgument("mine", {dir.Path()}).Dic, dic);
  std::filesystem::remove(dir.Path() / "mine.aff");
  struct TCase {
    std::string argument;
    TSpellingErrorKind kind;
  };
  // The kind depends on how the argument was written: a path to a missing file is Unreadable, a
  // bare name found in no folder is DictionaryNotFound. For the first case the .dic is still there
  // and only its .aff is gone.
  const std::vector<TCase> cases = {
      {PathText(dic), TSpellingErrorKind::AffixFileMissing},
      {PathText(dir.Path() / "none.dic"), TSpellingErrorKind::Unreadable},
      {"none", TSpellingErrorKind::DictionaryNotFound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    try {
      DictionaryOfArgument(c.argument, {dir.Path()});
      FAIL();
    } catch (const ESpellingError& e) {
      EXPECT_EQ(e.Facts().Kind, c.kind);
    }
  }
}

TEST(SpellingWordList, OneWordALine) {
  // One input holds all that is skipped: the byte order mark, lines starting with #, an empty
  // line, blanks around a word and both kinds of line end. The last word has no line end and still
  // counts.
  EXPECT_EQ(ParseWordList("\xEF\xBB\xBF# unsere W\xc3\xb6rter\r\nVorlix\r\n\r\n  Nitro \n#Turbo\nK\xc3\xa4" "fer", "w"),
            (std::vector<std::string>{"Vorlix", "Nitro", "K\xc3\xa4" "fer"}));
  struct TCase {
    std::string bytes;
    TSpellingErrorKind kind;
    int line;
  };
  const std::vector<TCase> cases = {
      {"gut\nK\xe4" "fer\n", TSpellingErrorKind::BrokenUtf8, 2},
      {"a\n\nb\nx" + std::string(200, 'y') + "\n", TSpellingErrorKind::WordTooLong, 4},
      {std::string("nul\0l", 5), TSpellingErrorKind::BrokenUtf8, 1},
  };
  for (const auto& c : cases) {
    try {
      ParseWordList(c.bytes, "w.txt");
      ADD_FAILURE() << c.bytes;
    } catch (const ESpellingError& e) {
      EXPECT_EQ(e.Facts().Kind, c.kind);
      EXPECT_EQ(e.Facts().Line, c.line);
      EXPECT_EQ(e.Facts().File, "w.txt");
    }
  }
}

TEST(SpellingWordList, AFileBeyondTheBoundIsRefusedBeforeReading) {
  TScratchDir dir;
  const auto path = dir.Path() / "big.txt";
  // resize_file needs a file that exists; it then grows to one byte over the bound without 8 MiB
  // being written out here.
  WriteFileBytes(path, "");
  std::filesystem::resize_file(path, MaxWordListBytes + 1);
  try {
    ReadWordList(path);
    FAIL();
  } catch (const ESpellingError& e) {
    EXPECT_EQ(e.Facts().Kind, TSpellingErrorKind::TooLarge);
    EXPECT_NE(std::string(e.what()).find("höchstens 8 MiB"), std::string::npos) << e.what();
  }
  try {
    // A folder has a kind of its own, so the message need not blame its size or contents.
    ReadWordList(dir.Path());
    FAIL();
  } catch (const ESpellingError& e) {
    EXPECT_EQ(e.Facts().Kind, TSpellingErrorKind::NotAFile);
  }
}

// Debian's pl_PL is ISO-8859-2, the Polish texts Windows-1250: every word
// goes through the dictionary's encoding, never taken for the same bytes.
TEST(SpellingSpeller, AsksInTheDictionarysEncoding) {
  TScratchDir dir;
  TSpeller speller(DictionaryOfArgument(PathText(WritePolishDictionary(dir.Path())), {}));
  EXPECT_EQ(speller.Encoding().Name(), "ISO-8859-2");
  EXPECT_TRUE(speller.Knows("wy\x9c" "cig", Cp1250));     // ś in 1250
  EXPECT_TRUE(speller.Knows("Wy\x9c" "cig", Cp1250));     // capitalised
  EXPECT_FALSE(speller.Knows("wy\xb6" "cig", Cp1250));    // the ISO bytes are "wy¶cig" in 1250
  EXPECT_TRUE(speller.Knows("\xb3\xf3" "d\x9f", Cp1250));  // łódź
  EXPECT_FALSE(speller.Knows("wyscig", Cp1250));
  // The misspelling has a plain s; the first suggestion must come back with 9C, already turned
  // from the dictionary's B6 into the code page of the text.
  const auto s = speller.Suggestions("wyscig", Cp1250);
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s.front(), "wy\x9c" "cig");
  EXPECT_LE(speller.Suggestions("zwyciezca", Cp1250).size(), std::size_t{MaxSuggestions});
  // A letter ISO-8859-2 lacks (€): unknown, nothing suggested, nothing thrown.
  EXPECT_FALSE(speller.Knows("\x80" "uro", Cp1250));
  EXPECT_TRUE(speller.Suggestions("\x80" "uro", Cp1250).empty());
  // The team's words, given in UTF-8.
  speller.AddWords({"Vorlix", "\xc5\x9blizg"}, Cp1250);  // ślizg
  // Added words join the dictionary's own. The second one travels from UTF-8 (C5 9B) and must be
  // found when asked for with 9C from the text.
  EXPECT_TRUE(speller.Knows("Vorlix", Cp1250));
  EXPECT_TRUE(speller.Knows("\x9clizg", Cp1250));
}

TEST(SpellingSpeller, RefusesDictionariesBeyondTheBoundsAndUnknownEncodings) {
  TScratchDir dir;
  // The dictionary itself is well-formed and only names an encoding that nobody can convert; the
  // error has to carry that name unchanged.
  const auto dic = WriteDictionary(dir.Path(), "odd", "EBCDIC-37", {"word"});
  try {
    TSpeller speller(DictionaryOfArgument(PathText(dic), {}));
    FAIL();
  } catch (const ESpellingError& e) {
    EXPECT_EQ(e.Facts().Kind, TSpellingErrorKind::UnknownEncoding);
    EXPECT_EQ(e.Facts().Value, "EBCDIC-37");
  }
  const auto big = WriteGermanDictionary(dir.Path(), "big");
  // Only the .dic grows, to one byte over the bound, and its .aff stays as written, so the error
  // must name the .dic with its full path.
  std::filesystem::resize_file(big, MaxDicBytes + 1);
  try {
    TSpeller speller(DictionaryOfArgument(PathText(big), {}));
    FAIL();
  } catch (const ESpellingError& e) {
    EXPECT_EQ(e.Facts().Kind, TSpellingErrorKind::TooLarge);
    EXPECT_EQ(e.Facts().File, PathText(big));
  }
}

}  // namespace
