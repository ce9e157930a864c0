#pragma once
// The class summary as one self-contained HTML page in French: no script, no link to anything,
// the style and the charts inline, with a print style for A4.
//
// The class at a glance (pupils, results this week and this month, pupils per level) stands above
// the table but is known only once every pupil was read, so each row is rendered as its pupil is
// added and kept in a spool file, not in memory: memory grows with one player file at a time.
//
// The columns of the table are the list kColumns in page.cpp: a header and a function that
// renders the cell of one pupil. A new column is one more entry there (and, if it needs more
// than the player file, one more field in Pupil).

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "bilan/output.h"
#include "bilan/pupil.h"

namespace calquino::bilan {

// Every text from the files goes through this: valid UTF-8, with &, <, >, " and ' as
// character references and control characters other than tab and line feed as U+FFFD.
std::string escapeHtml(std::string_view text);

class Page {
public:
    // folder is shown as the source of the page; today decides "this week" (from Monday) and
    // "this month".
    Page(std::string folder, Date today);
    ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    void add(const Pupil& pupil);
    // Writes the whole page.
    void write(Output& out);

private:
    void spool(const std::string& row);
    std::string classSums();
    static std::string legend();

    std::string folder_;
    Date today_;
    int pupils_ = 0;
    int thisWeek_ = 0;
    int thisMonth_ = 0;
    std::array<int, 8> atLevel_{};  // levels 1..8; the last also counts levels above 8
    int withoutLevel_ = 0;
    int withDetails_ = 0;             // pupils with at least one answer in their detail file
    SumGrid classSums_;               // every pupil's grid added up
    std::array<int, 36> answered_{};  // pupils who answered each sum
    std::array<int, 36> knowing_{};   // pupils who know each sum
    std::array<int, 36> counting_{};  // pupils who still count each sum on the dots
    std::array<int, 36> notYet_{};    // pupils who do not know each sum yet
    std::FILE* spool_ = nullptr;  // the rows; null when no spool file could be made
    std::size_t spooled_ = 0;     // bytes of rows in the spool file
    std::string rows_;            // the rows when there is no spool file
};

}  // namespace calquino::bilan
