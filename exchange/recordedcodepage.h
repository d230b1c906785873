#pragma once
// PO files and workbooks record the code page their texts were exported in:
// the same bytes read in another code page would become other letters, so
// an import in another code page is refused.

#include "codepage/codepage.h"

#include <string_view>

namespace vorlix::formats {

// The PO header field and the workbook's document property that hold the
// code page's number.
inline constexpr char CodePageHeaderField[] = "X-Vorlix-Codepage";
inline constexpr char CodePageProperty[] = "Vorlix-Codepage";

// Raises EPlacedError naming both code pages when `recorded` (the field's
// value; empty when the file records none, as files of other programs)
// names another code page than `inForce`.
void RefuseOtherCodePage(std::string_view recorded, const TCodePage& inForce);

}  // namespace vorlix::formats
