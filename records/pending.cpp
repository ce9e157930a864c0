// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/pending.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "records/disk.h"
#include "records/errors.h"
#include "records/file_io.h"
#include "records/player_io.h"

namespace calquino {

namespace {

// Keeps results and answers that still await saving as small text files beside the player folder,
// and finds them again. The write functions refuse text that would break the line layout, format
// the rest and hand the bytes to writeNew, which both kinds share. The find functions go through
// findPending, which picks a kind by the end of the file name and lets the parser confirm it by
// the first line. Nothing is remembered between calls, and a finished pending file is not removed
// here: the caller gets its path for that.
constexpr std::string_view kResultsHeader = "calquino resultats";
constexpr std::string_view kAnswersHeader = "calquino reponses";
constexpr std::string_view kResultsEnd = ".resultats";
constexpr std::string_view kAnswersEnd = ".reponses";

// The views point into bytes, so they last only as long as the caller's buffer. Empty lines are
// kept: "a\n\nb" gives "a" and "", and the unfinished "b" is dropped.
std::vector<std::string_view> splitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) break;  // a torn last line is no line
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool plainLine(std::string_view text) {
    return text.find('\n') == std::string_view::npos && text.find('\r') == std::string_view::npos;
}

int writeNew(Disk& disk, const std::string& playerFolder, std::string_view ending,
             const std::string& bytes) {
    const std::string folder = pendingFolder(playerFolder);
    // EEXIST is no failure here, as the folder may have been made earlier or by another program.
    if (const int err = makeFolders(disk, folder); err != 0 && err != EEXIST) return err;
    std::string computer;
    long long process = 0;
    if (const int err = disk.whoAmI(computer, process)) return err;
    // A temporary name first, renamed once whole: a reader never takes half a file.
    const std::string name = temporaryFileName(computer, process, disk.randomBits());
    const std::string part = folder + name;
    // Cuts off the first character and the last four, so a name of 30 characters keeps the 25 in
    // between, then adds the ending. Only this final name is given the ending that findPending
    // looks for.
    const std::string final = folder + name.substr(1, name.size() - 5) + std::string(ending);
    int fd = -1;
    // Returns without unlinking: when the creation fails, a file under that name is not this
    // call's to remove.
    if (const int err = disk.open(part, OpenMode::CreateNew, fd)) return err;
    int err = writeAll(disk, fd, bytes);
    // The bytes are flushed before the rename, so that the final name does not appear ahead of its
    // contents if the computer stops.
    if (err == 0) err = disk.fsync(fd);
    // The file is closed even after a failed write, and the first error is the one kept. The
    // result of close counts too, since a network file system may report a lost write only then.
    const int closeErr = disk.close(fd);
    if (err == 0) err = closeErr;
    if (err == 0) err = disk.renameNoReplace(part, final);
    if (err != 0) disk.unlink(part);
    return err;
}

template <typename Found, typename Parse>
std::vector<Found> findPending(Disk& disk, const std::string& playerFolder, const std::string& pupil,
                               std::string_view ending, Parse parse) {
    std::vector<Found> found;
    const std::string folder = pendingFolder(playerFolder);
    std::vector<FolderEntry> entries;
    // A folder that cannot be listed gives the same empty result as one without pending files;
    // callers cannot tell the two apart.
    if (disk.list(folder, entries) != 0) return found;
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    for (const FolderEntry& entry : entries) {
        // The length is tested first because the subtraction below would wrap round for a name
        // shorter than the ending. A name that is nothing but the ending is passed over as well.
        if (entry.folder || entry.name.size() <= ending.size() ||
            entry.name.compare(entry.name.size() - ending.size(), ending.size(), ending) != 0)
            continue;
        std::string bytes;
        try {
            bytes = readWholeFile(disk, folder + entry.name);
        } catch (const IoError&) {
            continue;
        }
        Found one;
        one.path = folder + entry.name;
        // The parser must run before the name is compared, since it is what fills in the pupil.
        if (parse(bytes, one) && (pupil.empty() || one.pupilName() == pupil))
            found.push_back(std::move(one));
    }
    return found;
}

}  // namespace

std::string pendingFolder(const std::string& playerFolder) {
    return siblingFolder(playerFolder, std::string(kPendingFolderName));
}

std::string formatPendingResults(const PendingResults& results) {
    std::string bytes =
        std::string(kResultsHeader) + "\n" + results.pupil + "\n" + std::to_string(results.niveau) + "\n";
    for (const std::string& line : results.lines) bytes += line + "\n";
    return bytes;
}

bool parsePendingResults(std::string_view bytes, PendingResults& results) {
    const std::vector<std::string_view> lines = splitLines(bytes);
    if (lines.size() < 3 || lines[0] != kResultsHeader || lines[1].empty()) return false;
    const std::string_view level = lines[2];
    // At most nine characters, so the largest value is 999999999, which fits in 32 bits.
    if (level.empty() || level.size() > 9 ||
        level.find_first_not_of("0123456789-") != std::string_view::npos)
        return false;
    results.pupil = std::string(lines[1]);
    results.niveau = static_cast<std::int32_t>(std::stol(std::string(level)));
    results.lines.assign(lines.begin() + 3, lines.end());
    return true;
}

std::string formatPendingAnswers(const PendingAnswers& answers) {
    std::string bytes = std::string(kAnswersHeader) + "\n" + answers.pupil + "\n";
    // No LF is added here, unlike for history lines, so formatDetailLine has to supply the line
    // end itself.
    for (const DetailLine& line : answers.lines) bytes += formatDetailLine(line);
    return bytes;
}

bool parsePendingAnswers(std::string_view bytes, PendingAnswers& answers) {
    const std::vector<std::string_view> lines = splitLines(bytes);
    if (lines.size() < 2 || lines[0] != kAnswersHeader || lines[1].empty()) return false;
    answers.pupil = std::string(lines[1]);
    // Lines are appended one by one below, so those of an earlier use of the object must go first.
    answers.lines.clear();
    // A detail line that does not parse is dropped and the others are kept; the file still counts
    // as valid even if none is left.
    for (std::size_t i = 2; i < lines.size(); ++i)
        if (std::optional<DetailLine> line = parseDetailLine(lines[i])) answers.lines.push_back(*line);
    return true;
}

int writePendingResults(Disk& disk, const std::string& playerFolder, const PendingResults& results) {
    // A line break in the name would shift all that follows: "A\nB" would read back as pupil "A"
    // with "B" as the level. The checks come before any disk access, so EINVAL leaves the folder
    // untouched.
    if (!plainLine(results.pupil)) return EINVAL;
    for (const std::string& line : results.lines)
        if (!plainLine(line)) return EINVAL;
    return writeNew(disk, playerFolder, kResultsEnd, formatPendingResults(results));
}

int writePendingAnswers(Disk& disk, const std::string& playerFolder, const PendingAnswers& answers) {
    if (!plainLine(answers.pupil)) return EINVAL;
    return writeNew(disk, playerFolder, kAnswersEnd, formatPendingAnswers(answers));
}

namespace {
// Gives findPending one way to ask for the pupil, whichever kind of file it reads.
struct ResultsEntry : FoundPendingResults {
    const std::string& pupilName() const { return results.pupil; }
};
struct AnswersEntry : FoundPendingAnswers {
    const std::string& pupilName() const { return answers.pupil; }
};
}  // namespace

std::vector<FoundPendingResults> findPendingResults(Disk& disk, const std::string& playerFolder,
                                                    const std::string& pupil) {
    std::vector<FoundPendingResults> out;
    // Moving an entry into out keeps just its base part, which loses nothing because ResultsEntry
    // adds no data of its own.
    for (ResultsEntry& entry : findPending<ResultsEntry>(disk, playerFolder, pupil, kResultsEnd,
                                                         [](const std::string&bytes, ResultsEntry&e) {
                                                             return parsePendingResults(bytes, e.results);
                                                         }))
        out.push_back(std::move(entry));
    return out;
}

std::vector<FoundPendingAnswers> findPendingAnswers(Disk& disk, const std::string& playerFolder,
                                                    const std::string& pupil) {
    std::vector<FoundPendingAnswers> out;
    for (AnswersEntry& entry : findPending<AnswersEntry>(disk, playerFolder, pupil, kAnswersEnd,
                                                         [](const std::string&bytes, AnswersEntry&e) {
                                                             return parsePendingAnswers(bytes, e.answers);
                                                         }))
        out.push_back(std::move(entry));
    return out;
}

}  // namespace calquino
