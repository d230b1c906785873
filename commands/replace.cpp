#include "commands/replace.h"

#include "exchange/errors.h"
#include "exchange/placederror.h"
#include "codepage/codepage.h"
#include "codepage/letters.h"
#include "text/writer.h"

#include <pthread.h>

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <locale>
#include <map>
#include <mutex>
#include <regex>

namespace vorlix::formats {

namespace {

// The regular expressions' view of the code page: its letters, beyond
// ASCII too, are letters of \w, \b and [[:alpha:]], and case is ignored
// as the code page's letters have it. std::regex asks the ctype facet of its
// locale for all of that.
class TCodePageCtype final : public std::ctype<char> {
public:
  explicit TCodePageCtype(const TCodePage& codePage)
      : std::ctype<char>(MasksOf(codePage).data()), codePage_(codePage) {}

protected:
  char do_tolower(char c) const override { return static_cast<char>(FoldedCase(codePage_, static_cast<unsigned char>(c))); }
  const char* do_tolower(char* from, const char* to) const override {
    for (; from != to; ++from) *from = do_tolower(*from);
    return to;
  }
  char do_toupper(char c) const override { return static_cast<char>(CapitalCase(codePage_, static_cast<unsigned char>(c))); }
  const char* do_toupper(char* from, const char* to) const override {
    for (; from != to; ++from) *from = do_toupper(*from);
    return to;
  }

private:
  // One table per code page for the program's run: the facet only points at it.
  static const std::array<mask, table_size>& MasksOf(const TCodePage& codePage) {
    static std::mutex lock;
    static std::map<int, std::array<mask, table_size>> made;
    const std::lock_guard<std::mutex> hold(lock);
    auto it = made.find(codePage.Number());
    if (it != made.end()) return it->second;
    std::array<mask, table_size> masks{};
    std::copy(classic_table(), classic_table() + table_size, masks.begin());
    for (std::size_t b = 0x80; b < table_size; ++b) {
      const TLetterKind kind = LetterOf(codePage, static_cast<unsigned char>(b));
      if (kind == TLetterKind::None) continue;
      masks[b] = static_cast<mask>(alpha | print | graph | (kind == TLetterKind::Capital ? upper : kind == TLetterKind::Small ? lower : mask{}));
    }
    return made.emplace(codePage.Number(), masks).first->second;
  }

  TCodePage codePage_;
};

std::string InCodePage(const std::string& utf8, const char* what, const TCodePage& codePage) {
  TEncodeFailure failure;
  if (auto bytes = codePage.FromUtf8(utf8, &failure)) return *bytes;
  TFormatErrorFacts f = FormatFacts(failure.BrokenUtf8 ? TFormatErrorKind::ArgumentNotUtf8
                                                      : TFormatErrorKind::ArgumentUnrepresentable);
  f.Name = what;
  if (!failure.BrokenUtf8) {
    f.CodePoint = failure.CodePoint;
    f.Other = codePage.Name();
  }
  throw EPlacedError(std::move(f));
}

// "\n" typed as two characters becomes `lineBreak`; "\\" stays a backslash escape for the regex.
std::string WithBreaks(const std::string& typed, const std::string& lineBreak, bool keepOtherEscapes) {
  std::string out;
  for (std::size_t k = 0; k < typed.size(); ++k) {
    if (typed[k] == '\\' && k + 1 < typed.size()) {
      if (typed[k + 1] == 'n') {
        out += lineBreak;
        ++k;
        continue;
      }
      if (!keepOtherEscapes && typed[k + 1] == '\\') {
        out += '\\';
        ++k;
        continue;
      }
      if (keepOtherEscapes) {
        out += typed[k];
        out += typed[++k];
        continue;
      }
    }
    out += typed[k];
  }
  return out;
}

std::string ReplaceLiteral(const std::string& text, const std::string& search, const std::string& replacement,
                           bool ignoreCase, const TCodePage& codePage) {
  if (search.empty()) return text;
  const std::string hay = ignoreCase ? FoldedCase(codePage, text) : text;
  const std::string needle = ignoreCase ? FoldedCase(codePage, search) : search;
  std::string out;
  std::size_t from = 0;
  for (std::size_t at; (at = hay.find(needle, from)) != std::string::npos; from = at + needle.size())
    out.append(text, from, at - from).append(replacement);
  return out.append(text, from);
}

// The break an entry's own text uses; LF when it has none.
std::string BreakOf(const std::string& text) { return text.find("\r\n") != std::string::npos ? "\r\n" : "\n"; }

// Regular expressions, one per kind of break, built once.
struct TPatterns {
  std::optional<std::regex> Lf, CrLf;
  const std::regex& For(const std::string& lineBreak) const { return lineBreak == "\n" ? *Lf : *CrLf; }
};

std::regex Compile(const std::string& pattern, bool ignoreCase, const TCodePage& codePage) {
  auto flags = std::regex::ECMAScript;
  if (ignoreCase) flags |= std::regex::icase;
  try {
    std::regex regex;
    regex.imbue(std::locale(std::locale::classic(), new TCodePageCtype(codePage)));
    regex.assign(pattern, flags);
    return regex;
  } catch (const std::regex_error& e) {
    TFormatErrorFacts f = FormatFacts(TFormatErrorKind::BadRegex);
    f.Detail = codePage.ToUtf8(pattern);
    throw EPlacedError(std::move(f));
  }
}

TApplied ReplaceInTextsHere(TTextTable& table, const TReplaceRequest& request);

// libstdc++'s regular expressions recurse once per character matched, by a
// depth that grows with the pattern's nesting: on the 1 MiB main stack of a
// Windows program a text of a few thousand characters overflows it. The
// matching runs on a thread of its own with a stack that holds the longest
// text a regular expression is let at, RegexTextBytes.
constexpr std::size_t RegexStackBytes = std::size_t{512} << 20;
constexpr std::size_t RegexTextBytes = 20000;

void RunWithLargeStack(const std::function<void()>& work) {
  struct TJob {
    const std::function<void()>* Work;
    std::exception_ptr Error;
  } job{&work, nullptr};
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) throw EPlacedError(FormatFacts(TFormatErrorKind::NoMemory));
  pthread_attr_setstacksize(&attr, RegexStackBytes);
  pthread_t thread;
  const int started = pthread_create(
      &thread, &attr,
      [](void* data) -> void* {
        auto& j = *static_cast<TJob*>(data);
        try {
          (*j.Work)();
        } catch (...) {
          j.Error = std::current_exception();
        }
        return nullptr;
      },
      &job);
  pthread_attr_destroy(&attr);
  if (started != 0) throw EPlacedError(FormatFacts(TFormatErrorKind::NoMemoryForRegex));
  pthread_join(thread, nullptr);
  if (job.Error) std::rethrow_exception(job.Error);
}

}  // namespace

TApplied ReplaceInTexts(TTextTable& table, const TReplaceRequest& request) {
  if (!request.Regex) return ReplaceInTextsHere(table, request);
  TApplied applied;
  RunWithLargeStack([&] { applied = ReplaceInTextsHere(table, request); });
  return applied;
}

namespace {

TApplied ReplaceInTextsHere(TTextTable& table, const TReplaceRequest& request) {
  const std::string search = InCodePage(request.Search, "SUCHE", request.CodePage);
  const std::string replacement = InCodePage(request.Replacement, "ERSATZ", request.CodePage);
  // Keys keep the game's own case rule, a-z and A-Z.
  const std::string prefix = UpperAscii(InCodePage(request.KeyPrefix, "--keys", request.CodePage));
  if (search.empty()) throw EPlacedError(FormatFacts(TFormatErrorKind::EmptySearch));
  TPatterns patterns;
  if (request.Regex) {
    // The escapes of the pattern are the regex's own; only "\n" means the entry's break.
    patterns.Lf = Compile(WithBreaks(search, "\\n", true), request.IgnoreCase, request.CodePage);
    patterns.CrLf = Compile(WithBreaks(search, "\\r\\n", true), request.IgnoreCase, request.CodePage);
  }
  const std::vector<int> slotOf = table.FileOrder();
  std::vector<std::string> results(table.TextCount);
  std::vector<bool> changed(table.TextCount, false);
  // Both files must stay addressable (the wide one twice the size); checked
  // as the results grow, so that no replacement can take more memory than a file may hold.
  std::int64_t wideSize = 8LL * table.TextCount;
  for (int i = 0; i < table.TextCount; ++i) {
    const TText& entry = table.Texts[slotOf[i]];
    const auto refuse = [&](TFormatErrorKind kind, std::optional<std::int64_t> limit = std::nullopt) {
      TFormatErrorFacts f = FormatFacts(kind);
      f.Entry = i;
      f.Key = request.CodePage.ToUtf8(entry.Key);
      f.Limit = limit;
      throw EPlacedError(std::move(f));
    };
    std::string result = entry.Text;
    if (UpperAscii(entry.Key).starts_with(prefix)) {
      const std::string lineBreak = BreakOf(entry.Text);
      if (request.Regex) {
        if (entry.Text.size() > RegexTextBytes) refuse(TFormatErrorKind::RegexTextTooLong, static_cast<std::int64_t>(RegexTextBytes));
        try {
          result = std::regex_replace(entry.Text, patterns.For(lineBreak), WithBreaks(replacement, lineBreak, false));
        } catch (const std::regex_error&) {
          refuse(TFormatErrorKind::RegexTooComplex);
        }
      } else {
        result = ReplaceLiteral(entry.Text, WithBreaks(search, lineBreak, false), WithBreaks(replacement, lineBreak, false),
                                request.IgnoreCase, request.CodePage);
      }
    }
    if (result.find('\0') != std::string::npos) refuse(TFormatErrorKind::ZeroInResult);
    wideSize += 2 * static_cast<std::int64_t>(result.size() + 1);
    if (wideSize > MaxLanguageFileSize) refuse(TFormatErrorKind::ResultTooLarge, MaxLanguageFileSize);
    changed[i] = result != entry.Text;
    results[i] = std::move(result);
  }
  TApplied applied;
  for (int i = 0; i < table.TextCount; ++i) {
    if (!changed[i]) continue;
    std::string& text = table.Texts[slotOf[i]].Text;
    applied.Replaced.push_back({i, std::move(text)});
    text = std::move(results[i]);
    ++applied.Changed;
  }
  return applied;
}

}  // namespace

TImport ReadReplace(const std::string& installDir, const std::string& code, const TReplaceRequest& request) {
  TImport import;
  LoadForChanging(import, installDir, code);
  import.Applied = ReplaceInTexts(*import.Table, request);
  RefuseUnaddressable(*import.Table);
  return import;
}

}  // namespace vorlix::formats
