// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bilan/file_kinds.h"

namespace calquino::bilan {

// The Disk opens nothing but files and folders on Windows, and the summary replaces outputs by name.

bool plainFile(const std::string&) {
    return true;
}

bool openInPlace(const std::string&, int&, int&) {
    return false;
}

std::string replacedFile(const std::string& path) {
    return path;
}

}  // namespace calquino::bilan
