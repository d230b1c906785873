#include "install/errors.h"

namespace vorlix {

std::string InstallErrorText(const TInstallErrorFacts& f) {
  switch (f.Kind) {
    case TInstallErrorKind::ValueNotText: return "Ungültiger Datentyp für '" + f.Name + "'";
    case TInstallErrorKind::FolderNotCp1252:
      return "Der Ordner \"" + f.Name + "\" lässt sich nicht in Windows-1252 darstellen";
  }
  return {};
}

void ThrowInstallError(TInstallErrorKind kind, const std::string& name) { throw EInstallError({kind, name}); }

}  // namespace vorlix
