// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of calquino-bilan: what each option fills in, the defaults, and every usage
// error with its message.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bilan/options.h"
#include "records/player_io.h"

namespace calquino::bilan {
namespace {

using Arguments = std::vector<std::string>;

// Each row holds the arguments and then every field they should leave in Options, so an option
// that disturbs another field fails as well. The page goes to standard output ("-") only when no
// output is asked for: "--csv -" alone leaves the html list empty, and so does "--open".
TEST(Options, WhatEachOptionFillsIn) {
    // The default folder is asked of the same function the game uses, because it depends on the
    // machine; a fixed path here would fail elsewhere.
    const std::string folder = playerFolderPath();
    const struct {
        Arguments arguments;
        std::vector<std::string> html;
        std::string csv, csvDetails, sheets, pupil, folder;
        bool open;
    } cases[] = {
        // Nothing to write to: the page on standard output, the game's folder.
        {{}, {"-"}, "", "", "", "", folder, false},
        {{"Classe"}, {"-"}, "", "", "", "", "Classe", false},
        {{"--html", "p.html", "--csv=t.csv", "--csv-details", "d.csv", "--fiches=f.html", "C"},
         {"p.html"},
         "t.csv",
         "d.csv",
         "f.html",
         "",
         "C",
         false},
        {{"--csv", "-"}, {}, "-", "", "", "", folder, false},
        {{"--open"}, {}, "", "", "", "", folder, true},
        {{"--eleve", "Zoé"}, {"-"}, "", "", "", "Zoé", folder, false},
        {{"--eleve=Lou", "--html", "lou.html"}, {"lou.html"}, "", "", "", "Lou", folder, false},
        // "-" and names after "--" are folders; an option's value may start with "-".
        {{"-"}, {"-"}, "", "", "", "", "-", false},
        {{"--", "--open"}, {"-"}, "", "", "", "", "--open", false},
        {{"--csv", "--open"}, {}, "--open", "", "", "", folder, false},
    };
    // Each case starts from a fresh Options, as a value left by the case before would hide a
    // default that is not set.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        Options options;
        // A wrong request ends the whole test here, since the fields of a parse that stopped early
        // would say nothing useful.
        ASSERT_EQ(parseOptions(c.arguments, options), Request::Summary);
        EXPECT_EQ(options.html, c.html);
        EXPECT_EQ(options.csv, c.csv);
        EXPECT_EQ(options.csvDetails, c.csvDetails);
        EXPECT_EQ(options.sheets, c.sheets);
        EXPECT_EQ(options.pupil, c.pupil);
        // The flag needs no column of its own: an empty name is a usage error, so in these rows a
        // pupil is given exactly when the expected name is not empty.
        EXPECT_EQ(options.pupilGiven, !c.pupil.empty());
        EXPECT_EQ(options.folder, c.folder);
        EXPECT_EQ(options.open, c.open);
    }
}

// Arguments are taken from left to right and the first one that decides ends the parse. In "-h
// --pdf" the unknown option is not reached, and in "--version --html" the missing file name is not
// reported.
TEST(Options, HelpAndVersionStopAtOnceUnlessAnErrorCameFirst) {
    const struct {
        Arguments arguments;
        Request request;
    } cases[] = {
        {{"--help"}, Request::Help},
        {{"-h", "--pdf"}, Request::Help},
        {{"--version", "--html"}, Request::Version},
        {{"A", "--version", "B"}, Request::Version},
    };
    for (const auto& c : cases) {
        Options options;
        EXPECT_EQ(parseOptions(c.arguments, options), c.request) << testing::PrintToString(c.arguments);
    }
    Options options;
    // The same rule the other way round: --pdf comes first, so it throws although --help follows.
    EXPECT_THROW(parseOptions({"--pdf", "--help"}, options), UsageError);
}

TEST(Options, UsageErrors) {
    const struct {
        Arguments arguments;
        const char* message;
    } cases[] = {
        {{"--pdf"}, "option inconnue\u00A0: --pdf"},
        {{"-x"}, "option inconnue\u00A0: -x"},
        {{"--html"}, "l'option --html demande un nom de fichier"},
        {{"--csv-details"}, "l'option --csv-details demande un nom de fichier"},
        {{"--eleve"}, "l'option --eleve demande le nom d'un élève"},
        {{"--eleve="}, "le nom de l'élève est vide"},
        {{"--eleve", ""}, "le nom de l'élève est vide"},
        {{"--open=yes"}, "l'option --open ne prend pas de valeur"},
        {{"--help=1"}, "l'option --help ne prend pas de valeur"},
        {{"--html", "a", "--html", "b"}, "--html est donné deux fois"},
        {{"--csv=a", "--csv=b"}, "--csv est donné deux fois"},
        {{"--csv-details", "a", "--csv-details", "b"}, "--csv-details est donné deux fois"},
        {{"--fiches", "a", "--fiches", "b"}, "--fiches est donné deux fois"},
        {{"--eleve", "A", "--eleve", "B"}, "--eleve est donné deux fois"},
        {{"A", "B"}, "un seul dossier à la fois"},
        {{""}, "le nom du dossier est vide"},
        {{"--eleve", "A", "--csv", "t.csv"}, "--eleve ne va qu'avec --html"},
        {{"--eleve", "A", "--open"}, "--eleve ne va qu'avec --html"},
        {{"--html", "-", "--csv", "-"},
         "la page et les tableaux ne peuvent pas aller à plusieurs sur la sortie standard"},
        {{"--fiches=-", "--csv-details=-"},
         "la page et les tableaux ne peuvent pas aller à plusieurs sur la sortie standard"},
    };
    for (const auto& c : cases) {
        Options options;
        try {
            parseOptions(c.arguments, options);
            // Reached only if parseOptions returned. ADD_FAILURE does not leave the function, so
            // the remaining cases still run.
            ADD_FAILURE() << "no error for " << testing::PrintToString(c.arguments);
        } catch (const UsageError& e) {
            // An exception of another type is not caught here and fails the test through
            // GoogleTest.
            EXPECT_EQ(e.message, c.message) << testing::PrintToString(c.arguments);
        }
    }
}

}  // namespace
}  // namespace calquino::bilan
