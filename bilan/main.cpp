// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// calquino-bilan: the class summary of a player folder, as an HTML page and as a CSV table.
//
//   calquino-bilan [--html FILE] [--csv FILE] [--csv-details FILE] [--open] [FOLDER]
//
// Exit codes: 0 the summary was written (also when some player files could not be read: they are
// listed with their error); 1 the folder cannot be listed (nothing is written) or an output cannot
// be written; 2 a usage error.

#include <QCollator>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bilan/dates.h"
#include "bilan/desktop.h"
#include "bilan/figures.h"
#include "bilan/history.h"
#include "bilan/options.h"
#include "bilan/page.h"
#include "bilan/pupil.h"
#include "bilan/table.h"
#include "bilan/target.h"
#include "bilan/text.h"
#include "records/date_text.h"
#include "records/details.h"
#include "records/disk.h"
#include "records/lock.h"
#include "records/pending.h"
#include "records/platform.h"
#include "records/player_io.h"

#ifndef CALQUINO_VERSION
// Makes the class summary from start to end. run reads the options, lists and sorts the pupils'
// files, and sets up a Target for each output, checking them before it reads a pupil. Then either
// one pupil's sheet is written, or the pupils pass one at a time through the figures, the page,
// the sheets and the tables. finish is called on the targets last, and the browser opens only
// after that. Failures go to standard error and, with --open, to a page; a text that could not be
// shown so travels back through box to main.
#define CALQUINO_VERSION "0"
#endif

namespace calquino::bilan {
namespace {

constexpr const char* kProgram = "calquino-bilan";
constexpr const char* kPageName = "bilan-de-la-classe.html";
constexpr const char* kSheetsName = "bilan-des-eleves.html";  // beside the page of --open

// Sends the same bytes to several targets, so that the page is produced once for the --html files
// and for --open. It does not own the targets: run does.
class Fan : public Output {
public:
    std::vector<Target*> targets;
    void write(std::string_view bytes) override {
        for (Target* t : targets) t->write(bytes);
    }
};

// Standard error only; showing the problem on a page or in a box is left to the caller.
void fail(const std::string& message) {
    std::fprintf(stderr, "%s\u00A0: %s\n", kProgram, message.c_str());
}

// Kept as a std::string so that literals and strings can be joined to it with +.
const std::string kSp(kNbsp);

std::string guillemets(const std::string& text) {
    return "«" + kSp + text + kSp + "»";
}

// What the teacher can do when the summary, started without a folder, finds none of the pupils'
// files where it looks.
std::string launchHelp() {
    // The default folder is relative to the folder the summary is started in, so each text
    // explains how that system's shortcut sets it: its "Démarrer dans" field on Windows, its Path=
    // line elsewhere.
    if (kWindows)
        return "le bilan lit le dossier " + playerFolderPath() +
               " du dossier où il est lancé. Depuis le raccourci «" + kSp + "Bilan de la classe" + kSp +
               "», c'est le dossier de la classe choisi à l'installation (le champ «" + kSp +
               "Démarrer dans" + kSp + "» des propriétés du raccourci)" + kSp +
               ": y mettre le dossier où les élèves jouent, celui qui contient le dossier " +
               std::string(kPlayersParentName) + ", ou installer de nouveau en choisissant ce dossier.";
    return "le bilan lit le dossier " + playerFolderPath() +
           " du dossier où il est lancé. Depuis le menu, c'est le dossier de la ligne Path= de son "
           "raccourci, fr.calquino.calquino.bilan.desktop (sans cette ligne, le dossier personnel)" +
           kSp + ": y écrire le dossier où les élèves jouent, celui qui contient le dossier " +
           std::string(kPlayersParentName) +
           " (par exemple, copier le raccourci dans ~/.local/share/applications et y ajouter la "
           "ligne Path=/home/classe). Ou bien, dans un terminal" +
           kSp + ": calquino-bilan --open CHEMIN/" + std::string(kPlayersParentName) + "/" +
           std::string(kPlayerFolderName) +
           ". Si les élèves jouent sous un autre compte, leur dossier doit pouvoir être lu par celui-ci.";
}

// Works on the text of the path, without asking the disk, so it also serves for a folder that does
// not exist. Started in /home/classe, "a/../b" gives /home/classe/b.
std::string absolute(const std::string& path) {
    return QDir::toNativeSeparators(
               QDir::cleanPath(QDir::current().absoluteFilePath(QString::fromStdString(path))))
        .toStdString();
}

std::string currentFolder() {
    return QDir::toNativeSeparators(QDir::currentPath()).toStdString();
}

// Where the rows of the page link to for the sheets: the file's name when both files are in one
// folder, else the sheets' full path as a file address; nothing when the sheets go to standard
// output.
std::string sheetsLink(const std::string& sheets, const std::string& page) {
    if (sheets == "-") return {};
    const QFileInfo sheetsFile(QString::fromStdString(sheets));
    // Folders are compared in absolute form: run in /home/classe, sheets "fiches.html" and page
    // "/home/classe/bilan.html" share a folder, and the link is just "fiches.html". Such a link
    // still works when both files are moved together.
    if (!page.empty() && page != "-" &&
        QFileInfo(QString::fromStdString(page)).absolutePath() == sheetsFile.absolutePath())
        return sheetsFile.fileName().toStdString();
    // Fully encoded, so that spaces and accents in the path become percent codes a link can hold.
    return QUrl::fromLocalFile(sheetsFile.absoluteFilePath()).toString(QUrl::FullyEncoded).toStdString();
}

// The names the game's chooser lists, in French alphabetical order.
std::vector<std::string> frenchOrder(std::vector<std::string> names) {
    QCollator collator{QLocale(QLocale::French, QLocale::France)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The collation key is worked out once per name and kept beside it, instead of collating the
    // names again at each comparison of the sort.
    struct Keyed {
        QCollatorSortKey key;
        std::string name;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(names.size());
    // The key must be made before the name is moved away. The braces guarantee it, as their
    // elements are evaluated from left to right.
    for (auto& name : names)
        keyed.push_back({collator.sortKey(QString::fromUtf8(name)), std::move(name)});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        const int order = a.key.compare(b.key);
        // Names the collator holds equal, such as "max" and "Max", are settled by their bytes,
        // "Max" first, so the order does not depend on how the disk lists them.
        return order != 0 ? order < 0 : a.name < b.name;
    });
    std::vector<std::string> sorted;
    sorted.reserve(keyed.size());
    for (auto& k : keyed) sorted.push_back(std::move(k.name));
    return sorted;
}

// The folder of the page that --open writes: the user's cache folder, made if missing; empty when
// it cannot be made.
std::string cacheFolder() {
    // This location contains the application's name, which main sets before it calls run.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (cache.isEmpty() || !QDir().mkpath(cache)) return {};
    return cache.toStdString();
}

// With --open, a failure opens a page that says what was looked for, where, and what to do: in
// the cache folder, or else in the temporary folder. When no page can be written or opened, the
// text for a message box is returned (empty when the page opened).
std::string showProblem(const Problem& problem) {
    const std::string html = problemPage(problem);
    std::string error;
    // A failure to write and a failure to open the browser are treated alike: the next folder is
    // tried. The first page that opens ends the search, and the empty result tells the caller that
    // no box is needed.
    for (const std::string& folder : {cacheFolder(), QDir::tempPath().toStdString()}) {
        if (folder.empty()) continue;
        // In the cache folder this is the very path of the --open page, so the problem takes the
        // place of an earlier summary there.
        Target page(systemDisk(), folder + "/" + kPageName);
        page.write(html);
        error = page.finish();
        if (error.empty()) error = openInBrowser(page.path());
        if (error.empty()) return {};
    }
    // The box says the same as the page, from the same four parts of the problem.
    return problem.title + "\n\nCe qui a été cherché" + kSp + ": " + problem.looked + "\n\nOù" + kSp +
           ": " + problem.where + "\n\nQue faire" + kSp + ": " + problem.whatToDo;
}

// Why the player folder cannot be listed, for the page of --open; line gets the one line of
// standard error.
Problem folderProblem(const Options& options, bool folderGiven, int err, std::string& line) {
    Problem problem;
    const std::string full = absolute(options.folder);
    FileInfo info;
    const bool exists = systemDisk().stat(options.folder, info) == 0;
    // The order of the tests matters. A file standing where the folder should be is named as such
    // whatever err holds; a missing path, or one that crosses a file (ENOTDIR), is "introuvable";
    // for the rest the system's own reason is given.
    const std::string what = exists && !info.folder ? "n'est pas un dossier"
                             : err == ENOENT || err == ENOTDIR
                                 ? "est introuvable"
                                 : "ne peut pas être lu" + kSp + ": " + frenchIoError(err);
    if (folderGiven) {
        problem.title = "Le dossier " + guillemets(options.folder) + " " + what;
        problem.looked =
            "le dossier des fiches des élèves " + guillemets(options.folder) + ", donné à la commande";
        problem.where = full;
    } else {
        problem.title = "Le dossier des élèves " + what;
        problem.looked = "le dossier des fiches des élèves, " + playerFolderPath();
        problem.where = "dans le dossier " + guillemets(currentFolder()) +
                        ", celui où le bilan a été lancé (chemin complet" + kSp + ": " + full + ")";
    }
    line = "le dossier " + guillemets(options.folder) + " " + what +
           (folderGiven ? std::string() : " (cherché dans " + currentFolder() + ")");
    // Advice on access rights fits only a folder that is there and still cannot be listed.
    // Otherwise the path is in doubt: a given one is to be checked, and the default one calls for
    // the launch help.
    if (exists && info.folder && err != ENOENT && err != ENOTDIR)
        problem.whatToDo =
            "donner au compte qui fait le bilan le droit de lire ce dossier, ou faire le bilan "
            "avec le compte sous lequel jouent les élèves.";
    else if (folderGiven)
        problem.whatToDo = "vérifier le chemin du dossier donné (le dossier " +
                           std::string(kPlayerFolderName) + " qui est dans le dossier " +
                           std::string(kPlayersParentName) + ", là où jouent les élèves)" + kSp +
                           "; sans dossier, " + launchHelp();
    else
        problem.whatToDo = launchHelp();
    return problem;
}

// The summary from the arguments that follow the program's name; box gets the text of a message
// box when --open could show nothing else.
int run(const std::vector<std::string>& arguments, std::string& box) {
    Options options;
    // Looked up in the raw arguments, because parseOptions can throw before options.open is set,
    // and a shortcut's user sees no standard error.
    const bool wantsPage = std::find(arguments.begin(), arguments.end(), "--open") != arguments.end();
    try {
        switch (parseOptions(arguments, options)) {
        case Request::Help: std::fputs(usage().c_str(), stdout); return 0;
        case Request::Version: std::printf("%s %s\n", kProgram, CALQUINO_VERSION); return 0;
        case Request::Summary: break;
        }
    } catch (const UsageError& e) {
        fail(e.message);
        std::fputs(usage().c_str(), stderr);
        if (wantsPage) {
            std::string command = kProgram;
            for (const std::string& argument : arguments) command += " " + argument;
            box = showProblem(
                {"Le bilan a été lancé avec une commande incorrecte" + kSp + ": " + e.message,
                 "la commande " + guillemets(command), currentFolder(),
                 "corriger la commande du raccourci" + kSp + ": calquino-bilan --open [DOSSIER]."});
        }
        return 2;
    }
    // Worked out by looking for the folder's text among the arguments. The default path typed in
    // full counts as not given, so its messages speak of the folder the summary was started in.
    bool folderGiven = false;
    for (const std::string& argument : arguments) folderGiven = folderGiven || argument == options.folder;
    folderGiven = folderGiven && options.folder != playerFolderPath();

    std::string folder = options.folder;
    // back() needs a non-empty folder. The form with the end slash is the one passed on to the
    // listing, the pending files and readPupil; messages keep options.folder as it was given.
    if (folder.back() != '/') folder += '/';
    Disk& disk = systemDisk();
    std::vector<FolderEntry> entries;
    // Listed before any Target is made, so that a failure here leaves the --html and --csv files
    // alone.
    if (int err = disk.list(folder, entries)) {
        std::string line;
        const Problem problem = folderProblem(options, folderGiven, err, line);
        fail(line);
        if (options.open) box = showProblem(problem);
        return 1;
    }
    std::vector<std::string> names;
    std::string subfolder;  // the folder of the pupils' files, when the parent was given
    for (auto& entry : entries) {
        // Only remembered, not entered: it serves the message shown when no pupil is found, which
        // points to this folder.
        if (entry.folder && entry.name == kPlayerFolderName) subfolder = entry.name;
        // A save's temporary file or a lock's leftover is no pupil, and shown nowhere.
        if (!entry.folder && !systemFile(entry.name) && !isTemporaryName(entry.name) &&
            !isLockAsideName(entry.name))
            names.push_back(std::move(entry.name));
    }
    names = frenchOrder(std::move(names));

    // Owns the outputs, in the order they will be finished. Each Target is allocated on its own,
    // so the plain pointers kept in pageOut, csvOut and the others stay valid while the vector
    // grows.
    std::vector<std::unique_ptr<Target>> targets;
    Fan pageOut;
    for (const auto& path : options.html) {
        targets.push_back(std::make_unique<Target>(disk, path));
        pageOut.targets.push_back(targets.back().get());
    }
    std::string openPath;
    if (options.open) {
        const std::string cache = cacheFolder();
        if (cache.empty()) {
            const std::string where =
                QStandardPaths::writableLocation(QStandardPaths::CacheLocation).toStdString();
            fail("le dossier de cache ne peut pas être créé" + kSp + ": " + where);
            box = showProblem(
                {"Le bilan ne peut pas être écrit", "le dossier de cache où va la page du bilan", where,
                 "vérifier que ce dossier peut être créé et écrit par ce compte (place sur le "
                 "disque, droits), puis refaire le bilan."});
            return 1;
        }
        // The name is fixed, so the next --open finds the history file again beside the page.
        openPath = cache + "/" + kPageName;
        // --open asks for the sheets by itself; a place given in the options is kept.
        if (options.sheets.empty()) options.sheets = cache + "/" + kSheetsName;
        targets.push_back(std::make_unique<Target>(disk, openPath));
        pageOut.targets.push_back(targets.back().get());
    }
    Target* csvOut = nullptr;
    if (!options.csv.empty()) {
        targets.push_back(std::make_unique<Target>(disk, options.csv));
        csvOut = targets.back().get();
    }
    Target* detailsOut = nullptr;
    if (!options.csvDetails.empty()) {
        targets.push_back(std::make_unique<Target>(disk, options.csvDetails));
        detailsOut = targets.back().get();
    }
    // The history file beside the page, for "Depuis le dernier bilan".
    std::string historyPath;
    // Cuts the five characters of ".html" from the page's name, which gives
    // bilan-de-la-classe-historique.tsv. This relies on kPageName ending so. With both --open and
    // --html, the history goes with the --open page.
    if (options.open)
        historyPath = openPath.substr(0, openPath.size() - 5) + "-historique.tsv";
    else if (!options.html.empty() && options.html.front() != "-") {
        historyPath = options.html.front();
        // Only a ".html" ending is cut: "classe.html" gives "classe-historique.tsv", while
        // "classe.htm" gives "classe.htm-historique.tsv". A page sent to standard output has no
        // history.
        if (historyPath.size() > 5 && historyPath.compare(historyPath.size() - 5, 5, ".html") == 0)
            historyPath.resize(historyPath.size() - 5);
        historyPath += "-historique.tsv";
    }
    std::optional<Snapshot> before;
    // Left out for a single pupil, since that path never fills the figures the history is made
    // from. The old text is read before a Target is set on the same path.
    if (!historyPath.empty() && !options.pupilGiven) {
        try {
            before = parseSnapshot(readWholeFile(disk, historyPath));
        } catch (...) {
            // no history yet, or one that cannot be read: this summary starts one
        }
        targets.push_back(std::make_unique<Target>(disk, historyPath));
    }
    // back() is the history file only because it was the last one added; a target added between
    // the two would be taken for it.
    Target* historyOut = historyPath.empty() || options.pupilGiven ? nullptr : targets.back().get();
    Target* sheetsOut = nullptr;
    if (!options.sheets.empty()) {
        targets.push_back(std::make_unique<Target>(disk, options.sheets));
        sheetsOut = targets.back().get();
    }
    // Used both before the reading and at the end. It may run once per failing output, and box
    // then keeps what the last call returned.
    const auto writeProblem = [&](const Target& t, const std::string& error) {
        fail(guillemets(t.path()) + " ne peut pas être écrit" + kSp + ": " + error);
        if (options.open)
            box = showProblem(
                {"Le bilan ne peut pas être écrit" + kSp + ": " + error, "écrire " + guillemets(t.path()),
                 absolute(t.path()),
                 "vérifier que le dossier de ce fichier existe, qu'il reste de la place sur le disque "
                 "et que ce compte peut y écrire, puis refaire le bilan."});
    };
    // Checked before the pupils are read, so that a class is not read through for an output
    // already known to fail. The first failure ends the run.
    for (const auto& t : targets)
        if (!t->error().empty()) {
            writeProblem(*t, t->error());
            return 1;
        }

    // Taken once, so that the week, the absences and the history agree even if midnight passes
    // during the run.
    const QDate now = QDate::currentDate();
    const Date today{now.year(), now.month(), now.day()};
    const DateReader dates(regionDatePattern());

    if (options.pupilGiven) {
        // One pupil's sheet: only that pupil is read.
        if (std::find(names.begin(), names.end(), options.pupil) == names.end()) {
            fail("aucune fiche d'élève " + guillemets(options.pupil) + " dans le dossier " +
                 guillemets(absolute(options.folder)));
            return 1;
        }
        // Several waiting files may belong to the pupil: their lines are added up, and the level
        // is that of the last file found.
        Pending waiting;
        for (FoundPendingResults& found : findPendingResults(disk, folder, options.pupil)) {
            waiting.hasLevel = true;
            waiting.level = found.results.niveau;
            for (std::string& line : found.results.lines) waiting.history.push_back(std::move(line));
        }
        for (FoundPendingAnswers& found : findPendingAnswers(disk, folder, options.pupil))
            for (DetailLine& line : found.answers.lines) waiting.answers.push_back(std::move(line));
        const Pupil pupil =
            readPupil(disk, folder, options.pupil, dayNumber(today), dates, true, &waiting);
        if (!pupil.isPupil()) {
            fail(options.pupil + kSp + ": " + pupil.notPupil);
            return 1;
        }
        pageOut.write(sheetsHead("Fiche " + ofName(pupil.name)) + pupilSheet(pupil, today, 0) +
                      sheetsFoot());
        int status = 0;
        // The loop goes on after a failure, so that one output that cannot be written does not
        // hold back the others.
        for (const auto& t : targets)
            if (const std::string error = t->finish(); !error.empty()) {
                writeProblem(*t, error);
                status = 1;
            }
        return status;
    }

    ClassFigures figures(today);
    Page page(options.folder, today);
    page.setHistory(historyOut != nullptr, std::move(before));
    if (sheetsOut) {
        // The link is worked out for one page: that of --open, else the first --html, else none.
        page.setSheets(sheetsLink(options.sheets, options.open           ? openPath
                                                  : options.html.empty() ? ""
                                                                         : options.html.front()));
        sheetsOut->write(sheetsHead("Fiches des élèves"));
    }
    std::unique_ptr<ResultTable> table;
    if (csvOut) table = std::make_unique<ResultTable>(*csvOut);
    std::unique_ptr<DetailTable> details;
    if (detailsOut) details = std::make_unique<DetailTable>(*detailsOut);
    const bool withPage = !pageOut.targets.empty();
    // The detailed answers are asked for only when an output uses them; --csv alone does without.
    const bool withDetails = details || withPage || sheetsOut;
    // Results and answers that waited in Eleves/EnAttente when a program could not save them.
    std::map<std::string, Pending> pending;
    // Gathered for the whole class before the loop, so that the waiting files are searched once
    // and not once per pupil. The map makes a pupil's entry at its first use.
    for (FoundPendingResults& found : findPendingResults(disk, folder, "")) {
        Pending& p = pending[found.results.pupil];
        p.hasLevel = true;
        p.level = found.results.niveau;
        for (std::string& line : found.results.lines) p.history.push_back(std::move(line));
    }
    for (FoundPendingAnswers& found : findPendingAnswers(disk, folder, ""))
        for (DetailLine& line : found.answers.lines)
            pending[found.answers.pupil].answers.push_back(std::move(line));
    // Counted here and not taken from figures, which stays empty when no page is asked for.
    int pupils = 0;
    for (const auto& name : names) {
        // find, unlike [], adds no entry for a pupil with nothing waiting; readPupil then gets a
        // null pointer.
        const auto waiting = pending.find(name);
        const Pupil pupil = readPupil(disk, folder, name, dayNumber(today), dates, withDetails,
                                      waiting == pending.end() ? nullptr : &waiting->second);
        // None of these messages stops the loop or changes the exit code: the file is reported and
        // the reading goes on.
        if (!pupil.isPupil()) fail(name + kSp + ": " + pupil.notPupil);
        if (!pupil.toCheck.empty()) fail(name + kSp + ": fiche à vérifier, " + pupil.toCheck);
        if (!pupil.detailError.empty())
            fail(name + " (détail des réponses)" + kSp + ": " + pupil.detailError);
        // pupils is read before it is raised, so the sheets are numbered from 0 like the rows in
        // figures.briefs. The two lines must keep this order.
        if (sheetsOut && pupil.isPupil()) sheetsOut->write(pupilSheet(pupil, today, pupils));
        pupils += pupil.isPupil();
        if (withPage) {
            figures.add(pupil);
            page.add(pupil);
        }
        // The tables are handed the files that are not pupils too, as the page is.
        if (table) table->add(pupil);
        if (details) details->add(pupil);
    }
    // An empty class is no failure: the page is still written, with help on where to look, and the
    // exit code is unaffected.
    if (pupils == 0) {
        const std::string full = absolute(options.folder);
        fail("aucune fiche d'élève dans le dossier " + guillemets(full) +
             (subfolder.empty() ? std::string()
                                : kSp + "; il contient le dossier " + guillemets(subfolder) +
                                      ", sans doute celui des élèves"));
        page.setEmptyFolderHelp(full, subfolder, folderGiven ? std::string() : launchHelp());
    }
    // An error here returns before finish has been called on any target.
    if (withPage)
        if (const std::string error = page.write(pageOut, figures); !error.empty()) {
            fail(error);
            if (options.open)
                box = showProblem(
                    {"Le bilan ne peut pas être écrit", "le fichier temporaire du bilan",
                     QDir::tempPath().toStdString(),
                     "vérifier qu'il reste de la place sur le disque, puis refaire le bilan."});
            return 1;
        }

    if (sheetsOut) sheetsOut->write(sheetsFoot());
    // briefs is filled only when there is a page. That holds here, since a history path comes from
    // --open or from the first --html.
    if (historyOut) historyOut->write(formatSnapshot(snapshotOf(figures.briefs, dayNumber(today))));
    int status = 0;
    for (const auto& t : targets)
        if (const std::string error = t->finish(); !error.empty()) {
            writeProblem(*t, error);
            status = 1;
        }
    // Waits for finish to succeed on all targets, so the browser is not sent to a page that is
    // missing or out of date.
    if (status == 0 && options.open)
        if (const std::string error = openInBrowser(openPath); !error.empty()) {
            fail(error);
            // Not showProblem, which would need the same browser: the summary itself is written,
            // so the box gives its path. The exit code is still 1.
            box =
                "Le bilan de la classe est écrit, mais le navigateur ne peut pas être lancé pour le "
                "montrer.\n\nLa page est" +
                kSp + ": " + openPath + "\n\nQue faire" + kSp +
                ": l'ouvrir avec un navigateur, ou choisir un navigateur par défaut dans les réglages du "
                "bureau.";
            status = 1;
        }
    return status;
}

}  // namespace
}  // namespace calquino::bilan

int main(int argc, char** argv) {
    // Comes before any other work, so that the settings are in place when the first large blocks
    // are asked for.
    calquino::bilan::keepFreedMemory();
    std::string box;
    int status = 0;
    {
        // Must exist before commandLine, which on Windows reads its arguments from it. It lives in
        // its own block and is gone before showBox is called, while box and status outlive it.
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("calquino"));
        status = calquino::bilan::run(calquino::bilan::commandLine(argc, argv), box);
    }
    // The box waits for its button: the page and the files are all written by then.
    if (!box.empty()) calquino::bilan::showBox(box);
    return status;
}
