/*
 * Answers spelling questions about words in a code page by converting them to the dictionary's
 * encoding, asking Hunspell, and converting its suggestions back. Opening keeps one order: the
 * file checks, then Hunspell, then the converter for the encoding Hunspell reports. AddWords and
 * Knows share a cache of answers, which is dropped when words are added or the code page changes.
 */
#include "spelling/speller.h"

#include "spelling/errors.h"
#include "spelling/wordlist.h"

#include <hunspell.hxx>

#include <algorithm>

namespace vorlix::spelling {

namespace {

// The path as Hunspell opens it. On Windows its build opens a UTF-8 path
// with the \\?\ prefix through the wide functions; a path of ASCII only is
// given as it is.
std::string HunspellPath(const std::filesystem::path& path) {
#ifdef _WIN32
  const std::string text = PathText(path);
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return text;
  std::error_code ec;
  auto full = std::filesystem::absolute(path, ec).lexically_normal();
  full.make_preferred();
  return "\\\\?\\" + PathText(full);
#else
  return path.string();
#endif
}

TDictionaryText EncodingOf(const Hunspell& hunspell, const TDictionary& dictionary) {
  const std::string set = const_cast<Hunspell&>(hunspell).get_dict_encoding();
  if (auto text = TDictionaryText::ForEncoding(set)) return *text;
  TSpellingErrorFacts f;
  f.Kind = TSpellingErrorKind::UnknownEncoding;
  f.File = PathText(dictionary.Aff);
  f.Value = set;
  throw ESpellingError(std::move(f));
}

std::unique_ptr<Hunspell> Opened(const TDictionary& dictionary) {
  CheckBoundedFile(dictionary.Aff, MaxAffBytes);
  CheckBoundedFile(dictionary.Dic, MaxDicBytes);
  return std::make_unique<Hunspell>(HunspellPath(dictionary.Aff).c_str(), HunspellPath(dictionary.Dic).c_str());
}

}  // namespace

// Members are built in the order the class declares them: EncodingOf asks hunspell_, so text_ must
// stay declared after it.
TSpeller::TSpeller(const TDictionary& dictionary)
    : dictionary_(dictionary), hunspell_(Opened(dictionary)), text_(EncodingOf(*hunspell_, dictionary)) {}

// Stands here because the header only forward-declares Hunspell, and unique_ptr needs the full
// type to delete it.
TSpeller::~TSpeller() = default;

void TSpeller::AddWords(const std::vector<std::string>& utf8Words, const TCodePage& codePage) {
  for (const auto& word : utf8Words) {
    if (const auto inDictionary = text_.FromUtf8(word)) hunspell_->add(*inDictionary);
    else if (const auto inTexts = codePage.FromUtf8(word)) own_[*inTexts] = true;
  }
  // A word already answered as unknown may be known now.
  known_.clear();
}

bool TSpeller::Knows(std::string_view word, const TCodePage& codePage) {
  // The cache is keyed by raw bytes, and a byte can mean another letter in another code page: 0xB3
  // is ł in Windows-1250 but ³ in Windows-1252.
  if (codePage.Number() != codePageOfCache_) {
    known_.clear();
    codePageOfCache_ = codePage.Number();
  }
  const std::string key(word);
  if (const auto at = known_.find(key); at != known_.end()) return at->second;
  bool known = own_.contains(key);
  if (!known)
    if (const auto inDictionary = text_.FromText(word, codePage)) known = hunspell_->spell(*inDictionary);
  known_.emplace(key, known);
  return known;
}

std::vector<std::string> TSpeller::Suggestions(std::string_view word, const TCodePage& codePage, int max) {
  std::vector<std::string> out;
  const auto inDictionary = text_.FromText(word, codePage);
  if (!inDictionary) return out;
  for (const auto& s : hunspell_->suggest(*inDictionary)) {
    // Suggestions skipped below, as unconvertible or already listed, do not count towards max.
    if (static_cast<int>(out.size()) >= max) break;
    if (auto inTexts = text_.ToText(s, codePage); inTexts && std::find(out.begin(), out.end(), *inTexts) == out.end())
      out.push_back(std::move(*inTexts));
  }
  return out;
}

}  // namespace vorlix::spelling
