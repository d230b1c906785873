#pragma once
// What the workbook module (vorlix-workbook, the code that needs liborcus and
// libxlsxwriter) offers the program that loads it. Both are built from the
// same sources; the version keeps a module of another build from being used.

#include "formats/changes.h"
#include "formats/workbook.h"
#include "text/table.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlix::formats {

inline constexpr int WorkbookModuleVersion = 1;
inline constexpr char WorkbookModuleEntry[] = "VorlixWorkbookModule";

struct TWorkbookModule {
  int Version;
  // As WriteXlsx and ReadWorkbook; null when the module was built without the
  // library, as the program then is too (XlsxWritable, WorkbookReadable).
  void (*WriteXlsx)(const std::string& path, const TTextTable& table, const std::vector<int>& slots,
                    const TTextTable* source);
  std::vector<TRecord> (*ReadWorkbook)(std::string_view bytes, TWorkbookKind kind);
};

}  // namespace vorlix::formats

// The module's one entry point.
extern "C" const vorlix::formats::TWorkbookModule* VorlixWorkbookModule();
