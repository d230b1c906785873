#include "formats/workbookxml.h"

#include "formats/limits.h"
#include "formats/placederror.h"

#include <algorithm>
#include <optional>

namespace vorlix::formats {

namespace {

std::string Utf8(std::uint32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// The entity at xml[at] == '&': its text and length, or nothing when it is none of XML's own.
std::optional<std::pair<std::string, std::size_t>> Entity(std::string_view xml, std::size_t at) {
  const std::size_t semi = xml.find(';', at);
  if (semi == std::string_view::npos || semi - at > 12) return std::nullopt;
  const std::string_view name = xml.substr(at + 1, semi - at - 1);
  const std::size_t length = semi - at + 1;
  if (name == "lt") return std::pair{std::string("<"), length};
  if (name == "gt") return std::pair{std::string(">"), length};
  if (name == "amp") return std::pair{std::string("&"), length};
  if (name == "quot") return std::pair{std::string("\""), length};
  if (name == "apos") return std::pair{std::string("'"), length};
  if (name.size() < 2 || name[0] != '#') return std::nullopt;
  const bool hex = name[1] == 'x';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  if (digits.empty()) return std::nullopt;
  std::uint32_t cp = 0;
  for (const char c : digits) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0) return std::nullopt;
    cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
    if (cp > 0x10FFFF) return std::nullopt;
  }
  if (cp >= 0xD800 && cp < 0xE000) return std::nullopt;
  return std::pair{Utf8(cp), length};
}

[[noreturn]] void Unknown(std::string_view xml, std::size_t at, const std::string& member, const std::string& fail) {
  std::string shown(xml.substr(at, 16));
  if (const auto semi = shown.find(';'); semi != std::string::npos) shown.resize(semi + 1);
  throw EPlacedError(fail + member + " enthält die unbekannte XML-Entität \"" + shown +
                     "\"; erlaubt sind nur &lt; &gt; &amp; &quot; &apos; und Zeichennummern");
}

// Skips a comment, a CDATA section or a processing instruction at xml[at] ==
// '<'; returns where it ends, or `at` when none stands there.
std::size_t SkipSpecial(std::string_view xml, std::size_t at, const std::string& fail) {
  for (const auto& [open, close] : {std::pair<std::string_view, std::string_view>{"<!--", "-->"},
                                    {"<![CDATA[", "]]>"},
                                    {"<?", "?>"}}) {
    if (xml.substr(at, open.size()) != open) continue;
    const std::size_t end = xml.find(close, at + open.size());
    if (end == std::string_view::npos) throw EPlacedError(fail + "ein XML-Teil ist nicht abgeschlossen");
    return end + close.size();
  }
  return at;
}

}  // namespace

void RefuseUnknownEntities(std::string_view xml, const std::string& member, const std::string& fail) {
  for (std::size_t at = xml.find_first_of("<&"); at != std::string_view::npos; at = xml.find_first_of("<&", at)) {
    if (xml[at] == '<') {
      const std::size_t after = SkipSpecial(xml, at, fail);
      at = after == at ? at + 1 : after;
      continue;
    }
    if (!Entity(xml, at)) Unknown(xml, at, member, fail);
    ++at;
  }
}

std::vector<std::string> ReadSharedStrings(std::string_view xml, std::int64_t maxStrings, const std::string& fail) {
  std::vector<std::string> strings;
  std::string current;
  bool inString = false, inText = false;
  int phonetic = 0;  // depth in <rPh>, whose text is a reading aid, not the cell's
  const auto localName = [](std::string_view tag) {
    const std::size_t end = tag.find_first_of(" \t\r\n/>");
    std::string_view name = tag.substr(0, end);
    if (const auto colon = name.find(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
    return name;
  };
  std::size_t at = 0;
  while (at < xml.size()) {
    if (xml[at] != '<') {
      const std::size_t next = std::min(xml.find('<', at), xml.size());
      if (inText) {
        for (std::size_t k = at; k < next;) {
          const std::size_t amp = std::min(xml.find('&', k), next);
          current.append(xml.substr(k, amp - k));
          if (amp == next) break;
          const auto entity = Entity(xml, amp);
          if (!entity) Unknown(xml, amp, "xl/sharedStrings.xml", fail);
          current += entity->first;
          k = amp + entity->second;
        }
      }
      at = next;
      continue;
    }
    if (xml.substr(at, 9) == "<![CDATA[") {
      const std::size_t end = xml.find("]]>", at + 9);
      if (end == std::string_view::npos) throw EPlacedError(fail + "ein XML-Teil ist nicht abgeschlossen");
      if (inText) current.append(xml.substr(at + 9, end - at - 9));
      at = end + 3;
      continue;
    }
    if (const std::size_t after = SkipSpecial(xml, at, fail); after != at) {
      at = after;
      continue;
    }
    if (xml.substr(at, 2) == "<!") throw EPlacedError(fail + "xl/sharedStrings.xml enthält eine Dokumenttyp-Deklaration");
    // A tag; a '>' inside a quoted attribute value does not end it.
    std::size_t end = at + 1;
    for (char quote = 0; end < xml.size() && (quote || xml[end] != '>'); ++end) {
      if (quote && xml[end] == quote) quote = 0;
      else if (!quote && (xml[end] == '"' || xml[end] == '\'')) quote = xml[end];
    }
    if (end >= xml.size()) throw EPlacedError(fail + "ein XML-Teil ist nicht abgeschlossen");
    const std::string_view tag = xml.substr(at + 1, end - at - 1);
    at = end + 1;
    const bool closing = tag.starts_with('/');
    const bool empty = !closing && tag.ends_with('/');
    const std::string_view name = localName(closing ? tag.substr(1) : tag);
    if (name == "si") {
      if (closing) {
        if (inString) strings.push_back(std::move(current));
        current.clear();
        inString = inText = false;
        phonetic = 0;
      } else {
        if (static_cast<std::int64_t>(strings.size()) >= maxStrings)
          throw EPlacedError(fail + "mehr als " + CountText(static_cast<std::uint64_t>(maxStrings)) +
                             " Texte in xl/sharedStrings.xml, mehr als eine Sprache braucht");
        current.clear();
        inString = !empty;
        if (empty) strings.emplace_back();
      }
    } else if (name == "rPh") {
      if (closing) phonetic = phonetic > 0 ? phonetic - 1 : 0;
      else if (!empty) ++phonetic;
    } else if (name == "t") {
      inText = !closing && !empty && inString && phonetic == 0;
    }
  }
  return strings;
}

std::string PropertyValue(std::string_view xml, std::string_view name) {
  const std::string attribute = "name=\"" + std::string(name) + "\"";
  const std::size_t at = xml.find(attribute);
  if (at == std::string_view::npos) return {};
  // .xlsx wraps the value in a type element (<vt:i4>), .ods does not.
  std::size_t k = xml.find('>', at);
  if (k == std::string_view::npos || xml[k - 1] == '/') return {};
  ++k;
  while (k < xml.size() && (xml[k] == '<' || xml[k] == ' ' || xml[k] == '\n' || xml[k] == '\r' || xml[k] == '\t')) {
    if (xml[k] == '<') {
      if (xml.substr(k, 2) == "</") return {};
      k = xml.find('>', k);
      if (k == std::string_view::npos) return {};
    }
    ++k;
  }
  const std::size_t end = xml.find('<', k);
  return std::string(xml.substr(k, std::min<std::size_t>(end == std::string_view::npos ? xml.size() - k : end - k, 40)));
}

}  // namespace vorlix::formats
