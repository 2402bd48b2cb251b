; Pieces both setup programs share. They are built by makensis from the CMake build, which passes
; the payload's paths as defines, so each setup takes whatever files exist when it is built.

Unicode false  ; both programs are ANSI and target Windows 95, 98 and NT 4 as well
RequestExecutionLevel admin  ; both write machine-wide registry values and system folders
SetCompressor /SOLID lzma
ShowInstDetails show
ShowUninstDetails show

; VERSION := the four-part file version of the program's own version resource, for version
; resources; what people read is DISPLAY_VERSION, the program's own version text.
!macro VersionOf PROGRAM
  !getdllversion "${PROGRAM}" VERSION_PART_
  !define VERSION "${VERSION_PART_1}.${VERSION_PART_2}.${VERSION_PART_3}.${VERSION_PART_4}"
!macroend

; The setup program's own version resource, so Explorer shows what it installs.
!macro SetupVersionInfo PRODUCT COMPANY
  VIProductVersion "${VERSION}"
  VIFileVersion "${VERSION}"
  VIAddVersionKey "ProductName" "${PRODUCT}"
  VIAddVersionKey "ProductVersion" "${DISPLAY_VERSION}"
  VIAddVersionKey "FileVersion" "${VERSION}"
  VIAddVersionKey "FileDescription" "${PRODUCT} ${DISPLAY_VERSION} Setup"
  VIAddVersionKey "CompanyName" "${COMPANY}"
  VIAddVersionKey "LegalCopyright" "${COMPANY}"
!macroend

; Installs SOURCE into the current output folder as NAME when SOURCE exists at build time.
!macro OptionalFile SOURCE NAME
  !if /FileExists "${SOURCE}"
    File "/oname=${NAME}" "${SOURCE}"
  !endif
!macroend
