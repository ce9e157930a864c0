// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file reading and safe whole-file replacing of player files, through a Disk. Failures raise
// IoError with the text of ioErrorText; a missing folder on the path reads as "Invalid filename".

#include <cstdint>
#include <string>
#include <string_view>

#include "records/disk.h"

namespace calquino {

class PlayerLock;

// A name that stays a single entry of the player folder: not empty, not "." or "..", without
// '/' or '\\' and without control characters (bytes below 32 and 127); on Windows without ':'
// either (a stream of a file, or a drive).
bool isPlainFileName(const std::string& name);

// Whether Windows would keep name as another name or cannot hold it: a final '.' or blank (which
// Windows drops, so that "Noé." and "Noé" would be one file while "Noé..tsv" stays apart), one of
// < > : " / \ | ? *, or a device name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, in any
// case) alone or before an extension. Written for every system so that it is tested everywhere;
// the game refuses such names on Windows.
bool windowsRefusesName(const std::string& name);

// True when path names a folder.
bool isFolder(Disk& disk, const std::string& path);

// True when path names something that exists and is not a folder.
bool isExistingFile(Disk& disk, const std::string& path);

// The folder that holds path, with its final separator: "a/b/c/" and "a/b/c" give "a/b/".
// Empty when path has no separator.
std::string parentFolder(const std::string& path);

// The player folder lies below the working folder (the program's, or the one a teacher names):
// Eleves, then KEMU1 in it.
inline constexpr std::string_view kPlayersParentName = "Eleves";
inline constexpr std::string_view kPlayerFolderName = "KEMU1";

// The player folder below baseFolder, with the system's separator between the names and at the end.
std::string playerFolder(const std::string& baseFolder);

// The player folder's path from the working folder as a teacher writes it, "/" between the names
// and none at the end.
std::string playerFolderPath();

// The folder named name beside a player folder (which ends with a separator), with its final
// separator: "Eleves/Details/" for "Eleves/KEMU1/" and the name "Details". A player folder named
// by "." or ".." (or empty) has no parent in its text: the result goes up from it instead.
std::string siblingFolder(const std::string& playerFolder, const std::string& name);

// Creates folder and its missing parents. Returns 0 when folder was created by this call, EEXIST
// when the name was already taken, or the errno of the failure.
int makeFolders(Disk& disk, const std::string& folder);

// Every byte of the file at path.
std::string readWholeFile(Disk& disk, const std::string& path);

// The name of the temporary file of a save made by a program (computer, process) under the lock
// whose token is token: ".calquino-<computer>-<process>-<16 hexadecimal digits>.tmp".
std::string temporaryFileName(const std::string& computer, long long process, std::uint64_t token);
// Whether name has the form of a temporary file of a save: one with a token.
bool isTemporaryName(const std::string& name);
// The 16 hexadecimal digits of a temporary file's name, "" for any other name.
std::string temporaryToken(const std::string& name);

// Removes from the parent of folder the temporary files that saves left there when their program
// was stopped in the middle (killed, the power cut, or its lock taken over): those whose lock is
// not held now. Judged by the locks alone, never by the files' times, which other computers'
// clocks set; a temporary file of a save under way, in this program or another one sharing the
// folder, is never touched. Failures are not reported.
void removeStaleTemporaries(Disk& disk, const std::string& folder);

// Makes folder + name hold exactly bytes, without ever leaving it half written, under the
// player's lock (held): the bytes go to the lock's temporary file in the parent of folder (same
// file system, and never listed as a player), which is flushed, and then, after a last look that
// the lock is still this program's own, renamed over folder + name; the folder is flushed after the
// rename. On any failure before the rename the old file stays as it was, no temporary file is
// left, and IoError is raised (a lock taken over meanwhile reads as ENOLCK). Once the rename is
// made the file is replaced and nothing is raised: a folder that cannot be flushed afterwards is
// passed over. The new file gets the permissions of a newly created file (0666 less the umask).
void replaceFile(Disk& disk, const std::string& folder, const std::string& name, const std::string& bytes,
                 PlayerLock& lock);

}  // namespace calquino
