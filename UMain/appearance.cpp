#include "UMain/appearance.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QPainter>
#include <QPixmap>
#include <QTranslator>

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
  for (const char* file : WineTahoma)
    if (const QString path = HostPath(file); !path.isEmpty()) QFontDatabase::addApplicationFont(path);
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

}  // namespace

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
