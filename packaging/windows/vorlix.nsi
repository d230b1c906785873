; The Vorlix installer for Windows, built by scripts/package-windows.sh with
; makensis. For the current user (no administrator rights needed) or for all
; users; a Start-menu folder "Vorlix" with the editor, LIESMICH and the
; uninstaller, on request an entry that opens a command prompt for
; vorlix-cli, and an uninstaller. The only registry entry it writes
; is its own uninstall entry. Silent: setup.exe /S [/CurrentUser|/AllUsers]
; [/D=FOLDER], /D= last and without quotes, as NSIS wants it.
;
; makensis -DVERSION=x.y.z -DSTAGE=<folder with the files> -DOUTFILE=<setup.exe>
;          -DSIZE_KB=<size of the files> -DURL=<the update page> vorlix.nsi

; A 64-bit installer for a 64-bit program (and it runs under a 64-bit-only Wine).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define APPNAME "Vorlix"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vorlix"
!define MENU "$SMPROGRAMS\Vorlix"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "Vorlix"
; Choosing the mode sets the mode's folder; a folder given with /D= stays.
!define MULTIUSER_INSTALLMODE_FUNCTION KeepFolderFromCommandLine
!include MultiUser.nsh
!include MUI2.nsh

Name "${APPNAME} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${APPNAME} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1031 "ProductName" "${APPNAME}"
VIAddVersionKey /LANG=1031 "FileDescription" "Installation von Vorlix"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "LegalCopyright" "Copyright (C) 2026 die Vorlix-Entwickler; Lizenz GPL-3.0-or-later"

!define MUI_ICON "${STAGE}\vorlix.ico"
!define MUI_UNICON "${STAGE}\vorlix.ico"
; The GPL asks nobody to accept it before using the program: shown, not agreed to.
!define MUI_PAGE_HEADER_TEXT "Lizenz"
!define MUI_PAGE_HEADER_SUBTEXT "Vorlix ist freie Software unter der GNU GPL, Version 3 oder später."
!define MUI_LICENSEPAGE_TEXT_TOP "Die Lizenz regelt, wie Du Vorlix weitergeben und ändern darfst:"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Zum Benutzen von Vorlix musst Du ihr nicht zustimmen. Sie steht nach der Installation auch in LIZENZ.txt im Programmordner."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LIZENZ.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\vorlix.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"
!include "${__FILEDIR__}\du.nsh"

Var FolderFromCommandLine

Function .onInit
  ; /D= is in $INSTDIR before anything else runs.
  StrCpy $FolderFromCommandLine $INSTDIR
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function KeepFolderFromCommandLine
  StrCmp $FolderFromCommandLine "" +2
  StrCpy $INSTDIR $FolderFromCommandLine
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Vorlix" SecProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  CreateDirectory "${MENU}"
  CreateShortcut "${MENU}\Vorlix.lnk" "$INSTDIR\vorlix.exe" "" "$INSTDIR\vorlix.exe" 0
  CreateShortcut "${MENU}\LIESMICH.lnk" "$INSTDIR\LIESMICH.txt"
  CreateShortcut "${MENU}\Vorlix deinstallieren.lnk" "$INSTDIR\uninstall.exe" "/$MultiUser.InstallMode" \
    "$INSTDIR\uninstall.exe" 0
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The uninstaller removes what this mode installed: all users or this user.
  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayName" "${APPNAME}"
  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTKEY}" "Publisher" "Vorlix"
  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayIcon" "$INSTDIR\vorlix.exe"
  WriteRegStr SHCTX "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTKEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  ; What "Apps" shows beside the name: the size, and where to read more.
  WriteRegDWORD SHCTX "${UNINSTKEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegStr SHCTX "${UNINSTKEY}" "URLInfoAbout" "${URL}"
  WriteRegStr SHCTX "${UNINSTKEY}" "URLUpdateInfo" "${URL}"
  WriteRegStr SHCTX "${UNINSTKEY}" "HelpLink" "$INSTDIR\LIESMICH.txt"
  WriteRegStr SHCTX "${UNINSTKEY}" "Readme" "$INSTDIR\LIESMICH.txt"
  WriteRegDWORD SHCTX "${UNINSTKEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTKEY}" "NoRepair" 1
SectionEnd

; vorlix-cli for translators: a command prompt in the user's own folder, where
; exported files may be written (the program's folder under Program Files is
; not), with vorlix-cli found by name in that window only. The PATH of the
; user or the system stays untouched, so nothing can be lost there.
; The name short enough for the components page's list, which cuts what
; does not fit; its description below says the rest.
Section "Eingabeaufforderung" SecConsole
  CreateDirectory "${MENU}"
  CreateShortcut "${MENU}\Vorlix-Eingabeaufforderung.lnk" "$SYSDIR\cmd.exe" \
    '/k "set "PATH=$INSTDIR;%PATH%" & cd /d "%USERPROFILE%" & vorlix-cli --help"' \
    "$INSTDIR\vorlix-cli.exe" 0 SW_SHOWNORMAL "" "Eingabeaufforderung mit vorlix-cli"
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "Der Editor vorlix.exe, vorlix-cli.exe und der Ordner Vorlix im Startmenü (Vorlix, LIESMICH, Deinstallieren)."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecConsole} "Ein Eintrag Vorlix-Eingabeaufforderung im Startmenü: eine Eingabeaufforderung in Deinem Benutzerordner, in der der Befehl vorlix-cli bekannt ist."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Section "Uninstall"
  Delete "${MENU}\Vorlix.lnk"
  Delete "${MENU}\LIESMICH.lnk"
  Delete "${MENU}\Vorlix deinstallieren.lnk"
  Delete "${MENU}\Vorlix-Eingabeaufforderung.lnk"
  RMDir "${MENU}"
  ; Only the files the installer put there; a user's own files stay.
  !include "${STAGE}\..\uninstall-files.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTKEY}"
SectionEnd
