// Workbooks: written by vorlix-cli, opened and saved by a real spreadsheet
// program (LibreOffice, headless), read back by vorlix-cli. The game's files
// are the witness.
#include "support/runcli.h"
#include "support/textfiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace vorlix::test;

namespace {

TRun Cli(const std::vector<std::string>& args) { return Run(VORLIX_CLI, args); }

// The texts spreadsheets mangle, and everything else a text can hold.
const std::vector<std::string> Keys = {"zero", "frac", "long", "formula", "comma", "date", "crlf", "lf",
                                       "all",  "empty", "dup", "dup",   "fmt",   "quote", "c1", "spaces",
                                       "mixed", "cr",  "tab", "sci",   "neg",   "pct",   "bool",
                                       "breaks", "lfs"};
const std::vector<std::string> Eng = {"007",  "1/2", "12345678901234567890", "=1+1", "1,5",  "5.3.",
                                      "Zeile 1\r\nZeile 2", "a\nb", AllBytes(), "", "x", "y",
                                      "%d Punkte, %s", "'quoted", "\x81\x8d\x8f\x90\x9d", "  zwei  Leer  ",
                                      "a\r\nb\nc", "a\rb", "x\ty", "1E5", "-0", "50%", "TRUE",
                                      // Breaks alone: .ods keeps them as empty paragraphs.
                                      "\r\n", "\n\n"};

void MakeGame(const TGameDir& game) {
  game.WriteLanguage("ENG", Keys, Eng);
  game.WriteLanguage("GER", Keys, Eng);
}

// LibreOffice converts `files` into `format` in `outDir`, all in one start
// of the program (each start costs seconds); returns the new files.
std::vector<std::filesystem::path> Soffice(const TScratchDir& profile, const std::vector<std::filesystem::path>& files,
                                           const std::string& format, const std::filesystem::path& outDir) {
  std::string cmd = "soffice -env:UserInstallation=file://" + profile.Str() + " --headless --convert-to " + format +
                    " --outdir '" + outDir.string() + "'";
  for (const auto& f : files) cmd += " '" + f.string() + "'";
  cmd += " >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::vector<std::filesystem::path> out;
  for (const auto& f : files) {
    out.push_back(outDir / f.filename());
    out.back().replace_extension(format);
    EXPECT_TRUE(std::filesystem::exists(out.back())) << out.back();
  }
  return out;
}

std::filesystem::path Soffice(const TScratchDir& profile, const std::filesystem::path& file, const std::string& format,
                              const std::filesystem::path& outDir) {
  return Soffice(profile, std::vector<std::filesystem::path>{file}, format, outDir).front();
}

// Why the real spreadsheet program cannot take part here; null when it can.
const char* NoSoffice() {
#ifdef _WIN32
  return "soffice is a Linux program; the Windows build's workbooks meet it in the round trip under Wine";
#else
  if (std::system("command -v soffice >/dev/null 2>&1") == 0) return nullptr;
  return "LibreOffice (soffice) fehlt; scripts/install-deps.sh installiert es";
#endif
}

TEST(CliWorkbook, ExportThenImportChangesNoByte) {
  TGameDir game;
  MakeGame(game);
  const std::string before8 = game.Read("text.GER"), before16 = game.Read("unicodeText.GER");
  TScratchDir dir;
  const auto [ex, im] = RunExportThenImport(VORLIX_CLI, game.Dir(), "GER", dir.Str() + "/ger.xlsx", {"--source", "ENG"});
  ASSERT_EQ(ex.Status, 0) << ex.Err;
  ASSERT_EQ(im.Status, 0) << im.Err;
  // Every entry as it started ("Zeile 1\r\nZeile 2" travels as LF): none is touched.
  EXPECT_EQ(im.Out, "0 Texte geändert.\n");
  EXPECT_EQ(game.Read("text.GER"), before8);
  EXPECT_EQ(game.Read("unicodeText.GER"), before16);
}

// The libraries take file names as bytes: on Windows a folder with umlauts
// must still be found, for a workbook and for PO alike.
TEST(CliWorkbook, FoldersWithUmlautsHoldWorkbooksAndPo) {
  for (const char* name : {"ger.xlsx", "ger.po"}) {
    SCOPED_TRACE(name);
    TGameDir game;
    MakeGame(game);
    const std::string before8 = game.Read("text.GER");
    TScratchDir dir;
    std::filesystem::create_directories(dir.Path() / u8"Übersetzung für Jörg");
    const std::string file = dir.Str() + "/Übersetzung für Jörg/" + name;
    const auto [ex, im] = RunExportThenImport(VORLIX_CLI, game.Dir(), "GER", file, {"--source", "ENG"});
    ASSERT_EQ(ex.Status, 0) << ex.Err;
    ASSERT_EQ(im.Status, 0) << im.Err;
    EXPECT_EQ(game.Read("text.GER"), before8);
  }
}

TEST(CliWorkbook, SurvivesLibreOffice) {
  if (const char* why = NoSoffice()) GTEST_SKIP() << why;
  TGameDir source;
  MakeGame(source);
  TScratchDir dir, profile;
  const std::filesystem::path xlsx = dir.Path() / "ger.xlsx";
  ASSERT_EQ(Cli({"--install-dir", source.Dir(), "export", "GER", "-o", xlsx.string(), "--source", "ENG"}).Status, 0);
  // Opened and saved by the spreadsheet: as .ods, as .xlsx, and .ods saved again as .xlsx.
  std::filesystem::create_directories(dir.Path() / "a");
  std::filesystem::create_directories(dir.Path() / "b");
  const auto ods = Soffice(profile, xlsx, "ods", dir.Path() / "a");
  const auto resaved = Soffice(profile, xlsx, "xlsx", dir.Path() / "b");
  const auto fromOds = Soffice(profile, ods, "xlsx", dir.Path() / "a");
  for (const auto& file : {ods, resaved, fromOds}) {
    SCOPED_TRACE(file.string());
    // The texts arrive in a game whose GER is out of date; one line each, so
    // that ENG's texts decide the line breaks. The spreadsheet kept the hidden
    // record of each text's start: the translator changed nothing, so the
    // game's texts stay; --ignore-start then writes every entry.
    TGameDir game;
    std::vector<std::string> stale(Keys.size(), "alt");
    game.WriteLanguage("ENG", Keys, Eng);
    game.WriteLanguage("GER", Keys, stale);
    const auto kept = Cli({"--install-dir", game.Dir(), "import", "GER", file.string()});
    ASSERT_EQ(kept.Status, 0) << kept.Err;
    EXPECT_EQ(kept.Out, "0 Texte geändert.\nIn der Datei nicht geändert, im Spiel inzwischen schon: " +
                            std::to_string(Keys.size()) + " Einträge behalten den Text des Spiels.\n");
    // It kept the language too, a document property.
    const auto other = Cli({"--install-dir", game.Dir(), "import", "ENG", file.string()});
    EXPECT_EQ(other.Status, 1);
    EXPECT_NE(other.Err.find("die Datei ist aus der Sprache GER (Dokumenteigenschaft Vorlix-Language), nicht aus ENG"),
              std::string::npos)
        << other.Err;
    const auto r = Cli({"--install-dir", game.Dir(), "import", "GER", file.string(), "--ignore-start"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(game.Read("text.GER"), OffsetTableFile(Eng));
    EXPECT_EQ(game.Read("unicodeText.GER"), OffsetTableFile(Eng, true));
  }
}

TEST(CliWorkbook, RefusesCellsTheSpreadsheetConverted) {
  if (const char* why = NoSoffice()) GTEST_SKIP() << why;
  struct TCase {
    const char* name;
    std::string csv;
    std::string wantXlsx, wantOds;  // after the file name
  };
  // A CSV opened with the spreadsheet's default column detection types
  // numbers, dates and formulas; the text column comes first here.
  const std::vector<TCase> cases = {
      {"number", "text,index,key\n007,0,zero\n", ":2: Zelle A2 ist als Zahl", ":2: Zelle A2 ist als Zahl"},
      {"date", "text,index,key\n2020-01-02,5,date\n", ":2: Zelle A2 ist als Zahl", ":2: Zelle A2 ist als Datum"},
      {"formula", "text,index,key\n=1+1,3,formula\n", ":2: Zelle A2 ist als Formel", ":2: Zelle A2 ist als Formel"},
      {"index column", "index,key,text\n0,zero,x\n", ":2: Zelle A2 ist als Zahl", ":2: Zelle A2 ist als Zahl"},
  };
  TScratchDir dir, profile;
  std::vector<std::filesystem::path> csvs;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    csvs.push_back(dir.Path() / ("typed" + std::to_string(k) + ".csv"));
    WriteFileBytes(csvs.back(), cases[k].csv);
  }
  for (const std::string format : {"xlsx", "ods"}) {
    const auto files = Soffice(profile, csvs, format, dir.Path());
    for (std::size_t k = 0; k < cases.size(); ++k) {
      SCOPED_TRACE(std::string(cases[k].name) + " as " + format);
      TGameDir game;
      MakeGame(game);
      const std::string before8 = game.Read("text.GER");
      const auto r = Cli({"--install-dir", game.Dir(), "import", "GER", files[k].string()});
      EXPECT_EQ(r.Status, 1) << r.Out;
      const std::string want = files[k].string() + (format == "xlsx" ? cases[k].wantXlsx : cases[k].wantOds);
      EXPECT_TRUE(r.Err.starts_with(want)) << r.Err;
      EXPECT_EQ(game.Read("text.GER"), before8);
    }
  }
}

TEST(CliWorkbook, UsageErrors) {
  TGameDir game;
  MakeGame(game);
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"export", "GER", "--format", "xlsx"},          // no file to write
           {"export", "GER", "-o", "x.ods"},               // .ods is read only
           {"export", "GER", "-o", "x.xlsx", "--excel"},   // --excel is for CSV
           {"import", "GER", "x.xlsx", "--encoding", "windows-1252"}}) {
    SCOPED_TRACE(args[2]);
    std::vector<std::string> all = {"--install-dir", game.Dir()};
    all.insert(all.end(), args.begin(), args.end());
    EXPECT_EQ(Cli(all).Status, 2);
  }
}

}  // namespace

#ifndef _WIN32
// The workbook code is part of the program: a copy of vorlix-cli alone, with
// nothing beside it, writes and reads workbooks.
TEST(CliWorkbook, TheProgramAloneReadsAndWritesWorkbooks) {
  TGameDir game;
  MakeGame(game);
  TScratchDir alone;
  std::filesystem::create_directories(alone.Path() / "bin");
  const auto cli = alone.Path() / "bin" / "vorlix-cli";
  std::filesystem::copy_file(VORLIX_CLI, cli);
  const auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"--install-dir", game.Dir()});
    return vorlix::test::Run(cli.string(), args);
  };
  const std::string before = game.Read("text.GER");
  const auto xlsx = alone.Path() / "ger.xlsx";
  const TRun out = run({"export", "GER", "-o", xlsx.string()});
  EXPECT_EQ(out.Status, 0) << out.Err;
  ASSERT_TRUE(std::filesystem::exists(xlsx));
  const TRun in = run({"import", "GER", xlsx.string()});
  EXPECT_EQ(in.Status, 0) << in.Err;
  EXPECT_EQ(game.Read("text.GER"), before);
}
#endif
