// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the lock file reader. Every input is the content of a lock found in the lock
// folder, left there by a program that no longer gives it up, in an in-memory player folder with
// a clock of its own:
//  - its token (lockTokenIn, heldLockTokens) is its fourth line when that is 16 hexadecimal
//    digits, and none otherwise;
//  - a PlayerLock takes it over: at once when it names this very process, or an ended process of
//    this machine's scope, otherwise once it has been seen unchanged for kStaleLockSeconds;
//  - the takeover removes the save the lock names, when it names one, and nothing else; the lock
//    then holds this program's five lines, and is given up without a file left behind.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/memory_disk.h"
#include "records/lock.h"
#include "records/player_io.h"

namespace {

using namespace calquino;
using Lines = std::vector<std::string>;

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "lock file fault: %s\n", what.c_str());
    std::abort();
}

void expect(bool ok, const std::string& what) {
    if (!ok) fault(what);
}

// A disk whose time passes only in its pauses, whose random numbers are a count, and on which the
// process numbers named by the input run or not.
class ClockedDisk : public fuzzing::MemoryDisk {
public:
    long long now = 1'000'000;
    int pauses = 0;
    std::uint64_t next = 0x00c0ffee00000000;
    bool othersRun = true;

    long long monotonicMilliseconds() override { return now; }
    void pause(int milliseconds) override {
        ++pauses;
        now += 250 + milliseconds;
    }
    std::uint64_t randomBits() override { return next++; }
    std::string processScope() override { return "portee"; }
    bool processRuns(long long process) override { return process == 1 || othersRun; }
};

Lines linesOf(const std::string& bytes) {
    Lines lines;
    std::string current;
    for (char c : bytes) {
        if (c == '\n') {
            lines.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    return lines;
}

bool allOf(const std::string& text, const char* allowed) {
    return text.find_first_not_of(allowed) == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string found(reinterpret_cast<const char*>(data), size);
    // The reader keeps the first 4 KiB of a lock and more; longer inputs say nothing new.
    if (found.size() > 4096) return 0;
    forgetLockObservations();
    ClockedDisk disk;
    disk.othersRun = found.size() % 3 != 0;
    disk.folders = {"m", "m/Eleves", "m/Eleves/KEMU1", "m/Eleves/Verrous"};
    const std::string playerFolder = "m/Eleves/KEMU1/";
    const std::string lockPath = "m/Eleves/Verrous/P";
    disk.files[lockPath] = found;
    disk.files["m/Eleves/KEMU1/P"] = "player file";
    disk.files["m/Eleves/KEMU1/Q"] = "another player file";

    const Lines lines = linesOf(found);
    const bool hasToken =
        lines.size() >= 4 && lines[3].size() == 16 && allOf(lines[3], "0123456789abcdef");
    const std::string token = hasToken ? lines[3] : "";
    expect(lockTokenIn(disk, lockPath) == token, "token of the lock");
    std::vector<std::string> tokens;
    expect(heldLockTokens(disk, playerFolder, tokens) == hasToken, "held tokens judged");
    if (hasToken) expect(tokens == std::vector<std::string>{token}, "held tokens");

    // The save the lock names, as its program would have named it.
    const bool namesProcess =
        lines.size() >= 2 && !lines[1].empty() && lines[1].size() <= 18 && allOf(lines[1], "0123456789");
    std::string save;
    if (hasToken && namesProcess && !lines[0].empty()) {
        save = "m/Eleves/" +
               temporaryFileName(lines[0], std::stoll(lines[1]), std::stoull(lines[3], nullptr, 16));
        disk.files[save] = "save under way";
    }
    const auto before = disk.files;

    const bool ended = namesProcess && lines.size() >= 5 && lines[4] == "portee" &&
                       (std::stoll(lines[1]) == 1 || !disk.othersRun);
    const long long start = disk.now;
    {
        PlayerLock lock(disk, playerFolder, "P", 30'000);
        expect(lock.error() == 0,
               "the abandoned lock was not taken over: " + std::to_string(lock.error()));
        if (ended)
            expect(disk.now == start, "a lock of an ended process waited for");
        else
            expect(disk.now - start >= kStaleLockSeconds * 1000, "a lock taken over too early");
        const Lines mine = linesOf(disk.files[lockPath]);
        expect(mine.size() == 5 && mine[0] == "memoire" && mine[1] == "1" && mine[4] == "portee",
               "the lock's lines");
        expect(lockTokenIn(disk, lockPath) == mine[3], "the new token");
        expect(lock.stillHeld() == 0, "the lock is not held");
        expect(!save.empty() || disk.files.size() == before.size(), "a file went");
        for (const auto& [name, bytes] : before) {
            if (name == lockPath) continue;
            if (name == save)
                expect(disk.files.count(name) == 0, "the abandoned save was left: " + name);
            else
                expect(disk.files.count(name) && disk.files[name] == bytes, "a file changed: " + name);
        }
    }
    expect(disk.files.count(lockPath) == 0, "the lock was not given up");
    for (const auto& [name, bytes] : disk.files)
        expect(name.rfind("m/Eleves/KEMU1/", 0) == 0, "a file left behind: " + name);
    return 0;
}
