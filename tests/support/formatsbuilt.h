#pragma once
// Whether this build has the libraries of PO and workbooks. A Windows build
// may still lack them (Debian has none of them for mingw-w64); the tests
// that need them skip there, saying so. Every other build must have them, so
// there these are always true and the tests fail without the libraries.

#include "formats/po.h"
#include "formats/workbook.h"

namespace vorlix::test {

#ifdef _WIN32
inline bool PoBuilt() { return formats::PoSupported(); }
inline bool WorkbooksBuilt() { return formats::XlsxWritable() && formats::WorkbookReadable(); }
#else
inline bool PoBuilt() { return true; }
inline bool WorkbooksBuilt() { return true; }
#endif

inline constexpr char NoPoText[] = "this Windows build has no gettext library (PO)";
inline constexpr char NoWorkbooksText[] = "this Windows build has neither libxlsxwriter nor liborcus (workbooks)";

}  // namespace vorlix::test
