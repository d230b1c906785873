/*
 * Collects the trans-units of an XLIFF 1.x document while expat walks through it. ParseXliffUnits
 * checks the size, then hands a TUnits to ReadXml, which calls Start, Text and End in document
 * order. Start decides from the stack of open elements whether the text that follows belongs to a
 * field of the newest unit, Text appends to that field, and End stops the collecting. A problem
 * leaves as EPlacedError, so no partial list is returned.
 */
#include "exchange/xliffreader.h"

#include "exchange/limits.h"
#include "exchange/errors.h"
#include "exchange/placederror.h"
#include "exchange/xmlreader.h"

#include <climits>
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>
#include <memory>
#include <optional>

namespace vorlix::formats {

namespace {

constexpr int MaxDepth = 64;
// Only the first few notes of a unit are read: ours is one.
constexpr std::size_t MaxDeveloperNotes = 4;

bool IsXliffNamespace(std::string_view ns) {
  return ns.empty() || ns == "urn:oasis:names:tc:xliff:document:1.0" || ns == "urn:oasis:names:tc:xliff:document:1.1" ||
         ns == "urn:oasis:names:tc:xliff:document:1.2";
}

// Copies the value, since expat's attribute strings last only for the callback that hands them
// over.
std::optional<std::string> Attribute(TXmlAttributes attrs, std::string_view local) {
  if (const auto value = XmlAttribute(attrs, local)) return std::string(*value);
  return std::nullopt;
}

// The units of a document as they arrive; the first problem stops the reading.
class TUnits final : public TXmlHandler {
public:
  std::vector<TXliffUnit> Units;
  bool RootSeen = false;

  void Start(TXmlName n, TXmlAttributes attrs) override {
    try {
      Open(n, attrs);
    } catch (const std::bad_alloc&) {
      Refuse(TFormatErrorKind::XmlNoMemory);
    }
  }
  void End(TXmlName) override {
    if (!open_.empty()) open_.pop_back();
    // No element may open inside one that is being collected, so the element ending here is the
    // collected one, or nothing was being collected.
    collecting_ = None;
  }
  void Text(std::string_view text) override {
    if (collecting_ == None || Units.empty()) return;
    try {
      auto& u = Units.back();
      std::string& to = collecting_ == InSource   ? u.Source
                        : collecting_ == InTarget ? *u.Target
                        : collecting_ == InNote   ? u.DeveloperNotes.back()
                                                  : *u.Location;
      // Expat may hand over one run of text in several pieces, for instance around a character
      // reference, so each is appended to what came before.
      to.append(text);
    } catch (const std::bad_alloc&) {
      Refuse(TFormatErrorKind::XmlNoMemory);
    }
  }

private:
  [[noreturn]] void Refuse(TFormatErrorFacts facts) const {
    if (const int line = Line(); line > 0) facts.Line = line;
    throw EPlacedError(std::move(facts));
  }
  [[noreturn]] void Refuse(TFormatErrorKind kind) const { Refuse(FormatFacts(kind)); }
  [[noreturn]] void RefuseOverLimit(TFormatErrorKind kind, int limit) const {
    TFormatErrorFacts f = FormatFacts(kind);
    f.Limit = limit;
    Refuse(std::move(f));
  }

  void Open(TXmlName n, TXmlAttributes attrs) {
    // Checked before the push, so 64 elements may be open at once and the 65th is refused.
    if (open_.size() >= MaxDepth) RefuseOverLimit(TFormatErrorKind::XliffTooDeep, MaxDepth);
    if (!RootSeen) {
      RootSeen = true;
      if (n.Local != "xliff") {
        TFormatErrorFacts f = FormatFacts(TFormatErrorKind::NotXliffRoot);
        f.Name = n.Local;
        Refuse(std::move(f));
      }
      const auto version = Attribute(attrs, "version");
      // The root decides the version: an unknown namespace or a version starting with 2 is refused
      // as XLIFF 2, while a missing version is accepted.
      if (!IsXliffNamespace(n.Ns) || (version && version->starts_with("2"))) Refuse(TFormatErrorKind::Xliff2);
    }
    if (collecting_ != None) {
      TFormatErrorFacts f = FormatFacts(TFormatErrorKind::XliffMisplaced);
      f.Name = n.Local;
      f.Other = collecting_ == InSource   ? "source"
                : collecting_ == InTarget ? "target"
                : collecting_ == InNote   ? "note"
                                          : "context";
      Refuse(std::move(f));
    }
    const bool ours = IsXliffNamespace(n.Ns);
    const std::string local = ours ? std::string(n.Local) : std::string();
    const std::string parent = open_.empty() ? std::string() : open_.back();
    // A foreign element goes on the stack as an empty name: End then has an entry to pop for it,
    // and its children find no XLIFF parent. The parent has to be read before this push.
    open_.push_back(local);
    if (local == "trans-unit") {
      if (static_cast<int>(Units.size()) >= MaxTexts) RefuseOverLimit(TFormatErrorKind::XliffTooManyUnits, MaxTexts);
      TXliffUnit u;
      u.Line = Line();
      u.Id = Attribute(attrs, "id");
      u.Resname = Attribute(attrs, "resname");
      u.Restype = Attribute(attrs, "restype");
      Units.push_back(std::move(u));
    } else if (parent == "trans-unit" && local == "source") {
      collecting_ = InSource;
    } else if (parent == "context-group" && local == "context" && open_.size() >= 3 &&
               open_[open_.size() - 3] == "trans-unit" && Attribute(attrs, "context-type") == "sourcefile") {
      // The context is the top of the stack, so its grandparent is at size minus 3: with xliff,
      // file, body, trans-unit, context-group and context open, 6 - 3 = 3 is the trans-unit. Only
      // the first sourcefile context of a unit is kept.
      auto& u = Units.back();
      if (!u.Location) {
        u.Location.emplace();
        collecting_ = InLocation;
      }
    } else if (parent == "trans-unit" && local == "note" &&
               Attribute(attrs, "from").value_or("").find("developer") != std::string::npos) {
      auto& u = Units.back();
      if (u.DeveloperNotes.size() < MaxDeveloperNotes) {
        u.DeveloperNotes.emplace_back();
        collecting_ = InNote;
      }
    } else if (parent == "trans-unit" && local == "target") {
      auto& u = Units.back();
      // Only a target directly under the trans-unit gets here; one inside another element, such as
      // alt-trans, has a different parent and is passed over.
      if (u.Target) Refuse(TFormatErrorKind::XliffTwoTargets);
      // An empty target element leaves an empty string, a unit without one leaves nothing.
      u.Target.emplace();
      u.State = Attribute(attrs, "state");
      collecting_ = InTarget;
    }
  }

  std::vector<std::string> open_;  // local names of the open elements, "" for foreign ones
  enum { None, InSource, InTarget, InLocation, InNote } collecting_ = None;
};

}  // namespace

std::vector<TXliffUnit> ParseXliffUnits(std::string_view bytes) {
  if (bytes.size() > static_cast<std::size_t>(MaxInputBytes))
    throw EPlacedError(FormatFacts(TFormatErrorKind::XliffTooLarge));
  TUnits units;
  if (const auto fault = ReadXml(bytes, units)) {
    const int line = static_cast<int>(std::min<std::int64_t>(fault->Line, INT_MAX));
    switch (fault->Kind) {
      case TXmlFault::NoMemory: throw EPlacedError(FormatFacts(TFormatErrorKind::XmlNoMemory, line));
      case TXmlFault::Doctype: throw EPlacedError(FormatFacts(TFormatErrorKind::XmlDoctype, line));
      case TXmlFault::Malformed:
      case TXmlFault::UnknownEntity: {
        TFormatErrorFacts f = FormatFacts(TFormatErrorKind::XmlMalformed, line);
        f.Detail = fault->Message;
        throw EPlacedError(std::move(f));
      }
    }
  }
  if (!units.RootSeen) throw EPlacedError(FormatFacts(TFormatErrorKind::NotXliff));
  // A plain return does not move from a member, so without std::move the whole list would be
  // copied.
  return std::move(units.Units);
}

}  // namespace vorlix::formats
