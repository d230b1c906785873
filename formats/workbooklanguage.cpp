// The language a workbook records: a custom document property, which
// Excel and LibreOffice keep when they save (.xlsx: docProps/custom.xml,
// .ods: meta.xml).
#include "formats/filelanguage.h"
#include "formats/limits.h"
#include "formats/workbook.h"
#include "formats/workbookxml.h"
#include "formats/zipcheck.h"

namespace vorlix::formats {

std::string WorkbookLanguage(std::string_view bytes, TWorkbookKind kind) {
  const bool xlsx = kind == TWorkbookKind::Xlsx;
  const std::string part = xlsx ? "docProps/custom.xml" : "meta.xml";
  const TCheckedZip zip(bytes, {MaxZipMembers, MaxZipMemberBytes, MaxZipTotalBytes}, xlsx ? ".xlsx" : ".ods");
  const auto xml = zip.Member(part);
  if (!xml) return {};
  const std::string fail = xlsx ? "keine lesbare .xlsx-Datei: " : "keine lesbare .ods-Datei: ";
  std::string value = ReadDocumentProperty(*xml, LanguageProperty, part, fail).value_or("");
  while (!value.empty() && (value.back() == ' ' || value.back() == '\n')) value.pop_back();
  while (!value.empty() && (value.front() == ' ' || value.front() == '\n')) value.erase(0, 1);
  // Only a code of letters and digits counts: the file is hostile, the code ends up in a message.
  return IsRecordableCode(value) ? value : std::string();
}

}  // namespace vorlix::formats
