#pragma once
// Errors of finding the game. They carry facts (kind, the value or folder
// concerned); the German text is derived from the kind in InstallErrorText()
// alone.

#include <stdexcept>
#include <string>

namespace vorlix {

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

class EInstallError : public std::runtime_error {
public:
  explicit EInstallError(TInstallErrorFacts facts);
  const TInstallErrorFacts& Facts() const noexcept { return facts_; }
  TInstallErrorKind Kind() const noexcept { return facts_.Kind; }

private:
  TInstallErrorFacts facts_;
};

[[noreturn]] void ThrowInstallError(TInstallErrorKind kind, const std::string& name);

}  // namespace vorlix
