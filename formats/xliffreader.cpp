/*
 * Turns the bytes of an XLIFF document into a list of units by running expat over them once.
 * OnStart opens units and chooses which string the following text belongs to, OnText fills that
 * string, and OnEnd closes it; they share one TState. Problems are stored there by Stop and raised
 * by ParseXliffUnits after the parser has returned.
 */
#include "formats/xliffreader.h"

#include "formats/limits.h"
#include "formats/errors.h"
#include "formats/placederror.h"

#include <expat.h>

#include <climits>
#include <cstring>
#include <memory>
#include <optional>

namespace vorlix::formats {

namespace {

// Names arrive as "NAMESPACE\x01local" (ParserCreateNS); only XLIFF 1.x's
// namespaces, or none, are ours.
constexpr char NsSeparator = '\x01';
// Compared before an element is pushed: 64 open elements are accepted, the 65th is refused.
constexpr int MaxDepth = 64;
// Only the first few notes of a unit are read: ours is one.
constexpr std::size_t MaxDeveloperNotes = 4;

bool IsXliffNamespace(std::string_view ns) {
  return ns.empty() || ns == "urn:oasis:names:tc:xliff:document:1.0" || ns == "urn:oasis:names:tc:xliff:document:1.1" ||
         ns == "urn:oasis:names:tc:xliff:document:1.2";
}

// Both views point into the string given to Split and must not outlive it; OnStart copies what it
// keeps.
struct TName {
  std::string_view Ns, Local;
};

TName Split(const char* name) {
  const std::string_view all = name;
  const auto sep = all.find(NsSeparator);
  if (sep == std::string_view::npos) return {{}, all};
  return {all.substr(0, sep), all.substr(sep + 1)};
}

// No C++ exception may pass expat's C frames: a handler notes the first
// problem and stops the parser; the caller raises once expat has returned.
struct TState {
  XML_Parser Parser = nullptr;
  std::vector<TXliffUnit> Units;
  std::vector<std::string> Open;  // local names of the open elements, "" for foreign ones
  bool RootSeen = false;
  // Which string of the last unit OnText appends to; with None, text is dropped.
  enum { None, InSource, InTarget, InLocation, InNote } Collecting = None;
  std::optional<TFormatErrorFacts> Problem;
};

// XML_Size can be wider than int, so a larger line number is held at INT_MAX.
int LineOf(XML_Parser p) {
  const auto line = XML_GetCurrentLineNumber(p);
  return line > static_cast<XML_Size>(INT_MAX) ? INT_MAX : static_cast<int>(line);
}

// Expat may still call handlers after XML_StopParser, so a later problem must not replace the
// first. The stop is final (XML_FALSE) and makes XML_Parse return an error.
void Stop(TState& s, TFormatErrorFacts facts) {
  if (s.Problem) return;
  if (const int line = LineOf(s.Parser); line > 0) facts.Line = line;
  s.Problem = std::move(facts);
  XML_StopParser(s.Parser, XML_FALSE);
}

void Stop(TState& s, TFormatErrorKind kind) { Stop(s, FormatFacts(kind)); }

void StopOverLimit(TState& s, TFormatErrorKind kind, int limit) {
  TFormatErrorFacts f = FormatFacts(kind);
  f.Limit = limit;
  Stop(s, std::move(f));
}

// Expat lists names and values in turn, ended by a null. Only names without a namespace match:
// "lang" does not find xml:lang.
std::optional<std::string> Attribute(const char** attrs, std::string_view local) {
  for (int k = 0; attrs[k]; k += 2) {
    const TName n = Split(attrs[k]);
    if (n.Ns.empty() && n.Local == local) return std::string(attrs[k + 1]);
  }
  return std::nullopt;
}

void OnStart(void* data, const char* name, const char** attrs) noexcept {
  auto& s = *static_cast<TState*>(data);
  try {
    const TName n = Split(name);
    if (s.Open.size() >= MaxDepth) return StopOverLimit(s, TFormatErrorKind::XliffTooDeep, MaxDepth);
    // The root's name is checked before its version: <html> gives NotXliffRoot, while <xliff
    // version="2.0"> or an xliff of a foreign namespace gives Xliff2. A missing version is
    // accepted.
    if (!s.RootSeen) {
      s.RootSeen = true;
      if (n.Local != "xliff") {
        TFormatErrorFacts f = FormatFacts(TFormatErrorKind::NotXliffRoot);
        f.Name = n.Local;
        return Stop(s, std::move(f));
      }
      const auto version = Attribute(attrs, "version");
      if (!IsXliffNamespace(n.Ns) || (version && version->starts_with("2")))
        return Stop(s, TFormatErrorKind::Xliff2);
    }
    // An element inside collected text is refused: its end would set Collecting to None, and the
    // rest of the text would be lost.
    if (s.Collecting != TState::None) {
      TFormatErrorFacts f = FormatFacts(TFormatErrorKind::XliffMisplaced);
      f.Name = n.Local;
      f.Other = s.Collecting == TState::InSource   ? "source"
                : s.Collecting == TState::InTarget ? "target"
                : s.Collecting == TState::InNote   ? "note"
                                                   : "context";
      return Stop(s, std::move(f));
    }
    const bool ours = IsXliffNamespace(n.Ns);
    // A foreign element is pushed as "" so that OnEnd has one entry to pop for it, and no parent
    // test below matches it.
    const std::string local = ours ? std::string(n.Local) : std::string();
    // Read before the push, while the last open element is still the parent. Testing it keeps out
    // a <target> inside <alt-trans>, whose parent is not the trans-unit.
    const std::string parent = s.Open.empty() ? std::string() : s.Open.back();
    s.Open.push_back(local);
    if (local == "trans-unit") {
      if (static_cast<int>(s.Units.size()) >= MaxTexts)
        return StopOverLimit(s, TFormatErrorKind::XliffTooManyUnits, MaxTexts);
      TXliffUnit u;
      u.Line = LineOf(s.Parser);
      u.Id = Attribute(attrs, "id");
      u.Resname = Attribute(attrs, "resname");
      u.Restype = Attribute(attrs, "restype");
      s.Units.push_back(std::move(u));
    } else if (parent == "trans-unit" && local == "source") {
      s.Collecting = TState::InSource;
    } else if (parent == "context-group" && local == "context" && s.Open.size() >= 3 &&
               s.Open[s.Open.size() - 3] == "trans-unit" && Attribute(attrs, "context-type") == "sourcefile") {
      // The open trans-unit has already added its unit, so back() exists. The first sourcefile
      // context wins; the text of later ones is ignored.
      auto& u = s.Units.back();
      if (!u.Location) {
        u.Location.emplace();
        s.Collecting = TState::InLocation;
      }
    } else if (parent == "trans-unit" && local == "note" &&
               Attribute(attrs, "from").value_or("").find("developer") != std::string::npos) {
      auto& u = s.Units.back();
      if (u.DeveloperNotes.size() < MaxDeveloperNotes) {
        u.DeveloperNotes.emplace_back();
        s.Collecting = TState::InNote;
      }
    } else if (parent == "trans-unit" && local == "target") {
      auto& u = s.Units.back();
      // Target is set even for <target/>, so an empty target stays distinct from none, and a
      // second one is noticed even after an empty one.
      if (u.Target) return Stop(s, TFormatErrorKind::XliffTwoTargets);
      u.Target.emplace();
      u.State = Attribute(attrs, "state");
      s.Collecting = TState::InTarget;
    }
  } catch (...) {
    Stop(s, TFormatErrorKind::XliffNoMemory);
  }
}

// Collecting can be cleared without looking at the name, because no child element is allowed while
// text is collected.
void OnEnd(void* data, const char*) noexcept {
  auto& s = *static_cast<TState*>(data);
  if (!s.Open.empty()) s.Open.pop_back();
  s.Collecting = TState::None;
}

void OnText(void* data, const char* text, int len) noexcept {
  auto& s = *static_cast<TState*>(data);
  if (s.Collecting == TState::None || s.Units.empty()) return;
  try {
    auto& u = s.Units.back();
    std::string& to = s.Collecting == TState::InSource   ? u.Source
                      : s.Collecting == TState::InTarget ? *u.Target
                      : s.Collecting == TState::InNote   ? u.DeveloperNotes.back()
                                                         : *u.Location;
    // Expat may hand over one text in several pieces, for instance around "&amp;", so each piece
    // is appended.
    to.append(text, static_cast<std::size_t>(len));
  } catch (...) {
    Stop(s, TFormatErrorKind::XliffNoMemory);
  }
}

// Stopping here ends the parse before the entity declarations of an internal subset are read, so
// none of them can be expanded.
void OnDoctype(void* data, const char*, const char*, const char*, int) noexcept {
  Stop(*static_cast<TState*>(data), TFormatErrorKind::XliffDoctype);
}

using TParser = std::unique_ptr<std::remove_pointer_t<XML_Parser>, void (*)(XML_Parser)>;

}  // namespace

std::vector<TXliffUnit> ParseXliffUnits(std::string_view bytes) {
  // Checked before the parser is created; the length goes to expat as an int further down.
  if (bytes.size() > static_cast<std::size_t>(MaxInputBytes))
    throw EPlacedError(FormatFacts(TFormatErrorKind::XliffTooLarge));
  // The owning pointer frees the parser on each way out, including the throws below.
  TParser parser(XML_ParserCreateNS(nullptr, NsSeparator), XML_ParserFree);
  if (!parser) throw EPlacedError(FormatFacts(TFormatErrorKind::XliffNoMemory));
  TState s;
  s.Parser = parser.get();
  XML_SetUserData(parser.get(), &s);
  XML_SetElementHandler(parser.get(), OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser.get(), OnText);
  XML_SetStartDoctypeDeclHandler(parser.get(), OnDoctype);
  // The whole input is passed as the last piece, so elements left open at its end are an error.
  const auto status = XML_Parse(parser.get(), bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
  // Looked at before the status: a stop by a handler also fails the parse, and expat would then
  // only report that parsing was aborted.
  if (s.Problem) throw EPlacedError(std::move(*s.Problem));
  if (status != XML_STATUS_OK) {
    TFormatErrorFacts f = FormatFacts(TFormatErrorKind::XliffMalformed, LineOf(parser.get()));
    f.Detail = XML_ErrorString(XML_GetErrorCode(parser.get()));
    throw EPlacedError(std::move(f));
  }
  if (!s.RootSeen) throw EPlacedError(FormatFacts(TFormatErrorKind::NotXliff));
  return std::move(s.Units);
}

}  // namespace vorlix::formats
