#pragma once
// The window's looks that do not belong to one control: font, icon, and the
// German texts of Qt's own buttons.

#include <QByteArray>
#include <QFont>
#include <QIcon>

class QCoreApplication;

namespace vorlix {

// Tahoma, 11 pixels. Where the system lacks it, the metric-compatible face
// of Wine's fonts is loaded from its file, without its embedded bitmaps.
QFont WindowFont();

// A TrueType font's bytes without the tables of its embedded bitmaps. Wine's
// Tahoma has bitmaps for 11 pixels one row taller than its hinted outlines;
// Windows' text drawing (Wine's) takes the bitmap but Qt leaves it only the
// outline's box, which cuts off the top row of f, b, d, h, k, l. Without the
// bitmaps every letter is drawn from its outline, whole. Data that is no
// font file of that shape comes back unchanged.
QByteArray WithoutEmbeddedBitmaps(const QByteArray& sfnt);

// Our own picture in 16 and 32 pixels.
QIcon WindowIcon();

// Loads qtbase_de so that standard buttons read "OK" and "Abbrechen".
// False (and nothing changed) when the translations are not installed.
bool LoadGermanTranslations(QCoreApplication& app);

}  // namespace vorlix
