// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows disk on a real Windows file system (run under Wine by the tests): UTF-16 names,
// the hidden player folder, the error texts from Windows error codes, a player file held open by
// another program, and saves cut short by killing the saving process.

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "records/disk.h"
#include "records/disk_windows.h"
#include "records/errors.h"
#include "records/lock.h"
#include "tests/reliability/saved_file.h"
#include "tests/support.h"

namespace calquino::testing {
namespace {

using Lines = std::vector<std::string>;

std::wstring wide(const std::string& utf8) {
    int err = 0;
    return widePath(utf8, err);
}

DWORD attributesOf(const std::string& path) {
    return GetFileAttributesW(wide(path).c_str());
}

struct WindowsDisk : ::testing::Test, RecordsFixture {};

TEST_F(WindowsDisk, TheNewPlayerFolderIsHiddenAndStillListed) {
    jeu.FormCreate();
    const DWORD kemu1Attributes = attributesOf(base.path + "\\Eleves\\KEMU1");
    ASSERT_NE(kemu1Attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(kemu1Attributes & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_TRUE(kemu1Attributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(attributesOf(base.path + "\\Eleves") & FILE_ATTRIBUTE_HIDDEN);

    // A hidden or system player file is a player like any other.
    registerPlayer("Lou");
    SetFileAttributesW(wide(playerPath("Lou")).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    jeu.Toutdebut();
    EXPECT_EQ(jeu.view.ComboBox1.Items, (std::vector<std::string>{"Lou"}));
}

TEST_F(WindowsDisk, AccentedNamesAreUtf16OnDiskAndUtf8InTheProgram) {
    jeu.FormCreate();
    for (const std::string name :
         {"\xC3\x89lise", "No\xC3\xABl", "\xE5\xB0\x8F\xE6\x98\x8E"}) {  // Élise, Noël, 小明
        SCOPED_TRACE(name);
        registerPlayer(name);
        EXPECT_EQ(jeu.state.joueur, name);
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW(wide(playerPath(name)).c_str(), &found);
        ASSERT_NE(search, INVALID_HANDLE_VALUE);
        FindClose(search);
        EXPECT_EQ(std::wstring(found.cFileName), wide(name));
        EXPECT_EQ(fileBytes(playerPath(name)), "*_*\r\n1\r\nTes r\xC3\xA9sultats :\r\n");
    }
    jeu.Toutdebut();
    EXPECT_EQ(sorted(jeu.view.ComboBox1.Items),
              sorted({"\xC3\x89lise", "No\xC3\xABl", "\xE5\xB0\x8F\xE6\x98\x8E"}));
}

TEST(WindowsErrors, WindowsCodesGiveTheErrorTexts) {
    const char* kNoAnswer = "Le dossier des élèves ne répond pas (réseau coupé ou disque en panne)";
    const std::pair<DWORD, const char*> rows[] = {
        {ERROR_FILE_NOT_FOUND, "File not found"},
        {ERROR_PATH_NOT_FOUND, "Invalid filename"},
        {ERROR_TOO_MANY_OPEN_FILES, "Too many open files"},
        {ERROR_ACCESS_DENIED, "Access denied"},
        {ERROR_SHARING_VIOLATION, "Access denied"},
        {ERROR_LOCK_VIOLATION, "Access denied"},
        {ERROR_WRITE_PROTECT, "Access denied"},
        {ERROR_INVALID_HANDLE, "Invalid file handle"},
        {ERROR_DISK_FULL, "Disk Full"},
        {ERROR_HANDLE_DISK_FULL, "Disk Full"},
        {ERROR_INVALID_NAME, "Invalid filename"},
        {ERROR_FILENAME_EXCED_RANGE, "Invalid filename"},
        {ERROR_NO_UNICODE_TRANSLATION, "Invalid filename"},
        {ERROR_BAD_DEV_TYPE, "Invalid filename"},
        {ERROR_NETWORK_ACCESS_DENIED, "Access denied"},
        {ERROR_LOGON_FAILURE, "Access denied"},
        {ERROR_USER_MAPPED_FILE, "Access denied"},
        {ERROR_NOT_READY, kNoAnswer},
        {ERROR_NETNAME_DELETED, kNoAnswer},
        {ERROR_UNEXP_NET_ERR, kNoAnswer},
        {ERROR_SEM_TIMEOUT, kNoAnswer},
        {ERROR_NOT_CONNECTED, kNoAnswer},
        {ERROR_OPERATION_ABORTED, kNoAnswer},
        {1295, "Disk Full"},  // ERROR_DISK_QUOTA_EXCEEDED
        {99999, "Unknown Run-Time error : 99999"},
    };
    for (const auto& [code, text] : rows) EXPECT_EQ(ioErrorText(errnoFromWindows(code)), text) << code;
}

TEST_F(WindowsDisk, ANameWindowsWouldChangeOrCannotHoldIsAnInvalidFilename) {
    // "Noé." would be the player file "Noé" but the detail file "Noé..tsv"; "a:b" a stream of the
    // file "a"; CON the console. None is written, and the pupil is told why.
    jeu.FormCreate();
    registerPlayer("Noé");
    for (const std::string name : {"Noé.", "Noé ", "a:b", "a*b", "a?b", "a<b", "a>b", "a|b", "a\"b",
                                   "a/b", "a\\b", "..", "CON", "con.tsv", "Lpt9.txt", "NUL .x", "aux"}) {
        SCOPED_TRACE(name);
        jeu.view.Edit2.Text = name;
        try {
            jeu.Button5Click();
            ADD_FAILURE() << "registered";
        } catch (const IoError& e) {
            EXPECT_STREQ(e.what(), "Invalid filename");
        }
        EXPECT_EQ(jeu.state.joueur, "Noé");
    }
    EXPECT_EQ(namesIn(kemu1()), Lines{"Noé"});
    // The same name in another case is the same file on Windows: the pupil hears it is taken.
    jeu.view.Edit2.Text = "NOé";
    try {
        jeu.Button5Click();
        ADD_FAILURE() << "registered";
    } catch (const IoError& e) {
        EXPECT_EQ(errorMessage(e), kNameTakenText);
    }
    EXPECT_EQ(namesIn(kemu1()), Lines{"Noé"});
}

// A program that holds the player file open without sharing it (an antivirus scanning it).
class Holder {
public:
    explicit Holder(const std::string& path)
        : handle_(CreateFileW(wide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    ~Holder() { release(); }
    bool holds() const { return handle_ != INVALID_HANDLE_VALUE; }
    void release() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
};

TEST_F(WindowsDisk, AFileHeldForAMomentIsWaitedFor) {
    jeu.FormCreate();
    registerPlayer("Lou");
    jeu.state.points = 4;
    Holder scanner(playerPath("Lou"));
    ASSERT_TRUE(scanner.holds());
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        scanner.release();
    });
    jeu.enregistrer("Lou", "14/12/2025 -> Niveau 1 : 4 points.");
    later.join();
    EXPECT_EQ(playerBytes("Lou"),
              "*_*\r\n1\r\nTes r\xC3\xA9sultats :\r\n14/12/2025 -> Niveau 1 : 4 points.\r\n");
}

TEST_F(WindowsDisk, AFileHeldForLongIsAccessDeniedAndKept) {
    jeu.FormCreate();
    registerPlayer("Lou");
    const std::string before = playerBytes("Lou");
    jeu.state.points = 4;
    Holder scanner(playerPath("Lou"));
    ASSERT_TRUE(scanner.holds());
    const auto start = std::chrono::steady_clock::now();
    try {
        jeu.enregistrer("Lou", "14/12/2025 -> Niveau 1 : 4 points.");
        ADD_FAILURE() << "saved over a held file";
    } catch (const IoError& e) {
        // the result itself is kept to be saved later: the message says so after the cause
        EXPECT_EQ(errorMessage(e).rfind("Access denied\r", 0), 0u) << errorMessage(e);
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(500));
    scanner.release();
    EXPECT_EQ(playerBytes("Lou"), before);
    EXPECT_EQ(namesIn(eleves()), (Lines{"KEMU1", "Verrous"})) << "the temporary file is removed";
}

// The saver's standard output, read line by line.
class Saver {
public:
    Saver(const std::string& base, long padding) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE write = nullptr;
        CreatePipe(&read_, &write, &inherit, 0);
        SetHandleInformation(read_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW start{};
        start.cb = sizeof start;
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdOutput = write;
        start.hStdError = write;
        start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        std::wstring command = L"\"" + wide(CALQUINO_SAVER) + L"\" \"" + wide(base) + L"\" Lou A " +
                               std::to_wstring(padding) + L" 0";
        // Once in a fresh run under Wine a start failed (and the next worked): a few tries, each
        // failure said on standard error with its code.
        for (int attempt = 0; attempt < 5 && !started_; ++attempt) {
            started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &start, &process_);
            if (started_) break;
            error_ = GetLastError();
            std::fprintf(stderr, "the saver did not start (error %lu)\n", error_);
            Sleep(200);
        }
        CloseHandle(write);
    }
    ~Saver() {
        kill();
        CloseHandle(read_);
    }
    bool started() const { return started_; }
    unsigned long error() const { return error_; }  // why it did not start
    long long process() const { return static_cast<long long>(process_.dwProcessId); }
    std::string readLine() {
        std::string line;
        char c;
        DWORD got = 0;
        while (ReadFile(read_, &c, 1, &got, nullptr) && got == 1 && c != '\n') line += c;
        if (!line.empty() && line.back() == '\r') line.pop_back();  // its output is in text mode
        return line;
    }
    void kill() {
        if (!started_) return;
        TerminateProcess(process_.hProcess, 9);
        WaitForSingleObject(process_.hProcess, INFINITE);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
        started_ = false;
    }

private:
    HANDLE read_ = nullptr;
    PROCESS_INFORMATION process_{};
    bool started_ = false;
    unsigned long error_ = 0;
};

TEST(WindowsCrashSafety, KilledDuringSavesTheFileIsTheOldOrTheNewWhole) {
    // The saving process is killed (TerminateProcess) at moments spread over its saves, half of
    // them while it writes its temporary file; after each kill the player file is a whole save,
    // and the next start goes on from it.
    TempFolder base;
    std::mt19937 random(20251217);
    std::uniform_int_distribution<int> moment(0, 400);
    constexpr int kKills = 12;
    long lastRound = 0;
    int killedWhileSaving = 0;
    // A kill inside a save leaves its temporary file beside the player folder (and its lock, which
    // the next saver takes over: its process has ended); each saver's start clears the files left.
    const auto temporaryFiles = [&] {
        std::size_t count = 0;
        for (const std::string& name : namesIn(base.path + "\\Eleves"))
            if (name != "KEMU1" && name != "Verrous") ++count;
        return count;
    };
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        Saver saver(base.path, 3000);  // about 240 KB a save
        ASSERT_TRUE(saver.started()) << "error " << saver.error();
        ASSERT_EQ(saver.readLine(), "ready");
        const std::size_t left = temporaryFiles();
        std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
        // Every other kill waits for a save's temporary file to appear first: most of a save's
        // time goes to reading and preparing, and the writing is over in about a millisecond.
        if (kill % 2 == 1) {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (temporaryFiles() <= left && std::chrono::steady_clock::now() < giveUp) {
            }
        }
        saver.kill();
        if (temporaryFiles() > left) ++killedWhileSaving;
        const std::string bytes = fileBytes(base.path + "\\Eleves\\KEMU1\\Lou");
        if (lastRound == 0 && bytes == "*_*\r\n1\r\nTes r\xC3\xA9sultats :\r\n")
            continue;  // killed before the first save
        const reliability::SavedFile file = reliability::examine(bytes);
        ASSERT_TRUE(file.whole) << file.why;
        EXPECT_GE(file.round, lastRound);
        lastRound = file.round;
    }
    EXPECT_GT(lastRound, 0) << "no save finished between the kills";
    EXPECT_GE(killedWhileSaving, 1) << "no kill landed inside a save";
    std::printf("kills inside a save: %d of %d, last round %ld\n", killedWhileSaving, kKills, lastRound);
}

std::string computerName() {
    wchar_t name[256];
    DWORD size = 256;
    if (!GetComputerNameExW(ComputerNameDnsHostname, name, &size)) return "";
    return utf8Name(name);
}

TEST(WindowsWhoAmI, ThisComputersNameAndThisProcess) {
    std::string computer;
    long long process = 0;
    ASSERT_EQ(systemDisk().whoAmI(computer, process), 0);
    EXPECT_FALSE(computer.empty());
    EXPECT_EQ(computer, computerName());
    EXPECT_EQ(process, static_cast<long long>(GetCurrentProcessId()));
    EXPECT_TRUE(systemDisk().processRuns(process));
}

TEST(WindowsWhoAmI, AProcessRunsUntilItEnds) {
    TempFolder base;
    Saver saver(base.path, 0);
    ASSERT_TRUE(saver.started()) << "error " << saver.error();
    ASSERT_EQ(saver.readLine(), "ready");
    const long long process = saver.process();
    EXPECT_TRUE(systemDisk().processRuns(process));
    saver.kill();
    EXPECT_FALSE(systemDisk().processRuns(process));
    EXPECT_FALSE(systemDisk().processRuns(0));
    EXPECT_FALSE(systemDisk().processRuns(1LL << 40));
}

TEST(WindowsLock, ALockOfThisComputerIsTakenOverOnlyWhenItsProcessHasEnded) {
    // The saver saves Lou again and again, and so takes and gives up Lou's lock; Zoe's is the one
    // held in its name.
    TempFolder base;
    const std::string kemu1 = base.path + "\\Eleves\\KEMU1\\";
    const std::string lock = base.path + "\\Eleves\\Verrous\\Zoe";
    std::filesystem::create_directories(kemu1);
    std::filesystem::create_directories(base.path + "\\Eleves\\Verrous");
    Saver saver(base.path, 0);
    ASSERT_TRUE(saver.started()) << "error " << saver.error();
    ASSERT_EQ(saver.readLine(), "ready");
    const std::string held = computerName() + "\n" + std::to_string(saver.process()) +
                             "\n2026-01-05T09:14:03\n00000000000000ab\n" + systemDisk().processScope() +
                             "\n";

    // the saver's process runs: the lock is waited for, then the save gives up
    writeBytes(lock, held);
    auto start = std::chrono::steady_clock::now();
    {
        PlayerLock taken(systemDisk(), kemu1, "Zoe");
        EXPECT_EQ(taken.error(), EBUSY);
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kLockWaitMilliseconds));
    EXPECT_EQ(fileBytes(lock), held);

    // once it has ended, its lock is taken over at once
    saver.kill();
    writeBytes(lock, held);
    start = std::chrono::steady_clock::now();
    {
        PlayerLock taken(systemDisk(), kemu1, "Zoe");
        EXPECT_EQ(taken.error(), 0);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kLockWaitMilliseconds));
    EXPECT_FALSE(std::filesystem::exists(lock));
}

// Each program says what it is in Explorer's properties and in the installed programs, and
// carries its manifest: Windows 10 and 11, the user's own rights, each screen's scale.
TEST(WindowsPrograms, VersionInformationAndManifest) {
    std::vector<std::pair<std::string, std::string>> programs = {{CALQUINO_SIM, "calquino-sim"}};
#ifdef CALQUINO_BILAN
    programs.emplace_back(CALQUINO_BILAN, "calquino-bilan");
#endif
#ifdef CALQUINO_GAME
    programs.emplace_back(CALQUINO_GAME, "calquino");
#endif
    for (const auto& [path, name] : programs) {
        SCOPED_TRACE(name);
        const std::wstring file = wide(path);
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
        ASSERT_GT(size, 0u) << "no version information";
        std::vector<char> info(size);
        ASSERT_TRUE(GetFileVersionInfoW(file.c_str(), 0, size, info.data()));
        const auto value = [&](const wchar_t* key) {
            wchar_t* text = nullptr;
            UINT length = 0;
            const std::wstring query = std::wstring(L"\\StringFileInfo\\040c04b0\\") + key;
            if (!VerQueryValueW(info.data(), query.c_str(), reinterpret_cast<void**>(&text), &length) ||
                text == nullptr)
                return std::wstring();
            return std::wstring(text);
        };
        EXPECT_EQ(value(L"ProductName"), L"Calquino");
        EXPECT_EQ(value(L"ProductVersion"), wide(CALQUINO_VERSION));
        EXPECT_EQ(value(L"FileVersion"), wide(CALQUINO_VERSION));
        EXPECT_EQ(value(L"CompanyName"), L"Calquino");
        EXPECT_EQ(value(L"OriginalFilename"), wide(name + ".exe"));
        EXPECT_EQ(value(L"FileDescription").rfind(L"Calquino : ", 0), 0u);
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
        EXPECT_EQ(fixed->dwFileVersionMS, fixed->dwProductVersionMS);
        EXPECT_NE(fixed->dwFileVersionMS | fixed->dwFileVersionLS, 0u);

        HMODULE module = LoadLibraryExW(file.c_str(), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module, nullptr);
        HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
        ASSERT_NE(found, nullptr) << "no manifest";
        const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
        const std::string manifest(bytes, SizeofResource(module, found));
        FreeLibrary(module);
        for (const char* part :
             {"level=\"asInvoker\"", "PerMonitorV2", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"})
            EXPECT_NE(manifest.find(part), std::string::npos) << part;
    }
}

#ifdef CALQUINO_BILAN
// The class summary takes a folder named on its command line in any language: Windows hands a
// program its arguments in UTF-16, and in the ANSI code page only through argv.
TEST(WindowsClassSummary, AFolderWithAccentsOnTheCommandLine) {
    TempFolder base;
    const std::string folder =
        base.path + "\\\xC3\x89l\xC3\xA8ves de M. Dup\xC5\x91nt";  // Élèves de M. Dupőnt
    std::filesystem::create_directories(utf8Path(folder));
    writeBytes(folder +
                   "\\L\xC3\xA9"
                   "a",
               "*_*\r\n2\r\nTes r\xC3\xA9sultats :\r\n14/12/2026 -> Niveau 2 : 4 points.\r\n");
    const std::string csv = base.path + "\\classe.csv";
    std::wstring command =
        L"\"" + wide(CALQUINO_BILAN) + L"\" --csv \"" + wide(csv) + L"\" \"" + wide(folder) + L"\"";
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &start, &process));
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    EXPECT_EQ(code, 0u);
    EXPECT_NE(fileBytes(csv).find("L\xC3\xA9"
                                  "a"),
              std::string::npos)
        << fileBytes(csv);
}
#endif

}  // namespace
}  // namespace calquino::testing
