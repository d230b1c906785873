/*
 * Builds JSON text by appending to strings. The methods that add a member first call Name, which
 * writes the separator, the quoted name and the colon to body_, and then append the value; Str
 * puts the braces around it. Texts pass through JsonString, which walks them one UTF-8 sequence at
 * a time. Values given to AddJson and JsonArray go in unchanged, so they must be complete JSON
 * already.
 */
#include "formats/json.h"

#include <cstdio>

namespace vorlix::formats {

namespace {

// The length of the UTF-8 sequence starting at `k`, 0 when it is not valid.
std::size_t SequenceLength(std::string_view s, std::size_t k) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(k);
  std::size_t n = 0;
  unsigned min = 0;
  if (c < 0x80) return 1;
  // C0 and C1 could only begin overlong forms, and bytes above F4 only code points past 10FFFF.
  // `min` is the smallest code point that needs n bytes.
  if (c >= 0xC2 && c <= 0xDF) n = 2, min = 0x80;
  else if (c >= 0xE0 && c <= 0xEF) n = 3, min = 0x800;
  else if (c >= 0xF0 && c <= 0xF4) n = 4, min = 0x10000;
  else return 0;
  if (k + n > s.size()) return 0;
  // Keeps the payload bits of the first byte: five for n = 2, four for 3, three for 4. E2 82 AC
  // starts with 2, becomes 82 and then 20AC (hex).
  unsigned cp = c & (0x7F >> n);
  for (std::size_t i = 1; i < n; ++i) {
    if ((b(k + i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(k + i) & 0x3F);
  }
  // Refuses overlong forms such as E0 80 80 and the surrogates, which UTF-8 does not allow.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (std::size_t k = 0; k < utf8.size();) {
    const char c = utf8[k];
    const std::size_t n = SequenceLength(utf8, k);
    if (n == 0) {
      out += "\\ufffd";
      ++k;
      continue;
    }
    if (n > 1) {
      out.append(utf8, k, n);
      k += n;
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // The cast matters where char is signed: the comparison and the hex digits need the byte's
        // value from 0 to 255.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += buf;
        } else {
          out += c;
        }
    }
    ++k;
  }
  return out + "\"";
}

void TJsonObject::Name(std::string_view name) {
  if (!body_.empty()) body_ += ", ";
  body_ += JsonString(name) + ": ";
}

TJsonObject& TJsonObject::Add(std::string_view name, std::string_view utf8) {
  Name(name);
  body_ += JsonString(utf8);
  return *this;
}

TJsonObject& TJsonObject::Add(std::string_view name, long long number) {
  Name(name);
  body_ += std::to_string(number);
  return *this;
}

TJsonObject& TJsonObject::Add(std::string_view name, bool value) {
  Name(name);
  body_ += value ? "true" : "false";
  return *this;
}

TJsonObject& TJsonObject::AddNumber(std::string_view name, double number, int decimals) {
  Name(name);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, number);  // the C locale's '.', as JSON wants
  body_ += buf;
  return *this;
}

TJsonObject& TJsonObject::AddNull(std::string_view name) {
  Name(name);
  body_ += "null";
  return *this;
}

TJsonObject& TJsonObject::AddJson(std::string_view name, std::string_view json) {
  Name(name);
  body_ += json;
  return *this;
}

std::string JsonArray(const std::vector<std::string>& items) {
  if (items.empty()) return "[]";
  std::string out = "[\n";
  for (std::size_t i = 0; i < items.size(); ++i) out += "  " + items[i] + (i + 1 < items.size() ? ",\n" : "\n");
  return out + "]";
}

}  // namespace vorlix::formats
