#include "text/errors.h"
#include "text/table.h"

#include <gtest/gtest.h>

using namespace vorlix;

TEST(TextTable, IndexOfOrigFollowsSwaps) {
  TTextTable t;
  EXPECT_EQ(t.IndexOfOrig(0), -1);
  t.TextCount = 3;
  for (int i = 0; i < 3; ++i) t.Texts[i].OrigIndex = i, t.Texts[i].Key = "k" + std::to_string(i);
  t.Swap(0, 2);
  EXPECT_EQ(t.IndexOfOrig(0), 2);
  EXPECT_EQ(t.IndexOfOrig(2), 0);
  EXPECT_EQ(t.Texts[0].Key, "k2");
  EXPECT_EQ(t.IndexOfOrig(3), -1);
  EXPECT_EQ(t.FileOrder(), (std::vector<int>{2, 1, 0}));
}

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

TEST(ErrorText, EveryKindHasItsGermanText) {
  auto facts = [](TErrorKind kind, int code = 0) {
    TErrorFacts f;
    f.Kind = kind;
    f.Code = code;
    return f;
  };
  TErrorFacts mismatch = facts(TErrorKind::CountMismatch);
  mismatch.Count = 12;
  mismatch.Expected = 10;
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
  };
  for (const auto& [facts, text] : cases) EXPECT_EQ(ErrorText(facts), text);
}
