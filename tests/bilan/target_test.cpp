// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the summary's outputs go: a file replaced whole or left as it was, whichever call of the
// disk fails, and no temporary file left beside it.

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "bilan/target.h"
#include "bilan/text.h"
#include "tests/support.h"

namespace calquino::bilan {
namespace {

using calquino::testing::Call;
using calquino::testing::FailingDisk;
using calquino::testing::fileBytes;
using calquino::testing::namesIn;
using calquino::testing::TempFolder;
using calquino::testing::writeBytes;

// Over three times the 64 KiB written at a time, so that the file is written in several parts.
std::string table() {
    std::string bytes;
    for (int row = 0; bytes.size() < 200000; ++row) bytes += "Lou;" + std::to_string(row) + "\r\n";
    return bytes;
}

TEST(Target, ReplacesTheFileWholeOrLeavesItAsItWas) {
    const struct {
        Call call;
        int nth;
        int err;
        bool written;  // the try goes on (a name taken: another one is drawn)
    } cases[] = {
        {Call::Open, 1, EEXIST, true},    {Call::Open, 1, EACCES, false}, {Call::Write, 1, ENOSPC, false},
        {Call::Write, 3, ENOSPC, false},  {Call::Fsync, 1, EIO, false},   {Call::Close, 1, EIO, false},
        {Call::Rename, 1, EACCES, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(calquino::testing::callName(c.call)) + " " + std::to_string(c.nth));
        TempFolder folder;
        const std::string path = folder.path + "/tableau.csv";
        writeBytes(path, "old");
        FailingDisk disk;
        disk.failAt(c.call, c.nth, c.err);
        std::string error;
        {
            Target target(disk, path);
            const std::string bytes = table();
            for (std::size_t at = 0; at < bytes.size(); at += 1000) target.write(bytes.substr(at, 1000));
            error = target.finish();
        }
        EXPECT_TRUE(disk.failed());
        EXPECT_EQ(error, c.written ? "" : frenchIoError(c.err));
        EXPECT_EQ(fileBytes(path), c.written ? table() : "old");
        EXPECT_EQ(namesIn(folder.path), std::vector<std::string>{"tableau.csv"});
    }
}

TEST(Target, SaysAtOnceWhenTheFileCannotBeMade) {
    TempFolder folder;
    FailingDisk disk;
    EXPECT_EQ(Target(disk, folder.path + "/absent/page.html").error(), "dossier introuvable");
    EXPECT_EQ(Target(disk, folder.path).error(), frenchIoError(EISDIR));
    EXPECT_EQ(namesIn(folder.path), std::vector<std::string>{});
}

}  // namespace
}  // namespace calquino::bilan
