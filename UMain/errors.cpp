/*
 * Builds the German sentence for a window error from its kind and facts.
 */
#include "UMain/errors.h"

namespace vorlix {

std::string WindowErrorText(const TWindowErrorFacts& f) {
  switch (f.Kind) {
    case TWindowErrorKind::ForeignCharacter:
      return "Das Zeichen " + f.Character + " gibt es in " + f.CodePage + " nicht. Der Text wurde nicht übernommen!";
  }
  return {};
}

}  // namespace vorlix
