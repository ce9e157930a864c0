// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of the system's disk: the wide (UTF-16) file calls of Windows behind the same
// Disk as on Linux. Paths arrive as UTF-8 and are converted at each call; Windows error codes are
// turned into the errno values the records understand, so that the error texts stay the same.
#include "records/disk_windows.h"
#include "records/disk.h"

#include <cerrno>
#include <mutex>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>

namespace calquino {

int errnoFromWindows(unsigned long code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return ENOENT;
    case ERROR_PATH_NOT_FOUND:  // a folder on the path is missing, or is a file
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    // A name the file system cannot hold: characters it refuses, too long, no valid UTF-8, a
    // device name where a file was meant.
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
    case ERROR_NO_UNICODE_TRANSLATION:
    case ERROR_BAD_DEV_TYPE:
    case ERROR_CANT_RESOLVE_FILENAME: return ENOTDIR;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:  // another program holds the file open
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_CANNOT_MAKE:
    case ERROR_DELETE_PENDING:
    case ERROR_FILE_READ_ONLY:
    case ERROR_USER_MAPPED_FILE:  // mapped into memory by another program
    case ERROR_CANT_ACCESS_FILE:
    case ERROR_NOT_SUPPORTED:  // a share that refuses the call
    // The share refuses this account.
    case ERROR_LOGON_FAILURE:
    case ERROR_SESSION_CREDENTIAL_CONFLICT:
    case ERROR_ACCOUNT_DISABLED:
    case ERROR_PASSWORD_EXPIRED: return EACCES;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
    case 1295:  // ERROR_DISK_QUOTA_EXCEEDED, missing from mingw-w64's headers
        return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_INVALID_PARAMETER: return EINVAL;
    // Device faults whose numbers are also errno values with a text of their own.
    case ERROR_INVALID_FUNCTION:
    case ERROR_INVALID_DATA:
    case ERROR_NOT_READY:
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_NOT_DOS_DISK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_CURRENT_DIRECTORY:
    case ERROR_BAD_UNIT:
    case ERROR_BAD_COMMAND:
    case ERROR_BAD_LENGTH:
    case ERROR_OUT_OF_PAPER:
    case ERROR_SHARING_BUFFER_EXCEEDED:
    // A network share that dropped, stalled or went away while in use.
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_BAD_NET_RESP:
    case ERROR_NETWORK_BUSY:
    case ERROR_REM_NOT_LIST:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_SEM_TIMEOUT:
    case ERROR_NETWORK_UNREACHABLE:
    case ERROR_HOST_UNREACHABLE:
    case ERROR_CONNECTION_ABORTED:
    case ERROR_VC_DISCONNECTED:
    case ERROR_NO_NETWORK:
    case ERROR_NO_NET_OR_BAD_PATH:
    case ERROR_NOT_CONNECTED:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_OPERATION_ABORTED:
    case ERROR_IO_DEVICE:
    case ERROR_FILE_INVALID:  // the volume went away under the open file
    case ERROR_FILE_CORRUPT:
    case ERROR_DISK_CORRUPT: return EIO;
    default:
        // Any other code reads as itself ("Unknown Run-Time error : <code>"), so that a fault
        // none of the above foresaw can still be looked up.
        return code == 0 ? EIO : static_cast<int>(code);
    }
}

std::wstring widePath(const std::string& path, int& err) {
    err = 0;
    if (path.empty()) {
        err = ENOENT;
        return {};
    }
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                                         static_cast<int>(path.size()), nullptr, 0);
    if (size <= 0) {
        err = errnoFromWindows(GetLastError());
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()),
                        wide.data(), size);
    if (wide.find(L'\0') != std::wstring::npos) err = errnoFromWindows(ERROR_INVALID_NAME);
    return wide;
}

std::string utf8Name(const wchar_t* name) {
    const int length = static_cast<int>(wcslen(name));
    const int size = WideCharToMultiByte(CP_UTF8, 0, name, length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, name, length, text.data(), size, nullptr, nullptr);
    return text;
}

namespace {

// An antivirus or an indexer that scans a file just written holds it open for a moment: a call
// refused because of that is tried again for up to about a second before it counts as an error.
constexpr int kBusyTries = 20;
constexpr DWORD kBusyPauseMs = 50;

bool busy(DWORD code) {
    return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
}

template <class Call>
DWORD retryWhileBusy(Disk& disk, Call call, bool accessDeniedIsBusy = false) {
    for (int attempt = 1;; ++attempt) {
        if (call()) return 0;
        const DWORD code = GetLastError();
        const bool retry = busy(code) || (accessDeniedIsBusy && code == ERROR_ACCESS_DENIED);
        if (!retry || attempt == kBusyTries) return code;
        disk.pause(kBusyPauseMs);
    }
}

long long secondsSince(const FILETIME& time) {
    FILETIME nowTime;
    GetSystemTimeAsFileTime(&nowTime);
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    const long long elapsed = ticks(nowTime) - ticks(time);  // in 100 ns
    return elapsed > 0 ? elapsed / 10000000 : 0;
}

// The errno of a call on path that failed with code. Windows says ERROR_PATH_NOT_FOUND both for a
// folder of the path that is missing and for one that is a file; Linux tells them apart (ENOENT,
// ENOTDIR), and the records rely on ENOENT to make a missing folder: the nearest part of the path
// that exists says which.
int pathErrno(unsigned long code, const std::wstring& path) {
    if (code != ERROR_PATH_NOT_FOUND) return errnoFromWindows(code);
    std::wstring part = path;
    for (;;) {
        const std::size_t cut = part.find_last_of(L"\\/");
        if (cut == std::wstring::npos || cut == 0) return ENOENT;
        part.resize(cut);
        while (!part.empty() && (part.back() == L'\\' || part.back() == L'/')) part.pop_back();
        if (part.empty() || part.back() == L':') return ENOENT;  // the drive
        const DWORD attributes = GetFileAttributesW(part.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES)
            return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? ENOENT : ENOTDIR;
    }
}

// The path without its final separators (a folder named with one is the same folder).
std::string withoutFinalSeparator(std::string path) {
    while (path.size() > 1 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    return path;
}

class WindowsDisk : public Disk {
public:
    int open(const std::string& path, OpenMode mode, int& fd) override {
        int err = 0;
        const std::wstring wide = widePath(path, err);
        if (err) return err;
        DWORD access = 0;
        DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        DWORD disposition = OPEN_EXISTING;
        DWORD flags = FILE_ATTRIBUTE_NORMAL;
        switch (mode) {
        case OpenMode::Read: access = GENERIC_READ; break;
        case OpenMode::CreateNew:
            access = GENERIC_WRITE;
            share = FILE_SHARE_READ | FILE_SHARE_DELETE;
            disposition = CREATE_NEW;
            break;
        // A folder handle with no access: its rename was written through already, so flushing
        // it has nothing left to do, but a missing folder still fails as on Linux.
        case OpenMode::Folder: flags = FILE_FLAG_BACKUP_SEMANTICS; break;
        // Appending data only: every write goes to the end, also with other writers.
        case OpenMode::Append:
            access = FILE_APPEND_DATA | SYNCHRONIZE;
            disposition = OPEN_ALWAYS;
            break;
        }
        HANDLE handle = INVALID_HANDLE_VALUE;
        const DWORD code = retryWhileBusy(*this, [&] {
            handle = CreateFileW(wide.c_str(), access, share, nullptr, disposition, flags, nullptr);
            return handle != INVALID_HANDLE_VALUE;
        });
        if (code) return pathErrno(code, wide);
        if (mode == OpenMode::Folder) {
            BY_HANDLE_FILE_INFORMATION info;
            if (!GetFileInformationByHandle(handle, &info) ||
                !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                CloseHandle(handle);
                return ENOTDIR;
            }
        } else if (mode == OpenMode::Read || mode == OpenMode::Append) {
            // Only a plain file: a device name such as CON or a pipe is refused.
            if (GetFileType(handle) != FILE_TYPE_DISK) {
                CloseHandle(handle);
                return EACCES;
            }
        }
        fd = adopt(handle, mode == OpenMode::Folder);
        return 0;
    }

    int read(int fd, char* buffer, std::size_t size, std::size_t& got) override {
        HANDLE handle = handleOf(fd);
        if (handle == INVALID_HANDLE_VALUE) return EBADF;
        DWORD n = 0;
        const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        if (!ReadFile(handle, buffer, chunk, &n, nullptr)) {
            const DWORD code = GetLastError();
            if (code == ERROR_HANDLE_EOF) {
                got = 0;
                return 0;
            }
            return errnoFromWindows(code);
        }
        got = n;
        return 0;
    }

    int readAt(int fd, long long offset, char* buffer, std::size_t size, std::size_t& got) override {
        HANDLE handle = handleOf(fd);
        if (handle == INVALID_HANDLE_VALUE) return EBADF;
        // A read at an offset moves the position of a synchronous handle: it is put back.
        LARGE_INTEGER zero{}, position{};
        if (!SetFilePointerEx(handle, zero, &position, FILE_CURRENT))
            return errnoFromWindows(GetLastError());
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset & 0xffffffffLL);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD n = 0;
        const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        const BOOL ok = ReadFile(handle, buffer, chunk, &n, &at);
        const DWORD code = ok ? 0 : GetLastError();
        SetFilePointerEx(handle, position, nullptr, FILE_BEGIN);
        if (!ok && code != ERROR_HANDLE_EOF) return errnoFromWindows(code);
        got = ok ? n : 0;
        return 0;
    }

    int write(int fd, const char* data, std::size_t size, std::size_t& written) override {
        HANDLE handle = handleOf(fd);
        if (handle == INVALID_HANDLE_VALUE) return EBADF;
        DWORD n = 0;
        const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        if (!WriteFile(handle, data, chunk, &n, nullptr)) return errnoFromWindows(GetLastError());
        written = n;
        return 0;
    }

    int fsync(int fd) override {
        bool folder = false;
        HANDLE handle = handleOf(fd, &folder);
        if (handle == INVALID_HANDLE_VALUE) return EBADF;
        if (folder) return 0;
        return FlushFileBuffers(handle) ? 0 : errnoFromWindows(GetLastError());
    }

    int close(int fd) override {
        HANDLE handle = release(fd);
        if (handle == INVALID_HANDLE_VALUE) return EBADF;
        return CloseHandle(handle) ? 0 : errnoFromWindows(GetLastError());
    }

    // Replaces the file in one step, written through to the disk before the call returns.
    int rename(const std::string& from, const std::string& to) override {
        int err = 0;
        const std::wstring wideFrom = widePath(from, err);
        if (err) return err;
        const std::wstring wideTo = widePath(to, err);
        if (err) return err;
        // A scanner that holds the old player file open makes the replacement fail with "access
        // denied" as well as with a sharing violation: both are tried again.
        const DWORD code = retryWhileBusy(
            *this,
            [&] {
                return MoveFileExW(wideFrom.c_str(), wideTo.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
            },
            true);
        return code ? pathErrno(code, wideTo) : 0;
    }

    // Without MOVEFILE_REPLACE_EXISTING a move never replaces: one step on the server.
    int renameNoReplace(const std::string& from, const std::string& to) override {
        int err = 0;
        const std::wstring wideFrom = widePath(from, err);
        if (err) return err;
        const std::wstring wideTo = widePath(to, err);
        if (err) return err;
        const DWORD code = retryWhileBusy(*this, [&] {
            return MoveFileExW(wideFrom.c_str(), wideTo.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
        });
        return code ? pathErrno(code, wideTo) : 0;
    }

    int unlink(const std::string& path) override {
        int err = 0;
        const std::wstring wide = widePath(path, err);
        if (err) return err;
        const DWORD code = retryWhileBusy(*this, [&] { return DeleteFileW(wide.c_str()) != 0; });
        return code ? pathErrno(code, wide) : 0;
    }

    int mkdir(const std::string& path) override {
        int err = 0;
        const std::wstring wide = widePath(withoutFinalSeparator(path), err);
        if (err) return err;
        if (CreateDirectoryW(wide.c_str(), nullptr)) return 0;
        // A missing parent reads as ENOENT, as on Linux: the caller makes the parents first.
        const DWORD code = GetLastError();
        return code == ERROR_PATH_NOT_FOUND ? ENOENT : errnoFromWindows(code);
    }

    int stat(const std::string& path, FileInfo& info) override {
        int err = 0;
        const std::wstring wide = widePath(withoutFinalSeparator(path), err);
        if (err) return err;
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data))
            return pathErrno(GetLastError(), wide);
        info.folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        info.size =
            info.folder
                ? 0
                : static_cast<long long>((static_cast<unsigned long long>(data.nFileSizeHigh) << 32) |
                                         data.nFileSizeLow);
        info.secondsSinceChange = secondsSince(data.ftLastWriteTime);
        return 0;
    }

    // Every entry, hidden and system ones included.
    int list(const std::string& folder, std::vector<FolderEntry>& entries) override {
        int err = 0;
        std::string pattern = withoutFinalSeparator(folder);
        pattern += "\\*";
        const std::wstring wide = widePath(pattern, err);
        if (err) return err;
        WIN32_FIND_DATAW found;
        HANDLE search =
            FindFirstFileExW(wide.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
        if (search == INVALID_HANDLE_VALUE) {
            const DWORD code = GetLastError();
            return code == ERROR_FILE_NOT_FOUND || code == ERROR_NO_MORE_FILES ? 0
                                                                               : errnoFromWindows(code);
        }
        DWORD code = 0;
        for (;;) {
            if (wcscmp(found.cFileName, L".") != 0 && wcscmp(found.cFileName, L"..") != 0)
                entries.push_back({utf8Name(found.cFileName),
                                   (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
            if (!FindNextFileW(search, &found)) {
                code = GetLastError();
                break;
            }
        }
        FindClose(search);
        return code == ERROR_NO_MORE_FILES ? 0 : errnoFromWindows(code);
    }

    // The folder's hidden attribute, set by the file-attribute call itself.
    int hide(const std::string& path) override {
        int err = 0;
        const std::wstring wide = widePath(withoutFinalSeparator(path), err);
        if (err) return err;
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return errnoFromWindows(GetLastError());
        if (attributes & FILE_ATTRIBUTE_HIDDEN) return 0;
        return SetFileAttributesW(wide.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN)
                   ? 0
                   : errnoFromWindows(GetLastError());
    }

    // The computer's host name (the DNS one, as gethostname gives on Linux; the NetBIOS name when
    // it has none), as UTF-8, and the process's number.
    int whoAmI(std::string& computer, long long& process) override {
        for (const COMPUTER_NAME_FORMAT format : {ComputerNameDnsHostname, ComputerNameNetBIOS}) {
            DWORD size = 0;
            GetComputerNameExW(format, nullptr, &size);  // the size, with the final null
            if (size == 0) continue;
            std::wstring name(size, L'\0');
            if (!GetComputerNameExW(format, name.data(), &size) || size == 0) continue;
            name.resize(size);
            std::string text = utf8Name(name.c_str());
            if (text.empty()) continue;
            computer = std::move(text);
            process = static_cast<long long>(GetCurrentProcessId());
            return 0;
        }
        const DWORD code = GetLastError();
        return code == ERROR_SUCCESS ? EINVAL : errnoFromWindows(code);
    }

    // false only when the system says that no such process is running (no process of that
    // number, or one that has ended); true when one runs or when it cannot tell (access denied).
    bool processRuns(long long process) override {
        if (process <= 0 || process > static_cast<long long>(MAXDWORD)) return false;
        const HANDLE handle =
            OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
        if (handle == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;
        DWORD exitCode = 0;
        const bool known = GetExitCodeProcess(handle, &exitCode) != 0;
        CloseHandle(handle);
        return !known || exitCode == STILL_ACTIVE;
    }

    // A random name kept in a volatile key of the user's registry, which Windows forgets at each
    // restart: the first program after a start draws it, every later one reads it. A cloned
    // computer draws its own.
    std::string processScope() override {
        static const std::string scope = [this] {
            HKEY key = nullptr;
            if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Calquino\\Session", 0, nullptr,
                                REG_OPTION_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &key,
                                nullptr) != ERROR_SUCCESS)
                return std::string();
            wchar_t value[40] = {};
            DWORD size = sizeof value - sizeof(wchar_t);
            DWORD type = 0;
            std::string text;
            if (RegQueryValueExW(key, L"Id", nullptr, &type, reinterpret_cast<BYTE*>(value), &size) ==
                    ERROR_SUCCESS &&
                type == REG_SZ) {
                for (const wchar_t* c = value; *c; ++c) text += static_cast<char>(*c & 0x7f);
            } else {
                char drawn[33];
                std::snprintf(drawn, sizeof drawn, "%016llx%016llx",
                              static_cast<unsigned long long>(randomBits()),
                              static_cast<unsigned long long>(randomBits()));
                text = drawn;
                std::wstring wide(text.begin(), text.end());
                RegSetValueExW(key, L"Id", 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                               static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
            }
            RegCloseKey(key);
            return text.empty() ? text : "session " + text;
        }();
        return scope;
    }

private:
    struct Slot {
        HANDLE handle = INVALID_HANDLE_VALUE;
        bool folder = false;
    };

    // Small numbers stand for the handles, as descriptors do on Linux.
    int adopt(HANDLE handle, bool folder) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].handle == INVALID_HANDLE_VALUE) {
                slots_[i] = {handle, folder};
                return static_cast<int>(i) + kFirstFd;
            }
        slots_.push_back({handle, folder});
        return static_cast<int>(slots_.size()) - 1 + kFirstFd;
    }
    HANDLE handleOf(int fd, bool* folder = nullptr) {
        std::lock_guard<std::mutex> lock(mutex_);
        const int i = fd - kFirstFd;
        if (i < 0 || i >= static_cast<int>(slots_.size())) return INVALID_HANDLE_VALUE;
        if (folder) *folder = slots_[static_cast<std::size_t>(i)].folder;
        return slots_[static_cast<std::size_t>(i)].handle;
    }
    HANDLE release(int fd) {
        std::lock_guard<std::mutex> lock(mutex_);
        const int i = fd - kFirstFd;
        if (i < 0 || i >= static_cast<int>(slots_.size())) return INVALID_HANDLE_VALUE;
        const HANDLE handle = slots_[static_cast<std::size_t>(i)].handle;
        slots_[static_cast<std::size_t>(i)] = {};
        return handle;
    }

    static constexpr int kFirstFd = 3;
    std::mutex mutex_;
    std::vector<Slot> slots_;
};

}  // namespace

Disk& systemDisk() {
    static WindowsDisk disk;
    return disk;
}

}  // namespace calquino
