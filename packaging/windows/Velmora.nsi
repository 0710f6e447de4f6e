; The Windows installer of Velmora, built on Linux by scripts/package.sh with Debian's makensis:
;   makensis -DVERSION=<x.y.z> -DBUNDLE=<Velmora.vst3 folder> -DOUTFILE=<setup.exe> Velmora.nsi
; Installs the bundle folder into %CommonProgramFiles%\VST3 (where VST 3 hosts look), an
; uninstaller into %ProgramFiles%\Velmora and the Add/Remove Programs entry; /S installs and
; uninstalls silently. A 64-bit installer, so the folders and the registry are the 64-bit ones.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define PRODUCT "Velmora"
!define PUBLISHER "Nordwend"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define UNINSTALLER "Uninstall ${PRODUCT}.exe"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} installer (VST 3 plug-in)"
VIAddVersionKey "LegalCopyright" "(c) 2026 ${PUBLISHER}"

!define MUI_WELCOMEPAGE_TEXT "This installs the Velmora ${VERSION} VST 3 plug-in for every user of \
this computer, into $COMMONFILES64\VST3\${PRODUCT}.vst3, where VST 3 hosts look for plug-ins.$\r$\n$\r$\n\
Close your audio programs first; when they start again, let them rescan their plug-ins."
!insertmacro MUI_PAGE_WELCOME
!define MUI_FINISHPAGE_NOAUTOCLOSE
!insertmacro MUI_PAGE_INSTFILES
!define MUI_UNCONFIRMPAGE_TEXT_TOP "This removes the Velmora ${VERSION} VST 3 plug-in, \
$COMMONFILES64\VST3\${PRODUCT}.vst3, and this uninstaller from the folder below. \
Close your audio programs first."
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "Uninstaller:"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Install"
  SetRegView 64
  ; A new version replaces the whole bundle, so no file of an older one stays inside it.
  RMDir /r "$COMMONFILES64\VST3\${PRODUCT}.vst3"
  SetOutPath "$COMMONFILES64\VST3"
  File /r "${BUNDLE}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} (VST 3 plug-in)"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$COMMONFILES64\VST3\${PRODUCT}.vst3"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Uninstall"
  SetRegView 64
  RMDir /r "$COMMONFILES64\VST3\${PRODUCT}.vst3"
  ; The VST 3 folder is shared with other plug-ins: removed only when nothing else is in it.
  RMDir "$COMMONFILES64\VST3"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; The uninstaller runs as a copy of itself in %TEMP%, which NSIS removes at the next restart,
  ; folder first (which fails while the file is in it); asking for the file first lets the
  ; folder go too.
  ${If} "$EXEDIR" != "$INSTDIR"
    Delete /REBOOTOK "$EXEDIR\$EXEFILE"
    RMDir /REBOOTOK "$EXEDIR"
  ${EndIf}
SectionEnd
