; The per-user installer of the customization tool for Windows: no administrator rights, a Start-menu entry
; with the program's icon, the working folder made in the user's local application data, an uninstaller.
; scripts/windows.sh makes it: makensis -DVERSION=... -DSOURCE=<deployed folder> -DOUTFILE=... installer.nsi
; A 64-bit installer, as the programs are: it runs where they run (64-bit Windows; Wine without its 32-bit part).
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define NAME "Customization for VR-K740"
!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\vrk740-customizer"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\vrk740-customizer"
Icon "${SOURCE}\vrk740-customizer.ico"
UninstallIcon "${SOURCE}\vrk740-customizer.ico"
ShowInstDetails nevershow

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Install"
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    File /r "${SOURCE}\*.*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ; The working folder that the program reads its settings and data folders from, laid out as beside the
    ; program in the portable folder; what the user keeps there is never overwritten.
    CreateDirectory "$LOCALAPPDATA\vrk740-customizer\NVBI"
    CreateDirectory "$LOCALAPPDATA\vrk740-customizer\CmdData"
    IfFileExists "$LOCALAPPDATA\vrk740-customizer\NVBI\Dummy" +2
        FileOpen $0 "$LOCALAPPDATA\vrk740-customizer\NVBI\Dummy" w
        FileClose $0
    IfFileExists "$LOCALAPPDATA\vrk740-customizer\CmdData\Dummy" +2
        FileOpen $0 "$LOCALAPPDATA\vrk740-customizer\CmdData\Dummy" w
        FileClose $0
    ; The shortcut starts the program in that folder.
    SetOutPath "$LOCALAPPDATA\vrk740-customizer"
    CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\vrk740-customizer.exe" "" "$INSTDIR\vrk740-customizer.ico"
    WriteRegStr HKCU "${KEY}" "DisplayName" "${NAME}"
    WriteRegStr HKCU "${KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${KEY}" "DisplayIcon" "$INSTDIR\vrk740-customizer.ico"
    WriteRegStr HKCU "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegStr HKCU "${KEY}" "InstallLocation" "$INSTDIR"
    WriteRegDWORD HKCU "${KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\${NAME}.lnk"
    RMDir /r "$INSTDIR"
    ; The folder of the user's programs goes too when this installation was all it held.
    RMDir "$LOCALAPPDATA\Programs"
    DeleteRegKey HKCU "${KEY}"
    ; The working folder goes only while it holds nothing but what the installer made: the user's settings,
    ; data files and pictures stay.
    Delete "$LOCALAPPDATA\vrk740-customizer\NVBI\Dummy"
    Delete "$LOCALAPPDATA\vrk740-customizer\CmdData\Dummy"
    RMDir "$LOCALAPPDATA\vrk740-customizer\NVBI"
    RMDir "$LOCALAPPDATA\vrk740-customizer\CmdData"
    RMDir "$LOCALAPPDATA\vrk740-customizer"
    ; Still there: the user's files are in it, so it keeps its data folders' markers.
    IfFileExists "$LOCALAPPDATA\vrk740-customizer\*.*" 0 done
        CreateDirectory "$LOCALAPPDATA\vrk740-customizer\NVBI"
        CreateDirectory "$LOCALAPPDATA\vrk740-customizer\CmdData"
        FileOpen $0 "$LOCALAPPDATA\vrk740-customizer\NVBI\Dummy" w
        FileClose $0
        FileOpen $0 "$LOCALAPPDATA\vrk740-customizer\CmdData\Dummy" w
        FileClose $0
    done:
SectionEnd
