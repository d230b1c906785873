#pragma once
// JSON for scripts and CI of translation teams (RFC 8259): UTF-8, every
// string escaped, written without a library since it is only written.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix::formats {

// A quoted JSON string. Control characters, '"' and '\\' are escaped; a byte
// that is not part of valid UTF-8 becomes U+FFFD, so the result is always valid.
std::string JsonString(std::string_view utf8);

// One JSON object, its members in the order added.
class TJsonObject {
public:
  TJsonObject& Add(std::string_view name, std::string_view utf8);
  TJsonObject& Add(std::string_view name, const char* utf8) { return Add(name, std::string_view(utf8)); }
  TJsonObject& Add(std::string_view name, long long number);
  TJsonObject& Add(std::string_view name, int number) { return Add(name, static_cast<long long>(number)); }
  TJsonObject& Add(std::string_view name, bool value);
  TJsonObject& AddNumber(std::string_view name, double number, int decimals);
  TJsonObject& AddNull(std::string_view name);
  // A value already in JSON (an object or an array).
  TJsonObject& AddJson(std::string_view name, std::string_view json);
  std::string Str() const { return "{" + body_ + "}"; }

private:
  void Name(std::string_view name);
  std::string body_;
};

// An array of values already in JSON, one per line.
std::string JsonArray(const std::vector<std::string>& items);

}  // namespace vorlix::formats
