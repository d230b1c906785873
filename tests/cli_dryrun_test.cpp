// import --dry-run: everything import does but the writing. For every format
// and every refusal the dry run ends as the import would, shows what would
// change, and leaves the game's folder and the input byte for byte as they were.
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace vorlix::test;
namespace fs = std::filesystem;

namespace {

// Runs each import twice, with --dry-run on one game and without it on an identical second one,
// and compares the two. Cases() supplies the inputs, each with a function that writes it to a
// scratch folder, the expected status and the expected preview. Accepted inputs must print the
// preview followed by exactly what the real import prints; refused ones must give the same error.
// Snapshots taken after the input is written and before the runs show that the dry run left both
// folders alone.
TRun Cli(const std::vector<std::string>& args) { return Run(VORLIX_CLI, args); }

const std::vector<std::string> Keys = {"a", "b", "c"};
const std::vector<std::string> Eng = {"Hello\r\nWorld", "%d points", "Short"};
const std::vector<std::string> Ger = {"Hallo\r\nWelt", "%d Punkte", "Kurz"};

void MakeGame(const TGameDir& game) {
  game.WriteLanguage("ENG", Keys, Eng);
  game.WriteLanguage("GER", Keys, Ger);
}

// Every file of a folder with its bytes: the witness that nothing was written.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  // The map sorts by name, since a directory is listed in no fixed order. Comparing two snapshots
  // thus catches a file that was added, removed or renamed as well as one with changed bytes.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder)) files[e.path().filename().string()] = ReadFileBytes(e.path());
  return files;
}

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  // Continues behind the inserted text, so a replacement that contains the searched text is not
  // replaced again. The searched text must not be empty, because an empty string is found at every
  // position and the loop would not end.
  for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size()) text.replace(at, what.size(), with);
  return text;
}

// The header entry of a PO file, with an empty msgid; the PO cases below put their entries after
// it.
const std::string PoHead = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

// One input and how both runs must end. For status 0 an empty preview means that the import
// changes nothing, and the test checks that against the game file too.
struct TCase {
  const char* name;
  const char* file;  // the input's name in the scratch folder
  // Writes the input; `dir` is the scratch folder.
  std::function<void(const fs::path& dir)> write;
  // Expected of the dry run and of the real import alike.
  int status;
  std::string preview;  // the lines before import's summary (status 0)
  std::vector<std::string> args = {};
};

// An .xlsx that asks for the given GER texts, written by export from another game.
void WriteXlsx(const fs::path& file, const std::vector<std::string>& ger) {
  TGameDir source;
  source.WriteLanguage("GER", Keys, ger);
  const auto r = Cli({"--install-dir", source.Dir(), "export", "GER", "-o", file.string()});
  // A failed ASSERT leaves only this helper; the calling test goes on and is still marked as
  // failed.
  ASSERT_EQ(r.Status, 0) << r.Err;
}

std::vector<TCase> Cases() {
  const auto text = [](std::string bytes, std::string name = "in") {
    // Captures by value, because the returned function is called long after the arguments of this
    // one are gone. The name has to agree with the case's file field, or the import would look for
    // a file nobody wrote.
    return [bytes, name](const fs::path& dir) { WriteFileBytes(dir / name, bytes); };
  };
  // The previews show CR and LF as visible symbols, and the bare LF given in the first input
  // arrives as CR LF. The long text is cut to 39 characters, "%d " and 36 x, plus an ellipsis,
  // which makes 40. In the PO case the empty msgstr leaves c alone, so only b is listed. A file
  // named "in" has no extension and is read as CSV.
  return {
      {"csv", "in", text("index,key,text\r\n0,a,\"Guten\nTag\"\r\n2,c,\"K\xc3\xbcrzer als \"\"kurz\"\"\"\r\n"), 0,
       "0 a: \"Hallo\xe2\x90\x8d\xe2\x90\x8aWelt\" \xe2\x86\x92 \"Guten\xe2\x90\x8d\xe2\x90\x8aTag\"\n"
       "2 c: \"Kurz\" \xe2\x86\x92 \"K\xc3\xbcrzer als \"kurz\"\"\n"},
      {"csv, a long text shortened", "in", text("index,text\r\n1,%d " + std::string(60, 'x') + "\r\n"), 0,
       "1 b: \"%d Punkte\" \xe2\x86\x92 \"%d " + std::string(36, 'x') + "\xe2\x80\xa6\"\n"},
      {"csv, nothing changes", "in", text("index,text\r\n1,%d Punkte\r\n"), 0, ""},
      {"csv, Windows-1252", "in", text("index;text\r\n2;K\xfcrzer\r\n"), 0,
       "2 c: \"Kurz\" \xe2\x86\x92 \"K\xc3\xbcrzer\"\n", {"--encoding", "windows-1252"}},
      {"csv, unknown index", "in", text("index,text\r\n7,x\r\n"), 1, ""},
      {"csv, repeated index", "in", text("index,text\r\n1,x\r\n1,y\r\n"), 1, ""},
      {"csv, key that does not match", "in", text("index,key,text\r\n1,a,x\r\n"), 1, ""},
      {"csv, damaged quote", "in", text("index,text\r\n1,\"x\r\n"), 1, ""},
      {"csv, character outside Windows-1252", "in", text("index,text\r\n1,\xc5\x82\r\n"), 1, ""},
      {"csv, not UTF-8", "in", text("index,text\r\n1,K\xfcrzer\r\n"), 1, ""},
      {"csv, no header", "in", text(""), 1, ""},
      {"missing input", "in", [](const fs::path&) {}, 1, ""},
      {"language missing", "in", text("index,text\r\n1,x\r\n"), 1, "", {"--source", "POL"}},
      {"unknown format", "in", text("index,text\r\n"), 2, "", {"--format", "doc"}},
      {"po", "in.po",
       text(PoHead + "msgctxt \"b\"\nmsgid \"%d points\"\nmsgstr \"%d P\xc3\xbcnktchen\"\n\n"
                     "msgctxt \"c\"\nmsgid \"Short\"\nmsgstr \"\"\n",
            "in.po"),
       0, "1 b: \"%d Punkte\" \xe2\x86\x92 \"%d P\xc3\xbcnktchen\"\n"},
      {"po, unknown entry", "in.po", text(PoHead + "msgctxt \"zz\"\nmsgid \"x\"\nmsgstr \"y\"\n", "in.po"), 1, ""},
      {"po, damaged", "in.po", text(PoHead + "msgctxt \"b\"\nmsgid \"x\nmsgstr \"y\"\n", "in.po"), 1, ""},
      {"xlsx", "in.xlsx", [](const fs::path& dir) { WriteXlsx(dir / "in.xlsx", {"Hallo\r\nWelt", "%d Punkte", "Knapp"}); },
       0, "2 c: \"Kurz\" \xe2\x86\x92 \"Knapp\"\n", {"--ignore-start"}},
      {"xlsx, not a workbook", "in.xlsx", text("PK\x03\x04 nothing more", "in.xlsx"), 1, ""},
  };
}

TEST(CliDryRun, EndsAsImportAndWritesNothing) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Two games, because the real import changes its own and the dry run must start from the same
    // state.
    TGameDir dry, real;
    MakeGame(dry);
    MakeGame(real);
    TScratchDir dir;
    c.write(dir.Path());
    const auto gameBefore = Snapshot(dry.TextDir());
    const auto inputBefore = Snapshot(dir.Path());
    // Both runs get the same arguments except for --dry-run and the game folder, so a difference
    // in outcome comes from the option.
    const auto run = [&](const TGameDir& game, bool dryRun) {
      std::vector<std::string> args = {"--install-dir", game.Dir(), "import", "GER", (dir.Path() / c.file).string()};
      args.insert(args.end(), c.args.begin(), c.args.end());
      if (dryRun) args.push_back("--dry-run");
      return Cli(args);
    };
    const TRun d = run(dry, true);
    const TRun r = run(real, false);
    EXPECT_EQ(d.Status, c.status) << d.Err;
    EXPECT_EQ(r.Status, c.status) << r.Err;
    if (c.status == 0) {
      EXPECT_EQ(d.Out, c.preview + r.Out + "Probelauf: nichts gespeichert.\n");
      EXPECT_EQ(d.Err, "");
      // Ties the preview to the facts: text.GER changes in the real game exactly when the preview
      // lists something.
      EXPECT_EQ(real.Read("text.GER") != OffsetTableFile(Ger), !c.preview.empty());  // the import itself did change
    } else {
      EXPECT_EQ(d.Out, "");
      EXPECT_FALSE(d.Err.empty());
      // Messages may name the game folder, which differs between the two runs, so each folder is
      // replaced by the same mark first. The input path is shared and needs no such step.
      EXPECT_EQ(Replaced(d.Err, dry.Dir(), "#"), Replaced(r.Err, real.Dir(), "#"));
    }
    // Checked for accepted and refused inputs alike; for the missing input the second comparison
    // also shows that no file was created in its place.
    EXPECT_EQ(Snapshot(dry.TextDir()), gameBefore);
    EXPECT_EQ(Snapshot(dir.Path()), inputBefore);
  }
}

}  // namespace
