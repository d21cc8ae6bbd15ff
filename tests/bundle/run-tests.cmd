@echo off
rem Runs the Wine tests of Quorvane Setup on this Windows. Start it from an
rem administrator prompt:  run-tests.cmd [x86_64] [i686] [--gtest_filter=...]
rem Without a target it runs every one this Windows can run (both on 64-bit
rem Windows, i686 on 32-bit). The last line reads "N passed, N failed".
rem The tests delete and rewrite HKLM\SOFTWARE\Microsoft\Windows CE Services;
rem runbundle.exe saves both registry views of that key to saved-key.txt
rem first and puts them back after the last test, also after Ctrl+C. If the
rem run was killed outright, the restore below (or the next run) puts the
rem key back; by hand: x86_64\runbundle.exe restore (i686\ on 32-bit Windows).
setlocal
cd /d "%~dp0"
set runner=x86_64\runbundle.exe
if /i "%PROCESSOR_ARCHITECTURE%"=="x86" if not defined PROCESSOR_ARCHITEW6432 set runner=i686\runbundle.exe
%runner% %*
set result=%errorlevel%
rem The way out: a runner that was killed left the saved key behind.
if exist saved-key.txt %runner% restore
exit /b %result%
