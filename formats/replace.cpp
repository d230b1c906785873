/*
 * Searches and replaces on the bytes of the request's code page: the three typed strings are
 * converted from UTF-8 first, then each entry whose key has the prefix goes through a literal or a
 * regular-expression replacement. The results are collected and checked before the first text is
 * written back, so a refusal leaves the table as it was. Regular expressions take the same path,
 * but on a thread with a large stack. ReadReplace loads the table before this and checks its size
 * limits after it.
 */
#include "formats/replace.h"

#include "formats/placederror.h"
#include "codepage/codepage.h"
#include "text/writer.h"

#include <pthread.h>

#include <exception>
#include <functional>
#include <regex>

namespace vorlix::formats {

namespace {

// Only a-z change; bytes from 0x80 up stay, so "ä" and "Ä" remain different. One byte gives one
// byte, which ReplaceLiteral relies on for its offsets.
char Fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Folded(std::string s) {
  for (char& c : s) c = Fold(c);
  return s;
}

// `what` opens the message, so that the user sees which of the three inputs could not be
// converted.
std::string InCodePage(const std::string& utf8, const char* what, const TCodePage& codePage) {
  TEncodeFailure failure;
  if (auto bytes = codePage.FromUtf8(utf8, &failure)) return *bytes;
  if (failure.BrokenUtf8) throw EPlacedError(std::string(what) + ": ungültiges UTF-8");
  throw EPlacedError(std::string(what) + ": das Zeichen " + CodePointName(failure.CodePoint) +
                     " lässt sich in " + codePage.Name() + " nicht darstellen");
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
      // Two backslashes give one here, and the "n" in "\\n" is then an ordinary letter: typing
      // "\\n" is the way to get a backslash and an n instead of a break. Other pairs such as "\t"
      // stay as typed.
      if (!keepOtherEscapes && typed[k + 1] == '\\') {
        out += '\\';
        ++k;
        continue;
      }
      // For a pattern the pair is copied whole. If only the first backslash were taken, the second
      // one of "\\n" would pair with the n and wrongly become a break.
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
                           bool ignoreCase) {
  // An empty needle would be found at `from` again and again without moving on, and the loop below
  // would not end.
  if (search.empty()) return text;
  // Matches are looked up in the folded copies but cut out of the original text, so what is not
  // replaced keeps its case.
  const std::string hay = ignoreCase ? Folded(text) : text;
  const std::string needle = ignoreCase ? Folded(search) : search;
  std::string out;
  std::size_t from = 0;
  // The search goes on behind each match in the original text: matches do not overlap and a
  // replacement is not searched again. "aa" replaced by "b" in "aaa" gives "ba".
  for (std::size_t at; (at = hay.find(needle, from)) != std::string::npos; from = at + needle.size())
    out.append(text, from, at - from).append(replacement);
  return out.append(text, from);
}

// The break an entry's own text uses; LF when it has none.
std::string BreakOf(const std::string& text) { return text.find("\r\n") != std::string::npos ? "\r\n" : "\n"; }

// Regular expressions, one per kind of break, built once.
struct TPatterns {
  // Both stay empty for a literal search; For dereferences them unchecked, so it may be called
  // only after both have been compiled.
  std::optional<std::regex> Lf, CrLf;
  const std::regex& For(const std::string& lineBreak) const { return lineBreak == "\n" ? *Lf : *CrLf; }
};

std::regex Compile(const std::string& pattern, bool ignoreCase, const TCodePage& codePage) {
  auto flags = std::regex::ECMAScript;
  if (ignoreCase) flags |= std::regex::icase;
  try {
    return std::regex(pattern, flags);
  } catch (const std::regex_error& e) {
    throw EPlacedError("ungültiger regulärer Ausdruck \"" + codePage.ToUtf8(pattern) + "\"");
  }
}

// Declared ahead because ReplaceInTexts calls it and its definition follows further down.
TApplied ReplaceInTextsHere(TTextTable& table, const TReplaceRequest& request);

// libstdc++'s regular expressions recurse once per character matched, by a
// depth that grows with the pattern's nesting: on the 1 MiB main stack of a
// Windows program a text of a few thousand characters overflows it. The
// matching runs on a thread of its own with a stack that holds the longest
// text a regular expression is let at, RegexTextBytes.
constexpr std::size_t RegexStackBytes = std::size_t{512} << 20;
// Compared with the size of the text before the replacement; the result may be longer.
constexpr std::size_t RegexTextBytes = 20000;

// Starts a thread for `work` and waits for it to end. Because of that wait, `job` can live on the
// caller's stack and `work` may use the caller's variables by reference without locks.
void RunWithLargeStack(const std::function<void()>& work) {
  struct TJob {
    const std::function<void()>* Work;
    std::exception_ptr Error;
  } job{&work, nullptr};
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) throw EPlacedError("zu wenig Speicher");
  pthread_attr_setstacksize(&attr, RegexStackBytes);
  pthread_t thread;
  const int started = pthread_create(
      &thread, &attr,
      [](void* data) -> void* {
        auto& j = *static_cast<TJob*>(data);
        // An exception that left the thread's function would end the program, so it is kept in the
        // job and raised again in the calling thread after the join.
        try {
          (*j.Work)();
        } catch (...) {
          j.Error = std::current_exception();
        }
        return nullptr;
      },
      &job);
  pthread_attr_destroy(&attr);
  // Without a thread there is nothing to join, and `work` has not run.
  if (started != 0) throw EPlacedError("zu wenig Speicher für den regulären Ausdruck");
  pthread_join(thread, nullptr);
  if (job.Error) std::rethrow_exception(job.Error);
}

}  // namespace

TApplied ReplaceInTexts(TTextTable& table, const TReplaceRequest& request) {
  if (!request.Regex) return ReplaceInTextsHere(table, request);
  TApplied applied;
  // `applied` is filled on the other thread and read only after the join; if the work raises, the
  // exception passes through here and `applied` is dropped.
  RunWithLargeStack([&] { applied = ReplaceInTextsHere(table, request); });
  return applied;
}

namespace {

TApplied ReplaceInTextsHere(TTextTable& table, const TReplaceRequest& request) {
  const std::string search = InCodePage(request.Search, "SUCHE", request.CodePage);
  const std::string replacement = InCodePage(request.Replacement, "ERSATZ", request.CodePage);
  // Folded here and compared with folded keys below, so the prefix ignores the case of a-z whether
  // or not IgnoreCase is set.
  const std::string prefix = Folded(InCodePage(request.KeyPrefix, "--keys", request.CodePage));
  // Refused for both kinds of search: an empty regular expression would match at every position of
  // every text.
  if (search.empty()) throw EPlacedError("SUCHE ist leer");
  TPatterns patterns;
  // The break is put in as an escape for the regex to read: "a\nb" is compiled once as it stands
  // and once as "a\r\nb".
  if (request.Regex) {
    // The escapes of the pattern are the regex's own; only "\n" means the entry's break.
    patterns.Lf = Compile(WithBreaks(search, "\\n", true), request.IgnoreCase, request.CodePage);
    patterns.CrLf = Compile(WithBreaks(search, "\\r\\n", true), request.IgnoreCase, request.CodePage);
  }
  // Maps a file position to its slot in table.Texts. `i`, `results` and `changed` below go by file
  // position, not by slot.
  const std::vector<int> slotOf = table.FileOrder();
  std::vector<std::string> results(table.TextCount);
  std::vector<bool> changed(table.TextCount, false);
  // Both files must stay addressable (the wide one twice the size); checked
  // as the results grow, so that no replacement can take more memory than a file may hold.
  std::int64_t wideSize = 8LL * table.TextCount;
  for (int i = 0; i < table.TextCount; ++i) {
    const TText& entry = table.Texts[slotOf[i]];
    std::string result = entry.Text;
    if (Folded(entry.Key).starts_with(prefix)) {
      // A single CR LF anywhere makes the whole entry a CR LF text; in an entry that mixes both
      // kinds, a typed "\n" then means CR LF only.
      const std::string lineBreak = BreakOf(entry.Text);
      if (request.Regex) {
        if (entry.Text.size() > RegexTextBytes)
          throw EPlacedError("Eintrag " + std::to_string(i) + " \"" + request.CodePage.ToUtf8(entry.Key) + "\": der Text ist für --regex zu lang (mehr als " +
                             std::to_string(RegexTextBytes) + " Zeichen); ohne --regex wird er durchsucht");
        // A pattern that compiled can still fail while matching, when the work grows too large for
        // one text; the message therefore names the entry.
        try {
          result = std::regex_replace(entry.Text, patterns.For(lineBreak), WithBreaks(replacement, lineBreak, false));
        } catch (const std::regex_error&) {
          throw EPlacedError("der reguläre Ausdruck ist für den Text von Eintrag " + std::to_string(i) + " \"" +
                             request.CodePage.ToUtf8(entry.Key) + "\" zu aufwendig");
        }
      } else {
        result = ReplaceLiteral(entry.Text, WithBreaks(search, lineBreak, false), WithBreaks(replacement, lineBreak, false),
                                request.IgnoreCase);
      }
    }
    // This and the size check below also cover entries the prefix left out, since their texts
    // count towards the file as well.
    if (result.find('\0') != std::string::npos)
      throw EPlacedError("Eintrag " + std::to_string(i) + " \"" + request.CodePage.ToUtf8(entry.Key) +
                         "\": das Zeichen U+0000 ist in einem Text nicht erlaubt");
    // Two bytes for each character and for one more per text: a result of 3 bytes adds 8 to the 8
    // already counted for its entry.
    wideSize += 2 * static_cast<std::int64_t>(result.size() + 1);
    if (wideSize > MaxLanguageFileSize)
      throw EPlacedError("Eintrag " + std::to_string(i) + " \"" + request.CodePage.ToUtf8(entry.Key) +
                         "\": die Texte würden größer, als die Dateien des Spiels fassen (" +
                         std::to_string(MaxLanguageFileSize) + " Bytes)");
    // A match replaced by the same text is no change and is not reported.
    changed[i] = result != entry.Text;
    results[i] = std::move(result);
  }
  // The table is modified only from here on, after every entry has passed its checks. Checking and
  // writing in one loop would leave earlier entries changed when a later one is refused.
  TApplied applied;
  for (int i = 0; i < table.TextCount; ++i) {
    if (!changed[i]) continue;
    std::string& text = table.Texts[slotOf[i]].Text;
    // The old text has to be moved out before the next line overwrites it; entries are appended in
    // ascending file position.
    applied.Replaced.push_back({i, std::move(text)});
    text = std::move(results[i]);
    ++applied.Changed;
  }
  return applied;
}

}  // namespace

TImport ReadReplace(const std::string& installDir, const std::string& code, const TReplaceRequest& request) {
  TImport import;
  // Has to come first: the lines below dereference import.Table.
  LoadForChanging(import, installDir, code);
  import.Applied = ReplaceInTexts(*import.Table, request);
  // Runs after the replacement so that it judges the new texts.
  RefuseUnaddressable(*import.Table);
  return import;
}

}  // namespace vorlix::formats
