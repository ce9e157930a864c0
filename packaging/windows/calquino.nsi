; SPDX-FileCopyrightText: 2026 Calquino developers
; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer of Calquino (64-bit, Unicode), made by `make windows` with makensis.
;
;   makensis -DVERSION=0.1 -DGAME=<calquino.exe> -DBILAN=<calquino-bilan.exe>
;            -DBILANW=<calquino-bilanw.exe> -DSIM=<calquino-sim.exe> -DQM=<qtbase_fr.qm>
;            -DICON=<calquino.ico> -DSIDE=<side picture, 164 x 314 BMP> -DLICENSE=<LICENSE>
;            -DREADME=<README.md> -DOUTFILE=<dist/calquino-0.1-setup.exe> calquino.nsi
;
; Installs for the whole machine in Program Files\Calquino. The class folder, where the pupils'
; files go (Eleves\KEMU1 below it), is the working folder of the Start-menu shortcuts: by default
; Calquino in the public documents folder, which every account of the computer can write, or a
; network folder such as \\serveur\classe-cp. Silent install for a technician:
;
;   calquino-0.1-setup.exe /S [/CLASSE=\\serveur\classe-cp] [/D=C:\autre\dossier]
;
; "/CLASSE=C:\Classe 200" (the whole argument quoted, as deployment tools write it) and
; /CLASSE="C:\Classe 200" are the same. A silent install that cannot make or reach the class
; folder, or that finds Calquino running, changes nothing, writes why in
; %TEMP%\calquino-installation.log and ends with a non-zero exit code (3: the class folder, 4: a
; program in use); the interactive install says so in a message box.
;
; Uninstalling removes the program, its shortcuts and its entry, never the class folder.

Unicode true
; A program file that cannot be replaced stops the install (Réessayer / Annuler, silent: Annuler)
; instead of being skipped.
AllowSkipFiles off
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include "MUI2.nsh"
!include "nsDialogs.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "x64.nsh"
!include "WordFunc.nsh"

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
!define MUI_WELCOMEFINISHPAGE_BITMAP "${SIDE}"
!define MUI_UNCONFIRMPAGE_TEXT_TOP "Calquino va être désinstallé de cet ordinateur. Le dossier de la classe et les fiches des élèves restent où ils sont."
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
    ; "/CLASSE=C:\Classe 200", quoted whole, reads as /CLASSE="C:\Classe 200"
    ${WordReplace} $R0 '"/CLASSE=' '/CLASSE="' "+" $R0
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
    CreateDirectory "$ClassFolder"
    ${IfNot} ${FileExists} "$ClassFolder\*.*"
        MessageBox MB_ICONEXCLAMATION "Le dossier de la classe « $ClassFolder » ne peut pas être créé ni atteint. Choisissez un autre dossier, ou créez celui-ci (sur le serveur pour un dossier du réseau), puis cliquez de nouveau sur Suivant."
        Abort
    ${EndIf}
FunctionEnd

; A line in %TEMP%\calquino-installation.log and in the details of the install.
!macro Log text
    DetailPrint "${text}"
    FileOpen $9 "$TEMP\calquino-installation.log" a
    FileSeek $9 0 END
    FileWriteUTF16LE $9 "${PRODUCT} ${VERSION} : ${text}$\r$\n"
    FileClose $9
!macroend

; Stops the install before anything changes: the error level, the log line, and in an interactive
; install a message box.
!macro Fail level text
    !insertmacro Log "${text}"
    MessageBox MB_ICONSTOP "${text}" /SD IDOK
    SetErrorLevel ${level}
    Quit
!macroend

; A program of an earlier install that runs cannot be replaced: Windows refuses to open it for
; writing. Interactive: the technician closes it and tries again; silent: the install fails.
Function CheckNotRunning
    ${ForEach} $R2 0 2 + 1
        ${If} $R2 == 0
            StrCpy $R3 "calquino.exe"
        ${ElseIf} $R2 == 1
            StrCpy $R3 "calquino-bilan.exe"
        ${Else}
            StrCpy $R3 "calquino-bilanw.exe"
        ${EndIf}
        retry:
        ${If} ${FileExists} "$INSTDIR\$R3"
            ClearErrors
            FileOpen $R4 "$INSTDIR\$R3" a
            ${If} ${Errors}
                ${IfNot} ${Silent}
                    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Calquino est ouvert sur cet ordinateur ($R3). Demandez à l'élève de cliquer sur « Quitter » (ses résultats sont gardés), puis cliquez sur Réessayer." IDRETRY retry
                ${EndIf}
                !insertmacro Fail 4 "Calquino est ouvert sur cet ordinateur ($R3) : rien n'a été installé. Fermez-le, puis relancez l'installation."
            ${EndIf}
            FileClose $R4
        ${EndIf}
    ${Next}
FunctionEnd

Section "Calquino" Main
    SectionIn RO
    SetRegView 64
    SetShellVarContext all
    ; Nothing changes unless the class folder can be reached and no program of an earlier install
    ; runs: a silent install never ends with success and the old programs in place.
    ClearErrors
    CreateDirectory "$ClassFolder"
    ${IfNot} ${FileExists} "$ClassFolder\*.*"
        !insertmacro Fail 3 "Le dossier de la classe « $ClassFolder » ne peut pas être créé ni atteint : rien n'a été installé."
    ${EndIf}
    Call CheckNotRunning
    SetOutPath "$INSTDIR"
    File "/oname=calquino.exe" "${GAME}"
    File "/oname=calquino-bilan.exe" "${BILAN}"
    File "/oname=calquino-bilanw.exe" "${BILANW}"
    File "/oname=README.txt" "${README}"
    File "/oname=calquino-sim.exe" "${SIM}"
    File "/oname=calquino.ico" "${ICON}"
    File "/oname=LICENSE.txt" "${LICENSE}"
    ; Qt's own texts in French (the buttons of the message boxes), found beside the programs.
    SetOutPath "$INSTDIR\translations"
    File "${QM}"

    ; The class folder (made above, never emptied) is the working folder of the shortcuts:
    ; CreateShortCut takes the current output folder as the shortcut's working folder.
    SetOutPath "$ClassFolder"
    CreateDirectory "$SMPROGRAMS\${PRODUCT}"
    CreateShortCut "$SMPROGRAMS\${PRODUCT}\Calquino.lnk" "$INSTDIR\calquino.exe" "" "$INSTDIR\calquino.ico" 0 \
        SW_SHOWNORMAL "" "Calcul mental : additions de 0 à 5"
    ; The summary as a window program: no console, its errors in a page or a message box.
    CreateShortCut "$SMPROGRAMS\${PRODUCT}\Bilan de la classe.lnk" "$INSTDIR\calquino-bilanw.exe" "--open" \
        "$INSTDIR\calquino.ico" 0 SW_SHOWNORMAL "" "Le niveau et les résultats de chaque élève, dans le navigateur"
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

; The class folder and the pupils' files stay; each user's copy of the summary page, which holds
; the pupils' names and results, goes.
Section "Uninstall"
    DetailPrint "Le dossier de la classe et les fiches des élèves sont gardés."
    ReadRegStr $0 HKLM "SOFTWARE\Microsoft\Windows NT\CurrentVersion\ProfileList" "ProfilesDirectory"
    ExpandEnvStrings $0 $0
    ${If} $0 != ""
        FindFirst $1 $2 "$0\*"
        ${DoWhile} $2 != ""
            Delete "$0\$2\AppData\Local\calquino\cache\bilan-de-la-classe.html"
            RMDir "$0\$2\AppData\Local\calquino\cache"
            RMDir "$0\$2\AppData\Local\calquino"
            FindNext $1 $2
        ${Loop}
        FindClose $1
    ${EndIf}
    Delete "$SMPROGRAMS\${PRODUCT}\Calquino.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\Bilan de la classe.lnk"
    RMDir "$SMPROGRAMS\${PRODUCT}"
    Delete "$INSTDIR\calquino.exe"
    Delete "$INSTDIR\calquino-bilan.exe"
    Delete "$INSTDIR\calquino-bilanw.exe"
    Delete "$INSTDIR\README.txt"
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
