/*
 * Checks a zip archive completely on construction and hands out its members afterwards. The
 * constructor finds the end record, walks the directory while testing the limits on claimed sizes,
 * then compares each entry with its local header and unpacks it once to prove size and checksum.
 * The members are stored only after all of them have passed, so a lookup never meets an unchecked
 * entry. Member unpacks again from the position noted then, through the same Unpack. A failed
 * check throws EPlacedError with the kind of file.
 */
#include "workbook/zipcheck.h"

#include "exchange/errors.h"
#include "exchange/placederror.h"

#include <zlib.h>

#include <string>
#include <vector>

namespace vorlix::formats {

namespace {

constexpr std::uint32_t EndSignature = 0x06054b50, CentralSignature = 0x02014b50, LocalSignature = 0x04034b50;
// The fixed parts of the three records; names, extra fields and comments of varying length come
// after them.
constexpr std::size_t EndSize = 22, CentralSize = 46, LocalSize = 30;

class TBytes {
public:
  explicit TBytes(std::string_view bytes) : bytes_(bytes) {}
  std::size_t Size() const { return bytes_.size(); }
  // Compares with what is left instead of adding, so no sum can wrap: in 100 bytes, 20 from 90
  // fail because only 10 are left.
  bool Has(std::uint64_t at, std::uint64_t n) const { return at <= bytes_.size() && n <= bytes_.size() - at; }
  // Low byte first: 0x34 0x12 reads as 0x1234. There is no bounds test here or in U32, so the
  // caller has to ask Has beforehand.
  std::uint32_t U16(std::size_t at) const { return Byte(at) | Byte(at + 1) << 8; }
  std::uint32_t U32(std::size_t at) const { return U16(at) | U16(at + 2) << 16; }
  std::string_view View(std::size_t at, std::size_t n) const { return bytes_.substr(at, n); }

private:
  // Without the cast through unsigned char, 0xFF could become a negative number and spoil the bits
  // above it.
  std::uint32_t Byte(std::size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
  std::string_view bytes_;
};

using TMember = TCheckedZip::TMember;

// Unpacks a member into a buffer that is reused, counting the bytes: as soon
// as there are more than it claims, it is refused. With `keep`, the bytes are
// also gathered there (at most the claimed size, which is bounded).
// What is wrong with the archive: a file of `format` (".xlsx").
[[noreturn]] void Refuse(const std::string& format, TFormatErrorKind kind, const std::string& member = {}) {
  TFormatErrorFacts f = FormatFacts(kind);
  f.Format = format;
  f.Name = member;
  throw EPlacedError(std::move(f));
}

[[noreturn]] void RefuseSize(const std::string& format, TFormatErrorKind kind, const std::string& member,
                             std::int64_t value, std::optional<std::int64_t> limit,
                             std::optional<std::int64_t> found = std::nullopt) {
  TFormatErrorFacts f = FormatFacts(kind);
  f.Format = format;
  f.Name = member;
  f.Value = value;
  f.Limit = limit;
  f.Found = found;
  throw EPlacedError(std::move(f));
}

// The caller must have made sure that m.Packed bytes exist at dataAt. The contents of `keep` count
// only if this returns; on a throw they may be incomplete or wrong.
void Unpack(const TBytes& zip, const TMember& m, std::size_t dataAt, const std::string& format, std::string* keep) {
  const std::string_view data = zip.View(dataAt, m.Packed);
  if (m.Method == 0) {
    if (keep) *keep = data;
    // Method 0 stores the bytes as they are, so both sizes have to agree.
    if (m.Packed != m.Unpacked) Refuse(format, TFormatErrorKind::ZipStoredSizesDiffer, m.Name);
    if (crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())) != m.Crc)
      Refuse(format, TFormatErrorKind::ZipChecksum, m.Name);
    return;
  }
  z_stream z{};
  // The negative window size selects raw deflate without the zlib header, which is how a zip holds
  // its data.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) Refuse(format, TFormatErrorKind::ZipInflateStart);
  // Declared only after the start has succeeded, so that the state is released on each way out,
  // the throws below included.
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
    // Tested after each piece and before it is kept: a member that unpacks to more than it claims
    // costs at most one extra piece of 64 KiB, and `keep` never outgrows the claimed size.
    if (total > m.Unpacked)
      RefuseSize(format, TFormatErrorKind::ZipUnpacksMore, m.Name, m.Unpacked, std::nullopt);
    crc = crc32(crc, piece.data(), static_cast<uInt>(got));
    if (keep) keep->append(reinterpret_cast<const char*>(piece.data()), got);
    if (rc == Z_STREAM_END) break;
    // All input is handed over at once. When it is used up, nothing more comes out and the end
    // mark is missing, the data is cut short, and another round could not help.
    if (rc != Z_OK || (got == 0 && z.avail_in == 0)) {
      TFormatErrorFacts f = FormatFacts(TFormatErrorKind::ZipInflateFailed);
      f.Format = format;
      f.Name = m.Name;
      if (z.msg) f.Detail = z.msg;
      throw EPlacedError(std::move(f));
    }
  }
  if (total != m.Unpacked)
    RefuseSize(format, TFormatErrorKind::ZipUnpacksOther, m.Name, m.Unpacked, std::nullopt,
               static_cast<std::int64_t>(total));
  if (crc != m.Crc) Refuse(format, TFormatErrorKind::ZipChecksum, m.Name);
}

}  // namespace

TCheckedZip::TCheckedZip(std::string_view bytes, const TZipLimits& limits, std::string_view what)
    : bytes_(bytes), format_(what) {
  const std::string& format = format_;
  const TBytes zip(bytes);
  // The end record stands last, followed only by its comment, whose length it gives.
  std::size_t end = std::string_view::npos;
  // Starts where the record just fits and goes backwards, at most over the longest comment of
  // 0xFFFF bytes. For 100 bytes, at starts at 79 and the loop first tests 78 = 100 - 22. Fewer
  // than 22 bytes skip the loop and are refused below.
  for (std::size_t at = zip.Size() >= EndSize ? zip.Size() - EndSize + 1 : 0; at-- > 0 && zip.Size() - at <= EndSize + 0xFFFF;) {
    // The comment length must reach exactly to the end of the file, so a signature that merely
    // occurs within other bytes is passed over unless this fits as well.
    if (zip.U32(at) == EndSignature && at + EndSize + zip.U16(at + 20) == zip.Size()) {
      end = at;
      break;
    }
  }
  if (end == std::string_view::npos) Refuse(format, TFormatErrorKind::ZipNoDirectory);
  const std::uint32_t count = zip.U16(end + 10), dirSize = zip.U32(end + 12), dirAt = zip.U32(end + 16);
  if (zip.U16(end + 4) != 0 || zip.U16(end + 6) != 0 || zip.U16(end + 8) != count)
    Refuse(format, TFormatErrorKind::ZipMultiPart);
  // In these fields the highest value is the mark of ZIP64, where the true number stands in
  // another record.
  if (count == 0xFFFF || dirSize == 0xFFFFFFFF || dirAt == 0xFFFFFFFF)
    Refuse(format, TFormatErrorKind::ZipTooLarge);
  if (count > limits.Members)
    RefuseSize(format, TFormatErrorKind::ZipTooManyMembers, {}, count, limits.Members);
  if (!zip.Has(dirAt, dirSize) || dirAt + dirSize > end)
    Refuse(format, TFormatErrorKind::ZipDirectoryOutside);

  std::vector<TMember> members;
  std::uint64_t total = 0;
  std::size_t at = dirAt;
  for (std::uint32_t k = 0; k < count; ++k) {
    // Has stands first, so that the signature is read only inside the file. The entry must also
    // fit the directory, not just the file.
    if (!zip.Has(at, CentralSize) || at + CentralSize > dirAt + dirSize || zip.U32(at) != CentralSignature)
      Refuse(format, TFormatErrorKind::ZipDirectoryDamaged);
    const std::size_t nameLen = zip.U16(at + 28), extraLen = zip.U16(at + 30), commentLen = zip.U16(at + 32);
    if (at + CentralSize + nameLen + extraLen + commentLen > dirAt + dirSize)
      Refuse(format, TFormatErrorKind::ZipDirectoryDamaged);
    // The final 0 is DataAt, known only once the local header has been read in the second loop.
    TMember m{std::string(zip.View(at + CentralSize, nameLen)), zip.U16(at + 8), zip.U16(at + 10), zip.U32(at + 16),
              zip.U32(at + 20), zip.U32(at + 24), zip.U32(at + 42), 0};
    at += CentralSize + nameLen + extraLen + commentLen;
    if (m.Packed == 0xFFFFFFFF || m.Unpacked == 0xFFFFFFFF || m.LocalAt == 0xFFFFFFFF)
      Refuse(format, TFormatErrorKind::ZipMemberZip64, m.Name);
    if (m.Flags & 1) Refuse(format, TFormatErrorKind::ZipMemberEncrypted, m.Name);
    // 0 is stored and 8 is deflate, the two methods Unpack handles.
    if (m.Method != 0 && m.Method != 8)
      RefuseSize(format, TFormatErrorKind::ZipMemberMethod, m.Name, m.Method, std::nullopt);
    if (m.Unpacked > limits.MemberBytes)
      RefuseSize(format, TFormatErrorKind::ZipMemberOverLimit, m.Name, m.Unpacked,
                 static_cast<std::int64_t>(limits.MemberBytes));
    // Adds up claimed sizes before anything is unpacked. As Unpack refuses a member that exceeds
    // its claim, the limit also holds for the real bytes.
    total += m.Unpacked;
    if (total > limits.TotalBytes)
      RefuseSize(format, TFormatErrorKind::ZipTotalOverLimit, {}, static_cast<std::int64_t>(total),
                 static_cast<std::int64_t>(limits.TotalBytes));
    members.push_back(std::move(m));
  }
  // Other readers walk the directory to its end, whatever the count says.
  if (at != std::size_t{dirAt} + dirSize) Refuse(format, TFormatErrorKind::ZipDirectoryDamaged);
  for (TMember& m : members) {
    // The local header repeats name and sizes; a reader may believe either.
    if (!zip.Has(m.LocalAt, LocalSize) || zip.U32(m.LocalAt) != LocalSignature)
      Refuse(format, TFormatErrorKind::ZipMemberMisplaced, m.Name);
    const std::size_t nameLen = zip.U16(m.LocalAt + 26), extraLen = zip.U16(m.LocalAt + 28);
    // Uses the lengths from the local header, since its extra field may differ in length from the
    // one in the directory. The sum is made in 64 bits so that a high offset cannot wrap.
    const std::uint64_t dataAt = std::uint64_t{m.LocalAt} + LocalSize + nameLen + extraLen;
    if (!zip.Has(dataAt, m.Packed) || zip.View(m.LocalAt + LocalSize, nameLen) != m.Name)
      Refuse(format, TFormatErrorKind::ZipMemberMisplaced, m.Name);
    // Bit 3 says that the sizes follow the data. The local fields may then be 0, but a value other
    // than 0 still has to match the directory; without the bit both must match exactly.
    const bool sizesAfter = zip.U16(m.LocalAt + 6) & 8;
    const std::uint32_t localPacked = zip.U32(m.LocalAt + 18), localUnpacked = zip.U32(m.LocalAt + 22);
    if (zip.U16(m.LocalAt + 8) != m.Method ||
        (!sizesAfter && (localPacked != m.Packed || localUnpacked != m.Unpacked)) ||
        (sizesAfter && ((localPacked != 0 && localPacked != m.Packed) || (localUnpacked != 0 && localUnpacked != m.Unpacked))))
      Refuse(format, TFormatErrorKind::ZipMemberSizesDiffer, m.Name);
    m.DataAt = static_cast<std::size_t>(dataAt);
    // Without a buffer to keep the bytes, this only tests the size and the checksum.
    Unpack(zip, m, m.DataAt, format, nullptr);
  }
  members_ = std::move(members);
}

// The first member of the name is taken; nothing means there is none. The bytes are unpacked anew
// on each call, so a caller that needs them twice should hold on to them.
std::optional<std::string> TCheckedZip::Member(std::string_view name) const {
  for (const TMember& m : members_) {
    if (m.Name != name) continue;
    std::string bytes;
    // The claimed size is safe to reserve, as the constructor held it to the limit for one member.
    bytes.reserve(m.Unpacked);
    Unpack(TBytes(bytes_), m, m.DataAt, format_, &bytes);
    return bytes;
  }
  return std::nullopt;
}

}  // namespace vorlix::formats
