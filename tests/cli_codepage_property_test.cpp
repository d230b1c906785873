// The code page a workbook records, as other programs may have left it:
// read by its element whatever wraps it, bounded, and refused when it names
// another code page or none that exists.
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"
#include "tests/support/zipfiles.h"

#include <gtest/gtest.h>

using namespace vorlix::test;

namespace {

// Builds xlsx and ods workbooks in memory, each with one translated text and, in most rows, a
// recorded code page, and imports them into a game set to Windows-1250. Custom and Meta wrap a
// property in the document part of their format, and the test's two lambdas add that part to an
// otherwise equal workbook. A row either imports and must store the right byte, or is refused with
// a given message and must leave the game's file as it was.
const std::string Xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// docProps/custom.xml as libxlsxwriter and Excel write it, around `property`.
TZipMember Custom(const std::string& property) {
  return {"docProps/custom.xml",
          Xml + "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/custom-properties\" "
                "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">" +
              property + "</Properties>",
          1, true, std::nullopt, "", ""};
}

// meta.xml as LibreOffice writes it, around `property`.
TZipMember Meta(const std::string& property) {
  return {"meta.xml",
          Xml + "<office:document-meta xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\"><office:meta>" +
              property + "</office:meta></office:document-meta>",
          1, true, std::nullopt, "", ""};
}

// The value goes in as raw XML, so the caller chooses its wrapping: a typed number, a string, or a
// bare entity reference.
std::string XlsxProperty(const std::string& value) {
  return "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"2\" name=\"Vorlix-Codepage\">" + value +
         "</property>";
}

}  // namespace

TEST(CliCodePage, WorkbookPropertiesAsOtherProgramsLeaveThem) {
  // Shared cells hold positions in the string list below: 0 and 1 give the header "index" and
  // "text", 2 and 3 the row "0" and "ą". Reordering the strings changes the sheet.
  const std::string header = "<row r=\"1\">" + SharedCell("A1", 0) + SharedCell("B1", 1) + "</row>";
  const std::string row = "<row r=\"2\">" + SharedCell("A2", 2) + SharedCell("B2", 3) + "</row>";
  const std::string strings = Si("index") + Si("text") + Si("0") + Si("\xc4\x85");  // ą
  const auto xlsx = [&](const std::vector<TZipMember>& extra) {
    auto members = XlsxMembers(header + row, strings);
    members.insert(members.end(), extra.begin(), extra.end());
    return ZipArchive(members);
  };
  // Ods cells carry their text inline, so this sheet needs no string list but says the same as the
  // xlsx one.
  const auto ods = [](const std::vector<TZipMember>& extra) {
    auto members = OdsMembers("<table:table-row>" + OdsCell("index") + OdsCell("text") + "</table:table-row>" +
                              "<table:table-row>" + OdsCell("0") + OdsCell("\xc4\x85") + "</table:table-row>");
    members.insert(members.end(), extra.begin(), extra.end());
    return ZipArchive(members);
  };
  struct TCase {
    const char* Name;
    std::string Extension, Bytes;
    std::string Want;  // in the error; empty: imported
  };
  // Digits throughout, so it cannot be turned down merely for not being a number. The expected
  // message closes its quotation mark after a short run of ones, which shows that the value is cut
  // before it is quoted.
  const std::string big(100000, '1');
  // In the row with two properties the first holds 1251 under another name; picking a property by
  // place instead of by name would refuse that file. Its 1250 also has a space before and a line
  // break after it, which must not count.
  const std::vector<TCase> cases = {
      {"none recorded", ".xlsx", xlsx({}), ""},
      {"typed value", ".xlsx", xlsx({Custom(XlsxProperty("<vt:i4>1250</vt:i4>"))}), ""},
      {"spaces and another property first", ".xlsx",
       xlsx({Custom("<property fmtid=\"x\" pid=\"2\" name=\"Autor\"><vt:lpwstr>1251</vt:lpwstr></property>" +
                    XlsxProperty("<vt:lpwstr> 1250\n</vt:lpwstr>"))}),
       ""},
      {"another code page", ".xlsx", xlsx({Custom(XlsxProperty("<vt:i4>1251</vt:i4>"))}),
       "in Windows-1251 exportiert, eingestellt ist Windows-1250"},
      {"no code page at all", ".xlsx", xlsx({Custom(XlsxProperty("<vt:lpwstr>UTF-8</vt:lpwstr>"))}),
       "nennt als Codepage \"UTF-8\""},
      {"a value without end", ".xlsx", xlsx({Custom(XlsxProperty("<vt:lpwstr>" + big + "</vt:lpwstr>"))}),
       "nennt als Codepage \"11111111111111111111\""},
      {"an entity", ".xlsx",
       xlsx({Custom("<!DOCTYPE p [<!ENTITY cp \"1250\">]>" + XlsxProperty("&cp;"))}), "custom.xml"},
      {"ods none recorded", ".ods", ods({}), ""},
      {"ods as LibreOffice writes it", ".ods",
       ods({Meta("<meta:user-defined meta:name=\"Vorlix-Codepage\" meta:value-type=\"float\">1250</meta:user-defined>")}),
       ""},
      {"ods of another code page", ".ods",
       ods({Meta("<meta:user-defined meta:name=\"Vorlix-Codepage\" meta:value-type=\"float\">1253</meta:user-defined>")}),
       "in Windows-1253 exportiert, eingestellt ist Windows-1250"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TGameDir game;
    game.WriteLanguage("POL", {"k"}, {"x"});
    TScratchDir dir;
    const std::string file = dir.Str() + "/pol" + c.Extension;
    WriteFileBytes(file, c.Bytes);
    // Read before the run, as the refused rows compare the file with this afterwards.
    const std::string before = game.Read("text.POL");
    // The qualified name is needed: inside a TEST body a plain Run would find the member function
    // of testing::Test first.
    const TRun r = vorlix::test::Run(VORLIX_CLI, {"--install-dir", game.Dir(), "--codepage", "1250", "import", "POL", file});
    if (c.Want.empty()) {
      ASSERT_EQ(r.Status, 0) << r.Err;
      // 0xb9 is ą in Windows-1250, so the UTF-8 bytes c4 85 from the workbook were converted to
      // the code page in force, not copied.
      EXPECT_EQ(game.Load("POL")->Texts[0].Text, "\xb9");
    } else {
      EXPECT_EQ(r.Status, 1);
      EXPECT_NE(r.Err.find(c.Want), std::string::npos) << r.Err;
      // A refusal must come before anything is written, so the text file stays the same byte for
      // byte.
      EXPECT_EQ(game.Read("text.POL"), before);
    }
  }
}
