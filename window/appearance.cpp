#include "window/appearance.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QPainter>
#include <QPixmap>
#include <QTranslator>

#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#endif

namespace vorlix {

namespace {

// Wine's own Tahoma, metric-compatible with Windows'. Debian keeps it out of
// fontconfig's folders, and Debian's Wine does not offer it to Windows
// programs either: the window would fall back to a serif face.
constexpr const char* WineTahoma[] = {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"};

// The path under which this program opens a file of the Linux file system.
// Under Wine a path beginning with "/" would name a folder on the current
// drive: it is found from a terminal (current folder on Z:) but not when the
// program is started from the Start menu, the installer or Explorer (on C:).
// Wine's own converter, which Windows lacks, gives the drive and folder.
QString HostPath(const char* path) {
#ifdef _WIN32
  using ToDosName = WCHAR* (*)(const char*);
  const auto toDosName = reinterpret_cast<ToDosName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
  if (!toDosName) return {};  // Windows itself, which has Tahoma anyway
  WCHAR* dosName = toDosName(path);
  if (!dosName) return {};
  QString result = QString::fromWCharArray(dosName);
  HeapFree(GetProcessHeap(), 0, dosName);
  return result;
#else
  return QString::fromLatin1(path);
#endif
}

void EnsureTahoma() {
  static bool done = false;
  if (done) return;
  done = true;
  if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) return;
  for (const char* file : WineTahoma) {
    const QString path = HostPath(file);
    if (path.isEmpty()) continue;
    // The same face on every platform, with the line Windows gives Tahoma.
    QFile font(path);
    if (font.open(QIODevice::ReadOnly))
      QFontDatabase::addApplicationFontFromData(WithWindowsLineMetrics(WithoutEmbeddedBitmaps(font.readAll())));
  }
}

QPixmap DrawIcon(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, size > 16);
  const qreal s = size / 16.0;
  // A page with a red stripe, like a text sheet with a racing band.
  p.setPen(QPen(QColor(40, 40, 40), s > 1 ? 1.5 : 1));
  p.setBrush(QColor(250, 250, 240));
  p.drawRect(QRectF(2 * s, 1 * s, 11 * s, 14 * s));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 20, 20));
  p.drawRect(QRectF(2.5 * s, 3 * s, 10.5 * s, 2.5 * s));
  p.setBrush(QColor(40, 40, 40));
  for (int line = 0; line < 3; ++line) p.drawRect(QRectF(4 * s, (8 + 2.5 * line) * s, (7 - 2 * (line % 2)) * s, s));
  return pixmap;
}

std::uint32_t Big32(const QByteArray& data, qsizetype at) {
  const auto* p = reinterpret_cast<const unsigned char*>(data.constData() + at);
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

void PutBig16(QByteArray& data, qsizetype at, unsigned value) {
  data[at] = static_cast<char>(value >> 8);
  data[at + 1] = static_cast<char>(value & 0xFF);
}

unsigned Big16(const QByteArray& data, qsizetype at) {
  const auto* p = reinterpret_cast<const unsigned char*>(data.constData() + at);
  return (unsigned(p[0]) << 8) | p[1];
}

// The offset of the table `tag`, when the font has it whole and at least
// `size` bytes long; -1 otherwise.
qsizetype TableAt(const QByteArray& sfnt, const char* tag, qsizetype size) {
  constexpr qsizetype Header = 12, Record = 16;
  if (sfnt.size() < Header) return -1;
  const unsigned count = Big16(sfnt, 4);
  if (sfnt.size() < Header + Record * qsizetype(count)) return -1;
  for (unsigned i = 0; i < count; ++i) {
    const qsizetype record = Header + Record * i;
    if (sfnt.mid(record, 4) != tag) continue;
    const qsizetype offset = Big32(sfnt, record + 8), length = Big32(sfnt, record + 12);
    if (length < size || offset > sfnt.size() - size) return -1;
    return offset;
  }
  return -1;
}

}  // namespace

QByteArray WithoutEmbeddedBitmaps(const QByteArray& sfnt) {
  constexpr qsizetype Header = 12, Record = 16;
  if (sfnt.size() < Header) return sfnt;
  const unsigned count = (Big32(sfnt, 4) >> 16) & 0xFFFF;
  if (sfnt.size() < Header + Record * qsizetype(count)) return sfnt;
  QByteArray out = sfnt;
  unsigned kept = 0;
  for (unsigned i = 0; i < count; ++i) {
    const QByteArray tag = sfnt.mid(Header + Record * i, 4);
    if (tag == "EBDT" || tag == "EBLC" || tag == "EBSC" || tag == "bdat" || tag == "bloc") continue;
    out.replace(Header + Record * kept, Record, sfnt.mid(Header + Record * i, Record));
    ++kept;
  }
  if (kept == count) return sfnt;
  // The freed records are zeros; the tables' bytes stay where they are.
  out.replace(Header + Record * kept, Record * (count - kept), QByteArray(Record * (count - kept), '\0'));
  unsigned power = 1, log = 0;
  while (power * 2 <= kept) {
    power *= 2;
    ++log;
  }
  PutBig16(out, 4, kept);
  PutBig16(out, 6, power * 16);
  PutBig16(out, 8, log);
  PutBig16(out, 10, kept * 16 - power * 16);
  return out;
}

QByteArray WithWindowsLineMetrics(const QByteArray& sfnt) {
  // OS/2: fsSelection at 62, the typographic ascender, descender and line
  // gap at 68, winAscent and winDescent at 74. hhea: ascender, descender
  // and line gap at 4.
  const qsizetype os2 = TableAt(sfnt, "OS/2", 78), hhea = TableAt(sfnt, "hhea", 10);
  if (os2 < 0 || hhea < 0) return sfnt;
  const unsigned winAscent = Big16(sfnt, os2 + 74), winDescent = Big16(sfnt, os2 + 76);
  if (winAscent == 0 || winAscent > 0x7FFF || winDescent > 0x7FFF) return sfnt;
  QByteArray out = sfnt;
  PutBig16(out, os2 + 62, Big16(sfnt, os2 + 62) & ~0x80u);  // USE_TYPO_METRICS off
  for (const qsizetype at : {os2 + 68, hhea + 4}) {
    PutBig16(out, at, winAscent);
    PutBig16(out, at + 2, (0x10000u - winDescent) & 0xFFFF);
    PutBig16(out, at + 4, 0);
  }
  return out;
}

QFont WindowFont() {
  EnsureTahoma();
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  return font;
}

QIcon WindowIcon() {
  QIcon icon;
  icon.addPixmap(DrawIcon(16));
  icon.addPixmap(DrawIcon(32));
  return icon;
}

bool LoadGermanTranslations(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  // The program carries its own copy (see app/); Qt's folder is the fallback.
  if (!translator->load(QStringLiteral(":/translations/qtbase_de.qm")) &&
      !translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace vorlix
