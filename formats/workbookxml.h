#pragma once
// What the workbook reader checks and reads in a workbook's XML itself,
// beside liborcus: liborcus 0.17 reads an entity it does not know ("&xxe;")
// as its name, and an empty string of an .xlsx (<t></t>) as the string
// before it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix::formats {

// Raises EPlacedError (text `fail` + what is wrong) for an entity reference
// other than the five XML defines and character references.
void RefuseUnknownEntities(std::string_view xml, const std::string& member, const std::string& fail);

// The strings of an .xlsx's shared strings part (xl/sharedStrings.xml) in
// order: each <si> the text of its <t> elements, phonetic runs left out.
// Raises EPlacedError when there are more than `maxStrings` or the XML is
// damaged.
std::vector<std::string> ReadSharedStrings(std::string_view xml, std::int64_t maxStrings, const std::string& fail);

// The value of the document property `name` of a workbook's properties
// part (.xlsx docProps/custom.xml, .ods meta.xml): the text of the element
// after the one that names it, or "" when there is none.
std::string PropertyValue(std::string_view xml, std::string_view name);

}  // namespace vorlix::formats
