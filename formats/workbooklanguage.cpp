// The language a workbook records: a custom document property, which
// Excel and LibreOffice keep when they save (.xlsx: docProps/custom.xml,
// .ods: meta.xml).
#include "formats/filelanguage.h"
#include "formats/limits.h"
#include "formats/workbook.h"
#include "formats/zipcheck.h"
#include "install/codepage.h"

namespace vorlix::formats {

namespace {

// The text of the property named LanguageProperty in a properties part:
// the first text after its start tag, past the tags of its value's type
// (<vt:lpwstr> in .xlsx). Only a code of letters and digits counts.
std::string PropertyValue(std::string_view xml) {
  for (const char quote : {'"', '\''}) {
    const std::string attribute = std::string("name=") + quote + LanguageProperty + quote;
    const std::size_t at = xml.find(attribute);
    if (at == std::string_view::npos) continue;
    std::size_t k = xml.find('>', at);
    while (k != std::string_view::npos && k + 1 < xml.size() && xml[k + 1] == '<' &&
           (k + 2 >= xml.size() || xml[k + 2] != '/'))
      k = xml.find('>', k + 1);
    if (k == std::string_view::npos) return {};
    const std::size_t end = xml.find('<', k + 1);
    if (end == std::string_view::npos) return {};
    std::string_view value = xml.substr(k + 1, end - k - 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\n')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\n')) value.remove_suffix(1);
    return IsRecordableCode(value) ? std::string(value) : std::string();
  }
  return {};
}

}  // namespace

std::string WorkbookLanguage(std::string_view bytes, TWorkbookKind kind) {
  const bool xlsx = kind == TWorkbookKind::Xlsx;
  const std::string part = xlsx ? "docProps/custom.xml" : "meta.xml";
  std::string language;
  CheckZip(bytes, {MaxZipMembers, MaxZipMemberBytes, MaxZipTotalBytes}, xlsx ? ".xlsx" : ".ods",
           [&](const std::string& name, std::string_view xml) {
             if (name == part) language = PropertyValue(xml);
           });
  return language;
}

}  // namespace vorlix::formats
