#include "cli/usage.h"

#include <string_view>

namespace vorlix::cli {

namespace {

// The part of `what` after `marker`, or "" when it is not there.
std::string After(const std::string& what, std::string_view marker) {
  const auto at = what.find(marker);
  return at == std::string::npos ? std::string() : what.substr(at + marker.size());
}

// The part of `what` before `marker`, or "" when it is not there.
std::string Before(const std::string& what, std::string_view marker) {
  const auto at = what.find(marker);
  return at == std::string::npos ? std::string() : what.substr(0, at);
}

std::string Named(const std::string& name) { return name.empty() ? std::string() : ": " + name; }

}  // namespace

// CLI11's messages, by kind, as CLI/Error.hpp builds them.
std::string UsageText(const CLI::ParseError& e) {
  const std::string what = e.what();
  if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
    const std::string args = After(what, "expected: ");
    return (what.find("arguments were") != std::string::npos ? "Unerwartete Argumente" : "Unerwartetes Argument") +
           Named(args);
  }
  if (dynamic_cast<const CLI::RequiredError*>(&e)) {
    if (what.find("subcommand") != std::string::npos)
      return "Ein Befehl fehlt (languages, export, import, replace, check, stats oder diff)";
    // "NAME is required"; groups of options put English words before it.
    const std::string name = Before(what, " is required");
    return "Eine Pflichtangabe fehlt" + Named(name.find(' ') == std::string::npos ? name : std::string());
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
    // "NAME: 1 required TYPE missing" when an option's value is missing.
    if (what.find(" required ") != std::string::npos && what.ends_with(" missing"))
      return "Der Wert fehlt" + Named(Before(what, ": "));
    if (const std::string name = Before(what, " was given a disallowed flag override"); !name.empty())
      return name + " nimmt keinen Wert";
    std::string name = After(what, " arguments to ");
    name = name.empty() ? Before(what, ": ") : Before(name, ",");
    return "Falsche Zahl von Werten" + Named(name);
  }
  if (dynamic_cast<const CLI::ConversionError*>(&e)) {
    if (const std::string name = Before(what, ": too many inputs for a flag"); !name.empty())
      return name + " nimmt keinen Wert";
    // "Could not convert: NAME = VALUE"
    if (const std::string both = After(what, "Could not convert: "); !both.empty()) {
      const std::string name = Before(both, " = ");
      return name.empty() ? "Ungültiger Wert: " + both : "Ungültiger Wert für " + name + ": " + After(both, " = ");
    }
    if (const std::string name = After(what, "is not an allowed value for "); !name.empty())
      return "Ungültiger Wert für " + name + ": " + Before(After(what, "The value "), " is not");
    const std::string name = Before(what, ": ");
    return name.empty() ? "Ungültiger Wert" : "Ungültiger Wert für " + name;
  }
  if (dynamic_cast<const CLI::ValidationError*>(&e)) {
    // "NAME: Value VALUE not in range MIN to MAX"
    const std::string name = Before(what, ": ");
    const std::string value = Before(After(what, ": Value "), " not in range");
    if (!name.empty() && !value.empty())
      return "Ungültiger Wert für " + name + ": " + value + " (keine Zahl im erlaubten Bereich)";
    return name.empty() ? "Ungültiger Wert" : "Ungültiger Wert für " + name;
  }
  if (dynamic_cast<const CLI::RequiresError*>(&e)) {
    const std::string a = Before(what, " requires "), b = After(what, " requires ");
    return a.empty() ? "Eine Angabe fehlt" : a + " braucht " + b;
  }
  if (dynamic_cast<const CLI::ExcludesError*>(&e)) {
    const std::string a = Before(what, " excludes "), b = After(what, " excludes ");
    return a.empty() ? "Angaben schließen einander aus" : a + " und " + b + " schließen einander aus";
  }
  // The remaining kinds concern configuration files and the parser's own
  // faults, which this program does not use; their English stays out.
  return "Falscher Aufruf";
}

}  // namespace vorlix::cli
