/*
 * Builds the German text of an install error and throws it together with its facts.
 */
#include "install/errors.h"

namespace vorlix {

std::string InstallErrorText(const TInstallErrorFacts& f) {
  switch (f.Kind) {
    case TInstallErrorKind::ValueNotText: return "Ungültiger Datentyp für '" + f.Name + "'";
    case TInstallErrorKind::FolderNotAName:
      return "Der Ordner \"" + f.Name + "\" lässt sich nicht in " + f.CodePage + " darstellen";
  }
  // Reached only by a value outside the enumeration; both kinds return above.
  return {};
}

void ThrowInstallError(TInstallErrorKind kind, const std::string& name, const std::string& codePage) {
  throw EInstallError({kind, name, codePage});
}

}  // namespace vorlix
