// diff: the texts that differ from another game folder, as a patch (CSV).
#include "cli/arguments.h"
#include "cli/clierror.h"
#include "cli/command.h"
#include "cli/console.h"
#include "commands/diffing.h"
#include "commands/gamelanguages.h"
#include "exchange/tablecsv.h"
#include "codepage/systemcodepage.h"

#include <iostream>
#include <memory>
#include <sstream>

namespace vorlix::cli {

using namespace formats;

namespace {

// Filled by CLI11 while it parses and read by CmdDiff afterwards. Output may stay empty, which
// like "-" means standard output.
struct TDiffOptions {
  std::string Code;
  std::string Against;  // the other game's installation folder
  std::string Output;
  bool Excel = false;
};

// `mine` supplies the rows of the patch and `other` is what they are measured against, so swapping
// the two would reverse the patch.
int CmdDiff(const TGame& game, const TDiffOptions& opt, const TCodePage& codePage, std::ostream& out,
            std::ostream& info) {
  const std::string code = CodeArg(opt.Code);
  // A folder name that cannot be converted and one that is empty end in the same usage error,
  // before either game is loaded.
  const auto otherDir = Utf8ToName(opt.Against);
  if (!otherDir || otherDir->empty())
    throw EUsageError(TUsageErrorKind::FolderNotAName, opt.Against, NameCodePage().Name());
  CheckGameFolder(*otherDir, "--against");
  auto mine = formats::LoadForReading(game.Dir, code);
  auto other = formats::LoadForReading(*otherDir, code);
  const std::vector<int> differing = DifferingEntries(*mine, *other, opt.Against, codePage);
  // Both branches below share this writer. It holds references to `mine`, `other` and `differing`,
  // so it may run only while they live, which here is the rest of the function.
  const auto write = [&](std::ostream& to) { WriteCsv(to, *mine, differing, opt.Excel, *other, codePage); };
  const TDestination to = DestinationOf(opt.Output, out);
  if (to.IsStream()) {
    // As export writes CSV: whole, then in the reader's code page.
    std::ostringstream bytes;
    write(bytes);
    WriteData(out, bytes.view(), opt.Excel ? TDataKind::Declared : TDataKind::CsvText);
  } else {
    WriteTo(to, write);
  }
  // The count goes to `info`, which AddDiff binds to standard error, so a patch sent to standard
  // output contains nothing but CSV.
  info << differing.size() << (differing.size() == 1 ? " Eintrag unterscheidet sich." : " Einträge unterscheiden sich.")
       << '\n';
  return ExitDone;
}

}  // namespace

TCommand AddDiff(CLI::App& app) {
  // CLI11 writes into these fields after AddDiff has returned. The handler's copy of the shared
  // pointer keeps them alive until the command runs.
  auto opt = std::make_shared<TDiffOptions>();
  auto* cmd = app.add_subcommand("diff", "Geänderte Texte gegenüber einem anderen Spielordner als Patch (CSV)");
  cmd->footer("Der Patch enthält die Texte dieses Spiels, die sich von ORDNER unterscheiden;\n"
                  "vorlix-cli --install-dir ORDNER import CODE patch.csv macht ORDNER gleich.");
  cmd->add_option("CODE", opt->Code, "Sprachcode, z. B. GER")->required();
  cmd->add_option("--against", opt->Against, "Der andere Spielordner (der Ordner mit Text/)")
      ->type_name("ORDNER")
      ->required();
  cmd->add_option("-o,--output", opt->Output, "Zieldatei statt der Standardausgabe (- für die Standardausgabe)")
      ->type_name("DATEI");
  cmd->add_flag("--excel", opt->Excel, "CSV für Tabellenkalkulationen: mit BOM und ';' getrennt");
  return {cmd, [opt](const TGame& game, const TCodePage& codePage) { return CmdDiff(game, *opt, codePage, std::cout, std::cerr); }};
}

}  // namespace vorlix::cli
