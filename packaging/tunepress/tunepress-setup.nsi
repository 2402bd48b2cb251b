; tunepress-setup.exe: installs Tunepress into its own folder under Program Files, with the files
; it reads from its program folder, a Start Menu shortcut and an uninstaller that the system's
; list of installed programs knows. The uninstaller removes exactly what was installed; files
; the user added to the folder stay, and so does the folder then.
;
; Defines from the build:
;   TUNEPRESS_EXE  the built program
;   DRIVER_LST     the recorder list
;   TIPS_TXT       the tips file (optional: installed when it exists)
;   HELP_FILE      tunepress.hlp (optional: installed when it exists)
;   DISPLAY_VERSION the version as the program shows it
;   OUTFILE        the setup program to write

!include "${CMAKE_SOURCE_DIR}\packaging\Common.nsh"
!include MUI2.nsh

!insertmacro VersionOf "${TUNEPRESS_EXE}"
!define PRODUCT "Tunepress"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tunepress"
!define SHORTCUT_FOLDER "$SMPROGRAMS\Tunepress"

Name "${PRODUCT} ${DISPLAY_VERSION}"
Caption "${PRODUCT} ${DISPLAY_VERSION} Setup"
UninstallCaption "${PRODUCT} ${DISPLAY_VERSION} Uninstall"
BrandingText "${PRODUCT} ${DISPLAY_VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Tunepress"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
!insertmacro SetupVersionInfo "${PRODUCT}" "Tunepress"

!define MUI_ICON "${CMAKE_SOURCE_DIR}\recorder\res\tunepress.ico"
!define MUI_UNICON "${CMAKE_SOURCE_DIR}\recorder\res\tunepress.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_NOAUTOCLOSE  ; the details stay readable until Next
!define MUI_UNFINISHPAGE_NOAUTOCLOSE
!define MUI_WELCOMEPAGE_TITLE "Welcome to ${PRODUCT} ${DISPLAY_VERSION} Setup"
!define MUI_WELCOMEPAGE_TEXT "Setup will install ${PRODUCT} ${DISPLAY_VERSION}, the MP3 to audio CD \
  recorder, on your computer.$\r$\n$\r$\n\
  ${PRODUCT} writes audio CDs through an ASPI layer; without one it still plays and exports MP3 \
  files.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\tunepress.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT}"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section "Tunepress"
  ; Tunepress reads its list, tips and help from the current folder, which the shortcut sets.
  SetOutPath "$INSTDIR"
  File "/oname=tunepress.exe" "${TUNEPRESS_EXE}"
  File "/oname=driver.lst" "${DRIVER_LST}"
  !insertmacro OptionalFile "${TIPS_TXT}" "tips.txt"
  !insertmacro OptionalFile "${HELP_FILE}" "tunepress.hlp"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateDirectory "${SHORTCUT_FOLDER}"
  CreateShortCut "${SHORTCUT_FOLDER}\Tunepress.lnk" "$INSTDIR\tunepress.exe" "" \
    "$INSTDIR\tunepress.exe" 0 SW_SHOWNORMAL "" "MP3 to audio CD recorder"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${DISPLAY_VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${DISPLAY_VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tunepress.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Tunepress"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\tunepress.exe"
  Delete "$INSTDIR\driver.lst"
  !if /FileExists "${TIPS_TXT}"
    Delete "$INSTDIR\tips.txt"
  !endif
  !if /FileExists "${HELP_FILE}"
    Delete "$INSTDIR\tunepress.hlp"
  !endif
  Delete "$INSTDIR\tunepress.ini"  ; the program's own settings, written when it runs
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"  ; only when empty: the user's own files stay
  Delete "${SHORTCUT_FOLDER}\Tunepress.lnk"
  RMDir "${SHORTCUT_FOLDER}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
