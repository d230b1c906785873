#pragma once
// The window's looks that do not belong to one control: font, icon, and the
// German texts of Qt's own buttons.

#include <QByteArray>
#include <QFont>
#include <QIcon>

class QCoreApplication;

namespace vorlix {

// Tahoma, 11 pixels. Where the system lacks it, the metric-compatible face
// of Wine's fonts is loaded from its file, without its embedded bitmaps and
// with the lines Windows gives it.
QFont WindowFont();

// A TrueType font's bytes without the tables of its embedded bitmaps. Wine's
// Tahoma has bitmaps for 11 pixels one row taller than its hinted outlines;
// Windows' text drawing (Wine's) takes the bitmap but Qt leaves it only the
// outline's box, which cuts off the top row of f, b, d, h, k, l; FreeType
// (Qt on Linux) takes the lines of the bitmaps' strike, 9 + 2 pixels. Without
// the bitmaps every letter is drawn from its outline, whole, on both. Data
// that is no font file of that shape comes back unchanged.
QByteArray WithoutEmbeddedBitmaps(const QByteArray& sfnt);

// The font's lines measured as Windows measures them, by winAscent and
// winDescent of its OS/2 table, for every engine: Wine's Tahoma asks for its
// typographic lines instead (USE_TYPO_METRICS), 9 + 2 pixels at 11 where
// Windows gives 11 + 2, so that every accented capital (Ś, Č, Ő, Й, Ё) rose
// above its line, into the line above in a memo and out of a label's top.
// The typographic and horizontal-header lines are set to the Windows ones
// and the flag cleared. Data that is no font file of that shape comes back
// unchanged.
QByteArray WithWindowsLineMetrics(const QByteArray& sfnt);

// Our own picture in 16 and 32 pixels.
QIcon WindowIcon();

// Loads qtbase_de so that standard buttons read "OK" and "Abbrechen".
// False (and nothing changed) when the translations are not installed.
bool LoadGermanTranslations(QCoreApplication& app);

}  // namespace vorlix
