#pragma once
// Typing slips on the command line, found with the names the parser knows:
// a command or option that is almost one of them, and the ways people ask
// for help ("help", "/?", "-?"). New commands and options are covered as
// soon as the parser has them.

#include <CLI/App.hpp>

#include <string>
#include <vector>

namespace vorlix::cli {

// The arguments (without the program's name) with "help [BEFEHL]", "/?" and
// "-?" turned into --help where the parser looks for it.
std::vector<std::string> WithHelpFlags(const CLI::App& app, std::vector<std::string> args);

// The German text for the first unknown command or option in args, with
// the nearest known name offered on a line of its own; "" when every word
// is known to the parser (it then checks the rest).
std::string SlipText(const CLI::App& app, const std::vector<std::string>& args);

// The nearest of `names` to `word`: a slip of at most two letters (one for
// short words), a swap counting as one, or the one name `word` begins. ""
// when none is that near.
std::string Nearest(const std::string& word, const std::vector<std::string>& names);

// The option of `app` (or, as the parser falls through, of its parents) that
// `name` ("--source", "-o") names; nullptr when none does.
const CLI::Option* OptionNamed(const CLI::App* app, const std::string& name);

// Whether `opt` takes a value ("-o DATEI"), not a flag ("--strict").
bool TakesValue(const CLI::Option* opt);

// The commands of `app`, in the order they were added.
std::vector<std::string> CommandNames(const CLI::App& app);

// Lines longer than `columns` characters broken between words, the rest of
// a line indented as far as its text (after the name column) begins.
std::string Wrapped(const std::string& text, std::size_t columns = 79);

}  // namespace vorlix::cli
