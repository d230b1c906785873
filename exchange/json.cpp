/*
 * Composes JSON text by appending strings. TJsonObject gathers its members in body_ without the
 * braces: each adding method calls Name for the separator and the quoted name, then appends the
 * value, and Str adds the braces.
 */
#include "exchange/json.h"

#include "codepage/codepage.h"

#include <cstdio>

namespace vorlix::formats {

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (std::size_t k = 0; k < utf8.size();) {
    const char c = utf8[k];
    char32_t cp = 0;
    const std::size_t n = DecodeUtf8(utf8, k, cp);
    // Length 0 marks a byte that starts no valid character. It is replaced alone and decoding
    // resumes at the next byte, so one broken sequence can give several U+FFFD.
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
  // An empty body_ means this is the first member. Names are not compared, so one added twice
  // appears twice.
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

// Text literals would convert to bool and land here if the class had no overload for const char*.
TJsonObject& TJsonObject::Add(std::string_view name, bool value) {
  Name(name);
  body_ += value ? "true" : "false";
  return *this;
}

TJsonObject& TJsonObject::AddNumber(std::string_view name, double number, int decimals) {
  Name(name);
  char buf[64];
  // Decimals are fixed: 0.5 with 2 decimals is written as 0.50.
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
  // Items go in unescaped and must be JSON already; the comma is left out after the last, since
  // JSON allows none there.
  for (std::size_t i = 0; i < items.size(); ++i) out += "  " + items[i] + (i + 1 < items.size() ? ",\n" : "\n");
  return out + "]";
}

}  // namespace vorlix::formats
