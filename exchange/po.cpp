#include "exchange/po.h"

#include "exchange/csv.h"
#include "exchange/entrynames.h"
#include "exchange/filelanguage.h"
#include "textutil/pictures.h"
#include "exchange/errors.h"
#include "exchange/placederror.h"
#include "textutil/placeholders.h"
#include "exchange/scratchfile.h"
#include "codepage/codepage.h"
#include "exchange/recordedcodepage.h"
#include "exchange/startrecord.h"

#include <map>

#include <gettext-po.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <sstream>

namespace vorlix::formats {

namespace {

bool IsPictured(unsigned char c) { return c >= 0x01 && c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

}  // namespace

std::string ToPoText(std::string_view bytes, const TCodePage& codePage) {
  std::string out;
  for (const char ch : codePage.ToUtf8(bytes)) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsPictured(c)) {
      AppendControlPicture(out, c);
    } else {
      out += ch;
    }
  }
  return out;
}

std::string FromPoText(const std::string& utf8, int line, const TCodePage& codePage) {
  return ToCodePage(FromControlPictures(utf8, false), line, codePage);
}

std::string PoCommentText(std::string_view bytes, const TCodePage& codePage) {
  std::string out;
  for (const char c : ToPoText(bytes, codePage)) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

std::string LanguageTag(const std::string& code) {
  // ISO 639-2 codes, which games commonly use, to the tags translation editors expect.
  static const std::map<std::string, std::string> tags = {
      {"CHI", "zh"}, {"CZE", "cs"}, {"DAN", "da"}, {"DEU", "de"}, {"DUT", "nl"}, {"ENG", "en"},
      {"ESP", "es"}, {"FIN", "fi"}, {"FRA", "fr"}, {"FRE", "fr"}, {"GER", "de"}, {"GRE", "el"},
      {"HUN", "hu"}, {"ITA", "it"}, {"JPN", "ja"}, {"KOR", "ko"}, {"NLD", "nl"}, {"NOR", "nb"},
      {"POL", "pl"}, {"POR", "pt"}, {"RUS", "ru"}, {"SPA", "es"}, {"SWE", "sv"}, {"TUR", "tr"},
  };
  const auto it = tags.find(UpperAscii(code));
  return it != tags.end() ? it->second : LowerAscii(code);
}

namespace {

// The gettext library reports through callbacks without a user pointer. No
// C++ exception may pass its C frames: the callback only notes the first
// problem and returns, also from a fatal one (the reader's fatal error is its
// closing "found N fatal errors", after which it cleans up and returns); the
// caller raises once the library has returned.
struct TPoProblems {
  bool Noted = false;
  std::optional<std::string> First;  // the library's words for the first error; nothing when even noting them failed
  std::optional<int> Line;           // its line, when known
};
TPoProblems* CurrentProblems = nullptr;

void OnProblem(int severity, po_message_t, const char* filename, std::size_t lineno, std::size_t, int,
               const char* text) noexcept {
  // Warnings (the library frowns on "\r" in messages, which the game's texts need) are not ours to show.
  if (severity == PO_SEVERITY_WARNING || !CurrentProblems || CurrentProblems->Noted) return;
  TPoProblems& p = *CurrentProblems;
  p.Noted = true;
  try {
    p.First = std::string(text ? text : "");
    if (filename && lineno != static_cast<std::size_t>(-1) && lineno > 0) p.Line = static_cast<int>(lineno);
  } catch (...) {
    p.First.reset();  // out of memory: the caller still raises
  }
}

void OnProblem2(int severity, po_message_t m1, const char* file1, std::size_t line1, std::size_t col1, int multi1,
                const char* text1, po_message_t, const char*, std::size_t, std::size_t, int, const char*) noexcept {
  OnProblem(severity, m1, file1, line1, col1, multi1, text1);
}

const po_xerror_handler Handler = {OnProblem, OnProblem2};

class TProblemScope {
public:
  TProblemScope() { CurrentProblems = &problems_; }
  ~TProblemScope() { CurrentProblems = nullptr; }
  TProblemScope(const TProblemScope&) = delete;
  TProblemScope& operator=(const TProblemScope&) = delete;
  void ThrowIfAny() const {
    if (!problems_.Noted) return;
    TFormatErrorFacts f =
        FormatFacts(problems_.First ? TFormatErrorKind::PoMalformed : TFormatErrorKind::PoMalformedUnnoted);
    f.Detail = problems_.First.value_or("");
    f.Line = problems_.Line;
    throw EPlacedError(std::move(f));
  }

private:
  TPoProblems problems_;
};

using TPoFile = std::unique_ptr<std::remove_pointer_t<po_file_t>, void (*)(po_file_t)>;
using TPoIterator = std::unique_ptr<std::remove_pointer_t<po_message_iterator_t>, void (*)(po_message_iterator_t)>;

void Add(po_message_iterator_t it, const std::string& context, const std::string& id, const std::string& str,
         const std::string& comment, bool cFormat) {
  po_message_t m = po_message_create();
  po_message_set_msgctxt(m, context.c_str());
  po_message_set_msgid(m, id.c_str());
  po_message_set_msgstr(m, str.c_str());
  if (!comment.empty()) po_message_set_extracted_comments(m, comment.c_str());
  if (cFormat) po_message_set_format(m, "c-format", 1);
  po_message_insert(it, m);
}

// The header's date as PO files write it: "2026-12-14 10:30+0000".
std::string RevisionDate() {
  std::time_t now = std::time(nullptr);
  if (const char* fixed = std::getenv("SOURCE_DATE_EPOCH")) {
    char* end = nullptr;
    const long long seconds = std::strtoll(fixed, &end, 10);
    if (end != fixed && *end == '\0') now = static_cast<std::time_t>(seconds);
  }
  std::tm utc {};
#ifdef _WIN32
  gmtime_s(&utc, &now);
#else
  gmtime_r(&now, &utc);
#endif
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M+0000", &utc);
  return buf;
}

std::string Header(const std::string& code, const std::string& sourceCode, bool isTemplate, const TCodePage& codePage) {
  std::string h = "Project-Id-Version: Need For Speed Hot Pursuit 2\n";
  h += "Report-Msgid-Bugs-To: \n";
  h += "PO-Revision-Date: " + RevisionDate() + "\n";
  h += "Last-Translator: \n";
  h += "Language-Team: \n";
  h += "Language: " + (isTemplate ? std::string() : LanguageTag(code)) + "\n";
  h += "MIME-Version: 1.0\n";
  h += "Content-Type: text/plain; charset=UTF-8\n";
  h += "Content-Transfer-Encoding: 8bit\n";
  h += "X-Generator: vorlix-cli\n";
  h += "X-Source-Language: " + LanguageTag(sourceCode) + "\n";
  h += "X-Vorlix-Language: " + Cp1252ToUtf8(code) + "\n";
  h += "X-Vorlix-Source-Language: " + Cp1252ToUtf8(sourceCode) + "\n";
  h += std::string(CodePageHeaderField) + ": " + std::to_string(codePage.Number()) + "\n";
  return h;
}

// The line on which each message begins, in the order the library lists
// them (the header and obsolete messages included). Only for messages;
// the library does all the parsing.
std::vector<int> MessageLines(const std::string& bytes) {
  std::vector<int> lines;
  bool afterContext = false;
  int lineNo = 0;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    std::string_view t = line;
    const auto trim = [&] {
      while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    };
    trim();
    if (t.starts_with("#~")) {
      t.remove_prefix(2);
      trim();
    } else if (t.starts_with("#")) {
      continue;
    }
    if (t.starts_with("msgctxt")) {
      lines.push_back(lineNo);
      afterContext = true;
    } else if (t.starts_with("msgid_plural")) {
    } else if (t.starts_with("msgid")) {
      if (!afterContext) lines.push_back(lineNo);
      afterContext = false;
    } else if (t.starts_with("msgstr")) {
      afterContext = false;
    }
  }
  return lines;
}

// The library reads the escapes \0, \000 and \x00, and a raw zero byte, into
// its C strings, where the text then ends: such a text is refused with its
// line, before the library sees it.
void RefuseZeroBytes(const std::string& bytes) {
  int lineNo = 1;
  const auto refuse = [&] {
    throw EPlacedError(FormatFacts(TFormatErrorKind::PoZeroCharacter, lineNo));
  };
  bool comment = false, quoted = false;
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    const char c = bytes[k];
    if (c == '\0') refuse();
    if (c == '\n') {
      ++lineNo;
      comment = quoted = false;
      continue;
    }
    if (comment) continue;
    if (!quoted) {
      if (c == '#') comment = true;
      if (c == '"') quoted = true;
      continue;
    }
    if (c == '"') {
      quoted = false;
    } else if (c == '\\' && k + 1 < bytes.size()) {
      const char e = bytes[++k];
      unsigned value = 1;
      if (e >= '0' && e <= '7') {
        value = 0;
        for (int n = 0; n < 3 && k < bytes.size() && bytes[k] >= '0' && bytes[k] <= '7'; ++n, ++k)
          value = value * 8 + static_cast<unsigned>(bytes[k] - '0');
        --k;
      } else if (e == 'x' && k + 1 < bytes.size() && std::isxdigit(static_cast<unsigned char>(bytes[k + 1]))) {
        value = 0;
        while (k + 1 < bytes.size() && std::isxdigit(static_cast<unsigned char>(bytes[k + 1]))) {
          const char h = bytes[++k];
          value = (value * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (h | 0x20) - 'a' + 10)) & 0xFFFF;
        }
      }
      if ((value & 0xFF) == 0) refuse();
    }
  }
}

std::string HeaderField(const std::string& header, const char* name) {
  std::unique_ptr<char, void (*)(void*)> field(po_header_field(header.c_str(), name), std::free);
  return field ? std::string(field.get()) : std::string();
}

// The header comes as a copy of its own, which is ours to free.
std::string FileHeader(po_file_t file) {
  std::unique_ptr<char, void (*)(void*)> header(const_cast<char*>(po_file_domain_header(file, nullptr)), std::free);
  return header ? std::string(header.get()) : std::string();
}

// The library joins a message's extracted comments into a string of its own,
// which is ours to free; when there are none it gives a constant "".
std::string ExtractedComments(po_message_t m) {
  const char* joined = po_message_extracted_comments(m);
  if (!joined || !*joined) return {};
  std::unique_ptr<char, void (*)(void*)> owned(const_cast<char*>(joined), std::free);
  return owned.get();
}

void CheckCharset(const std::string& header) {
  if (header.empty()) return;
  const std::string value = HeaderField(header, "Content-Type");
  if (value.empty()) return;
  std::string lower = LowerAscii(value);
  const auto at = lower.find("charset=");
  if (at == std::string::npos) return;
  const auto end = lower.find_first_of("; \t\n", at + 8);
  const std::string charset = value.substr(at + 8, end == std::string::npos ? end : end - at - 8);
  lower = lower.substr(at + 8, charset.size());
  // "CHARSET" is what a fresh template says before anyone chose one.
  if (lower == "utf-8" || lower == "utf8" || lower == "charset" || lower == "ascii" || lower == "us-ascii") return;
  TFormatErrorFacts f = FormatFacts(TFormatErrorKind::PoCharset);
  f.Name = charset;
  throw EPlacedError(std::move(f));
}

}  // namespace

std::string RecordedLanguage(const std::string& header) {
  std::string language = HeaderField(header, "X-Vorlix-Language");
  const std::string source = HeaderField(header, "X-Vorlix-Source-Language");
  const auto trim = [](std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(0, 1);
    return s;
  };
  language = trim(language);
  if (language.empty() || UpperAscii(language) == UpperAscii(trim(source))) return {};
  // Only a code a game could have: the header is the file's, and its words end up in a message.
  return IsRecordableCode(language) ? language : std::string();
}

std::string BuildPo(const TTextTable& table, const std::string& code, const TTextTable* source,
                    const std::string& sourceCode, const TCodePage& codePage, const TExportExtras& extras) {
  const bool isTemplate = source == nullptr;
  const std::vector<int> slotOf = table.FileOrder();
  const std::vector<int> sourceSlotOf = source ? source->FileOrder() : std::vector<int>();
  const std::vector<std::string> names = EntryNames(table);
  const TCodePage sourcePage = extras.SourceCodePageOr(codePage);

  TProblemScope scope;
  TPoFile file(po_file_create(), po_file_free);
  {
    TPoIterator it(po_message_iterator(file.get(), nullptr), po_message_iterator_free);
    po_message_t header = po_message_create();
    po_message_set_msgid(header, "");
    po_message_set_msgstr(header, Header(code, isTemplate ? code : sourceCode, isTemplate, codePage).c_str());
    po_message_insert(it.get(), header);
    for (int i = 0; i < table.TextCount; ++i) {
      if (!extras.Includes(i)) continue;
      const std::string text = ToPoText(table.Texts[slotOf[i]].Text, codePage);
      const std::string id = isTemplate ? text : ToPoText(source->Texts[sourceSlotOf[i]].Text, sourcePage);
      // An empty msgid is still a message of its own: the context sets it apart from the header.
      const auto& sourceText = isTemplate ? table.Texts[slotOf[i]].Text : source->Texts[sourceSlotOf[i]].Text;
      std::string comment = id.empty() ? "Der Ausgangstext ist leer." : "";
      const auto line = [&comment](const std::string& text) { comment += (comment.empty() ? "" : "\n") + text; };
      for (const auto& c : extras.Context) line(Cp1252ToUtf8(c.Code) + ": " + PoCommentText(ContextText(c, i), c.CodePage));
      if (!extras.Budgets.empty()) line(BudgetText(extras.Budgets[i]));
      if (!extras.GlossaryOf(i).empty()) line(extras.GlossaryOf(i));
      if (!isTemplate) line(std::string(StartCommentPrefix) + StartRecord(table.Texts[slotOf[i]].Text));
      // A text still the same as its source (a language begun as a copy) is not translated yet: an empty
      // msgstr, which translation editors count as to do and the import leaves as it is.
      const bool open = isTemplate || table.Texts[slotOf[i]].Text == sourceText;
      Add(it.get(), Cp1252ToUtf8(names[i]), id, open ? std::string() : text, comment, IsCFormat(sourceText));
    }
  }
  // The library writes only to named files.
  TScratchFile temp(".po");
  po_file_write(file.get(), temp.Path().c_str(), &Handler);
  scope.ThrowIfAny();
  return temp.Read();
}

TPoChanges ReadPoChanges(const std::string& bytes, const TTextTable& table, const TCodePage& codePage) {
  const std::vector<int> lines = MessageLines(bytes);
  const std::map<std::string, int> indexByName = EntryIndexByName(table);

  RefuseZeroBytes(bytes);

  // The library reads only named files. The bytes in hand are what was
  // checked and what is read: the input may be a pipe, which gives its bytes once.
  // Windows editors (Notepad among them) may begin a UTF-8 file with a byte
  // order mark, which the library takes for a syntax error.
  TScratchFile copy(".po");
  copy.Write(bytes.starts_with(Utf8Bom) ? bytes.substr(Utf8Bom.size()) : bytes);
  TProblemScope scope;
  TPoFile file(po_file_read(copy.Path().c_str(), &Handler), po_file_free);
  scope.ThrowIfAny();
  if (!file) throw EPlacedError(FormatFacts(TFormatErrorKind::FileNotReadable));
  const std::string header = FileHeader(file.get());
  CheckCharset(header);
  // A translation begun from a template keeps the template's header: the code page it records is the one the
  // template's language is in (ENG's 1252 for a Russian translation), and such a file records no start of its texts.
  const std::string language = UpperAscii(HeaderField(header, "X-Vorlix-Language"));
  const bool templateHeader = !language.empty() && language == UpperAscii(HeaderField(header, "X-Vorlix-Source-Language"));
  if (!templateHeader) RefuseOtherCodePage(HeaderField(header, CodePageHeaderField), codePage);

  std::vector<po_message_t> messages;
  for (const char* const* domain = po_file_domains(file.get()); domain && *domain; ++domain) {
    TPoIterator it(po_message_iterator(file.get(), *domain), po_message_iterator_free);
    while (po_message_t m = po_next_message(it.get())) messages.push_back(m);
  }
  const bool linesKnown = lines.size() == messages.size();

  TPoChanges result;
  result.Language = RecordedLanguage(header);
  for (std::size_t k = 0; k < messages.size(); ++k) {
    po_message_t m = messages[k];
    const char* context = po_message_msgctxt(m);
    const std::string id = po_message_msgid(m);
    if ((!context && id.empty()) || po_message_is_obsolete(m)) continue;
    const int line = linesKnown ? lines[k] : 0;
    const auto problem = [&](TFormatErrorFacts facts) {
      result.Problems.Add(
          {line, {}, std::nullopt, context ? WithControlPictures(context) : std::string(), std::move(facts)});
    };
    if (!context) {
      problem(FormatFacts(TFormatErrorKind::PoNoContext));
      continue;
    }
    const auto name = Utf8ToCp1252(context);
    const auto found = name ? indexByName.find(*name) : indexByName.end();
    if (found == indexByName.end()) {
      TFormatErrorFacts unknown = FormatFacts(TFormatErrorKind::UnknownEntry);
      unknown.Key = WithControlPictures(context);
      result.Problems.Add(line, std::move(unknown));
      continue;
    }
    if (po_message_msgid_plural(m)) {
      problem(FormatFacts(TFormatErrorKind::PoPlural));
      continue;
    }
    const std::string str = po_message_msgstr(m);
    if (str.empty()) {
      ++result.Untranslated;
      continue;
    }
    if (po_message_is_fuzzy(m)) {
      ++result.Fuzzy;
      continue;
    }
    TChange change;
    change.Line = line;
    change.Index = found->second;
    TFormatErrorFacts why;
    auto text = ToCodePage(FromControlPictures(str, false), why, codePage);
    if (!text) {
      problem(why);
      continue;
    }
    change.Text = std::move(*text);
    if (const std::string comments = ExtractedComments(m); !comments.empty()) {
      if (std::string start = StartInComments(comments); IsStartRecord(start)) {
        change.Start = std::move(start);
      } else if (!start.empty()) {
        problem(BadStartFacts(start));
        continue;
      }
    }
    result.Changes.push_back(std::move(change));
  }
  return result;
}

}  // namespace vorlix::formats
