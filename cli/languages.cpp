// languages: the language codes of the game.
#include "cli/arguments.h"
#include "cli/clierror.h"
#include "cli/command.h"
#include "codepage/systemcodepage.h"
#include "install/languagefiles.h"
#include "text/writer.h"

#include <iostream>

namespace vorlix::cli {

namespace {

int CmdLanguages(const TGame& game, std::ostream& out) {
  for (const auto& code : ListLanguages(game.Dir)) {
    // As every command: a save a kill cut short is settled first.
    FinishInterruptedLanguageSave(ResolveLanguageFiles(game.Dir, code));
    out << NameToUtf8(code) << '\n';
  }
  return ExitDone;
}

}  // namespace

TCommand AddLanguages(CLI::App& app) {
  auto* cmd = app.add_subcommand("languages", "Die Sprachcodes des Spiels auflisten");
  return {cmd, [](const TGame& game, const TCodePage&) { return CmdLanguages(game, std::cout); }};
}

}  // namespace vorlix::cli
