// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QProcess>
#include <QString>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "bilan/desktop.h"

namespace calquino::bilan {

void keepFreedMemory() {
#ifdef __GLIBC__
    // The pupils are read one after the other, each into a few megabytes that are freed before the
    // next: by default the C library gives them back to the system and asks for them again, and the
    // system clears every page each time, which took a third of the time of a class of 500. Kept,
    // they are reused; the peak stays that of the largest pupil.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}

std::vector<std::string> commandLine(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::string openInBrowser(const std::string& path) {
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromStdString(path)}))
        return "le navigateur ne peut pas être lancé (xdg-open)\u00A0; la page est " + path;
    return {};
}

// The box is calquino-bilan-boite's, found from this program's own place: CALQUINO_BOX_DIR is the
// way from the programs' folder to it, the same in the build folder and once installed. It is
// started with the text as its one argument, never through a shell. Without a display (DISPLAY,
// WAYLAND_DISPLAY or QT_QPA_PLATFORM) or without the box program, standard error has said it all.
void showBox(const std::string& text) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    std::string self(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= self.size()) return;
    self.resize(static_cast<std::size_t>(length));
    const std::string program =
        self.substr(0, self.rfind('/') + 1) + CALQUINO_BOX_DIR + "/calquino-bilan-boite";
    std::string argument = text;
    char* arguments[] = {const_cast<char*>("calquino-bilan-boite"), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0) return;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace calquino::bilan
