; The general-purpose peer we compare setup.exe with: the same wizard built
; with NSIS's classic interface. Information, licence (Next waits for the tick
; box), five components, then each chosen component's description file goes
; to ActiveSync's application manager, one run after another; the install
; page, once done, is the final page.
;
; makensis -DOUTFILE=/path/peer.exe peer.nsi   (scripts/bench does this)

Unicode true
; Under 64-bit-only Wine a 32-bit stub cannot run at all.
Target amd64-unicode
!ifndef OUTFILE
  !define OUTFILE peer.exe
!endif
OutFile "${OUTFILE}"
Name "Fieldnote Mobile 2.4"
Caption "Fieldnote Mobile 2.4 Setup"
; setup.exe's manifest asks for administrator rights too, since the
; application manager writes to machine-wide places.
RequestExecutionLevel admin
ShowInstDetails show
; Nothing is copied by the installer itself, so the space line would only
; ever say 0 KB.
SpaceTexts none

PageEx license
  Caption ": Information"
  LicenseText "Please read the following information." "&Next >"
  LicenseData info.txt
PageExEnd

PageEx license
  LicenseText "Please read the licence agreement." "&Next >"
  LicenseData licence.txt
  LicenseForceSelection checkbox "I agree with the terms of the licence agreement"
PageExEnd

Page components
Page instfiles

ComponentText "Choose the components that ActiveSync should copy to your device." \
  "" "Components:"

; Looked up when Install is pressed, not at start, as setup.exe does.
Section "-ActiveSync"
  ClearErrors
  ReadRegStr $INSTDIR HKLM "SOFTWARE\Microsoft\Windows CE Services" "InstalledDir"
  IfErrors 0 +2
    Abort "ActiveSync is not installed on this computer."
  IfFileExists "$INSTDIR\CeAppMgr.exe" +2
    Abort "ActiveSync's application manager was not found."
  ; The folder the installer was started from, as a full path.
  GetFullPathName $R0 "."
SectionEnd

; Description files are named relative to the folder the installer is started
; from, and handed over by full path.
!macro Component LABEL DESC
  Section "${LABEL}"
    ClearErrors
    ExecWait '"$INSTDIR\CeAppMgr.exe" "$R0\${DESC}"'
    IfErrors 0 +2
      Abort "ActiveSync's application manager could not be started."
  SectionEnd
!macroend

!insertmacro Component "Fieldnote Mobile (the application)" "fieldnote.ini"
!insertmacro Component "Handwriting recognition pack" "packs\handwriting.ini"
!insertmacro Component "Sample notebooks" "Sample Notebooks.ini"
!insertmacro Component "Release notes" "notes.ini"
!insertmacro Component "Extras" "extras\more.ini"
