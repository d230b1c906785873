/*
 * Looks at the words of a command line before the parser does. WithHelpFlags turns other ways of
 * asking for help into --help, then SlipText names the first unknown command or option and offers
 * the nearest known name. Both rely on Walk, which must tell options, their values and the command
 * apart as the parser does. Wrapped is independent of this and breaks help text to a given width.
 */
#include "cli/slips.h"

#include "codepage/codepage.h"

#include <algorithm>
#include <optional>

namespace vorlix::cli {

namespace {

// The empty filter asks CLI11 for all commands defined; without an argument it would return only
// those already parsed.
const CLI::App* CommandNamed(const CLI::App& app, const std::string& word) {
  for (const CLI::App* cmd : app.get_subcommands({}))
    if (cmd->check_name(word)) return cmd;
  return nullptr;
}

std::vector<std::string> OptionNames(const CLI::App* app) {
  std::vector<std::string> names;
  for (; app; app = app->get_parent())
    for (const CLI::Option* opt : app->get_options()) {
      for (const std::string& l : opt->get_lnames()) names.push_back("--" + l);
      for (const std::string& s : opt->get_snames()) names.push_back("-" + s);
    }
  return names;
}

// A lone "-" is not an option: it stands for standard input or output.
bool IsOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

// Walks the words as the parser will: `visit` sees each command word and each
// option with the command it stands under, until it answers true.
template <class TVisit>
void Walk(const CLI::App& app, const std::vector<std::string>& args, TVisit visit) {
  const CLI::App* level = &app;
  bool command = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") return;
    if (IsOption(arg)) {
      // "--format=csv" is looked up as "--format"; without '=' the whole word is the name.
      const std::string name = arg.substr(0, arg.find('='));
      const CLI::Option* opt = OptionNamed(level, name);
      if (visit(level, i, opt, false)) return;
      // Steps over the value: in "--codepage 1250 export" the word 1250 would otherwise be taken
      // for the command. With '=' the value is in the same word, so nothing is skipped.
      if (opt && TakesValue(opt) && arg.find('=') == std::string::npos) ++i;
      continue;
    }
    // Only the first plain word is a command; later ones are its arguments and are not visited.
    if (!command) {
      command = true;
      const CLI::App* cmd = CommandNamed(app, arg);
      if (visit(level, i, nullptr, true)) return;
      if (cmd) level = cmd;
    }
  }
}

std::size_t Distance(const std::string& a, const std::string& b) {
  // Optimal string alignment: insertions, deletions, changes, and swaps of two neighbours.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // d[i][j] is the cost of turning the first i bytes of a into the first j of b. For "exprot"
      // and "export" the swap below gives d[5][5] = d[3][3] + 1 = 1, and the equal last letter
      // keeps it at 1.
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string Offer(const std::string& nearest) { return nearest.empty() ? "" : "\nMeintest Du " + nearest + "?"; }

// Characters of a UTF-8 text, of its first `to` bytes.
std::size_t Chars(const std::string& s, std::size_t to = std::string::npos) {
  return Utf8Length(std::string_view(s).substr(0, to));
}

}  // namespace

// Searches the command first and then its parents, as the parser does with fallthrough.
const CLI::Option* OptionNamed(const CLI::App* app, const std::string& name) {
  for (; app; app = app->get_parent())
    for (const CLI::Option* opt : app->get_options())
      if (!opt->get_positional() && opt->check_name(name)) return opt;
  return nullptr;
}

bool TakesValue(const CLI::Option* opt) { return opt->get_items_expected_max() > 0; }

std::vector<std::string> CommandNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* cmd : app.get_subcommands({})) names.push_back(cmd->get_name());
  return names;
}

std::string Nearest(const std::string& word, const std::vector<std::string>& names) {
  const auto bare = [](const std::string& s) { return Lower(s.substr(s.find_first_not_of('-') == std::string::npos ? 0 : s.find_first_not_of('-'))); };
  const std::string w = bare(word);
  if (w.empty()) return {};
  // Short words allow one mistake, longer ones two: "exel" has 4 bytes and is 1 away from "excel".
  // Starting bestDistance at allowed + 1 rejects all beyond that, and on a tie the earlier name
  // stays.
  const std::size_t allowed = w.size() <= 4 ? 1 : 2;
  std::string best;
  std::size_t bestDistance = allowed + 1;
  std::vector<std::string> beginning;
  for (const std::string& name : names) {
    const std::string n = bare(name);
    if (n.size() < 2) continue;  // -o, -h: every short slip would be near them
    if (n.size() > w.size() && n.compare(0, w.size(), w) == 0 && w.size() >= 2) beginning.push_back(name);
    const std::size_t d = Distance(w, n);
    if (d < bestDistance) {
      bestDistance = d;
      best = name;
    }
  }
  if (!best.empty()) return best;
  // An abbreviation is too far away to count as a typing mistake: "lang" is 5 from "languages". It
  // is offered only if exactly one name begins that way.
  return beginning.size() == 1 ? beginning.front() : std::string();
}

std::vector<std::string> WithHelpFlags(const CLI::App& app, std::vector<std::string> args) {
  for (std::string& arg : args)
    if (arg == "/?" || arg == "-?") arg = "--help";
  // "help" where a command stands; "help export" is "export --help".
  std::optional<std::size_t> word;
  Walk(app, args, [&](const CLI::App*, std::size_t i, const CLI::Option*, bool isCommand) {
    if (isCommand) word = i;
    return isCommand;
  });
  if (word && args[*word] == "help" && !CommandNamed(app, "help")) {
    // "help export GER" becomes "export --help GER", and "help" alone becomes "--help". With an
    // unknown word the flag goes in front, and SlipText still reports that word.
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(*word));
    if (*word < args.size() && CommandNamed(app, args[*word]))
      args.insert(args.begin() + static_cast<std::ptrdiff_t>(*word) + 1, "--help");
    else
      args.insert(args.begin() + static_cast<std::ptrdiff_t>(*word), "--help");
  }
  return args;
}

std::string SlipText(const CLI::App& app, const std::vector<std::string>& args) {
  std::string text;
  // Answering false lets Walk go on; true stops it, so only the first slip is reported.
  Walk(app, args, [&](const CLI::App* level, std::size_t i, const CLI::Option* opt, bool isCommand) {
    const std::string& arg = args[i];
    if (isCommand) {
      if (CommandNamed(app, arg)) return false;
      text = "Unbekannter Befehl „" + arg + "“" + Offer(Nearest(arg, CommandNames(app)));
      return true;
    }
    if (opt) return false;
    const std::string name = arg.substr(0, arg.find('='));
    text = "Unbekannte Option „" + name + "“" + Offer(Nearest(name, OptionNames(level)));
    return true;
  });
  return text;
}

std::string Wrapped(const std::string& text, std::size_t columns) {
  std::string out;
  std::size_t start = 0;
  // The "<=" keeps the empty last line of a text ending in a newline; the loop is left by the
  // break below.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // Continuations start where the line's text starts: after the name
    // column (two spaces or more after a word), else after its own indent.
    std::size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos) indent = 0;
    // In "  N    text" the gap begins at 3 and the text at 7, so continuations are indented by 7.
    if (const auto gap = line.find("  ", indent); gap != std::string::npos && gap < 60) {
      const auto text_at = line.find_first_not_of(' ', gap);
      if (text_at != std::string::npos) indent = Chars(line, text_at);
    }
    while (Chars(line) > columns) {
      // The last space at which the line still fits.
      std::size_t cut = std::string::npos;
      for (std::size_t i = 0, chars = 0; i < line.size() && chars <= columns; ++i) {
        if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) continue;
        // A space counts only beyond the indent and with text after it; otherwise a continuation
        // might never get shorter and the loop would not end.
        if (line[i] == ' ' && chars > indent && line.find_first_not_of(' ', i) != std::string::npos) cut = i;
        ++chars;
      }
      // A word longer than the line stands alone on its own.
      if (cut == std::string::npos) cut = line.find(' ', line.find_first_not_of(' ', indent));
      if (cut == std::string::npos || line.find_first_not_of(' ', cut) == std::string::npos) break;
      out += line.substr(0, cut) + '\n';
      const auto rest = line.find_first_not_of(' ', cut);
      line = std::string(indent, ' ') + line.substr(rest);
    }
    out += line;
    if (end == text.size()) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace vorlix::cli
