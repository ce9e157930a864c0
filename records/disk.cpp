#include "records/disk.h"

#include <cerrno>
#include <cstdio>
#include <ctime>

#ifdef _WIN32
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace calquino {

std::string ioErrorText(int err) {
    switch (err) {
        case ENOENT:
            return "File not found";
        case ENOTDIR:
            return "Invalid filename";
        case EMFILE:
        case ENFILE:
            return "Too many open files";
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
        case EBUSY:
        case EISDIR:
            return "Access denied";
        case EBADF:
            return "Invalid file handle";
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return "Disk Full";
        default: {
            char text[48];
            std::snprintf(text, sizeof text, "Unknown Run-Time error : %3.3d", err);
            return text;
        }
    }
}

namespace {

#ifdef _WIN32

std::wstring wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string narrow(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string out(static_cast<std::size_t>(n - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

int errnoOf(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND: return ENOENT;
        case ERROR_PATH_NOT_FOUND: return ENOTDIR;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION: return EACCES;
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS: return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        default: return static_cast<int>(code);
    }
}

class SystemDisk : public Disk {
public:
    int open(const std::string& path, OpenMode mode, int& fd) override {
        if (mode == OpenMode::Folder) {
            fd = -1;  // folders are not flushed on this system
            return 0;
        }
        const int flags = mode == OpenMode::Read ? (_O_RDONLY | _O_BINARY)
                                                 : (_O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY);
        fd = _wopen(wide(path).c_str(), flags, _S_IREAD | _S_IWRITE);
        return fd < 0 ? errno : 0;
    }
    int read(int fd, char* buffer, std::size_t size, std::size_t& got) override {
        const int n = _read(fd, buffer, static_cast<unsigned>(size > 1u << 30 ? 1u << 30 : size));
        if (n < 0) return errno;
        got = static_cast<std::size_t>(n);
        return 0;
    }
    int write(int fd, const char* data, std::size_t size, std::size_t& written) override {
        const int n = _write(fd, data, static_cast<unsigned>(size > 1u << 30 ? 1u << 30 : size));
        if (n < 0) return errno;
        written = static_cast<std::size_t>(n);
        return 0;
    }
    int fsync(int fd) override { return fd < 0 || _commit(fd) == 0 ? 0 : errno; }
    int close(int fd) override { return fd < 0 || _close(fd) == 0 ? 0 : errno; }
    int rename(const std::string& from, const std::string& to) override {
        if (MoveFileExW(wide(from).c_str(), wide(to).c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return 0;
        return errnoOf(GetLastError());
    }
    int unlink(const std::string& path) override { return _wunlink(wide(path).c_str()) == 0 ? 0 : errno; }
    int mkdir(const std::string& path) override {
        if (CreateDirectoryW(wide(path).c_str(), nullptr)) return 0;
        return errnoOf(GetLastError());
    }
    int stat(const std::string& path, FileInfo& info) override {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExW(wide(path).c_str(), GetFileExInfoStandard, &data))
            return errnoOf(GetLastError());
        info.folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        const auto ticks = [](const FILETIME& t) {
            return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
        };
        const unsigned long long written = ticks(data.ftLastWriteTime), current = ticks(now);
        info.secondsSinceChange = current > written ? static_cast<long long>((current - written) / 10000000ull) : 0;
        return 0;
    }
    int list(const std::string& folder, std::vector<FolderEntry>& entries) override {
        std::string pattern = folder;
        if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
        WIN32_FIND_DATAW found;
        HANDLE h = FindFirstFileW(wide(pattern + "*").c_str(), &found);
        if (h == INVALID_HANDLE_VALUE) return errnoOf(GetLastError());
        do {
            const std::string name = narrow(found.cFileName);
            if (name == "." || name == "..") continue;
            entries.push_back({name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
        } while (FindNextFileW(h, &found));
        FindClose(h);
        return 0;
    }
    int hide(const std::string& path) override {
        std::wstring name = wide(path);
        while (!name.empty() && (name.back() == L'\\' || name.back() == L'/')) name.pop_back();
        const DWORD attributes = GetFileAttributesW(name.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return errnoOf(GetLastError());
        if (!SetFileAttributesW(name.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN))
            return errnoOf(GetLastError());
        return 0;
    }
};

#else

class SystemDisk : public Disk {
public:
    int open(const std::string& path, OpenMode mode, int& fd) override {
        int flags = O_CLOEXEC;
        switch (mode) {
            // A pipe opened for reading would wait for a writer, and a device may never end:
            // the open must not wait, and only a plain file is read.
            case OpenMode::Read: flags |= O_RDONLY | O_NONBLOCK | O_NOCTTY; break;
            case OpenMode::CreateNew: flags |= O_WRONLY | O_CREAT | O_EXCL; break;
            case OpenMode::Folder: flags |= O_RDONLY | O_DIRECTORY; break;
        }
        do {
            fd = ::open(path.c_str(), flags, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) return errno;
        if (mode == OpenMode::Read) {
            struct stat st;
            int err = 0;
            if (::fstat(fd, &st) != 0)
                err = errno;
            else if (S_ISDIR(st.st_mode))
                err = EISDIR;
            else if (!S_ISREG(st.st_mode))
                err = EACCES;
            else if (::fcntl(fd, F_SETFL, O_RDONLY) != 0)  // reads of the file may wait again
                err = errno;
            if (err) {
                ::close(fd);
                fd = -1;
                return err;
            }
        }
        return 0;
    }
    int read(int fd, char* buffer, std::size_t size, std::size_t& got) override {
        ssize_t n;
        do {
            n = ::read(fd, buffer, size);
        } while (n < 0 && errno == EINTR);
        if (n < 0) return errno;
        got = static_cast<std::size_t>(n);
        return 0;
    }
    int write(int fd, const char* data, std::size_t size, std::size_t& written) override {
        ssize_t n;
        do {
            n = ::write(fd, data, size);
        } while (n < 0 && errno == EINTR);
        if (n < 0) return errno;
        written = static_cast<std::size_t>(n);
        return 0;
    }
    int fsync(int fd) override { return ::fsync(fd) == 0 ? 0 : errno; }
    // The descriptor is gone after close whatever it returns, so EINTR is not retried.
    int close(int fd) override { return ::close(fd) == 0 || errno == EINTR ? 0 : errno; }
    int rename(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    int unlink(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }
    int mkdir(const std::string& path) override { return ::mkdir(path.c_str(), 0777) == 0 ? 0 : errno; }
    int stat(const std::string& path, FileInfo& info) override {
        struct stat st;
        if (::stat(path.c_str(), &st) != 0) return errno;
        info.folder = S_ISDIR(st.st_mode);
        const std::time_t now = std::time(nullptr);
        info.secondsSinceChange = now > st.st_mtime ? static_cast<long long>(now - st.st_mtime) : 0;
        return 0;
    }
    int list(const std::string& folder, std::vector<FolderEntry>& entries) override {
        DIR* dir = ::opendir(folder.c_str());
        if (dir == nullptr) return errno;
        std::string prefix = folder;
        if (!prefix.empty() && prefix.back() != '/') prefix += '/';
        int err = 0;
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (entry == nullptr) {
                err = errno;
                break;
            }
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            bool folderEntry = entry->d_type == DT_DIR;
            if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
                // a link counts as what it points to, as the existence tests see it
                struct stat st;
                folderEntry = ::stat((prefix + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            }
            entries.push_back({name, folderEntry});
        }
        ::closedir(dir);
        return err;
    }
    int hide(const std::string&) override { return 0; }
};

#endif

}  // namespace

Disk& systemDisk() {
    static SystemDisk disk;
    return disk;
}

}  // namespace calquino
