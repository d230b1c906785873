// Writes the window's icon as PNG files for the desktop's icon theme, so that
// the menu shows the same picture as the window.
#include "window/appearance.h"

#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: render_icon SIZE FILE.png ...\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QIcon icon = vorlix::WindowIcon();
  for (int i = 1; i + 1 < argc; i += 2) {
    const int size = std::atoi(argv[i]);
    if (!icon.pixmap(size, size).save(QString::fromLocal8Bit(argv[i + 1]), "PNG")) {
      std::fprintf(stderr, "render_icon: cannot write %s\n", argv[i + 1]);
      return 1;
    }
  }
  return 0;
}
