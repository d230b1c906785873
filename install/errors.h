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
  FolderNotCp1252,  // a folder the game's 8-bit paths cannot name; Name: the folder (UTF-8)
};

struct TInstallErrorFacts {
  TInstallErrorKind Kind = TInstallErrorKind::ValueNotText;
  std::string Name;
};

// The German text, e.g. "Ungültiger Datentyp für 'Install Dir'".
std::string InstallErrorText(const TInstallErrorFacts& facts);

using EInstallError = EWithFacts<TInstallErrorFacts, InstallErrorText>;

[[noreturn]] void ThrowInstallError(TInstallErrorKind kind, const std::string& name);

}  // namespace vorlix
