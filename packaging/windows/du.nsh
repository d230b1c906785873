; The installer's German says "Du", as the program does. Read after
; MUI_LANGUAGE "German": each text here takes the place of NSIS's own.
!pragma warning push
!pragma warning disable 6030  ; set twice: that is the point

; MUI's pages
LangString MUI_TEXT_LICENSE_SUBTITLE ${LANG_GERMAN} "Bitte lies die Lizenz, bevor Du mit der Installation weitermachst."
LangString MUI_INNERTEXT_LICENSE_BOTTOM ${LANG_GERMAN} "Wenn Du alle Bedingungen annimmst, klicke auf Annehmen. Du musst die Lizenz annehmen, um $(^NameDA) zu installieren."
LangString MUI_INNERTEXT_LICENSE_BOTTOM_CHECKBOX ${LANG_GERMAN} "Wenn Du alle Bedingungen annimmst, kreuze das Kästchen an. Du musst die Lizenz annehmen, um $(^NameDA) zu installieren. $_CLICK"
LangString MUI_INNERTEXT_LICENSE_BOTTOM_RADIOBUTTONS ${LANG_GERMAN} "Wenn Du alle Bedingungen annimmst, wähle unten die passende Möglichkeit. Du musst die Lizenz annehmen, um $(^NameDA) zu installieren. $_CLICK"
LangString MUI_INNERTEXT_LICENSE_TOP ${LANG_GERMAN} "Mit der BILD-AB-Taste liest Du den Rest."
LangString MUI_TEXT_COMPONENTS_SUBTITLE ${LANG_GERMAN} "Wähle, was Du installieren möchtest."
LangString MUI_INNERTEXT_COMPONENTS_DESCRIPTION_INFO ${LANG_GERMAN} "Zeig mit der Maus auf einen Teil, um seine Beschreibung zu lesen."
LangString MUI_TEXT_DIRECTORY_SUBTITLE ${LANG_GERMAN} "Wähle den Ordner, in den $(^NameDA) installiert werden soll."
LangString MUI_TEXT_INSTALLING_SUBTITLE ${LANG_GERMAN} "Bitte warte, während $(^NameDA) installiert wird."
LangString MUI_UNTEXT_UNINSTALLING_SUBTITLE ${LANG_GERMAN} "Bitte warte, während $(^NameDA) entfernt wird."
LangString MUI_TEXT_FINISH_INFO_TEXT ${LANG_GERMAN} "$(^NameDA) ist auf Deinem Computer installiert.$\r$\n$\r$\nKlicke auf Fertigstellen, um die Installation zu schließen."
LangString MUI_TEXT_FINISH_INFO_REBOOT ${LANG_GERMAN} "Windows muss neu starten, um die Installation von $(^NameDA) abzuschließen. Möchtest Du Windows jetzt neu starten?"
LangString MUI_UNTEXT_CONFIRM_SUBTITLE ${LANG_GERMAN} "$(^NameDA) wird von Deinem Computer entfernt."
LangString MULTIUSER_TEXT_INSTALLMODE_SUBTITLE ${LANG_GERMAN} "Wähle, für wen Du $(^NameDA) installieren möchtest."
LangString MULTIUSER_INNERTEXT_INSTALLMODE_TOP ${LANG_GERMAN} "Wähle, ob Du $(^NameDA) nur für Dich oder für alle Benutzer dieses Computers installieren möchtest. $(^ClickNext)"

; NSIS's own
LangString ^ClickNext ${LANG_GERMAN} "Klicke auf Weiter, um weiterzumachen."
LangString ^ClickInstall ${LANG_GERMAN} "Klicke auf Installieren, um die Installation zu starten."
LangString ^ClickUninstall ${LANG_GERMAN} "Klicke auf Deinstallieren, um die Deinstallation zu starten."
LangString ^LicenseText ${LANG_GERMAN} "Bitte lies die Lizenz, bevor Du $(^NameDA) installierst. Wenn Du alle Bedingungen annimmst, klicke auf Annehmen."
LangString ^LicenseTextCB ${LANG_GERMAN} "Bitte lies die Lizenz, bevor Du $(^NameDA) installierst. Wenn Du alle Bedingungen annimmst, kreuze das Kästchen an. $_CLICK"
LangString ^LicenseTextRB ${LANG_GERMAN} "Bitte lies die Lizenz, bevor Du $(^NameDA) installierst. Wenn Du alle Bedingungen annimmst, wähle die passende Möglichkeit. $_CLICK"
LangString ^UnLicenseText ${LANG_GERMAN} "Bitte lies die Lizenz, bevor Du $(^NameDA) entfernst. Wenn Du alle Bedingungen annimmst, klicke auf Annehmen."
LangString ^UnLicenseTextCB ${LANG_GERMAN} "Bitte lies die Lizenz, bevor Du $(^NameDA) entfernst. Wenn Du alle Bedingungen annimmst, kreuze das Kästchen an. $_CLICK"
LangString ^UnLicenseTextRB ${LANG_GERMAN} "Bitte lies die Lizenz, bevor Du $(^NameDA) entfernst. Wenn Du alle Bedingungen annimmst, wähle die passende Möglichkeit. $_CLICK"
LangString ^ComponentsText ${LANG_GERMAN} "Wähle, was Du installieren möchtest. $_CLICK"
LangString ^ComponentsSubText2_NoInstTypes ${LANG_GERMAN} "Wähle, was installiert werden soll:"
LangString ^ComponentsSubText2 ${LANG_GERMAN} "oder wähle weitere Teile, die installiert werden sollen:"
LangString ^UnComponentsText ${LANG_GERMAN} "Wähle, was Du entfernen möchtest. $_CLICK"
LangString ^UnComponentsSubText2_NoInstTypes ${LANG_GERMAN} "Wähle, was entfernt werden soll:"
LangString ^UnComponentsSubText2 ${LANG_GERMAN} "oder wähle weitere Teile, die entfernt werden sollen:"
LangString ^DirText ${LANG_GERMAN} "$(^NameDA) wird in den Ordner unten installiert. Möchtest Du einen anderen Ordner, klicke auf Durchsuchen und wähle ihn. $_CLICK"
LangString ^DirBrowseText ${LANG_GERMAN} "Wähle den Ordner, in den Du $(^NameDA) installieren möchtest:"
LangString ^UnDirText ${LANG_GERMAN} "$(^NameDA) wird aus dem Ordner unten entfernt. Liegt $(^NameDA) in einem anderen Ordner, klicke auf Durchsuchen und wähle ihn. $_CLICK"
LangString ^UnDirBrowseText ${LANG_GERMAN} "Wähle den Ordner, in dem $(^NameDA) liegt:"
LangString ^FileError ${LANG_GERMAN} "Fehler beim Überschreiben der Datei: $\r$\n$\t$\"$0$\"$\r$\nKlicke auf Abbrechen, um abzubrechen,$\r$\nauf Wiederholen, um es noch einmal zu versuchen,$\r$\noder auf Ignorieren, um diese Datei auszulassen."
LangString ^FileError_NoIgnore ${LANG_GERMAN} "Fehler beim Überschreiben der Datei: $\r$\n$\t$\"$0$\"$\r$\nKlicke auf Wiederholen, um es noch einmal zu versuchen,$\r$\noder auf Abbrechen, um die Installation zu beenden."
!pragma warning pop
