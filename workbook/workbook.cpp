#include "workbook/workbook.h"

#include "textutil/pictures.h"
#include "exchange/errors.h"
#include "exchange/placederror.h"
#include "codepage/codepage.h"

namespace vorlix::formats {

std::string ToCellText(std::string_view bytes, const TCodePage& codePage) {
  // CR LF as LF only where every LF follows a CR: otherwise the CRs must travel themselves.
  // A text of breaks alone travels as pictures: a spreadsheet stores it as empty
  // paragraphs, which .ods readers pass on as no cell at all.
  const bool onlyBreaks = !bytes.empty() && bytes.find_first_not_of("\r\n") == std::string_view::npos;
  const bool crLfAsLf = !HasBareLf(bytes) && !onlyBreaks;
  std::string out;
  const std::string utf8 = codePage.ToUtf8(bytes);
  for (std::size_t k = 0; k < utf8.size(); ++k) {
    const auto c = static_cast<unsigned char>(utf8[k]);
    if (c == '\r' && crLfAsLf && k + 1 < utf8.size() && utf8[k + 1] == '\n') continue;
    // .ods keeps a space at the start of a line or after another only as markup that readers drop.
    if (c == ' ' && (out.empty() || out.back() == '\n' || out.back() == ' ' || out.ends_with(SpacePicture))) {
      out += SpacePicture;
      continue;
    }
    if (c >= 0x01 && c < 0x20 && (c != '\n' || onlyBreaks)) {
      AppendControlPicture(out, c);
    } else {
      out += utf8[k];
    }
  }
  return out;
}

std::string FromCellText(std::string_view utf8) { return FromControlPictures(utf8, true); }

void RefuseOverlongCells(const std::string& path, const TTextTable& table, const std::vector<int>& slots,
                         const TTextTable* source, const TCodePage& codePage) {
  const std::vector<int> sourceSlotOf = source ? source->FileOrder() : std::vector<int>();
  for (const int s : slots) {
    const TText& t = table.Texts[s];
    std::string key = ShownKey(t.Key.substr(0, 80), codePage);
    if (t.Key.size() > 80) key += "…";
    const auto refuse = [&](TFormatErrorKind kind, std::size_t length) {
      TFormatErrorFacts f = FormatFacts(kind, 0, path);
      f.Key = key;
      f.Value = static_cast<std::int64_t>(length);
      f.Limit = static_cast<std::int64_t>(MaxCellCharacters);
      throw EPlacedError(std::move(f));
    };
    if (const auto n = CellCharacters(t.Key); n > MaxCellCharacters) refuse(TFormatErrorKind::KeyTooLongForCell, n);
    if (const auto n = CellCharacters(t.Text); n > MaxCellCharacters) refuse(TFormatErrorKind::TextTooLongForCell, n);
    const int at = source && t.OrigIndex < source->TextCount ? sourceSlotOf[t.OrigIndex] : -1;
    if (at >= 0)
      if (const auto n = CellCharacters(source->Texts[at].Text); n > MaxCellCharacters)
        refuse(TFormatErrorKind::SourceTooLongForCell, n);
  }
}

std::size_t CellCharacters(std::string_view bytes) {
  return Utf8Length(ToCellText(bytes, TCodePage::Windows1252()));
}

}  // namespace vorlix::formats
