#pragma once
// Errors of finding the game. They carry facts (kind, the value or folder
// concerned); the German text is derived from the kind in InstallErrorText()
// alone.

#include <stdexcept>
#include <string>
#include <utility>

namespace vorlix {

// An exception of an error family: it carries the family's facts, and its
// what() is their German text as the family's one function `TextOf` gives it.
// The families above the standard library's (the window's, vorlix-cli's)
// raise theirs the same way.
template <class TFacts, std::string (*TextOf)(const TFacts&)>
class EWithFacts : public std::runtime_error {
public:
  explicit EWithFacts(TFacts facts) : std::runtime_error(TextOf(facts)), facts_(std::move(facts)) {}
  const TFacts& Facts() const noexcept { return facts_; }
  auto Kind() const noexcept { return facts_.Kind; }

private:
  TFacts facts_;
};

enum class TInstallErrorKind {
  ValueNotText,     // a registry value of another type than text; Name: the value
  FolderNotAName,   // a folder the code page of names cannot hold; Name: the folder (UTF-8), CodePage
};

struct TInstallErrorFacts {
  TInstallErrorKind Kind = TInstallErrorKind::ValueNotText;
  std::string Name;
  std::string CodePage;  // the code page's name
};

// The German text, e.g. "Ungültiger Datentyp für 'Install Dir'".
std::string InstallErrorText(const TInstallErrorFacts& facts);

using EInstallError = EWithFacts<TInstallErrorFacts, InstallErrorText>;

[[noreturn]] void ThrowInstallError(TInstallErrorKind kind, const std::string& name, const std::string& codePage = {});

}  // namespace vorlix
