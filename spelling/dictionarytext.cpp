/*
 * Converts words between a dictionary's encoding and the code page of the texts, with UTF-8 as the
 * step between two different pages. ForEncoding picks the encoding from the SET name; an empty
 * page_ stands for UTF-8 and steers the branches of the conversions.
 */
#include "spelling/dictionarytext.h"

#include <charconv>

namespace vorlix::spelling {

namespace {

// "ISO8859-2", "iso-8859-2" and "ISO_8859-2" alike: capitals, no '-' or '_'.
std::string Plain(std::string_view name) {
  std::string out;
  for (const char c : UpperAscii(std::string(name)))
    if (c != '-' && c != '_' && c != ' ') out += c;
  return out;
}

// The digits must fill the rest of the name: "ISO885915" gives 15, while trailing letters, no
// digits or an overflowing number give nothing.
std::optional<int> NumberAfter(const std::string& plain, std::string_view prefix) {
  if (!plain.starts_with(prefix) || plain.size() == prefix.size()) return std::nullopt;
  int n = 0;
  const char* end = plain.data() + plain.size();
  const auto [at, error] = std::from_chars(plain.data() + prefix.size(), end, n);
  if (error != std::errc() || at != end) return std::nullopt;
  return n;
}

}  // namespace

std::optional<TDictionaryText> TDictionaryText::ForEncoding(std::string_view set) {
  const std::string plain = Plain(set);
  // Reached without a SET; the second call has a non-empty name, so the recursion ends there.
  if (plain.empty()) return ForEncoding("ISO8859-1");
  if (plain == "UTF8") return TDictionaryText(std::nullopt);
  if (const auto n = NumberAfter(plain, "ISO8859"))
    if (auto page = TCodePage::FindFileEncoding("ISO-8859-" + std::to_string(*n))) return TDictionaryText(page);
  if (plain == "KOI8R" || plain == "KOI8U")
    if (auto page = TCodePage::FindFileEncoding(plain == "KOI8R" ? "KOI8-R" : "KOI8-U")) return TDictionaryText(page);
  // "microsoft-cp1251" has become "MICROSOFTCP1251" here and yields 1251.
  for (const std::string_view prefix : {"MICROSOFTCP", "WINDOWS", "CP"})
    if (const auto n = NumberAfter(plain, prefix))
      if (auto page = TCodePage::Find(*n)) return TDictionaryText(page);
  if (plain == "TIS6202533" || plain == "TIS620") return TDictionaryText(TCodePage::Find(874));
  return std::nullopt;
}

std::optional<std::string> TDictionaryText::FromText(std::string_view word, const TCodePage& codePage) const {
  // With equal pages the bytes pass through unchanged and unchecked.
  if (page_ && *page_ == codePage) return std::string(word);
  return FromUtf8(codePage.ToUtf8(word));
}

std::optional<std::string> TDictionaryText::ToText(std::string_view word, const TCodePage& codePage) const {
  if (page_ && *page_ == codePage) return std::string(word);
  if (!page_) return codePage.FromUtf8(word);
  return codePage.FromUtf8(page_->ToUtf8(word));
}

std::optional<std::string> TDictionaryText::FromUtf8(std::string_view utf8) const {
  if (!page_) {
    // No conversion is needed, but broken input must still be refused.
    if (FirstBrokenUtf8(utf8)) return std::nullopt;
    return std::string(utf8);
  }
  return page_->FromUtf8(utf8);
}

}  // namespace vorlix::spelling
