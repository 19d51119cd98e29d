@echo off
rem Removes the registration of the session store, SessionStore.dll beside this script.
setlocal
regsvr32 /u /s "%~dp0SessionStore.dll"
if errorlevel 1 (
    echo Uninstallation failed: SessionStore.dll could not be unregistered. Right-click uninstall.cmd and choose "Run as administrator", then try again.
    call :pause_if_own_window
    exit /b 1
)
echo Uninstallation complete: you may now delete this folder.
call :pause_if_own_window
exit /b 0

rem A double-clicked script runs in a window of its own, which closes when the script
rem ends: keep it open until the message is read.
:pause_if_own_window
setlocal EnableDelayedExpansion
set "line=!cmdcmdline!"
if defined line if /i not "!line:/c =!"=="!line!" pause
exit /b 0
