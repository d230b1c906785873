/*
 * Builds zip archives wholly in memory for tests. Each member is packed and appended behind its
 * local header while its directory entry grows in a second string, which goes in after the last
 * member, followed by the end record. Two functions supply the parts of a minimal .xlsx and .ods,
 * and three small ones the strings and cells that go into their rows. Text is put into the XML as
 * it stands, so a "&" or "<" in it acts as markup. Calls share no state.
 */
#include "tests/support/zipfiles.h"

#include <zlib.h>

#include <stdexcept>

namespace vorlix::test {

namespace {

// Writes the low byte first, as zip fields require, and drops anything above 16 bits: 0x0102 gives
// the bytes 02 01.
void Put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8 & 0xFF);
}
// The low half goes first, so 0x04034b50 comes out as 50 4b 03 04, the "PK" that opens a local
// header.
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Bytes is what the archive holds, deflated or not; Crc and Size describe the unpacked data in
// both cases.
struct TPacked {
  std::string Bytes;
  std::uint32_t Crc = 0;
  std::uint64_t Size = 0;
};

// Works on pointers into the member, so a large Repeat costs one pointer per round and not another
// copy of Data. The member must therefore outlive the call.
TPacked Pack(const TZipMember& m) {
  TPacked p;
  // The pieces in order: Head, Data `Repeat` times, Tail.
  std::vector<const std::string*> pieces{&m.Head};
  // Repeat 0 adds nothing here, leaving Head followed by Tail.
  for (std::uint64_t k = 0; k < m.Repeat; ++k) pieces.push_back(&m.Data);
  pieces.push_back(&m.Tail);
  uLong crc = crc32(0, nullptr, 0);
  for (const auto* s : pieces) {
    // The checksum is carried from piece to piece, which gives the same value as one pass over the
    // joined data. The length cast limits a single piece to below 4 GiB, though not their sum.
    crc = crc32(crc, reinterpret_cast<const Bytef*>(s->data()), static_cast<uInt>(s->size()));
    p.Size += s->size();
  }
  p.Crc = static_cast<std::uint32_t>(crc);
  if (!m.Deflate) {
    for (const auto* s : pieces) p.Bytes += *s;
    return p;
  }
  z_stream z{};
  // Negative window bits select a raw deflate stream without zlib's own header and trailer, which
  // is the form a zip member holds. Level 1 favours speed over size.
  if (deflateInit2(&z, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("zlib");
  std::string out(1 << 16, '\0');
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pieces[k]->data()));
    z.avail_in = static_cast<uInt>(pieces[k]->size());
    // Only the last piece finishes the stream. Tail is pushed even when it is empty, so there is
    // always a piece to carry Z_FINISH, and all pieces end up in one stream.
    const int flush = k + 1 == pieces.size() ? Z_FINISH : Z_NO_FLUSH;
    int rc;
    // A completely filled buffer may mean that more output is waiting, so deflate runs again with
    // an emptied one. Space left over means the piece is consumed, except on the last piece, where
    // only Z_STREAM_END shows that everything has been written.
    do {
      z.next_out = reinterpret_cast<Bytef*>(out.data());
      z.avail_out = static_cast<uInt>(out.size());
      rc = deflate(&z, flush);
      // With 65,000 of the 65,536 bytes still free, 536 are appended.
      p.Bytes.append(out.data(), out.size() - z.avail_out);
    } while (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
  }
  deflateEnd(&z);
  return p;
}

}  // namespace

std::string ZipArchive(const std::vector<TZipMember>& members) {
  std::string out, directory;
  for (const auto& m : members) {
    const TPacked p = Pack(m);
    // The claim goes into the local header and the directory alike, since both use the common
    // block. Checksum and packed size stay true, so only the unpacked size can lie.
    const std::uint32_t size = m.ClaimedSize ? *m.ClaimedSize : static_cast<std::uint32_t>(p.Size);
    // Taken before the header is appended, because the directory has to point at the header's
    // first byte. A first member named "a" with 5 packed bytes takes 30 + 1 + 5 bytes, so the
    // second one's offset is 36.
    const auto offset = static_cast<std::uint32_t>(out.size());
    // These 26 bytes stand in the same order in both headers; only what comes before and after
    // them differs.
    std::string common;
    Put16(common, 20);  // version needed
    Put16(common, 0);   // flags
    Put16(common, m.Deflate ? 8 : 0);
    Put32(common, 0);  // time and date
    Put32(common, p.Crc);
    Put32(common, static_cast<std::uint32_t>(p.Bytes.size()));
    Put32(common, size);
    Put16(common, static_cast<std::uint32_t>(m.Name.size()));
    Put16(common, 0);  // extra
    Put32(out, 0x04034b50);
    out += common + m.Name + p.Bytes;
    Put32(directory, 0x02014b50);
    Put16(directory, 20);  // made by
    directory += common;
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, offset);
    directory += m.Name;
  }
  // Must be read before the directory is appended, as the end record states where the directory
  // starts.
  const auto at = static_cast<std::uint32_t>(out.size());
  out += directory;
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  // The count stands twice, for this disk and for the whole archive, which are the same in a
  // single-part archive.
  Put16(out, static_cast<std::uint32_t>(members.size()));
  Put16(out, static_cast<std::uint32_t>(members.size()));
  Put32(out, static_cast<std::uint32_t>(directory.size()));
  Put32(out, at);
  Put16(out, 0);
  return out;
}

// The parts find each other by relationships: the root one names the workbook, whose rId1 leads to
// the sheet. Ids and targets must change together. The initializers follow the field order of
// TZipMember, so reordering its fields breaks them.
std::vector<TZipMember> XlsxMembers(const std::string& rows, const std::string& sharedStrings) {
  const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string types = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
  return {
      {"[Content_Types].xml",
       xml + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
             "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + types + "sheet.main+xml\"/>"
             "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" + types + "worksheet+xml\"/>"
             "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"" + types + "sharedStrings+xml\"/></Types>",
       1, true, std::nullopt, "", ""},
      {"_rels/.rels", xml + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                            "<Relationship Id=\"rId1\" Type=\"" + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                            "</Relationships>",
       1, true, std::nullopt, "", ""},
      {"xl/workbook.xml", xml + "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
                              "\"><sheets><sheet name=\"Texte\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>",
       1, true, std::nullopt, "", ""},
      {"xl/_rels/workbook.xml.rels",
       xml + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
             "<Relationship Id=\"rId2\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
             "</Relationships>",
       1, true, std::nullopt, "", ""},
      {"xl/worksheets/sheet1.xml", rows, 1, true, std::nullopt,
       xml + "<worksheet xmlns=\"" + main + "\"><sheetData>", "</sheetData></worksheet>"},
      {"xl/sharedStrings.xml", sharedStrings, 1, true, std::nullopt, xml + "<sst xmlns=\"" + main + "\">", "</sst>"},
  };
}

// The mimetype member comes first and is not deflated, as OpenDocument packages expect, so its
// text stands readable near the start of the archive.
std::vector<TZipMember> OdsMembers(const std::string& rows) {
  const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  return {
      {"mimetype", "application/vnd.oasis.opendocument.spreadsheet", 1, false, std::nullopt, "", ""},
      {"META-INF/manifest.xml",
       xml + "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
             "manifest:version=\"1.2\"><manifest:file-entry manifest:full-path=\"/\" "
             "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/><manifest:file-entry "
             "manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/></manifest:manifest>",
       1, true, std::nullopt, "", ""},
      {"content.xml", rows, 1, true, std::nullopt,
       xml + "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
             "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
             "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\"><office:body>"
             "<office:spreadsheet><table:table table:name=\"Texte\">",
       "</table:table></office:spreadsheet></office:body></office:document-content>"},
  };
}

// Without xml:space="preserve" a reader may drop blanks at the ends of the text.
std::string Si(const std::string& text) { return "<si><t xml:space=\"preserve\">" + text + "</t></si>"; }

// Type "s" makes the value a zero-based index into the shared strings: id 0 refers to the first
// <si>.
std::string SharedCell(const std::string& ref, int id) {
  return "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(id) + "</v></c>";
}

// The text sits in the cell itself; an .ods has no shared strings to refer to.
std::string OdsCell(const std::string& text) {
  return "<table:table-cell office:value-type=\"string\"><text:p>" + text + "</text:p></table:table-cell>";
}

}  // namespace vorlix::test
