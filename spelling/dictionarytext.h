#pragma once
// A dictionary's own encoding (the SET line of its .aff: most are UTF-8,
// pl_PL ISO-8859-2, el_GR ISO-8859-7) and the conversion of words between it
// and the code page of the game's texts, which need not be the same.

#include "codepage/codepage.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorlix::spelling {

class TDictionaryText {
public:
  // The encoding Hunspell names (`SET`): "UTF-8", "ISO8859-2", "KOI8-R",
  // "microsoft-cp1251"; without a SET Hunspell reads ISO8859-1. Nothing for
  // a name we do not know.
  static std::optional<TDictionaryText> ForEncoding(std::string_view set);

  bool IsUtf8() const { return !page_; }
  std::string Name() const { return page_ ? page_->Name() : "UTF-8"; }

  // A word of the texts (in `codePage`) in the dictionary's encoding;
  // nothing when the dictionary's encoding lacks one of its characters.
  std::optional<std::string> FromText(std::string_view word, const TCodePage& codePage) const;
  // A word of the dictionary (a suggestion) in `codePage`; nothing when the
  // code page lacks one of its characters or it is broken.
  std::optional<std::string> ToText(std::string_view word, const TCodePage& codePage) const;
  // UTF-8 (a word list) in the dictionary's encoding.
  std::optional<std::string> FromUtf8(std::string_view utf8) const;

private:
  explicit TDictionaryText(std::optional<TCodePage> page) : page_(page) {}
  std::optional<TCodePage> page_;  // nothing: UTF-8
};

}  // namespace vorlix::spelling
