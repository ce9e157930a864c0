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
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#ifndef _WIN32
#include <QApplication>
#include <QMessageBox>
#endif

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bilan/dates.h"
#include "bilan/figures.h"
#include "bilan/history.h"
#include "bilan/page.h"
#include "bilan/pupil.h"
#include "bilan/table.h"
#include "bilan/text.h"
#include "records/date_text.h"
#include "records/details.h"
#include "records/disk.h"
#include "records/lock.h"
#include "records/pending.h"
#include "records/player_io.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// shellapi.h needs the types of windows.h before it
#include <shellapi.h>
#endif

#ifndef CALQUINO_VERSION
#define CALQUINO_VERSION "0"
#endif

namespace calquino::bilan {
namespace {

constexpr const char* kProgram = "calquino-bilan";
constexpr const char* kPageName = "bilan-de-la-classe.html";
constexpr const char* kSheetsName = "bilan-des-eleves.html";  // beside the page of --open

// The help text from the options on.
const char* const kUsageOptions =
    "\n"
    "  --html FICHIER  écrit la page du bilan (HTML) dans FICHIER\u00A0; «\u00A0-\u00A0»\u00A0: la sortie standard\n"
    "  --csv FICHIER   écrit le tableau des résultats (CSV, «\u00A0;\u00A0» entre les champs) dans FICHIER\u00A0;\n"
    "                  «\u00A0-\u00A0»\u00A0: la sortie standard\n"
    "  --csv-details FICHIER  écrit le tableau des réponses (une ligne par réponse jugée) dans\n"
    "                  FICHIER\u00A0; «\u00A0-\u00A0»\u00A0: la sortie standard\n"
    "  --fiches FICHIER  écrit la fiche de chaque élève (une page A4 par élève, à imprimer d'un\n"
    "                  coup) dans FICHIER\u00A0; chaque ligne de la page du bilan y mène\n"
    "  --eleve NOM     écrit seulement la fiche de l'élève NOM, pour sa famille (dans le fichier\n"
    "                  de --html, ou sur la sortie standard)\n"
    "  --open          écrit la page dans le dossier de cache et l'ouvre dans le navigateur\u00A0;\n"
    "                  les fiches des élèves vont à côté\u00A0;\n"
    "                  en cas d'échec, une page (ou une fenêtre) dit ce qui a été cherché, où,\n"
    "                  et que faire\n"
    "  --help          affiche cette aide\n"
    "  --version       affiche la version\n"
    "\n"
    "Sans --html, --csv, --csv-details ni --open, la page va sur la sortie standard.\n"
    "\n"
    "Code de sortie\u00A0: 0 quand le bilan est écrit (aussi quand des fiches sont à vérifier ou\n"
    "que le dossier n'en contient aucune), 1 quand le dossier ne peut pas être lu ou qu'un fichier\n"
    "ne peut pas être écrit, 2 pour une erreur d'utilisation.\n";

// The help text; the folders' names come from the player records.
std::string usage() {
    const std::string details(kDetailFolderName);
    return "Usage\u00A0: calquino-bilan [--html FICHIER] [--csv FICHIER] [--csv-details FICHIER] [--fiches FICHIER]\n"
           "                      [--eleve NOM] [--open] [DOSSIER]\n"
           "\n"
           "Fait le bilan de la classe à partir des fiches des élèves rangées dans DOSSIER\n"
           "(par défaut " +
           playerFolderPath() +
           " sous le dossier courant, celui du jeu). Les fiches ne sont\n"
           "jamais modifiées. Le détail des réponses de chaque élève est lu dans le dossier " +
           details + "\nà côté de DOSSIER (" + std::string(kPlayersParentName) + "/" + details + ").\n" +
           kUsageOptions;
}

struct Options {
    std::vector<std::string> html;  // "-" is standard output
    std::string csv;
    std::string csvDetails;
    std::string sheets;  // --fiches
    std::string pupil;   // --eleve
    bool pupilGiven = false;
    bool open = false;
    std::string folder = playerFolderPath();
};

struct UsageError {
    std::string message;
};

// Returns false when the program is done (--help, --version).
bool parse(int argc, char** argv, Options& options) {
    bool folderGiven = false, htmlGiven = false, csvGiven = false, detailsGiven = false,
         sheetsGiven = false, onlyFolder = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        if (!onlyFolder && arg.rfind("--", 0) == 0 && arg.size() > 2) {
            const auto equals = arg.find('=');
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
                arg.resize(equals);
                hasValue = true;
            }
        }
        const auto takeValue = [&]() {
            if (hasValue) return value;
            if (i + 1 >= argc) throw UsageError{"l'option " + arg + " demande un nom de fichier"};
            return std::string(argv[++i]);
        };
        const auto noValue = [&]() {
            if (hasValue) throw UsageError{"l'option " + arg + " ne prend pas de valeur"};
        };
        if (onlyFolder || arg == "-" || arg.empty() || arg[0] != '-') {
            if (folderGiven) throw UsageError{"un seul dossier à la fois"};
            if (arg.empty()) throw UsageError{"le nom du dossier est vide"};
            options.folder = arg;
            folderGiven = true;
        } else if (arg == "--") {
            onlyFolder = true;
        } else if (arg == "--help" || arg == "-h") {
            noValue();
            std::fputs(usage().c_str(), stdout);
            return false;
        } else if (arg == "--version") {
            noValue();
            std::printf("%s %s\n", kProgram, CALQUINO_VERSION);
            return false;
        } else if (arg == "--html") {
            if (htmlGiven) throw UsageError{"--html est donné deux fois"};
            options.html.push_back(takeValue());
            htmlGiven = true;
        } else if (arg == "--csv") {
            if (csvGiven) throw UsageError{"--csv est donné deux fois"};
            options.csv = takeValue();
            csvGiven = true;
        } else if (arg == "--csv-details") {
            if (detailsGiven) throw UsageError{"--csv-details est donné deux fois"};
            options.csvDetails = takeValue();
            detailsGiven = true;
        } else if (arg == "--fiches") {
            if (sheetsGiven) throw UsageError{"--fiches est donné deux fois"};
            options.sheets = takeValue();
            sheetsGiven = true;
        } else if (arg == "--eleve") {
            if (options.pupilGiven) throw UsageError{"--eleve est donné deux fois"};
            if (hasValue) {
                options.pupil = value;
            } else {
                if (i + 1 >= argc) throw UsageError{"l'option --eleve demande le nom d'un élève"};
                options.pupil = argv[++i];
            }
            if (options.pupil.empty()) throw UsageError{"le nom de l'élève est vide"};
            options.pupilGiven = true;
        } else if (arg == "--open") {
            noValue();
            options.open = true;
        } else {
            throw UsageError{"option inconnue\u00A0: " + arg};
        }
    }
    if (options.pupilGiven && (csvGiven || detailsGiven || sheetsGiven || options.open))
        throw UsageError{"--eleve ne va qu'avec --html"};
    const int onStandardOutput =
        (sheetsGiven && options.sheets == "-") + (htmlGiven && options.html.front() == "-") +
        (csvGiven && options.csv == "-") + (detailsGiven && options.csvDetails == "-");
    if (onStandardOutput > 1)
        throw UsageError{
            "la page et les tableaux ne peuvent pas aller à plusieurs sur la sortie standard"};
    if (!htmlGiven && !csvGiven && !detailsGiven && !sheetsGiven && !options.open)
        options.html.push_back("-");
    return true;
}

// Standard output ("-"), the same on every system: written as the text comes, flushed at the end.
// A failure is kept in error, in French.
void writeStandardOutput(std::string_view bytes, std::string& error) {
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
        error = "écriture impossible sur la sortie standard";
}
const std::string& finishStandardOutput(std::string& error) {
    if (error.empty() && std::fflush(stdout) != 0) error = "écriture impossible sur la sortie standard";
    return error;
}

// Where the page or a table goes: standard output ("-"), or a file written through a buffer of
// 64 KiB; each system opens, writes and ends the file its own way (FileTarget, below). Errors are
// kept in French.
class Target : public Output {
public:
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    void write(std::string_view bytes) override {
        if (!error_.empty()) return;
        if (path_ == "-") return writeStandardOutput(bytes, error_);
        buffer_.append(bytes);
        if (buffer_.size() >= (1 << 16)) flush();
    }
    // Ends the writing; the error, or empty.
    std::string finish() {
        if (path_ == "-") return finishStandardOutput(error_);
        flush();
        return finishFile();
    }
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

protected:
    explicit Target(const std::string& path) : path_(path) {}
    // Writes some of the bytes to the file: 0 and how many it wrote, or the errno value.
    virtual int writeSome(const char* bytes, std::size_t size, std::size_t& written) = 0;
    // Ends the file once the buffer is written; the error, or empty.
    virtual std::string finishFile() = 0;

    std::string path_;
    std::string error_;

private:
    void flush() {
        std::size_t done = 0;
        while (error_.empty() && done < buffer_.size()) {
            std::size_t written = 0;
            const int err = writeSome(buffer_.data() + done, buffer_.size() - done, written);
            if (err == EINTR) continue;
            if (err != 0)
                error_ = frenchIoError(err);
            else
                done += written;
        }
        buffer_.clear();
    }

    std::string buffer_;
};

#ifdef _WIN32
// A file written whole or not at all through the system's disk (a temporary file beside it,
// flushed and moved over it at the end).
class FileTarget final : public Target {
public:
    explicit FileTarget(const std::string& path) : Target(path) {
        if (path == "-") return;
        FileInfo info;
        if (disk_.stat(path, info) == 0 && info.folder) {
            error_ = frenchIoError(EISDIR);
            return;
        }
        const std::size_t slash = path.find_last_of("/\\");
        const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
        int err = EEXIST;
        for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
            temporary_ = folder + "." + name + "." + std::to_string(GetCurrentProcessId()) + "-" +
                         std::to_string(attempt);
            err = disk_.open(temporary_, OpenMode::CreateNew, fd_);
        }
        if (err != 0) {
            fd_ = -1;
            error_ = err == ENOENT || err == ENOTDIR ? "dossier introuvable" : frenchIoError(err);
        }
    }
    ~FileTarget() override {
        if (fd_ >= 0) {
            disk_.close(fd_);
            disk_.unlink(temporary_);
        }
    }

private:
    int writeSome(const char* bytes, std::size_t size, std::size_t& written) override {
        return disk_.write(fd_, bytes, size, written);
    }
    std::string finishFile() override {
        if (!error_.empty()) return error_;
        int err = disk_.fsync(fd_);
        const int closed = disk_.close(fd_);
        fd_ = -1;
        if (err == 0) err = closed;
        if (err == 0) err = disk_.rename(temporary_, path_);
        if (err != 0) {
            error_ = frenchIoError(err);
            disk_.unlink(temporary_);
        }
        return error_;
    }

    Disk& disk_ = systemDisk();
    std::string temporary_;
    int fd_ = -1;
};
#else
// A file written whole or not at all (a temporary file beside it, flushed and renamed over it at
// the end; a symbolic link stays and its file is replaced). Anything else that already exists and
// is no plain file (a device, a pipe) is written to directly, never replaced.
class FileTarget final : public Target {
public:
    explicit FileTarget(const std::string& path) : Target(path) {
        if (path == "-") return;
        std::string file = path;
        struct stat info;
        if (::stat(path.c_str(), &info) == 0) {
            if (S_ISDIR(info.st_mode)) {
                error_ = frenchIoError(EISDIR);
                return;
            }
            if (!S_ISREG(info.st_mode)) {
                fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
                if (fd_ < 0) error_ = frenchIoError(errno);
                direct_ = true;
                return;
            }
            if (char* resolved = ::realpath(path.c_str(), nullptr)) {
                file = resolved;
                std::free(resolved);
            }
        }
        target_ = file;
        const std::size_t slash = file.rfind('/');
        temporary_ = (slash == std::string::npos ? std::string() : file.substr(0, slash + 1)) + "." +
                     file.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
        fd_ = ::mkstemp(temporary_.data());
        if (fd_ < 0) {
            error_ = errno == ENOENT ? "dossier introuvable" : frenchIoError(errno);
            return;
        }
        // The permissions of a newly created file, as the umask leaves them.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, 0666 & ~mask);
    }
    ~FileTarget() override {
        if (fd_ >= 0) {
            ::close(fd_);
            if (!direct_) ::unlink(temporary_.c_str());
        }
    }

private:
    int writeSome(const char* bytes, std::size_t size, std::size_t& written) override {
        const ssize_t n = ::write(fd_, bytes, size);
        if (n < 0) return errno;
        written = static_cast<std::size_t>(n);
        return 0;
    }
    std::string finishFile() override {
        if (direct_) {
            const int closed = fd_ >= 0 ? ::close(fd_) : 0;
            fd_ = -1;
            if (error_.empty() && closed != 0) error_ = frenchIoError(errno);
            return error_;
        }
        if (error_.empty() && ::fsync(fd_) != 0) error_ = frenchIoError(errno);
        if (error_.empty()) {
            const int closed = ::close(fd_);
            fd_ = -1;
            if (closed != 0)
                error_ = frenchIoError(errno);
            else if (::rename(temporary_.c_str(), target_.c_str()) != 0)
                error_ = frenchIoError(errno);
            if (!error_.empty()) ::unlink(temporary_.c_str());
        }
        return error_;
    }

    std::string target_;  // the plain file replaced at the end (a link's file)
    std::string temporary_;
    bool direct_ = false;  // written in place: a device or a pipe
    int fd_ = -1;
};
#endif

class Fan : public Output {
public:
    std::vector<Target*> targets;
    void write(std::string_view bytes) override {
        for (Target* t : targets) t->write(bytes);
    }
};

void fail(const std::string& message) {
    std::fprintf(stderr, "%s\u00A0: %s\n", kProgram, message.c_str());
}

const std::string kSp(kNbsp);

std::string guillemets(const std::string& text) {
    return "«" + kSp + text + kSp + "»";
}

// What the teacher can do when the summary, started without a folder, finds none of the pupils'
// files where it looks.
std::string launchHelp() {
#ifdef _WIN32
    return "le bilan lit le dossier " + playerFolderPath() +
           " du dossier où il est lancé. Depuis le raccourci «" + kSp + "Bilan de la classe" + kSp +
           "», c'est le dossier de la classe choisi à l'installation (le champ «" + kSp +
           "Démarrer dans" + kSp + "» des propriétés du raccourci)" + kSp +
           ": y mettre le dossier où les élèves jouent, celui qui contient le dossier " +
           std::string(kPlayersParentName) + ", ou installer de nouveau en choisissant ce dossier.";
#else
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
#endif
}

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
    if (!page.empty() && page != "-" &&
        QFileInfo(QString::fromStdString(page)).absolutePath() == sheetsFile.absolutePath())
        return sheetsFile.fileName().toStdString();
    return QUrl::fromLocalFile(sheetsFile.absoluteFilePath()).toString(QUrl::FullyEncoded).toStdString();
}

// The names the game's chooser lists, in French alphabetical order.
std::vector<std::string> frenchOrder(std::vector<std::string> names) {
    QCollator collator{QLocale(QLocale::French, QLocale::France)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    struct Keyed {
        QCollatorSortKey key;
        std::string name;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(names.size());
    for (auto& name : names)
        keyed.push_back({collator.sortKey(QString::fromUtf8(name)), std::move(name)});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        const int order = a.key.compare(b.key);
        return order != 0 ? order < 0 : a.name < b.name;
    });
    std::vector<std::string> sorted;
    sorted.reserve(keyed.size());
    for (auto& k : keyed) sorted.push_back(std::move(k.name));
    return sorted;
}

// Opens a page in the desktop's browser; the error, in French, or empty.
std::string openInBrowser(const std::string& path) {
#ifdef _WIN32
    // The page opens in the browser Windows associates with web pages.
    if (reinterpret_cast<INT_PTR>(
            ShellExecuteW(nullptr, L"open",
                          reinterpret_cast<const wchar_t*>(
                              QDir::toNativeSeparators(QString::fromStdString(path)).utf16()),
                          nullptr, nullptr, SW_SHOWNORMAL)) <= 32)
        return "le navigateur ne peut pas être lancé" + kSp + "; la page est " + path;
#else
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromStdString(path)}))
        return "le navigateur ne peut pas être lancé (xdg-open)" + kSp + "; la page est " + path;
#endif
    return {};
}

// The folder of the page that --open writes: the user's cache folder, made if missing; empty when
// it cannot be made.
std::string cacheFolder() {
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
    for (const std::string& folder : {cacheFolder(), QDir::tempPath().toStdString()}) {
        if (folder.empty()) continue;
        FileTarget page(folder + "/" + kPageName);
        page.write(html);
        error = page.finish();
        if (error.empty()) error = openInBrowser(page.path());
        if (error.empty()) return {};
    }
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

int run(int argc, char** argv, std::string& box) {
    Options options;
    const bool wantsPage =
        std::any_of(argv + 1, argv + argc, [](const char* a) { return std::string(a) == "--open"; });
    try {
        if (!parse(argc, argv, options)) return 0;
    } catch (const UsageError& e) {
        fail(e.message);
        std::fputs(usage().c_str(), stderr);
        if (wantsPage) {
            std::string command = kProgram;
            for (int i = 1; i < argc; ++i) command += std::string(" ") + argv[i];
            box = showProblem(
                {"Le bilan a été lancé avec une commande incorrecte" + kSp + ": " + e.message,
                 "la commande " + guillemets(command), currentFolder(),
                 "corriger la commande du raccourci" + kSp + ": calquino-bilan --open [DOSSIER]."});
        }
        return 2;
    }
    bool folderGiven = false;
    for (int i = 1; i < argc; ++i) folderGiven = folderGiven || std::string(argv[i]) == options.folder;
    folderGiven = folderGiven && options.folder != playerFolderPath();

    std::string folder = options.folder;
    if (folder.back() != '/') folder += '/';
    Disk& disk = systemDisk();
    std::vector<FolderEntry> entries;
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
        if (entry.folder && entry.name == kPlayerFolderName) subfolder = entry.name;
        // A save's temporary file or a lock's leftover is no pupil, and shown nowhere.
        if (!entry.folder && !systemFile(entry.name) && !isTemporaryName(entry.name) &&
            !isLockAsideName(entry.name))
            names.push_back(std::move(entry.name));
    }
    names = frenchOrder(std::move(names));

    std::vector<std::unique_ptr<Target>> targets;
    Fan pageOut;
    for (const auto& path : options.html) {
        targets.push_back(std::make_unique<FileTarget>(path));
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
        openPath = cache + "/" + kPageName;
        if (options.sheets.empty()) options.sheets = cache + "/" + kSheetsName;
        targets.push_back(std::make_unique<FileTarget>(openPath));
        pageOut.targets.push_back(targets.back().get());
    }
    Target* csvOut = nullptr;
    if (!options.csv.empty()) {
        targets.push_back(std::make_unique<FileTarget>(options.csv));
        csvOut = targets.back().get();
    }
    Target* detailsOut = nullptr;
    if (!options.csvDetails.empty()) {
        targets.push_back(std::make_unique<FileTarget>(options.csvDetails));
        detailsOut = targets.back().get();
    }
    // The history file beside the page, for "Depuis le dernier bilan".
    std::string historyPath;
    if (options.open)
        historyPath = openPath.substr(0, openPath.size() - 5) + "-historique.tsv";
    else if (!options.html.empty() && options.html.front() != "-") {
        historyPath = options.html.front();
        if (historyPath.size() > 5 && historyPath.compare(historyPath.size() - 5, 5, ".html") == 0)
            historyPath.resize(historyPath.size() - 5);
        historyPath += "-historique.tsv";
    }
    std::optional<Snapshot> before;
    if (!historyPath.empty() && !options.pupilGiven) {
        try {
            before = parseSnapshot(readWholeFile(disk, historyPath));
        } catch (...) {
            // no history yet, or one that cannot be read: this summary starts one
        }
        targets.push_back(std::make_unique<FileTarget>(historyPath));
    }
    Target* historyOut = historyPath.empty() || options.pupilGiven ? nullptr : targets.back().get();
    Target* sheetsOut = nullptr;
    if (!options.sheets.empty()) {
        targets.push_back(std::make_unique<FileTarget>(options.sheets));
        sheetsOut = targets.back().get();
    }
    const auto writeProblem = [&](const Target& t, const std::string& error) {
        fail(guillemets(t.path()) + " ne peut pas être écrit" + kSp + ": " + error);
        if (options.open)
            box = showProblem(
                {"Le bilan ne peut pas être écrit" + kSp + ": " + error, "écrire " + guillemets(t.path()),
                 absolute(t.path()),
                 "vérifier que le dossier de ce fichier existe, qu'il reste de la place sur le disque "
                 "et que ce compte peut y écrire, puis refaire le bilan."});
    };
    for (const auto& t : targets)
        if (!t->error().empty()) {
            writeProblem(*t, t->error());
            return 1;
        }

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
    const bool withDetails = details || withPage || sheetsOut;
    // Results and answers that waited in Eleves/EnAttente when a program could not save them.
    std::map<std::string, Pending> pending;
    for (FoundPendingResults& found : findPendingResults(disk, folder, "")) {
        Pending& p = pending[found.results.pupil];
        p.hasLevel = true;
        p.level = found.results.niveau;
        for (std::string& line : found.results.lines) p.history.push_back(std::move(line));
    }
    for (FoundPendingAnswers& found : findPendingAnswers(disk, folder, ""))
        for (DetailLine& line : found.answers.lines)
            pending[found.answers.pupil].answers.push_back(std::move(line));
    int pupils = 0;
    for (const auto& name : names) {
        const auto waiting = pending.find(name);
        const Pupil pupil = readPupil(disk, folder, name, dayNumber(today), dates, withDetails,
                                      waiting == pending.end() ? nullptr : &waiting->second);
        if (!pupil.isPupil()) fail(name + kSp + ": " + pupil.notPupil);
        if (!pupil.toCheck.empty()) fail(name + kSp + ": fiche à vérifier, " + pupil.toCheck);
        if (!pupil.detailError.empty())
            fail(name + " (détail des réponses)" + kSp + ": " + pupil.detailError);
        if (sheetsOut && pupil.isPupil()) sheetsOut->write(pupilSheet(pupil, today, pupils));
        pupils += pupil.isPupil();
        if (withPage) {
            figures.add(pupil);
            page.add(pupil);
        }
        if (table) table->add(pupil);
        if (details) details->add(pupil);
    }
    if (pupils == 0) {
        const std::string full = absolute(options.folder);
        fail("aucune fiche d'élève dans le dossier " + guillemets(full) +
             (subfolder.empty() ? std::string()
                                : kSp + "; il contient le dossier " + guillemets(subfolder) +
                                      ", sans doute celui des élèves"));
        page.setEmptyFolderHelp(full, subfolder, folderGiven ? std::string() : launchHelp());
    }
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
    if (historyOut) historyOut->write(formatSnapshot(snapshotOf(figures.briefs, dayNumber(today))));
    int status = 0;
    for (const auto& t : targets)
        if (const std::string error = t->finish(); !error.empty()) {
            writeProblem(*t, error);
            status = 1;
        }
    if (status == 0 && options.open)
        if (const std::string error = openInBrowser(openPath); !error.empty()) {
            fail(error);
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

// The last resort of --open: a message box, when no page could be opened. Without a display
// (DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM), standard error has said it all.
void showBox(int argc, char** argv, const std::string& text) {
#ifdef _WIN32
    (void)argc;
    (void)argv;
    const std::wstring title = L"Bilan de la classe";
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(QString::fromStdString(text).utf16()),
                title.c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
#else
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    QApplication gui(argc, argv);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Bilan de la classe"),
                    QString::fromStdString(text), QMessageBox::Ok);
    box.exec();
#endif
}

}  // namespace
}  // namespace calquino::bilan

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // The pupils are read one after the other, each into a few megabytes that are freed before the
    // next: by default the C library gives them back to the system and asks for them again, and the
    // system clears every page each time, which took a third of the time of a class of 500. Kept,
    // they are reused; the peak stays that of the largest pupil.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
    std::string box;
    int status = 0;
    {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("calquino"));
#ifdef _WIN32
        // Windows hands argv over in the ANSI code page, which has no "ő" and gives "é" a byte that is
        // not UTF-8; the command line's own UTF-16 text, as Qt reads it, is taken in UTF-8 instead.
        std::vector<std::string> utf8;
        for (const QString& argument : QCoreApplication::arguments())
            utf8.push_back(argument.toStdString());
        std::vector<char*> arguments;
        for (std::string& argument : utf8) arguments.push_back(argument.data());
        arguments.push_back(nullptr);
        status = calquino::bilan::run(static_cast<int>(utf8.size()), arguments.data(), box);
#else
        status = calquino::bilan::run(argc, argv, box);
#endif
    }
    // The core application is gone: a box needs an application with a display of its own.
    if (!box.empty()) calquino::bilan::showBox(argc, argv, box);
    return status;
}
