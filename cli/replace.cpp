// replace: search and replace in every text of a language, saved.
#include "cli/arguments.h"
#include "cli/clierror.h"
#include "cli/command.h"
#include "cli/preview.h"
#include "commands/replace.h"
#include "install/installation.h"
#include "text/filestamp.h"

#include <iostream>
#include <memory>
#include <ostream>

namespace vorlix::cli {

namespace {

// Code, Search and Replacement are required on the command line; the other fields keep their
// defaults, which mean a literal, case-sensitive search through all keys that is saved.
struct TReplaceOptions {
  std::string Code;
  std::string Search, Replacement;
  bool Regex = false;
  bool IgnoreCase = false;
  std::string Keys;     // only keys with this beginning
  bool DryRun = false;  // show what would change, write nothing
};

// The replacement is first worked out on a loaded table, and then either shown or saved. Both ways
// end in the same count, so a dry run reports the number a real run would.
int CmdReplace(const TGame& game, const TReplaceOptions& opt, const TCodePage& codePage, std::ostream& out) {
  formats::TReplaceRequest request(codePage);
  request.Search = opt.Search;
  request.Replacement = opt.Replacement;
  request.Regex = opt.Regex;
  request.IgnoreCase = opt.IgnoreCase;
  request.KeyPrefix = opt.Keys;
  const formats::TImport import = formats::ReadReplace(game.Dir, CodeArg(opt.Code), request);
  if (opt.DryRun) {
    // A dry run never gets to SaveImport, so the check that the loaded files are still the same on
    // disk is made here, before a preview of them is printed.
    RefuseIfChanged(import.Loaded);
    PrintPreview(*import.Table, import.Applied, codePage, out);
  } else if (import.Applied.Changed > 0) {
    // Reached only with at least one changed text: a search without a match leaves the files
    // unwritten and still ends with ExitDone.
    formats::SaveImport(import);
  }
  const int changed = import.Applied.Changed;
  // Only 1 takes the singular: "1 Text geändert.", but "0 Texte geändert." and "2 Texte geändert."
  out << changed << (changed == 1 ? " Text geändert." : " Texte geändert.") << '\n';
  if (opt.DryRun) out << "Probelauf: nichts gespeichert.\n";
  return ExitDone;
}

}  // namespace

TCommand AddReplace(CLI::App& app) {
  auto opt = std::make_shared<TReplaceOptions>();
  auto* cmd = app.add_subcommand("replace", "In allen Texten einer Sprache suchen und ersetzen");
  cmd->footer("SUCHE wird wörtlich gesucht, mit --regex als regulärer Ausdruck (ECMAScript;\n"
                     "in ERSATZ stehen $1 … $9 für die Gruppen). \\n in SUCHE und ERSATZ ist der\n"
                     "Zeilenumbruch des Eintrags (CR LF oder LF). Mit -i sind Groß- und\n"
                     "Kleinbuchstaben der Codepage gleich (Ą wie ą, Й wie й), und \\w und \\b kennen\n"
                     "ihre Buchstaben. Gespeichert wird wie bei import: bei einem Fehler nichts, und\n"
                     "nicht, wenn ein anderes Programm die Dateien inzwischen geändert hat.\n"
                     "Beispiele:\n"
                     "  vorlix-cli replace GER --dry-run Polizei Streife     zeigen, was sich ändern würde\n"
                     "  vorlix-cli replace GER --regex '(\\d+) €' '€ $1'      Gruppen in der Ersetzung\n"
                     "  vorlix-cli replace GER --keys CAR_ -i gt GT          nur Schlüssel, die mit CAR_ beginnen");
  cmd->add_option("CODE", opt->Code, "Sprachcode, z. B. GER")->required();
  cmd->add_option("SUCHE", opt->Search, "Der gesuchte Text")->required();
  // Required means that the argument must be there, not that it has text: '' is accepted and
  // deletes what was found.
  cmd->add_option("ERSATZ", opt->Replacement, "Der neue Text (darf leer sein)")->required();
  cmd->add_flag("--regex", opt->Regex, "SUCHE ist ein regulärer Ausdruck (ECMAScript)");
  cmd->add_flag("-i,--ignore-case", opt->IgnoreCase, "Groß- und Kleinbuchstaben der Codepage gleich behandeln");
  cmd->add_option("--keys", opt->Keys, "Nur Einträge, deren Schlüssel so beginnt")->type_name("ANFANG");
  cmd->add_flag("--dry-run", opt->DryRun, "Zeigen, was sich ändern würde, aber nichts speichern");
  // Copying the shared pointer keeps the options alive after AddReplace has returned; the parser
  // fills them before this runs.
  return {cmd, [opt](const TGame& game, const TCodePage& codePage) { return CmdReplace(game, *opt, codePage, std::cout); }};
}

}  // namespace vorlix::cli
