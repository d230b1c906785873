#include "cli/usage.h"

#include "cli/slips.h"
#include "cli/usageerror.h"

namespace vorlix::cli {

namespace {

using K = TUsageErrorKind;

// Where the parser stopped, innermost first: the command it took, then the program.
std::vector<const CLI::App*> Levels(const CLI::App& app) {
  std::vector<const CLI::App*> levels;
  for (const CLI::App* cmd : app.get_subcommands()) levels.insert(levels.begin(), cmd);
  levels.push_back(&app);
  return levels;
}

// The first option of `levels` for which `test` holds, or nullptr.
template <class TTest>
const CLI::Option* FirstOption(const std::vector<const CLI::App*>& levels, TTest test) {
  for (const CLI::App* level : levels)
    for (const CLI::Option* opt : level->get_options())
      if (test(opt)) return opt;
  return nullptr;
}

// An option's value as the help names it ("DATEI"); positional arguments are named by themselves.
std::string ValueName(const CLI::Option* opt) { return opt->get_positional() ? "" : opt->get_type_name(); }

TUsageErrorFacts Required(const CLI::App& app, const std::vector<const CLI::App*>& levels) {
  if (app.get_subcommands().empty() && app.get_require_subcommand_min() > 0)
    return {.Kind = K::CommandMissing, .Names = CommandNames(app)};
  const CLI::Option* opt = FirstOption(levels, [](const CLI::Option* o) { return o->get_required() && o->count() == 0; });
  if (!opt) return {.Kind = K::RequiredMissing};
  return {.Kind = K::RequiredMissing, .Value = ValueName(opt), .Name = opt->get_name()};
}

// The parser stops at an option that has no value left to take, at a flag
// given a value it refuses, and after the whole line at an option given too often.
TUsageErrorFacts Mismatch(const std::vector<const CLI::App*>& levels, const std::string& stoppedAt) {
  const auto equals = stoppedAt.find('=');
  if (const CLI::Option* opt = OptionNamed(levels.front(), stoppedAt.substr(0, equals))) {
    const bool valueGiven = equals != std::string::npos && equals + 1 < stoppedAt.size();
    if (TakesValue(opt) && !valueGiven)
      return {.Kind = K::ValueMissing, .Value = opt->get_type_name(), .Name = opt->get_name()};
    if (!TakesValue(opt) && equals != std::string::npos && opt->get_disable_flag_override())
      return {.Kind = K::FlagTakesNoValue, .Name = opt->get_name()};
  }
  if (const CLI::Option* opt = FirstOption(levels, [](const CLI::Option* o) {
        return TakesValue(o) && o->get_multi_option_policy() == CLI::MultiOptionPolicy::Throw &&
               o->count() > static_cast<std::size_t>(o->get_items_expected_max());
      }))
    return {.Kind = K::TooManyValues, .Name = opt->get_name(), .Limit = opt->get_items_expected_max()};
  return {.Kind = K::WrongValueCount};
}

// A flag given a value that is no yes or no; the parser says which only in words.
TUsageErrorFacts NotConverted(const std::vector<const CLI::App*>& levels) {
  const CLI::Option* flag = FirstOption(levels, [](const CLI::Option* o) {
    if (TakesValue(o) || o->count() == 0) return false;
    try {
      (void)o->as<bool>();
      return false;
    } catch (const CLI::ConversionError&) {
      return true;
    }
  });
  if (!flag) return {.Kind = K::BadValue};
  return {.Kind = K::BadValue, .Value = flag->results().back(), .Name = flag->get_name()};
}

TUsageErrorFacts FactsOf(const CLI::ParseError& e, const CLI::App& app, const std::string& stoppedAt) {
  const std::vector<const CLI::App*> levels = Levels(app);
  if (dynamic_cast<const CLI::RequiredError*>(&e)) return Required(app, levels);
  if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
    // In the order typed: the parser's own message lists them last first.
    std::vector<std::string> extras = app.remaining(true);
    if (extras.empty()) return {.Kind = K::WrongUse};
    return {.Kind = K::UnexpectedArguments, .Names = std::move(extras)};
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) return Mismatch(levels, stoppedAt);
  if (dynamic_cast<const CLI::ConversionError*>(&e)) return NotConverted(levels);
  // This program checks the values of its options itself; a check of the parser names no option.
  if (dynamic_cast<const CLI::ValidationError*>(&e)) return {.Kind = K::BadValue};
  // Options that need or exclude others, configuration files and the
  // parser's own faults: nothing this program's options use.
  return {.Kind = K::WrongUse};
}

}  // namespace

void ParseArguments(CLI::App& app, const std::vector<std::string>& args) {
  std::vector<std::string> left(args.rbegin(), args.rend());  // the parser takes them from the back
  try {
    app.parse(left);
  } catch (const CLI::Success&) {
    throw;
  } catch (const CLI::ParseError& e) {
    const std::string stoppedAt = left.size() < args.size() ? args[args.size() - left.size() - 1] : std::string();
    throw EUsageError(FactsOf(e, app, stoppedAt));
  }
}

}  // namespace vorlix::cli
