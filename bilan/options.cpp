// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bilan/options.h"

#include "records/details.h"

namespace calquino::bilan {

namespace {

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

}  // namespace

// The folder names are fetched on each call, so the text is put together here instead of standing
// as one constant. The help ends with kUsageOptions, which holds no name that can change.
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

// Goes through the arguments once, from left to right, and fills options as it goes, so a
// UsageError can leave options half filled. --help and --version return at once and skip the
// checks after the loop: "--help --xyz" gives Help, while "--xyz --help" throws.
Request parseOptions(const std::vector<std::string>& arguments, Options& options) {
    const std::size_t count = arguments.size();
    // These flags tell an option that was given from its value, which may be empty as in "--csv=":
    // the duplicate checks and the rules after the loop look at them, not at the strings.
    bool folderGiven = false, htmlGiven = false, csvGiven = false, detailsGiven = false,
         sheetsGiven = false, onlyFolder = false;
    for (std::size_t i = 0; i < count; ++i) {
        std::string arg = arguments[i];
        std::string value;
        bool hasValue = false;
        // Splits at the first "=", so "--html=a=b.html" gives "--html" and "a=b.html". The size
        // test leaves a bare "--" whole, and after "--" nothing is split, since a folder's name
        // may hold "=".
        if (!onlyFolder && arg.rfind("--", 0) == 0 && arg.size() > 2) {
            const auto equals = arg.find('=');
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
                arg.resize(equals);
                hasValue = true;
            }
        }
        // Call it once per option: without "=", it moves the loop's own i past the value. The next
        // argument is taken whatever it looks like, which lets "-" through as a name.
        const auto takeValue = [&]() {
            if (hasValue) return value;
            if (i + 1 >= count) throw UsageError{"l'option " + arg + " demande un nom de fichier"};
            return arguments[++i];
        };
        const auto noValue = [&]() {
            if (hasValue) throw UsageError{"l'option " + arg + " ne prend pas de valeur"};
        };
        // Tested first, so that after "--" a name such as "--open" is a folder. A lone "-" counts
        // as a folder too, and an empty argument comes here to get a message of its own.
        if (onlyFolder || arg == "-" || arg.empty() || arg[0] != '-') {
            if (folderGiven) throw UsageError{"un seul dossier à la fois"};
            if (arg.empty()) throw UsageError{"le nom du dossier est vide"};
            options.folder = arg;
            folderGiven = true;
        } else if (arg == "--") {
            onlyFolder = true;
        } else if (arg == "--help" || arg == "-h") {
            noValue();
            return Request::Help;
        } else if (arg == "--version") {
            noValue();
            return Request::Version;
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
            // Read by hand rather than through takeValue, whose message would ask for a file name.
            if (hasValue) {
                options.pupil = value;
            } else {
                if (i + 1 >= count) throw UsageError{"l'option --eleve demande le nom d'un élève"};
                options.pupil = arguments[++i];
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
    // Checked after the loop, so the order of the options makes no difference. --html stays
    // allowed because it says where the pupil's sheet goes.
    if (options.pupilGiven && (csvGiven || detailsGiven || sheetsGiven || options.open))
        throw UsageError{"--eleve ne va qu'avec --html"};
    // Each bool counts as 0 or 1: "--html - --csv -" gives 2 and is refused. html.front() is read
    // only once htmlGiven says that the vector has an entry.
    const int onStandardOutput =
        (sheetsGiven && options.sheets == "-") + (htmlGiven && options.html.front() == "-") +
        (csvGiven && options.csv == "-") + (detailsGiven && options.csvDetails == "-");
    if (onStandardOutput > 1)
        throw UsageError{
            "la page et les tableaux ne peuvent pas aller à plusieurs sur la sortie standard"};
    // --eleve alone also comes through here, so the pupil's sheet then goes to standard output.
    if (!htmlGiven && !csvGiven && !detailsGiven && !sheetsGiven && !options.open)
        options.html.push_back("-");
    return Request::Summary;
}

}  // namespace calquino::bilan
