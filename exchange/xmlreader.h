#pragma once
// One XML document read with expat, for every reader of XML (workbooks,
// XLIFF): its elements, their attributes and text handed to a handler, the
// names split at their namespace. A document type declaration is refused,
// and with it every entity but XML's own five and character references. No
// C++ exception may pass expat's C frames: what a handler raises stops the
// parser and is raised again once expat has returned.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix::formats {

// An element's or attribute's name: its namespace ("" for none) and local part.
struct TXmlName {
  std::string_view Ns, Local;
};

// Attributes as expat hands them: name, value, name, value, ..., null.
using TXmlAttributes = const char**;

// The value of the attribute of that local name and no namespace, else of any namespace
// when `anyNamespace`.
std::optional<std::string_view> XmlAttribute(TXmlAttributes attributes, std::string_view local,
                                             bool anyNamespace = false);

class TXmlHandler {
public:
  virtual ~TXmlHandler() = default;
  virtual void Start(TXmlName name, TXmlAttributes attributes) = 0;
  virtual void End(TXmlName name) = 0;
  virtual void Text(std::string_view) {}

  // The line expat is at (from 1), while a handler runs.
  int Line() const;

private:
  friend class TXmlRun;
  void* parser_ = nullptr;
};

// What is wrong with a document itself.
struct TXmlFault {
  enum TKind {
    NoMemory,
    Doctype,
    Malformed,
    UnknownEntity,  // Entity: the entity as it stands ("&nbsp;"), or "" when it cannot be shown
  };
  TKind Kind = Malformed;
  std::int64_t Line = 0, Column = 0;  // where expat stopped, from 1
  std::string Message;                // expat's own words (English), for Malformed and UnknownEntity
  std::string Entity;
};

// Reads `xml`, raising again what a handler raised; the document's own fault, else nothing.
std::optional<TXmlFault> ReadXml(std::string_view xml, TXmlHandler& handler);

}  // namespace vorlix::formats
