@echo off
rem Registers the session store, SessionStore.dll beside this script, which CFUtility.exe
rem needs. Without administrator rights the store registers itself for this user only.
setlocal
regsvr32 /s "%~dp0SessionStore.dll"
if errorlevel 1 (
    echo Installation failed: SessionStore.dll could not be registered. Right-click install.cmd and choose "Run as administrator", then try again.
    call :pause_if_own_window
    exit /b 1
)
echo Installation complete: start CFUtility.exe in this folder.
call :pause_if_own_window
exit /b 0

rem A double-clicked script runs in a window of its own, which closes when the script
rem ends: keep it open until the message is read.
:pause_if_own_window
setlocal EnableDelayedExpansion
set "line=!cmdcmdline!"
if defined line if /i not "!line:/c =!"=="!line!" pause
exit /b 0
