// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The MSI package's check that no program of an earlier install runs (a DLL custom action).
// Windows Installer has no search for a file in use: in a silent install it replaces a running
// program only at the next restart and ends with 3010, which deployment tools count as success.
// FindRunningProgram runs before anything changes (after CostFinalize). A program of INSTALLDIR
// runs when Windows refuses to open it for writing (as it does for a running program, whoever
// runs it, in any session), or when a process of that name runs whose program is that file or
// cannot be told (an account that may not write in Program Files gets "access denied" before the
// refusal). For the first one found it posts an error message (a message box in an interactive
// install, a line of the msiexec log in a silent one), writes the same line in
// %TEMP%\calquino-installation.log as the installer does, and fails: msiexec ends with 1603.
// (wixl writes no error action, type 19, which would carry the message in the package itself.)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// (after windows.h)
#include <msi.h>
#include <msiquery.h>
#include <tlhelp32.h>

namespace {

const wchar_t* const kPrograms[] = {L"calquino.exe", L"calquino-bilan.exe", L"calquino-bilanw.exe"};

bool property(MSIHANDLE install, const wchar_t* name, wchar_t* value, DWORD size) {
    return MsiGetPropertyW(install, name, value, &size) == ERROR_SUCCESS && size > 0;
}

// The installer's line in %TEMP%\calquino-installation.log (UTF-16): "Calquino <version> : <text>".
void logLine(const wchar_t* version, const wchar_t* text) {
    wchar_t path[MAX_PATH + 1];
    DWORD length = GetTempPathW(MAX_PATH + 1, path);
    if (length == 0 || length > MAX_PATH - 30) return;
    lstrcatW(path, L"calquino-installation.log");
    HANDLE log = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE) return;
    wchar_t line[640];
    wsprintfW(line, L"Calquino %s : %s\r\n", version, text);
    DWORD written = 0;
    WriteFile(log, line, static_cast<DWORD>(lstrlenW(line) * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(log);
}

// Whether the program at path (of that file name) runs on this computer.
bool runs(const wchar_t* path, const wchar_t* program) {
    HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return true;
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return false;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    bool found = false;
    PROCESSENTRY32W entry;
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
         more = Process32NextW(snapshot, &entry)) {
        if (lstrcmpiW(entry.szExeFile, program) != 0) continue;
        // (a copy of that name elsewhere, on a key or a share, is not the installed one)
        found = true;
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (process == nullptr) continue;
        wchar_t image[MAX_PATH + 40];
        DWORD size = MAX_PATH + 40;
        if (QueryFullProcessImageNameW(process, 0, image, &size)) found = lstrcmpiW(image, path) == 0;
        CloseHandle(process);
    }
    CloseHandle(snapshot);
    return found;
}

}  // namespace

extern "C" __declspec(dllexport) UINT __stdcall FindRunningProgram(MSIHANDLE install) {
    wchar_t folder[MAX_PATH + 1];
    if (!property(install, L"INSTALLDIR", folder, MAX_PATH + 1)) return ERROR_SUCCESS;
    for (const wchar_t* program : kPrograms) {
        wchar_t path[MAX_PATH + 40];
        if (lstrlenW(folder) + lstrlenW(program) >= MAX_PATH + 40) break;
        lstrcpyW(path, folder);
        lstrcatW(path, program);
        if (!runs(path, program)) continue;
        wchar_t text[512];
        wsprintfW(text,
                  L"Calquino est ouvert sur cet ordinateur (%s) : rien n'a \u00e9t\u00e9 install\u00e9. "
                  L"Fermez-le, puis relancez l'installation.",
                  program);
        wchar_t version[64] = L"";
        property(install, L"ProductVersion", version, 64);
        logLine(version, text);
        MSIHANDLE record = MsiCreateRecord(0);
        MsiRecordSetStringW(record, 0, text);
        MsiProcessMessage(install, INSTALLMESSAGE(INSTALLMESSAGE_ERROR | MB_OK | MB_ICONERROR), record);
        MsiCloseHandle(record);
        return ERROR_INSTALL_FAILURE;
    }
    return ERROR_SUCCESS;
}
