/*
 * Looks up each byte of the present texts in the code page and collects the undefined ones, so one
 * text can give several entries.
 */
#include "textutil/undefinedbytes.h"

namespace vorlix::formats {

std::vector<TUndefinedByte> FindUndefinedBytes(const std::vector<std::optional<std::string>>& texts,
                                               const TCodePage& codePage) {
  std::vector<TUndefinedByte> found;
  for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
    if (!texts[i]) continue;
    const std::string& text = *texts[i];
    for (std::size_t k = 0; k < text.size(); ++k) {
      // Where char is signed, bytes from 0x80 up would be negative without the cast.
      const auto b = static_cast<unsigned char>(text[k]);
      if (!codePage.Defined(b)) found.push_back({i, k + 1, b});
    }
  }
  return found;
}

}  // namespace vorlix::formats
