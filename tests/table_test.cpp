/*
 * Checks, in memory alone, how entries of a TTextTable are found and reset, and which German text
 * stands for each error. The table tests fill entries by hand, reorder or clear them, and look at
 * what the lookups then say. The error tests go from facts or a raised exception to the exact
 * expected wording, so a changed message must be changed here too. The tests share no state and
 * may run in any order.
 */
#include "files/errors.h"
#include "text/table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <regex>
#include <stdexcept>
#include <system_error>

using namespace vorlix;

TEST(TextTable, IndexOfOrigFollowsSwaps) {
  TTextTable t;
  // An empty table answers -1, as does an index past the last entry further down.
  EXPECT_EQ(t.IndexOfOrig(0), -1);
  t.TextCount = 3;
  // The comma joins both assignments into one loop body.
  for (int i = 0; i < 3; ++i) t.Texts[i].OrigIndex = i, t.Texts[i].Key = "k" + std::to_string(i);
  // The entries move whole, OrigIndex with Key. The rows now hold the original indices 2, 1, 0, so
  // original 0 is found in row 2 and original 2 in row 0.
  std::swap(t.Texts[0], t.Texts[2]);
  EXPECT_EQ(t.IndexOfOrig(0), 2);
  EXPECT_EQ(t.IndexOfOrig(2), 0);
  EXPECT_EQ(t.Texts[0].Key, "k2");
  EXPECT_EQ(t.IndexOfOrig(3), -1);
  EXPECT_EQ(t.FileOrder(), (std::vector<int>{2, 1, 0}));
}

// TextCount is set without filling the table, and a slot beyond it is written as well. Clear has
// to reach that slot: stopping after the two counted entries would leave 99 in the last one.
TEST(TextTable, ClearResetsOffsetsEverywhere) {
  TTextTable t;
  t.TextCount = 2;
  t.Texts[0].Offset = 8;
  t.Texts[MaxTexts - 1].Offset = 99;
  t.Clear();
  EXPECT_EQ(t.TextCount, 0);
  EXPECT_EQ(t.Texts[0].Offset, 0);
  EXPECT_EQ(t.Texts[MaxTexts - 1].Offset, 0);
}

// The closing loop wants a case for each number from 0 to IoError, so a kind added before IoError
// fails here until it has a row. One added after IoError would not be noticed.
TEST(ErrorText, EveryKindHasItsGermanText) {
  // Sets kind and code alone; kinds whose text names counts, an entry or a path get those fields
  // below.
  auto facts = [](TErrorKind kind, int code = 0) {
    TErrorFacts f;
    f.Kind = kind;
    f.Code = code;
    return f;
  };
  // Count is the language file's number and Expected the key file's: 12 against 10 in the text.
  TErrorFacts mismatch = facts(TErrorKind::CountMismatch);
  mismatch.Count = 12;
  mismatch.Expected = 10;
  TErrorFacts tooLarge = facts(TErrorKind::TooLarge);
  tooLarge.Entry = 7;
  // Code depends on the kind: here it carries a TJournalDoubt, which gives the reason in brackets,
  // while for IoError it is the number printed, 103.
  TErrorFacts journal = facts(TErrorKind::ForeignJournal, static_cast<int>(TJournalDoubt::OtherOwner));
  // The expected text names the file without its folders.
  journal.Path = "Spiel/Text/~vorlix-text.GER.journal";
  const std::vector<std::pair<TErrorFacts, std::string>> cases = {
      {facts(TErrorKind::NotFound), "Datei nicht gefunden"},
      {facts(TErrorKind::PathNotFound), "Ungültiger Dateiname"},
      {facts(TErrorKind::TooManyOpenFiles), "Zu viele geöffnete Dateien"},
      {facts(TErrorKind::AccessDenied), "Dateizugriff verweigert"},
      {facts(TErrorKind::InUse), "Die Datei wird von einem anderen Programm benutzt (etwa Excel oder dem laufenden "
                                 "Spiel); schließe es und versuche es noch einmal"},
      {facts(TErrorKind::ReadPastEnd), "Versuch hinter dem Dateiende zu lesen"},
      {facts(TErrorKind::DiskFull), "Zu wenig Speicherplatz"},
      {facts(TErrorKind::AlreadyExists), "Die Datei gibt es schon"},
      {facts(TErrorKind::TooManyLinks), "Zu viele Ebenen symbolischer Verknüpfungen (eine Verknüpfung zeigt im Kreis?)"},
      {facts(TErrorKind::IoError, 103), "E/A-Fehler 103"},
      {mismatch, "Die Sprachdatei enthält 12 Einträge, die Schlüsseldatei aber 10"},
      {facts(TErrorKind::TooManyEntries), "Die Datei enthält mehr als 4096 Einträge und kann nicht geladen werden"},
      {tooLarge, "Eintrag 7 ist zu lang: die Sprachdatei würde größer als 2 GiB, mehr als ihre 32-Bit-Positionen "
                 "fassen; nichts wurde geschrieben"},
      {facts(TErrorKind::FileTooLarge), "Die Datei ist größer als 2 GiB, mehr als die 32-Bit-Positionen einer "
                                        "Textdatei des Spiels fassen; sie wird nicht gelesen"},
      {facts(TErrorKind::NotRegularFile),
       "Keine gewöhnliche Datei (ein Gerät oder eine Pipe); Vorlix liest und ersetzt nur gewöhnliche Dateien"},
      {facts(TErrorKind::Replaced), "Die Datei wurde nach dem Lesen durch eine andere oder eine Verknüpfung ersetzt; "
                                    "nichts wurde geschrieben. Bitte den Befehl erneut ausführen"},
      {facts(TErrorKind::ForeignLink),
       "Eine Verknüpfung eines anderen Benutzers als dessen, worauf sie zeigt; Vorlix schreibt nicht durch sie"},
      {facts(TErrorKind::LinkToNothing), "Die Verknüpfung zeigt auf eine Datei, die es nicht gibt; Vorlix legt "
                                         "durch eine Verknüpfung keine neue Datei an"},
      {journal, "Ein fremdes Journal (~vorlix-text.GER.journal) wurde nicht angewendet (es gehört einem anderen "
                "Benutzer); nichts wurde geschrieben. Stammt es nicht von einem abgebrochenen Speichern mit Vorlix, "
                "lösche es und versuche es noch einmal"},
  };
  // The name facts here hides the lambda above.
  for (const auto& [facts, text] : cases) EXPECT_EQ(ErrorText(facts), text);
  // Every kind is among them: IoError is the last.
  for (int k = 0; k <= static_cast<int>(TErrorKind::IoError); ++k)
    EXPECT_TRUE(std::any_of(cases.begin(), cases.end(),
                            [&](const auto& c) { return static_cast<int>(c.first.Kind) == k; }))
        << "kind " << k << " has no case";
}

// What the standard library and other libraries raise reaches the user in
// German too; the program's own errors keep their texts.
TEST(ErrorText, EveryExceptionHasAGermanText) {
  // Stands for an exception of a library the program does not know by type. Its English text must
  // not reach the user.
  struct TForeign : std::exception {
    const char* what() const noexcept override { return "zip error: not enough stream"; }
  };
  const std::string memory = "Nicht genug Arbeitsspeicher; der Befehl wurde abgebrochen";
  const std::string fault = "Unerwarteter Fehler im Programm; der Befehl wurde abgebrochen";
  // Functions that throw, not stored exceptions, so that an int and errors raised inside the
  // library fit in too. The oversized reserve throws std::length_error, which counts as lack of
  // memory. The system, overflow and regex errors derive from std::runtime_error, whose plain form
  // keeps its own text, so they have to be told apart from it.
  const std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[] { throw std::bad_alloc(); }, memory},
      {[] { throw std::bad_array_new_length(); }, memory},
      {[] { std::string().reserve(std::string().max_size() + 1); }, memory},
      {[] { throw std::system_error(std::error_code(28, std::generic_category())); }, "E/A-Fehler 28"},
      {[] { throw std::out_of_range("vector::_M_range_check"); }, fault},
      {[] { throw std::overflow_error("overflow"); }, fault},
      {[] { throw TForeign(); }, fault},
      {[] { throw std::regex_error(std::regex_constants::error_complexity); },
       "Der reguläre Ausdruck lässt sich auf diesen Text nicht anwenden (zu aufwendig)"},
      {[] { throw 42; }, fault},
      {[] { throw std::runtime_error("Der Ordner ist weg"); }, "Der Ordner ist weg"},
      {[] { ThrowFileError(TErrorKind::NotFound, "x"); }, "Datei nicht gefunden"},
  };
  for (const auto& [raise, text] : cases) {
    try {
      // Must not return; if it does, the next line records a failure and the loop goes on.
      raise();
      ADD_FAILURE() << "nothing raised for " << text;
    } catch (...) {
      // Takes no argument and so depends on the exception being handled: it has to be called
      // inside the catch block.
      EXPECT_EQ(CurrentErrorText(), text);
    }
  }
  EXPECT_EQ(ErrorTextOf(std::bad_alloc()), memory);
}
