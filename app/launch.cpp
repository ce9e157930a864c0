// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/launch.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace calquino {

namespace {

// Collects Qt's messages while the application object is being built, then replays them in order
// through the previous handler. guardToolkitStart must run first, because holdMessage appends to
// the list it allocates; toolkitStarted frees that list. A fatal message in between ends the
// process.
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage>* held = nullptr;

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs(
            "calquino : aucun affichage graphique n'est disponible, le programme ne peut pas "
            "démarrer.\n",
            stderr);
        std::fflush(stderr);
        // Skips destructors and exit handlers; the messages held so far are dropped.
        std::_Exit(1);
    }
    held->push_back({type, context.file, context.function, context.category, context.line, text});
}

char kProgramName[] = "calquino";

}  // namespace

ToolkitArguments::ToolkitArguments(char* programName)
    : argv{programName && *programName ? programName : kProgramName, nullptr} {}

void guardToolkitStart() {
    held = new std::vector<HeldMessage>;
    previousHandler = qInstallMessageHandler(holdMessage);
}

void toolkitStarted() {
    // Put back before the replay, so that no replayed message is appended to the list being
    // walked.
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& m : *held) {
        // A null context pointer was stored as a null QByteArray and goes back as null, not as "".
        const QMessageLogContext context(m.file.isNull() ? nullptr : m.file.constData(), m.line,
                                         m.function.isNull() ? nullptr : m.function.constData(),
                                         m.category.isNull() ? nullptr : m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
    delete held;
    held = nullptr;
}

// Needs the application object. Only the last suffix goes: calquino.v2.exe gives calquino.v2.
void setApplicationTitle() {
    QCoreApplication::setApplicationName(
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
}

}  // namespace calquino
