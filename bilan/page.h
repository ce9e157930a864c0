// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The class summary as one self-contained HTML page in French: no script, no link to anything,
// the style and the charts inline, with a print style for A4 and a narrow layout for a phone.
//
// The page only renders: the figures of the whole class come from ClassFigures, and are known
// only once every pupil was read, while they stand above the table. So each row is rendered as
// its pupil is added and kept in a spool file, not in memory: memory grows with one player file
// at a time. The charts share one scale for the class, known only at the end too: the rows hold a
// mark where it goes, filled in as the spool is copied out; so do the charts' time axes, which run
// from the class's first period to today.
//
// The columns of the table are the list kColumns in page.cpp: a header and a function that
// renders the cell of one pupil.

#include <cstdio>
#include <limits>
#include <string>

#include "bilan/figures.h"
#include "bilan/history.h"
#include "bilan/output.h"
#include "bilan/pupil.h"

namespace calquino::bilan {

class Page {
public:
    // folder is shown as the source of the page, today is the day of the summary. spool receives
    // the rows (the page closes it); when it is null, or a write to it fails (a full disk), the
    // rows are kept in memory.
    Page(std::string folder, const Date& today, std::FILE* spool = std::tmpfile());
    ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // A pupil's row; files that are not pupils are listed by the figures, not here.
    void add(const Pupil& pupil);
    // Writes the whole page. Returns an error in French, or empty.
    std::string write(Output& out, const ClassFigures& figures);

    // For a folder without any pupil: its full path, the name of the folder of pupils' files it
    // holds (when it holds one: the parent folder given by mistake), and what the teacher can do
    // otherwise; the page says so at the top.
    void setEmptyFolderHelp(std::string where, std::string subfolder, std::string help);

    // The file of the pupils' sheets (a path relative to the page), which each row's name links
    // to; empty: no link. Set before the first row.
    void setSheets(std::string href) { sheets_ = std::move(href); }

    // "Depuis le dernier bilan": history says whether the summary keeps a history file beside the
    // page, before is what it held (nothing for the first summary written there).
    void setHistory(bool history, std::optional<Snapshot> before) {
        history_ = history;
        before_ = std::move(before);
    }

    // Whether the rows are still in the spool file (for tests).
    bool spooling() const { return spool_ != nullptr; }

private:
    void spool(const std::string& row);

    std::string folder_;
    std::string sheets_;
    bool history_ = false;
    std::optional<Snapshot> before_;
    int today_ = 0;                                   // day number
    int firstDay_ = std::numeric_limits<int>::max();  // of the class's periods
    int rowCount_ = 0;
    std::FILE* spool_ = nullptr;  // the rows; null when there is no spool file
    std::size_t spooled_ = 0;     // bytes of rows in the spool file
    std::string rows_;            // the rows when there is no spool file
    std::string emptyWhere_, emptySubfolder_, emptyHelp_;
};

// One pupil's sheet, for the family and the school report: the dates, the time played, the level,
// the sums known by heart and those to practise, the pupil's grid with its legend, the points on
// a time axis and the periods of each week; nothing meant for the teacher alone. One A4 sheet
// printed; row is the pupil's number among the class page's rows (the anchor its link goes to).
std::string pupilSheet(const Pupil& pupil, const Date& today, int row);
// A page of sheets: sheetsHead, the sheets, sheetsFoot; printed, each sheet on a page of its own.
std::string sheetsHead(const std::string& title);
std::string sheetsFoot();

// Why the summary could not be made, in French, for a page in its place.
struct Problem {
    std::string title;     // what went wrong
    std::string looked;    // what was looked for
    std::string where;     // where
    std::string whatToDo;  // what the teacher can do
};

// A page that says so, in the summary's style.
std::string problemPage(const Problem& problem);

}  // namespace calquino::bilan
