; hgpanel-setup.exe: installs the Hearthguard 99 console where its own "Uninstall HearthGuard"
; command looks for it, and nothing that command would not remove apart from the engine set's
; defaults, which it deliberately keeps.
;
; Defines from the build:
;   HGPANEL_EXE  the built console
;   HELP_DIR     folder with Hlpc97.hlp and hgnews.hlp
;   ENGINE_DIR   folder with the filtering engine's files (mslspc.exe, lspcs.dll, initsys.exe,
;                AKeeper.exe and filter files); empty or missing: no engine files are installed
;   GOT_FROM     default installation source tag; "/GOTFROM=tag" on the command line overrides it
;   DISPLAY_VERSION the version as the program shows it
;   OUTFILE      the setup program to write

!include "${CMAKE_SOURCE_DIR}\packaging\Common.nsh"
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!ifndef ENGINE_DIR
  !define ENGINE_DIR ""
!endif

!insertmacro VersionOf "${HGPANEL_EXE}"
!define PRODUCT "Hearthguard 99"
!define PROVIDERS "System\CurrentControlSet\control\SecurityProviders"
!define NET98_KEY "${PROVIDERS}\Net98"
!define NET_KEY "${PROVIDERS}\Net"
!define USER_KEY "Software\Fernleaf\Hearthguard 97"
!define SHORTCUT_FOLDER "$WINDIR\Start Menu\Programs\Hearthguard 99"

Name "${PRODUCT} ${DISPLAY_VERSION}"
Caption "${PRODUCT} ${DISPLAY_VERSION} Setup"
BrandingText "${PRODUCT} ${DISPLAY_VERSION}"
OutFile "${OUTFILE}"
; The console, its help and the engine live in the Windows and system folders; nothing to choose.
InstallDir "$WINDIR"
!insertmacro SetupVersionInfo "${PRODUCT}" "Fernleaf Software"

!define MUI_ICON "${CMAKE_SOURCE_DIR}\console\res\hgpanel.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_NOAUTOCLOSE  ; the details stay readable until Next
!define MUI_WELCOMEPAGE_TITLE "Welcome to ${PRODUCT} ${DISPLAY_VERSION} Setup"
!define MUI_WELCOMEPAGE_TEXT "Setup will install the ${PRODUCT} control console, version ${DISPLAY_VERSION}, \
  with its help and news files, into your Windows folder, and add it to the Start Menu.$\r$\n$\r$\n\
  Filtering starts with blocking and recording switched on. Use the console to protect it with a \
  password and to update the filter files.$\r$\n$\r$\n\
  Please close all other programs and end any Internet connection before you go on.$\r$\n$\r$\n\
  $_CLICK"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "${PRODUCT} ${DISPLAY_VERSION} is installed.$\r$\n$\r$\n\
  To remove it later, choose Uninstall HearthGuard in the console's File menu."
!define MUI_FINISHPAGE_RUN "$WINDIR\hgpanel.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start the ${PRODUCT} console"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_LANGUAGE "English"

Var FilterDir

; A DWORD of the engine set is written only when it is missing, so a reinstall keeps the
; parent's choices.
!macro DefaultDword KEY NAME VALUE
  ClearErrors
  ReadRegDWORD $0 HKLM "${KEY}" "${NAME}"
  ${If} ${Errors}
    WriteRegDWORD HKLM "${KEY}" "${NAME}" ${VALUE}
  ${EndIf}
!macroend

; The console's filter folder: "PHRXXPATH" of the engine set in force, else the system folder.
Function FindFilterDir
  ${If} ${FileExists} "$SYSDIR\ws2_32.dll"
    ReadRegStr $FilterDir HKLM "${NET98_KEY}" "PHRXXPATH"
  ${Else}
    ReadRegStr $FilterDir HKLM "${NET_KEY}" "PHRXXPATH"
  ${EndIf}
  ${If} $FilterDir == ""
    StrCpy $FilterDir "$SYSDIR"
  ${Else}
    ; the stored folder ends with a backslash; SetOutPath wants it without
    StrCpy $0 $FilterDir 1 -1
    ${If} $0 == "\"
      StrCpy $FilterDir $FilterDir -1
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Console"
  SetOutPath "$WINDIR"
  File "/oname=hgpanel.exe" "${HGPANEL_EXE}"
  File "/oname=Hlpc97.hlp" "${HELP_DIR}\Hlpc97.hlp"
  File "/oname=hgnews.hlp" "${HELP_DIR}\hgnews.hlp"
SectionEnd

Section "Engine"
  SetOutPath "$SYSDIR"
  !insertmacro OptionalFile "${ENGINE_DIR}\mslspc.exe" "mslspc.exe"
  !insertmacro OptionalFile "${ENGINE_DIR}\lspcs.dll" "lspcs.dll"
  SetOutPath "$WINDIR"
  !insertmacro OptionalFile "${ENGINE_DIR}\initsys.exe" "initsys.exe"
  !insertmacro OptionalFile "${ENGINE_DIR}\AKeeper.exe" "AKeeper.exe"
  Call FindFilterDir
  SetOutPath "$FilterDir"
  !insertmacro OptionalFile "${ENGINE_DIR}\wfileu.drv" "wfileu.drv"
  !insertmacro OptionalFile "${ENGINE_DIR}\gdwfil.dll" "gdwfil.dll"
  !insertmacro OptionalFile "${ENGINE_DIR}\srchin.dll" "srchin.dll"
  !insertmacro OptionalFile "${ENGINE_DIR}\srchout.dll" "srchout.dll"
  !insertmacro OptionalFile "${ENGINE_DIR}\adwfil.dll" "adwfil.dll"
  !insertmacro OptionalFile "${ENGINE_DIR}\lgwfil.dll" "lgwfil.dll"
  !insertmacro OptionalFile "${ENGINE_DIR}\iawfil.dll" "iawfil.dll"
  !insertmacro OptionalFile "${ENGINE_DIR}\ltwfil.dll" "ltwfil.dll"
SectionEnd

Section "Settings"
  ; Winsock 2 engine: filtering on, blocking, recording blocked and visited sites, child-safe
  ; search, e-mail checked; "RL" asks the engine to reload them.
  !insertmacro DefaultDword "${NET98_KEY}" "E00" 1
  !insertmacro DefaultDword "${NET98_KEY}" "E01" 1
  !insertmacro DefaultDword "${NET98_KEY}" "E02" 1
  !insertmacro DefaultDword "${NET98_KEY}" "LA18" 1
  !insertmacro DefaultDword "${NET98_KEY}" "LA04" 1
  !insertmacro DefaultDword "${NET98_KEY}" "LA02" 3
  !insertmacro DefaultDword "${NET98_KEY}" "E14" 1
  !insertmacro DefaultDword "${NET98_KEY}" "P01" 0
  WriteRegDWORD HKLM "${NET98_KEY}" "RL" 1
  ; The older engine the same way; the rest hold on every system: no start-up entries, dial-up
  ; allowed, and the show-once hints still to come.
  !insertmacro DefaultDword "${NET_KEY}" "OptStat" 1
  !insertmacro DefaultDword "${NET_KEY}" "Opt1" 3
  !insertmacro DefaultDword "${NET_KEY}" "Opt2" 3
  !insertmacro DefaultDword "${NET_KEY}" "Opt3" 3
  !insertmacro DefaultDword "${NET_KEY}" "OptLogAll" 3
  !insertmacro DefaultDword "${NET_KEY}" "Opt6" 0
  !insertmacro DefaultDword "${NET_KEY}" "Opt9" 0
  !insertmacro DefaultDword "${NET_KEY}" "Opt10" 0
  !insertmacro DefaultDword "${NET_KEY}" "Opt11" 0
  !insertmacro DefaultDword "${NET_KEY}" "ActiveMsg" 1
  !insertmacro DefaultDword "${NET_KEY}" "UpdateMsg" 1
  !insertmacro DefaultDword "${NET_KEY}" "CustomMsg" 1

  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/GOTFROM=" $2
  ${If} ${Errors}
    StrCpy $2 "${GOT_FROM}"
  ${EndIf}
  WriteRegStr HKCU "${USER_KEY}" "GotFrom" $2
SectionEnd

Section "Start Menu"
  SetOutPath "$WINDIR"  ; the shortcut's working folder
  CreateDirectory "${SHORTCUT_FOLDER}"
  CreateShortCut "${SHORTCUT_FOLDER}\Hearthguard 99.lnk" "$WINDIR\hgpanel.exe" "" \
    "$WINDIR\hgpanel.exe" 0 SW_SHOWNORMAL "" "${PRODUCT} control console"
SectionEnd
