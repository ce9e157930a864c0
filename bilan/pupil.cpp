// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bilan/pupil.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>

#include "bilan/file_kinds.h"
#include "bilan/text.h"
#include "records/disk.h"
#include "records/errors.h"
#include "records/file_io.h"
#include "records/player_file.h"
#include "records/whole_number.h"

namespace calquino::bilan {

namespace {

// A level line longer than this is cut in the reason a file is not a pupil.
constexpr std::size_t kShownLevelLine = 40;

// The first characters of a text, cut on a character boundary, with "…" when cut.
std::string shortened(const std::string& text) {
    // The cut below looks for character boundaries, so it works on the text validUtf8 gives back,
    // and the limit counts that text's bytes.
    const std::string valid = validUtf8(text);
    if (valid.size() <= kShownLevelLine) return valid;
    // Bytes of the form 10xxxxxx continue a character. With a two-byte é at bytes 39 and 40, end
    // steps back from 40 to 39 and the whole é is left out.
    std::size_t end = kShownLevelLine;
    while (end > 0 && (static_cast<unsigned char>(valid[end]) & 0xC0) == 0x80) --end;
    return valid.substr(0, end) + "…";
}

// Seconds since midnight of a detail line's yyyy-mm-ddThh:mm:ss.
int secondOfDay(const std::string& dateTime) {
    const auto two = [&](std::size_t at) { return (dateTime[at] - '0') * 10 + (dateTime[at + 1] - '0'); };
    // The length is tested before two() reads anything; a shorter text counts as midnight.
    // "2026-03-02T10:05:07" gives 10 * 3600 + 5 * 60 + 7 = 36307.
    return dateTime.size() >= 19 ? two(11) * 3600 + two(14) * 60 + two(17) : 0;
}

void readDetails(Disk& disk, const std::string& folder, int today, Pupil& pupil, const Pending* pending) {
    const std::string path = detailPath(folder, pupil.name);
    FileInfo info;
    std::string bytes;
    if (const int err = disk.stat(path, info)) {
        // A missing file is an ordinary case and leaves no error; any other failure keeps its
        // reason while hasDetailFile stays false.
        if (err != ENOENT && err != ENOTDIR) pupil.detailError = frenchIoError(err);
        // otherwise: no detail file
    } else {
        pupil.hasDetailFile = true;
        // A folder under that name is reported as EISDIR without trying to read it.
        if (const int err2 = info.folder ? EISDIR : readFile(disk, path, bytes))
            pupil.detailError = frenchIoError(err2);
        else
            pupil.details = readDetailLines(bytes);
    }
    // Pending answers go after the file's, because sumGrid takes later lines as the more recent
    // ones. They are added even when the file is missing or unreadable, and before the sums are
    // counted.
    if (pending)
        pupil.details.insert(pupil.details.end(), pending->answers.begin(), pending->answers.end());
    if (!pupil.details.empty()) pupil.sums = sumGrid(pupil.details, today);
}

}  // namespace

bool systemFile(std::string_view name) {
    // Windows' folder settings and picture caches, macOS's folder settings, the resource forks it
    // writes beside each file on a share ("._Lou") and the icon of a folder ("Icon" and a CR).
    const auto lower = [](std::string_view text) {
        // Only ASCII letters are folded, so the bytes of accented letters stay as they are and the
        // locale plays no part.
        std::string out(text);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    };
    const std::string folded = lower(name);
    for (const char* system : {"desktop.ini", "thumbs.db", "ehthumbs.db", "ehthumbs_vista.db",
                               ".ds_store", ".localized", "icon\r"})
        if (folded == system) return true;
    // Searching backwards from position 0 can only match at the start of the name.
    return name.rfind("._", 0) == 0;
}

std::vector<SessionDay> sessionDays(const std::vector<Result>& results,
                                    const std::vector<DetailLine>& details) {
    std::map<int, std::pair<int, int>> days;  // day: results, periods seen in the answers
    // The results come day by day: a run of results of one day is counted on the same entry.
    const Date* lastDate = nullptr;
    int* count = nullptr;
    // Results without a date are passed over here; Pupil::sessionCount adds them back through
    // undated.
    for (const Result& r : results)
        if (r.date) {
            // A std::map never moves its entries, so count stays valid while other days are
            // inserted. A day that comes back later in the file finds its old entry again.
            if (!lastDate || *lastDate != *r.date) count = &days[dayNumber(*r.date)].first;
            lastDate = &*r.date;
            ++*count;
        }
    int periodDay = 0, periodStart = 0;
    bool inPeriod = false;
    DetailDays detailDay;
    for (const DetailLine& line : details) {
        const std::optional<int> day = detailDay(line.date);
        if (!day) continue;
        const int second = secondOfDay(line.date);
        // A period opens at the first answer, on a new day, when the clock goes back, or more than
        // 100 seconds after the period's first answer. After a start at 10:00:00, an answer at
        // 10:01:40 still belongs to it and one at 10:01:41 opens the next. periodStart moves only
        // then, so steady answers cannot stretch a period.
        if (!inPeriod || *day != periodDay || second < periodStart ||
            second - periodStart > kPeriodSeconds) {
            ++days[*day].second;
            periodDay = *day;
            periodStart = second;
            inPeriod = true;
        }
    }
    std::vector<SessionDay> out;
    out.reserve(days.size());
    // The map's order gives the oldest day first. The two counts describe the same play, so the
    // larger is taken, not their sum: 3 results and 4 periods in the answers give 4 sessions, 1
    // without a point; 3 results and no answers give 3 and 0.
    for (const auto& [day, counts] : days)
        out.push_back(
            {day, std::max(counts.first, counts.second), std::max(0, counts.second - counts.first)});
    return out;
}

int minutesOf(int sessions) {
    // Adding 30 before the whole division rounds to the nearest minute: 1 period is 130 / 60 = 2,
    // 2 periods are 230 / 60 = 3.
    return (sessions * kPeriodSeconds + 30) / 60;
}

std::vector<WeekPlay> weeklyPlay(const std::vector<SessionDay>& days, int today) {
    std::vector<WeekPlay> weeks;
    if (days.empty()) return weeks;
    const auto mondayOf = [](int day) { return day - weekDay(dateOfDay(day)); };
    // A day later than today, from a clock set wrong, still gets its week; without it the index
    // below would run past the end.
    const int last = std::max(today, days.back().day);
    for (int monday = mondayOf(days.front().day); monday <= last; monday += 7)
        weeks.push_back({monday, 0, 0});
    for (const SessionDay& d : days) {
        // Both days are Mondays, so the difference is a multiple of 7: 21 days after the first
        // Monday is index 3. days must come oldest first, or the index could be negative.
        WeekPlay& w = weeks[static_cast<std::size_t>((mondayOf(d.day) - weeks.front().monday) / 7)];
        w.sessions += d.sessions;
    }
    // Minutes come from the week's total, so rounding happens once: three days of one period make
    // 5 minutes, not 3 * 2 = 6.
    for (WeekPlay& w : weeks) w.minutes = minutesOf(w.sessions);
    return weeks;
}

int Pupil::sessionCount() const {
    int n = undated;
    for (const SessionDay& d : sessions) n += d.sessions;
    return n;
}

int Pupil::sessionsWithoutPoint() const {
    int n = 0;
    for (const SessionDay& d : sessions) n += d.withoutPoint;
    return n;
}

// The early returns are for files that are no pupil's. A pupil's file with a problem sets toCheck
// and goes on, so that whatever can still be read is kept.
Pupil readPupil(Disk& disk, const std::string& folder, const std::string& name, int today,
                const DateReader& dates, bool withDetails, const Pending* pending) {
    Pupil pupil;
    pupil.name = name;
    const std::string nbsp(kNbsp);
    if (!name.empty() && name.back() == '~') {
        pupil.notPupil = "copie de sauvegarde d'un éditeur de texte";
        return pupil;
    }
    std::string bytes;
    std::vector<Readings> readings;
    bool ambiguous = false;
    if (const int err = readFile(disk, folder + name, bytes)) {
        if (!plainFile(folder + name)) {
            pupil.notPupil = "pas un fichier ordinaire (un tube, un périphérique…)";
            return pupil;
        }
        pupil.toCheck = "la fiche ne peut pas être lue" + nbsp + ": " + frenchIoError(err);
        pupil.whatToDo = err == EACCES || err == EPERM
                             ? "donner le droit de lire ce fichier au compte qui fait le bilan, ou faire "
                               "le bilan avec le compte sous lequel jouent les élèves"
                             : "vérifier le disque ou le partage réseau, puis refaire le bilan";
    } else if (bytes.empty()) {
        pupil.toCheck = "la fiche est vide";
        pupil.whatToDo = "remettre la fiche depuis une sauvegarde" + nbsp +
                         "; sinon, supprimer ce fichier et inscrire l'élève à nouveau (au niveau 1)";
    } else {
        PlayerFileLines lines = readPlayerFile(bytes);
        // A text editor may have put a byte order mark in front; the game reads such a file too.
        if (lines.header != kHeaderLine && lines.header != "\xEF\xBB\xBF" + std::string(kHeaderLine)) {
            pupil.notPupil = "ne commence pas par la ligne «" + nbsp + std::string(kHeaderLine) + nbsp +
                             "» d'une fiche d'élève";
            return pupil;
        }
        try {
            // When the conversion throws, neither line takes effect: level stays 0 and levelRead
            // false.
            pupil.level = strToInt(lines.levelLine);
            pupil.levelRead = true;
        } catch (const ConversionError&) {
            pupil.toCheck = "niveau illisible" + nbsp + ": " +
                            (lines.levelLine.empty() ? "la deuxième ligne, celle du niveau, est vide"
                                                     : "«" + nbsp + shortened(lines.levelLine) + nbsp +
                                                           "» n'est pas un nombre entier");
            pupil.whatToDo =
                "ouvrir la fiche dans un éditeur de texte et écrire le niveau de l'élève (de 1 "
                "à 8) seul sur la deuxième ligne" +
                nbsp + "; d'ici là, le jeu ne peut pas charger cet élève";
        }
        // Pending lines join the history before the loop below, so they are parsed like the file's
        // own. A pending level does not replace an unreadable one: the file still needs mending.
        if (pending) {
            lines.history.insert(lines.history.end(), pending->history.begin(), pending->history.end());
            if (pending->hasLevel && pupil.levelRead) pupil.level = pending->level;
        }
        std::string previousText;  // the results of one day share their date text: read it once
        // readings gets exactly one entry for each entry of results, in the same order; the dates
        // are put back by index further down.
        for (auto& line : lines.history) {
            if (std::optional<ResultLine> result = parseResultLine(line)) {
                pupil.results.push_back({std::nullopt, result->level, result->points});
                if (!readings.empty() && result->dateText == previousText) {
                    readings.push_back(readings.back());
                } else {
                    readings.push_back(dates.readings(result->dateText));
                    // The text is moved away only after dates has read it.
                    previousText = std::move(result->dateText);
                }
                // More than one reading means that day and month can be swapped, as 03/04 may be 3
                // April or 4 March.
                ambiguous = ambiguous || readings.back().size() > 1;
            } else if (!line.empty() && line != kTitleLine) {
                pupil.notes.push_back(std::move(line));
            }
        }
    }
    // This comes before the dates are chosen, because the days with answers help to choose between
    // readings.
    if (withDetails || ambiguous) readDetails(disk, folder, today, pupil, pending);
    if (!readings.empty()) {
        // The days with answers: the lines come day by day, so a day is read once per run of lines.
        std::vector<int> played;
        std::string_view previous;
        for (const DetailLine& line : pupil.details) {
            // Without an ambiguous date the days with answers are not needed, and played stays
            // empty.
            if (!ambiguous) break;
            const std::string_view day = std::string_view(line.date).substr(0, 10);
            if (day == previous) continue;
            previous = day;
            if (const std::optional<int> number = detailDay(line.date)) played.push_back(*number);
        }
        std::sort(played.begin(), played.end());
        // unique removes only neighbouring duplicates, hence the sort before it.
        played.erase(std::unique(played.begin(), played.end()), played.end());
        const std::vector<std::optional<Date>> chosen =
            chooseDates(readings, played, dates.regionDayFirst());
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            pupil.results[i].date = chosen[i];
            if (!chosen[i]) ++pupil.undated;
        }
    }
    // Dropped before sessionDays runs, so that periods seen only in the answers are not counted
    // for a caller who did not ask for details, whether or not a date was ambiguous.
    if (!withDetails) {
        // read only to tell day and month apart
        pupil.details.clear();
        pupil.hasDetailFile = false;
        pupil.detailError.clear();
        pupil.sums = {};
    }
    // Left to the end, as it needs the chosen dates and the final details.
    pupil.sessions = sessionDays(pupil.results, pupil.details);
    return pupil;
}

}  // namespace calquino::bilan
