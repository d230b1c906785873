#include "cli/commands.h"

#include "cli/clierror.h"
#include "commands/replace.h"
#include "install/installation.h"
#include "text/filestamp.h"

#include <ostream>

namespace vorlix::cli {

int CmdReplace(const TGame& game, const TReplaceOptions& opt, const TCodePage& codePage, std::ostream& out) {
  formats::TReplaceRequest request(codePage);
  request.Search = opt.Search;
  request.Replacement = opt.Replacement;
  request.Regex = opt.Regex;
  request.IgnoreCase = opt.IgnoreCase;
  request.KeyPrefix = opt.Keys;
  const formats::TImport import = formats::ReadReplace(game.Dir, CodeArg(opt.Code), request);
  if (opt.DryRun) {
    RefuseIfChanged(import.Loaded);
    PrintPreview(*import.Table, import.Applied, codePage, out);
  } else if (import.Applied.Changed > 0) {
    formats::SaveImport(import);
  }
  const int changed = import.Applied.Changed;
  out << changed << (changed == 1 ? " Text geändert." : " Texte geändert.") << '\n';
  if (opt.DryRun) out << "Probelauf: nichts gespeichert.\n";
  return ExitDone;
}

}  // namespace vorlix::cli
