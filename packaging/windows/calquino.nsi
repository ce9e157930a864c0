; SPDX-FileCopyrightText: 2026 Calquino developers
; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer of Calquino (64-bit, Unicode), made by `make windows` with makensis.
;
;   makensis -DVERSION=0.1 -DGAME=<calquino.exe> -DBILAN=<calquino-bilan.exe> -DSIM=<calquino-sim.exe>
;            -DQM=<qtbase_fr.qm> -DICON=<calquino.ico> -DLICENSE=<LICENSE>
;            -DOUTFILE=<dist/calquino-0.1-setup.exe> calquino.nsi
;
; Installs for the whole machine in Program Files\Calquino. The class folder, where the pupils'
; files go (Eleves\KEMU1 below it), is the working folder of the Start-menu shortcuts: by default
; Calquino in the public documents folder, which every account of the computer can write, or a
; network folder such as \\serveur\classe-cp. Silent install for a technician:
;
;   calquino-0.1-setup.exe /S [/CLASSE=\\serveur\classe-cp] [/D=C:\autre\dossier]
;
; Uninstalling removes the program, its shortcuts and its entry, never the class folder.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include "MUI2.nsh"
!include "nsDialogs.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "x64.nsh"

!define PRODUCT "Calquino"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Calquino"
!define SETTINGS_KEY "Software\Calquino"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1036 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de ${PRODUCT}"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "LegalCopyright" "GPL-3.0-or-later"

Var ClassFolder
Var ClassField

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
Page custom ClassPage ClassPageLeave
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

Function .onInit
    ${IfNot} ${RunningX64}
        MessageBox MB_ICONSTOP "Calquino demande une version 64 bits de Windows." /SD IDOK
        Abort
    ${EndIf}
    SetRegView 64
    SetShellVarContext all
    ; The class folder: /CLASSE= on the command line, else the one of an earlier install, else
    ; Calquino in the public documents.
    ReadRegStr $ClassFolder HKLM "${SETTINGS_KEY}" "ClassFolder"
    ${If} $ClassFolder == ""
        StrCpy $ClassFolder "$DOCUMENTS\${PRODUCT}"
    ${EndIf}
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/CLASSE=" $R1
    ${IfNot} ${Errors}
        StrCpy $ClassFolder $R1
    ${EndIf}
FunctionEnd

Function ClassPage
    !insertmacro MUI_HEADER_TEXT "Dossier de la classe" "Où ranger les fiches des élèves"
    nsDialogs::Create 1018
    Pop $0
    ${NSD_CreateLabel} 0 0 100% 48u "Les fiches des élèves sont rangées dans ce dossier (sous-dossier Eleves\KEMU1). Tous les comptes de l'ordinateur doivent pouvoir y écrire : le dossier Documents public convient, ou un dossier partagé du réseau comme \\serveur\classe-cp pour que les élèves retrouvent leur fiche sur chaque poste."
    Pop $0
    ${NSD_CreateDirRequest} 0 56u 75% 12u "$ClassFolder"
    Pop $ClassField
    ${NSD_CreateBrowseButton} 77% 55u 23% 14u "Parcourir..."
    Pop $0
    ${NSD_OnClick} $0 ClassBrowse
    nsDialogs::Show
FunctionEnd

Function ClassBrowse
    ${NSD_GetText} $ClassField $0
    nsDialogs::SelectFolderDialog "Dossier de la classe" $0
    Pop $0
    ${If} $0 != error
        ${NSD_SetText} $ClassField $0
    ${EndIf}
FunctionEnd

Function ClassPageLeave
    ${NSD_GetText} $ClassField $ClassFolder
    ${If} $ClassFolder == ""
        MessageBox MB_ICONEXCLAMATION "Choisissez le dossier de la classe."
        Abort
    ${EndIf}
FunctionEnd

Section "Calquino" Main
    SectionIn RO
    SetRegView 64
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File "/oname=calquino.exe" "${GAME}"
    File "/oname=calquino-bilan.exe" "${BILAN}"
    File "/oname=calquino-sim.exe" "${SIM}"
    File "/oname=calquino.ico" "${ICON}"
    File "/oname=LICENSE.txt" "${LICENSE}"
    ; Qt's own texts in French (the buttons of the message boxes), found beside the programs.
    SetOutPath "$INSTDIR\translations"
    File "${QM}"

    ; The class folder is made (never emptied) and is the working folder of the shortcuts:
    ; CreateShortCut takes the current output folder as the shortcut's working folder.
    ClearErrors
    CreateDirectory "$ClassFolder"
    ${If} ${Errors}
        MessageBox MB_ICONEXCLAMATION "Le dossier de la classe « $ClassFolder » ne peut pas être créé : créez-le, puis lancez Calquino depuis le menu Démarrer." /SD IDOK
    ${EndIf}
    SetOutPath "$ClassFolder"
    CreateDirectory "$SMPROGRAMS\${PRODUCT}"
    CreateShortCut "$SMPROGRAMS\${PRODUCT}\Calquino.lnk" "$INSTDIR\calquino.exe" "" "$INSTDIR\calquino.ico" 0 \
        SW_SHOWNORMAL "" "Calcul mental : additions de 0 à 5"
    CreateShortCut "$SMPROGRAMS\${PRODUCT}\Bilan de la classe.lnk" "$INSTDIR\calquino-bilan.exe" "--open" \
        "$INSTDIR\calquino.ico" 0 SW_SHOWMINIMIZED "" "Le niveau et les résultats de chaque élève, dans le navigateur"
    SetOutPath "$INSTDIR"

    WriteRegStr HKLM "${SETTINGS_KEY}" "ClassFolder" "$ClassFolder"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Calquino"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\calquino.ico"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

; The class folder and the pupils' files stay.
Section "Uninstall"
    Delete "$SMPROGRAMS\${PRODUCT}\Calquino.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\Bilan de la classe.lnk"
    RMDir "$SMPROGRAMS\${PRODUCT}"
    Delete "$INSTDIR\calquino.exe"
    Delete "$INSTDIR\calquino-bilan.exe"
    Delete "$INSTDIR\calquino-sim.exe"
    Delete "$INSTDIR\calquino.ico"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\translations\qtbase_fr.qm"
    RMDir "$INSTDIR\translations"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "${SETTINGS_KEY}"
SectionEnd
