/*
 * Loads pairs of game text files and checks what lands in the table or which error comes out. A
 * sound file starts with a table of 32-bit offsets, followed by zero-terminated strings; text.dbg
 * supplies the keys, text.ENG or text.GER the texts under the same entry numbers. A test writes
 * such files into its own TGameDir, calls LoadLanguage, then reads the TTextTable or catches
 * EFileError and looks at its kind, facts and German message. Sound and broken layouts are rows of
 * one parameterised test, while offsets, capacity, file access and reuse of a table have tests of
 * their own.
 */
#include "files/errors.h"
#include "text/reader.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <sys/stat.h>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace vorlix;
using namespace vorlix::test;

namespace {

struct TLoadCase {
  const char* name;
  std::string keys;                          // the keys file
  std::string texts;                         // the language file
  std::vector<std::string> wantKeys;         // when the load succeeds
  std::vector<std::string> wantTexts;
  // When set, the load must throw this kind, and wantKeys and wantTexts are not looked at.
  std::optional<TErrorKind> wantError;
};

// Entry 0 also tells where the table ends: reading goes on word by word until the read position
// equals it. With {6, 0} the position is 4, then 8, never 6, so the reader runs off the end of the
// file.
std::vector<TLoadCase> LoadCases() {
  const std::string two = OffsetTableFile({"K0", "K1"});
  // RawFile puts the words first and the bytes straight after them, so three words make 12 the
  // first string's offset. In the reverse-order row, "A\0C\0B\0" lies at 12 to 17: offset 16 is
  // "B" and 14 is "C", and the entries still come out as A, B, C. With {8, 12} over "Hallo\0", 12
  // is the last letter, so two entries may share bytes. Lengths are passed to std::string
  // explicitly because a plain literal would stop at its first zero.
  return {
      {"one entry when entry 0 holds 4", OffsetTableFile({"ONLY"}), OffsetTableFile({"Text"}), {"ONLY"}, {"Text"}, {}},
      {"strings 1 and 2 stored in reverse order", OffsetTableFile({"K0", "K1", "K2"}),
       RawFile({12, 16, 14}, std::string("A\0C\0B\0", 6)), {"K0", "K1", "K2"}, {"A", "B", "C"}, {}},
      {"entries sharing bytes", two, RawFile({8, 12}, std::string("Hallo\0", 6)), {"K0", "K1"}, {"Hallo", "o"}, {}},
      {"gaps between strings", two, RawFile({8, 14}, std::string("A\0gap!B\0", 8)), {"K0", "K1"}, {"A", "B"}, {}},
      {"zero inside a string that ends where the next begins", two, RawFile({8, 13}, std::string("ab\0c\0d\0", 7)),
       {"K0", "K1"}, {"ab", "d"}, {}},
      {"empty key and text", OffsetTableFile({"", "K"}), OffsetTableFile({"x", ""}), {"", "K"}, {"x", ""}, {}},
      {"bytes 0x80-0xFF unchanged", OffsetTableFile({"\x80\xff"}), OffsetTableFile({"T\xfcr \xe4\x80"}),
       {"\x80\xff"}, {"T\xfcr \xe4\x80"}, {}},
      {"entry 0 never met by the read position", RawFile({6, 0}, std::string("ab\0", 3)), OffsetTableFile({"x"}), {},
       {}, TErrorKind::ReadPastEnd},
      {"entry 0 below 4", RawFile({0}, std::string("ab\0", 3)), OffsetTableFile({"x"}), {}, {}, TErrorKind::ReadPastEnd},
      {"string without its zero byte", OffsetTableFile({"K"}), RawFile({4}, "open end"), {}, {},
       TErrorKind::ReadPastEnd},
      {"offset behind the end", OffsetTableFile({"K0", "K1"}), RawFile({8, 400}, std::string("a\0", 2)), {}, {},
       TErrorKind::ReadPastEnd},
      {"offset far behind the end between two good ones", OffsetTableFile({"K0", "K1", "K2"}),
       RawFile({12, 4000, 13}, std::string("a\0b\0", 4)), {}, {}, TErrorKind::ReadPastEnd},
      {"last string without its zero after strings one after another", two, RawFile({8, 10}, std::string("a\0bc", 4)),
       {}, {}, TErrorKind::ReadPastEnd},
      {"negative offset", OffsetTableFile({"K0", "K1"}), RawFile({8, -3}, std::string("a\0", 2)), {}, {},
       TErrorKind::ReadPastEnd},
      {"file shorter than its table", RawFile({16}, ""), OffsetTableFile({"x"}), {}, {}, TErrorKind::ReadPastEnd},
      {"empty keys file", "", OffsetTableFile({"x"}), {}, {}, TErrorKind::ReadPastEnd},
      {"language file with fewer entries", OffsetTableFile({"a", "b", "c"}), OffsetTableFile({"x", "y"}), {}, {},
       TErrorKind::CountMismatch},
      {"language file with more entries", OffsetTableFile({"a"}), OffsetTableFile({"x", "y"}), {}, {},
       TErrorKind::CountMismatch},
  };
}

class LoadLanguageTest : public testing::TestWithParam<TLoadCase> {};

TEST_P(LoadLanguageTest, LoadsOrFailsAsTheFilesSay) {
  const auto& c = GetParam();
  TGameDir game;
  game.Write("text.dbg", c.keys);
  game.Write("text.ENG", c.texts);
  TTextTable table;
  std::vector<std::string> added;
  // One lambda serves both outcomes, so the failing and the succeeding rows go through the same
  // call, key callback included.
  auto load = [&] { LoadLanguage(table, game.Dir(), "ENG", [&](std::string_view k) { added.emplace_back(k); }); };
  if (c.wantError) {
    try {
      load();
      FAIL() << "no error";
    } catch (const EFileError& e) {
      EXPECT_EQ(e.Kind(), *c.wantError) << e.what();
    }
    // After an error only its kind is compared; what the table then holds is left open here.
    return;
  }
  load();
  // ASSERT rather than EXPECT: the loop below indexes wantKeys and wantTexts by TextCount, and a
  // count that is too high would read past them.
  ASSERT_EQ(table.TextCount, static_cast<int>(c.wantKeys.size()));
  EXPECT_EQ(added, c.wantKeys);
  for (int i = 0; i < table.TextCount; ++i) {
    EXPECT_EQ(table.Texts[i].Key, c.wantKeys[i]);
    EXPECT_EQ(table.Texts[i].Text, c.wantTexts[i]);
    // OrigIndex has to be the entry's number in the file, even where the strings themselves lie in
    // another order.
    EXPECT_EQ(table.Texts[i].OrigIndex, i);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, LoadLanguageTest, testing::ValuesIn(LoadCases()),
                         [](const auto& info) {
                           // GoogleTest takes only letters, digits and underscores in a parameter
                           // name, and the names must differ. "entry 0 below 4" becomes
                           // "entry_0_below_4"; two rows whose names differ only in punctuation
                           // would collide.
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(LoadLanguage, OffsetsAreThoseOfTheLanguageFile) {
  TGameDir game;
  game.Write("text.dbg", OffsetTableFile({"a", "b"}));
  // "first" and its zero fill 8 to 13, seven dots fill 14 to 20, so "second" starts at 21. The gap
  // gives the language file an offset that strings packed one after the other would not have.
  game.Write("text.ENG", RawFile({8, 21}, std::string("first\0.......second\0", 20)));
  TTextTable table;
  LoadLanguage(table, game.Dir(), "ENG", nullptr);
  EXPECT_EQ(table.Texts[0].Offset, 8);
  EXPECT_EQ(table.Texts[1].Offset, 21);
  EXPECT_EQ(table.Texts[1].Text, "second");
}

TEST(LoadLanguage, KeysAreAddedUpToTheFirstOneWithoutPlace) {
  // The first two keys lie one after the other as usual, the third has no zero.
  TGameDir game;
  // The table takes 12 bytes, K0 lies at 12, K1 at 15 and K2 at 18, where the file ends after two
  // letters with no zero.
  game.Write("text.dbg", RawFile({12, 15, 18}, std::string("K0\0K1\0K2", 8)));
  game.Write("text.ENG", OffsetTableFile({"a", "b", "c"}));
  TTextTable table;
  std::vector<std::string> added;
  try {
    LoadLanguage(table, game.Dir(), "ENG", [&](std::string_view k) { added.emplace_back(k); });
    FAIL() << "no error";
  } catch (const EFileError& e) {
    EXPECT_EQ(e.Kind(), TErrorKind::ReadPastEnd);
    // Entries count from 0, so the third key is entry 2.
    EXPECT_EQ(e.Facts().Entry, 2);
  }
  // The callback has already run for the keys before the broken one; a caller that collects them
  // must expect a partial list when the load throws.
  EXPECT_EQ(added, (std::vector<std::string>{"K0", "K1"}));
  EXPECT_EQ(table.Texts[2].Offset, 18);  // the whole offset table was read first
}

// The file holds its offsets unsigned: a word of 0xffffffff or any other
// beyond 2 GiB is a place far past the end, named as the file holds it; a
// fault with no entry or place names none.
TEST(LoadLanguage, AnOffsetBeyondTwoGibIsNamedAsTheFileHoldsIt) {
  // The cast keeps the bit pattern, as RawFile takes signed words: -1 is stored as 0xffffffff.
  // Entry 0 stays good, so the fault must be pinned on entry 1.
  for (const std::int32_t word : {-1, static_cast<std::int32_t>(0x80000000u)}) {
    TGameDir game;
    game.Write("text.dbg", RawFile({8, word}, std::string("K0\0", 3)));
    game.Write("text.ENG", OffsetTableFile({"a", "b"}));
    TTextTable table;
    try {
      LoadLanguage(table, game.Dir(), "ENG", nullptr);
      FAIL() << "no error";
    } catch (const EFileError& e) {
      EXPECT_EQ(e.Kind(), TErrorKind::ReadPastEnd);
      EXPECT_EQ(e.Facts().Entry, 1);
      // Compared as unsigned: for -1 the facts must hold 4294967295, not a negative number.
      EXPECT_EQ(e.Facts().Offset, static_cast<std::uint32_t>(word));
      char want[64];
      std::snprintf(want, sizeof want, "Eintrag 1, Byte 0x%x", static_cast<unsigned>(word));
      EXPECT_EQ(ErrorPlace(e.Facts()), want);
    }
  }
  TErrorFacts none;
  none.Kind = TErrorKind::NotFound;
  EXPECT_EQ(ErrorPlace(none), "");
  // Zero is a real place, the first byte, and must be told apart from an offset that was never
  // set.
  none.Offset = 0;
  EXPECT_EQ(ErrorPlace(none), "Byte 0x0");
}

TEST(LoadLanguage, TableLongerThanCapacityStopsThere) {
  // Entry 0 points past 4096 words: the reader must stop at the capacity.
  std::vector<std::int32_t> words(5000, 0);
  // Says that the table ends at byte 20000, which is 5000 words. The file really is that long, so
  // the capacity is what stops the reader, not the end of the file.
  words[0] = 4 * 5000;
  const std::string keys = RawFile(words, std::string(1, '\0'));
  TGameDir game;
  game.Write("text.dbg", keys);
  game.Write("text.ENG", OffsetTableFile({"x"}));
  // A table with room past the capacity, every slot marked, shows a store
  // past the last slot that a table of exactly MaxTexts slots would hide.
  constexpr std::int32_t Sentinel = -7;
  const auto roomy = [&] {
    auto table = std::make_unique<TTextTable>();
    table->Texts.resize(5000);
    for (auto& t : table->Texts) t.Offset = Sentinel;
    return table;
  };
  const auto expectNothingPastCapacity = [&](const TTextTable& table) {
    for (int k = MaxTexts; k < 5000; ++k) ASSERT_EQ(table.Texts[k].Offset, Sentinel) << "slot " << k;
  };
  {
    // Once through the whole load, where the message is checked too, and below once through
    // ReadOffsetTable alone on the same bytes.
    auto table = roomy();
    try {
      LoadLanguage(*table, game.Dir(), "ENG", nullptr);
      FAIL();
    } catch (const EFileError& e) {
      EXPECT_EQ(e.Kind(), TErrorKind::TooManyEntries);
      EXPECT_EQ(ErrorText(e.Facts()), "Die Datei enthält mehr als 4096 Einträge und kann nicht geladen werden");
    }
    expectNothingPastCapacity(*table);
    // The count must stay within the capacity even after the throw, or a later loop over the table
    // could leave the slots meant for it.
    EXPECT_LE(table->TextCount, MaxTexts);
  }
  {
    auto table = roomy();
    EXPECT_THROW(ReadOffsetTable(keys, *table, "text.dbg"), EFileError);
    expectNothingPastCapacity(*table);
  }
}

// The other side of the limit: 4096 entries, numbered 0 to 4095, must still load, so a check that
// refuses one entry too early fails here.
TEST(LoadLanguage, ExactlyFullTableLoads) {
  std::vector<std::string> keys(MaxTexts), texts(MaxTexts);
  for (int i = 0; i < MaxTexts; ++i) keys[i] = "K" + std::to_string(i), texts[i] = "T" + std::to_string(i);
  TGameDir game;
  game.WriteLanguage("ENG", keys, texts);
  TTextTable table;
  LoadLanguage(table, game.Dir(), "ENG", nullptr);
  EXPECT_EQ(table.TextCount, MaxTexts);
  EXPECT_EQ(table.Texts[MaxTexts - 1].Text, "T4095");
}

struct TFileCase {
  const char* name;
  // Run on a fresh TGameDir just before the load, to bring about the fault.
  std::function<void(TGameDir&)> arrange;
  TErrorKind kind;
  const char* text;
};

TEST(LoadLanguage, FileErrorsHaveTheirKindAndText) {
  const std::vector<TFileCase> cases = {
      {"missing keys file", [](TGameDir& g) { g.Write("text.ENG", OffsetTableFile({"x"})); }, TErrorKind::NotFound,
       "Datei nicht gefunden"},
      {"missing language file", [](TGameDir& g) { g.Write("text.dbg", OffsetTableFile({"x"})); },
       TErrorKind::NotFound, "Datei nicht gefunden"},
      {"missing Text folder", [](TGameDir& g) { std::filesystem::remove_all(g.TextDir()); },
       TErrorKind::PathNotFound, "Ungültiger Dateiname"},
      {"read-only language file",
       [](TGameDir& g) {
         g.WriteLanguage("ENG", {"k"}, {"t"});
         // Mode 0444 still lets the file be read, yet the load must fail: a language file that
         // cannot be written counts as denied.
         chmod((g.TextDir() / "text.ENG").string().c_str(), 0444);
       },
       TErrorKind::AccessDenied, "Dateizugriff verweigert"},
      {"keys file is a folder",
       [](TGameDir& g) { std::filesystem::create_directory(g.TextDir() / "text.dbg"); }, TErrorKind::AccessDenied,
       "Dateizugriff verweigert"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew in each round, so a removed folder or a changed mode does not reach the next case.
    TGameDir game;
    c.arrange(game);
    TTextTable table;
    try {
      LoadLanguage(table, game.Dir(), "ENG", nullptr);
      // ADD_FAILURE lets the remaining cases run; FAIL would return from the whole test.
      ADD_FAILURE() << "no error";
    } catch (const EFileError& e) {
      EXPECT_EQ(e.Kind(), c.kind);
      EXPECT_EQ(ErrorText(e.Facts()), c.text);
    }
  }
}

#ifdef _WIN32
// Another program holds the file (Excel, the running game): no missing
// rights, so no "Dateizugriff verweigert", whose remedy would not help.
TEST(LoadLanguage, FileHeldByAnotherProgramIsInUse) {
  // Wine keeps other readers out of a file opened without sharing, but not
  // out of a locked range: that case is Windows' own.
  const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  // Two ways to be shut out: without sharing, the second open fails; with a locked range the open
  // succeeds and the read fails. Both must end as InUse.
  for (const bool locked : {false, true}) {
    if (locked && wine) continue;
    SCOPED_TRACE(locked ? "locked range" : "opened without sharing");
    TGameDir game;
    game.WriteLanguage("ENG", {"k"}, {"t"});
    const std::wstring path = (game.TextDir() / "text.ENG").wstring();
    const HANDLE held = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    locked ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // Zeroed, it sets the lock's start to byte 0; with both length halves at MAXDWORD the range
    // covers the whole file. Unlocking has to name the same range.
    OVERLAPPED whole{};
    if (locked) {
      ASSERT_TRUE(LockFileEx(held, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole));
    }
    TTextTable table;
    try {
      LoadLanguage(table, game.Dir(), "ENG", nullptr);
      ADD_FAILURE() << "no error";
    } catch (const EFileError& e) {
      EXPECT_EQ(e.Kind(), TErrorKind::InUse);
      // rfind with position 0 tests only the beginning, so the message may go on after these
      // words.
      EXPECT_EQ(ErrorText(e.Facts()).rfind("Die Datei wird von einem anderen Programm benutzt", 0), 0u);
    }
    if (locked) UnlockFileEx(held, 0, MAXDWORD, MAXDWORD, &whole);
    // Neither share mode allows deletion, so the handle must be closed before anything can remove
    // the file.
    CloseHandle(held);
  }
}
#endif

TEST(LoadLanguage, ShorterLanguageLeavesNoTraceOfTheLonger) {
  TGameDir game;
  game.WriteLanguage("ENG", {"a", "b", "c"}, {"1", "2", "3"});
  game.Write("text.GER", OffsetTableFile({"x", "y", "z"}));
  TTextTable table;
  LoadLanguage(table, game.Dir(), "ENG", nullptr);
  // The same table is used again on purpose: three entries, then Clear, then one. Both files are
  // rewritten with one entry, since differing counts would end in CountMismatch.
  table.Clear();
  game.Write("text.dbg", OffsetTableFile({"n"}));
  game.Write("text.GER", OffsetTableFile({"neu"}));
  LoadLanguage(table, game.Dir(), "GER", nullptr);
  ASSERT_EQ(table.TextCount, 1);
  EXPECT_EQ(table.Texts[0].Key, "n");
  EXPECT_EQ(table.Texts[0].Text, "neu");
}

}  // namespace
