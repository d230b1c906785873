#pragma once
// The window's looks that do not belong to one control: font, icon, and the
// German texts of Qt's own buttons.

#include <QFont>
#include <QIcon>

class QCoreApplication;

namespace vorlix {

// Tahoma, 11 pixels. Where the system lacks it, the metric-compatible face
// of Wine's fonts is loaded from its file.
QFont WindowFont();

// Our own picture in 16 and 32 pixels.
QIcon WindowIcon();

// Loads qtbase_de so that standard buttons read "OK" and "Abbrechen".
// False (and nothing changed) when the translations are not installed.
bool LoadGermanTranslations(QCoreApplication& app);

}  // namespace vorlix
