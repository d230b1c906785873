/*
 * Runs expat over a document in memory and passes its elements and text to a TXmlHandler. ReadXml
 * creates the parser and a TXmlRun that links it to the handler; the element and text callbacks go
 * through Guarded, which holds back the first exception and stops the parser. After the loop that
 * exception is raised again, or a document type or an expat error becomes a TXmlFault. Names and
 * text are views into expat's memory, so a handler must copy what it keeps.
 */
#include "exchange/xmlreader.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <exception>

namespace vorlix::formats {

namespace {

// Names arrive as "NAMESPACE\x01local" (ParserCreateNS).
constexpr char NsSeparator = '\x01';

TXmlName Split(const char* name) {
  const std::string_view all = name;
  const auto sep = all.find(NsSeparator);
  if (sep == std::string_view::npos) return {{}, all};
  return {all.substr(0, sep), all.substr(sep + 1)};
}

}  // namespace

std::optional<std::string_view> XmlAttribute(TXmlAttributes attributes, std::string_view local, bool anyNamespace) {
  for (; *attributes; attributes += 2) {
    const TXmlName n = Split(attributes[0]);
    // An attribute without a prefix has no namespace, even where a default one is declared, so the
    // plain lookup finds "id" but does not find xml:space as "space".
    if ((anyNamespace || n.Ns.empty()) && n.Local == local) return std::string_view(attributes[1]);
  }
  return std::nullopt;
}

int TXmlHandler::Line() const {
  const auto line = XML_GetCurrentLineNumber(static_cast<XML_Parser>(parser_));
  return line > static_cast<XML_Size>(INT_MAX) ? INT_MAX : static_cast<int>(line);
}

class TXmlRun {
public:
  TXmlRun(XML_Parser parser, TXmlHandler& handler) : parser_(parser), handler_(handler) {
    handler_.parser_ = parser;
  }
  ~TXmlRun() { handler_.parser_ = nullptr; }

  // Callbacks run inside expat's C code: what they raise waits there until expat has returned.
  template <typename F>
  static void Guarded(void* data, F&& f) {
    auto& run = *static_cast<TXmlRun*>(data);
    // Expat can still make a call after it has been stopped, such as the end of an empty element;
    // it is ignored, so the first exception is the one kept.
    if (run.error_) return;
    try {
      f(run.handler_);
    } catch (...) {
      run.error_ = std::current_exception();
      XML_StopParser(run.parser_, XML_FALSE);
    }
  }
  static void Doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto& run = *static_cast<TXmlRun*>(data);
    run.doctype_ = true;
    run.doctypeLine_ = static_cast<std::int64_t>(XML_GetCurrentLineNumber(run.parser_));
    XML_StopParser(run.parser_, XML_FALSE);
  }

  std::exception_ptr error_;
  bool doctype_ = false;
  std::int64_t doctypeLine_ = 0;

private:
  XML_Parser parser_;
  TXmlHandler& handler_;
};

std::optional<TXmlFault> ReadXml(std::string_view xml, TXmlHandler& handler) {
  const XML_Parser parser = XML_ParserCreateNS(nullptr, NsSeparator);
  if (!parser) return TXmlFault{TXmlFault::NoMemory, 0, 0, {}, {}};
  struct TFree {
    XML_Parser p;
    ~TFree() { XML_ParserFree(p); }
  } free{parser};
  // Declared after `free` and so destroyed before it: the handler loses its parser pointer before
  // the parser is freed.
  TXmlRun run(parser, handler);
  XML_SetUserData(parser, &run);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        TXmlRun::Guarded(data, [&](TXmlHandler& h) { h.Start(Split(name), attributes); });
      },
      [](void* data, const XML_Char* name) { TXmlRun::Guarded(data, [&](TXmlHandler& h) { h.End(Split(name)); }); });
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* s, int length) {
    TXmlRun::Guarded(data, [&](TXmlHandler& h) { h.Text(std::string_view(s, static_cast<std::size_t>(length))); });
  });
  // No document of ours needs a document type; without one no entity can be declared.
  XML_SetStartDoctypeDeclHandler(parser, TXmlRun::Doctype);
  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);

  constexpr std::size_t Piece = 1 << 20;
  std::size_t at = 0;
  XML_Status status = XML_STATUS_OK;
  do {
    // XML_Parse takes its length as an int, so the input goes in pieces of 1 MiB with the last
    // marked as final: 2.5 MiB goes as 1, 1 and 0.5. The body runs once even for empty input,
    // which expat then reports as having no element.
    const std::size_t n = std::min(Piece, xml.size() - at);
    status = XML_Parse(parser, xml.data() + at, static_cast<int>(n), at + n == xml.size());
    at += n;
  } while (status == XML_STATUS_OK && at < xml.size());
  // Both kinds of stop also leave an error in expat, so they are looked at before its error code;
  // otherwise they would come out as Malformed.
  if (run.error_) std::rethrow_exception(run.error_);
  if (run.doctype_) return TXmlFault{TXmlFault::Doctype, run.doctypeLine_, 0, {}, {}};
  if (status == XML_STATUS_OK) return std::nullopt;
  const XML_Error code = XML_GetErrorCode(parser);
  TXmlFault fault;
  fault.Line = static_cast<std::int64_t>(XML_GetCurrentLineNumber(parser));
  // Expat counts columns from 0, the fault from 1.
  fault.Column = static_cast<std::int64_t>(XML_GetCurrentColumnNumber(parser) + 1);
  fault.Message = XML_ErrorString(code);
  if (code == XML_ERROR_NO_MEMORY) {
    fault.Kind = TXmlFault::NoMemory;
  } else if (code == XML_ERROR_UNDEFINED_ENTITY) {
    fault.Kind = TXmlFault::UnknownEntity;
    const auto byte = XML_GetCurrentByteIndex(parser);
    // The byte index counts from the start of the document, not of the piece, so it fits `xml`
    // directly.
    std::string shown = byte >= 0 && static_cast<std::size_t>(byte) < xml.size()
                            ? std::string(xml.substr(static_cast<std::size_t>(byte), 16))
                            : std::string();
    if (const auto semi = shown.find(';'); semi != std::string::npos) shown.resize(semi + 1);
    if (shown.starts_with('&')) fault.Entity = shown;
  } else {
    fault.Kind = TXmlFault::Malformed;
  }
  return fault;
}

}  // namespace vorlix::formats
