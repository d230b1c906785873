/*
 * Builds the German message for an error from its facts alone. For a foreign character, the code
 * point is read back out of the shown text and looked up in each code page that Numbers() lists,
 * so that the message can name a start option that helps.
 */
#include "window/errors.h"

#include "codepage/codepage.h"

#include <vector>

namespace vorlix {

namespace {

// The code point of a character shown as "ą (U+0105)".
char32_t CodePointIn(const std::string& shown) {
  const auto at = shown.rfind("(U+");
  if (at == std::string::npos) return 0;
  try {
    // From "ą (U+0105)" this takes "0105)"; stoul reads hex digits up to the parenthesis and gives
    // 0x105.
    return static_cast<char32_t>(std::stoul(shown.substr(at + 3), nullptr, 16));
  } catch (...) {
    // Zero means unknown, and HowToStartFor finds no code page for it.
    return 0;
  }
}

// How to start the editor in a code page that holds the character, or
// nothing when none of them does.
std::string HowToStartFor(char32_t cp) {
  std::vector<int> holding;
  for (const int number : TCodePage::Numbers())
    if (cp != 0 && TCodePage::Find(number)->FromUnicode(cp)) holding.push_back(number);
  if (holding.empty()) return " Keine Codepage der Spieltexte kennt es.";
  const std::string first = std::to_string(holding.front());
  std::string also;
  // With 1250, 1252 and 1257 in holding, this yields " (auch in 1252, 1257"; a single one leaves
  // it empty.
  for (std::size_t i = 1; i < holding.size(); ++i) also += (i == 1 ? " (auch in " : ", ") + std::to_string(holding[i]);
  if (!also.empty()) also += ")";
#ifdef _WIN32
  return "\r\rEs steht in Windows-" + first + also + ". Für Texte mit diesem Zeichen Vorlix in dieser Codepage starten: \"vorlix.exe --codepage " +
         first + "\" (etwa als Ziel einer Verknüpfung); ein Windows, dessen Sprache für Programme ohne Unicode diese Codepage hat, braucht keine Option.";
#else
  return "\r\rEs steht in Windows-" + first + also + ". Für Texte mit diesem Zeichen Vorlix in dieser Codepage starten: \"vorlix --codepage " +
         first + "\" (oder mit der Locale einer Sprache dieser Codepage).";
#endif
}

}  // namespace

std::string WindowErrorText(const TWindowErrorFacts& f) {
  switch (f.Kind) {
    case TWindowErrorKind::ForeignCharacter:
      return "Das Zeichen " + f.Character + " gibt es in " + f.CodePage + " nicht. Der Text wurde nicht übernommen!" +
             HowToStartFor(CodePointIn(f.Character));
  }
  return {};
}

}  // namespace vorlix
