/*
 * Checks a zip archive in full before anything is read from it, then hands out members by name.
 * The constructor finds the end record, walks the central directory under the given limits,
 * compares the entries with their local headers and unpacks each member once to test its size and
 * checksum. Only when all of that has passed is the member list stored, so Member can use the
 * recorded offsets without checking them again. Both go through Unpack, the constructor discarding
 * the bytes and Member keeping them.
 */
#include "formats/zipcheck.h"

#include "formats/limits.h"
#include "formats/numbertext.h"
#include "formats/placederror.h"

#include <zlib.h>

#include <string>
#include <vector>

namespace vorlix::formats {

namespace {

constexpr std::uint32_t EndSignature = 0x06054b50, CentralSignature = 0x02014b50, LocalSignature = 0x04034b50;
constexpr std::size_t EndSize = 22, CentralSize = 46, LocalSize = 30;

class TBytes {
public:
  explicit TBytes(std::string_view bytes) : bytes_(bytes) {}
  std::size_t Size() const { return bytes_.size(); }
  // Written as a subtraction so that a huge n cannot wrap around: at + n is never formed. The
  // readers below check nothing themselves, so a caller must have established the range first.
  bool Has(std::uint64_t at, std::uint64_t n) const { return at <= bytes_.size() && n <= bytes_.size() - at; }
  std::uint32_t U16(std::size_t at) const { return Byte(at) | Byte(at + 1) << 8; }
  std::uint32_t U32(std::size_t at) const { return U16(at) | U16(at + 2) << 16; }
  std::string_view View(std::size_t at, std::size_t n) const { return bytes_.substr(at, n); }

private:
  // Goes through unsigned char because a plain char may be signed, and a byte of 0x80 or more
  // would then fill the upper bits.
  std::uint32_t Byte(std::size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
  std::string_view bytes_;
};

using TMember = TCheckedZip::TMember;

// Unpacks a member into a buffer that is reused, counting the bytes: as soon
// as there are more than it claims, it is refused. With `keep`, the bytes are
// also gathered there (at most the claimed size, which is bounded).
void Unpack(const TBytes& zip, const TMember& m, std::size_t dataAt, const std::string& fail, std::string* keep) {
  const std::string_view data = zip.View(dataAt, m.Packed);
  if (m.Method == 0) {
    if (keep) *keep = data;
    if (m.Packed != m.Unpacked) throw EPlacedError(fail + "\"" + m.Name + "\" ist ungepackt, aber nennt zwei Größen");
    if (crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())) != m.Crc)
      throw EPlacedError(fail + "\"" + m.Name + "\" ist beschädigt (Prüfsumme falsch)");
    return;
  }
  z_stream z{};
  // The negative window size tells zlib to expect raw deflate data, as zip stores it, without
  // zlib's own header and trailer.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) throw EPlacedError(fail + "zlib lässt sich nicht starten");
  // Releases zlib's state on each way out, the exceptions below included.
  struct TEnd {
    z_stream& z;
    ~TEnd() { inflateEnd(&z); }
  } end{z};
  std::vector<unsigned char> piece(1 << 16);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  std::uint64_t total = 0;
  uLong crc = crc32(0, nullptr, 0);
  for (;;) {
    z.next_out = piece.data();
    z.avail_out = static_cast<uInt>(piece.size());
    const int rc = inflate(&z, Z_NO_FLUSH);
    const std::size_t got = piece.size() - z.avail_out;
    total += got;
    // Tested after each piece and before it is kept, so a member that unpacks to more than it
    // claims is stopped within one piece of 65536 bytes, and keep never grows beyond the claimed
    // size.
    if (total > m.Unpacked)
      throw EPlacedError(fail + "\"" + m.Name + "\" gibt an, " + SizeText(m.Unpacked) +
                         " zu enthalten, entpackt sich aber zu mehr");
    crc = crc32(crc, piece.data(), static_cast<uInt>(got));
    if (keep) keep->append(reinterpret_cast<const char*>(piece.data()), got);
    if (rc == Z_STREAM_END) break;
    // Input that runs out before the stream ends leaves inflate without progress; without this
    // exit the loop would not end.
    if (rc != Z_OK || (got == 0 && z.avail_in == 0))
      throw EPlacedError(fail + "\"" + m.Name + "\" lässt sich nicht entpacken" + (z.msg ? std::string(" (") + z.msg + ")" : ""));
  }
  if (total != m.Unpacked)
    throw EPlacedError(fail + "\"" + m.Name + "\" gibt an, " + SizeText(m.Unpacked) + " zu enthalten, entpackt sich aber zu " +
                       SizeText(total));
  if (crc != m.Crc) throw EPlacedError(fail + "\"" + m.Name + "\" ist beschädigt (Prüfsumme falsch)");
}

}  // namespace

TCheckedZip::TCheckedZip(std::string_view bytes, const TZipLimits& limits, std::string_view what)
    : bytes_(bytes), fail_("keine lesbare " + std::string(what) + "-Datei: ") {
  const std::string& fail = fail_;
  const TBytes zip(bytes);
  // The end record stands last, followed only by its comment, whose length it gives.
  std::size_t end = std::string_view::npos;
  // Searches backwards, at most as far as the longest comment (0xFFFF bytes) allows. The decrement
  // sits in the condition, hence the + 1: for 100 bytes it starts at 79 and first tests 78, which
  // is 100 - 22. A file shorter than an end record starts at 0 and is not searched.
  for (std::size_t at = zip.Size() >= EndSize ? zip.Size() - EndSize + 1 : 0; at-- > 0 && zip.Size() - at <= EndSize + 0xFFFF;) {
    // The signature alone could also occur inside a comment, so the comment length must lead
    // exactly to the end of the file: with 5 bytes of comment in 100, 73 + 22 + 5.
    if (zip.U32(at) == EndSignature && at + EndSize + zip.U16(at + 20) == zip.Size()) {
      end = at;
      break;
    }
  }
  if (end == std::string_view::npos) throw EPlacedError(fail + "kein Zip-Archiv (sein Inhaltsverzeichnis fehlt)");
  const std::uint32_t count = zip.U16(end + 10), dirSize = zip.U32(end + 12), dirAt = zip.U32(end + 16);
  if (zip.U16(end + 4) != 0 || zip.U16(end + 6) != 0 || zip.U16(end + 8) != count)
    throw EPlacedError(fail + "ein Zip-Archiv über mehrere Teile wird nicht gelesen");
  // These all-ones values are Zip64's sign that the real number stands in another record, so they
  // must not be used as sizes or offsets.
  if (count == 0xFFFF || dirSize == 0xFFFFFFFF || dirAt == 0xFFFFFFFF)
    throw EPlacedError(fail + "ein Zip64-Archiv ist größer, als eine Arbeitsmappe einer Sprache sein kann");
  if (count > limits.Members)
    throw EPlacedError(fail + "das Archiv hat " + CountText(count) + " Dateien, mehr als die erlaubten " +
                       CountText(limits.Members));
  if (!zip.Has(dirAt, dirSize) || dirAt + dirSize > end)
    throw EPlacedError(fail + "das Inhaltsverzeichnis des Zip-Archivs liegt außerhalb der Datei");

  std::vector<TMember> members;
  std::uint64_t total = 0;
  std::size_t at = dirAt;
  for (std::uint32_t k = 0; k < count; ++k) {
    // The fixed part must lie within the directory before its length fields are read; the variable
    // part is checked once those are known.
    if (!zip.Has(at, CentralSize) || at + CentralSize > dirAt + dirSize || zip.U32(at) != CentralSignature)
      throw EPlacedError(fail + "das Inhaltsverzeichnis des Zip-Archivs ist beschädigt");
    const std::size_t nameLen = zip.U16(at + 28), extraLen = zip.U16(at + 30), commentLen = zip.U16(at + 32);
    if (at + CentralSize + nameLen + extraLen + commentLen > dirAt + dirSize)
      throw EPlacedError(fail + "das Inhaltsverzeichnis des Zip-Archivs ist beschädigt");
    TMember m{std::string(zip.View(at + CentralSize, nameLen)), zip.U16(at + 8), zip.U16(at + 10), zip.U32(at + 16),
              zip.U32(at + 20), zip.U32(at + 24), zip.U32(at + 42), 0};
    at += CentralSize + nameLen + extraLen + commentLen;
    if (m.Packed == 0xFFFFFFFF || m.Unpacked == 0xFFFFFFFF || m.LocalAt == 0xFFFFFFFF)
      throw EPlacedError(fail + "\"" + m.Name + "\" ist größer, als eine Arbeitsmappe einer Sprache sein kann (Zip64)");
    if (m.Flags & 1) throw EPlacedError(fail + "\"" + m.Name + "\" ist verschlüsselt");
    if (m.Method != 0 && m.Method != 8)
      throw EPlacedError(fail + "\"" + m.Name + "\" ist mit einem unbekannten Verfahren gepackt (" +
                         std::to_string(m.Method) + ")");
    if (m.Unpacked > limits.MemberBytes)
      throw EPlacedError(fail + "\"" + m.Name + "\" gibt an, " + SizeText(m.Unpacked) +
                         " zu enthalten; erlaubt sind höchstens " + SizeText(limits.MemberBytes) + " je Datei im Archiv");
    // Summed in 64 bits and compared after each entry, so the claims are refused before a single
    // byte is unpacked.
    total += m.Unpacked;
    if (total > limits.TotalBytes)
      throw EPlacedError(fail + "die Dateien im Archiv geben zusammen mehr als " + SizeText(limits.TotalBytes) +
                         " an, mehr als erlaubt");
    members.push_back(std::move(m));
  }
  // Other readers walk the directory to its end, whatever the count says.
  if (at != std::size_t{dirAt} + dirSize) throw EPlacedError(fail + "das Inhaltsverzeichnis des Zip-Archivs ist beschädigt");
  for (TMember& m : members) {
    // The local header repeats name and sizes; a reader may believe either.
    if (!zip.Has(m.LocalAt, LocalSize) || zip.U32(m.LocalAt) != LocalSignature)
      throw EPlacedError(fail + "\"" + m.Name + "\" steht nicht, wo das Inhaltsverzeichnis sagt");
    const std::size_t nameLen = zip.U16(m.LocalAt + 26), extraLen = zip.U16(m.LocalAt + 28);
    // The data offset uses the local header's own lengths, because its extra field may differ in
    // length from the directory's. The sum is 64 bits wide, so an offset near 4 GB does not wrap.
    const std::uint64_t dataAt = std::uint64_t{m.LocalAt} + LocalSize + nameLen + extraLen;
    if (!zip.Has(dataAt, m.Packed) || zip.View(m.LocalAt + LocalSize, nameLen) != m.Name)
      throw EPlacedError(fail + "\"" + m.Name + "\" steht nicht, wo das Inhaltsverzeichnis sagt");
    // Bit 3 says that the sizes follow the data. The local header may then hold 0 for them, but a
    // value other than 0 must still agree with the directory.
    const bool sizesAfter = zip.U16(m.LocalAt + 6) & 8;
    const std::uint32_t localPacked = zip.U32(m.LocalAt + 18), localUnpacked = zip.U32(m.LocalAt + 22);
    if (zip.U16(m.LocalAt + 8) != m.Method ||
        (!sizesAfter && (localPacked != m.Packed || localUnpacked != m.Unpacked)) ||
        (sizesAfter && ((localPacked != 0 && localPacked != m.Packed) || (localUnpacked != 0 && localUnpacked != m.Unpacked))))
      throw EPlacedError(fail + "\"" + m.Name + "\" nennt im Archiv zwei verschiedene Größen");
    m.DataAt = static_cast<std::size_t>(dataAt);
    Unpack(zip, m, m.DataAt, fail, nullptr);
  }
  members_ = std::move(members);
}

std::optional<std::string> TCheckedZip::Member(std::string_view name) const {
  for (const TMember& m : members_) {
    if (m.Name != name) continue;
    std::string bytes;
    // The claimed size was held to MemberBytes by the constructor, which bounds this allocation.
    bytes.reserve(m.Unpacked);
    Unpack(TBytes(bytes_), m, m.DataAt, fail_, &bytes);
    return bytes;
  }
  return std::nullopt;
}

}  // namespace vorlix::formats
