// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Held keys, for every window of the program, and the keys of a message box.
//
// A key held down repeats, and a child often rests a finger on Enter. The program acts on a key
// only when it is pressed and released, never on its repeats (QKeyEvent::isAutoRepeat), so every
// repeat must be marked as one, whatever the X server sends:
//
// - Xorg and Xvfb, asked for detectable auto-repeat (app/toolkit.h), send presses alone with one
//   release at the end; Qt does not mark those presses. A press of a key that is already down is
//   a repeat.
// - Xephyr, remote and nested displays send every repeat as a release and a press, whatever they
//   are asked: mostly with the same timestamp, sometimes (Xephyr, measured) with the press a few
//   milliseconds later. Qt marks such a pair only when the press has the same timestamp and is
//   already queued as it reads the release, which a busy machine does not always manage. A release
//   followed by a press of the same key at most kRepeatGapMs later (by the server's timestamps;
//   no finger lifts and presses a key again that fast) is a repeat: a release is handed on only
//   once no such press has come within kRepeatWaitMs milliseconds (and the events already queued
//   by then have been seen).
//
// KeyRepeats watches the key events that reach the program's windows from the platform (each
// once, as it reaches its QWindow) and hands them on with the repeats marked: a repeat the
// platform did not mark is held back and sent again as a marked copy, and so is every release
// that waits. Key events sent to a widget directly, which come from no keyboard (the keypad),
// are left alone; so is any release without a timestamp.

#include <QAbstractNativeEventFilter>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <unordered_map>

class QMessageBox;

namespace calquino {

inline constexpr int kRepeatGapMs = 30;
inline constexpr int kRepeatWaitMs = 40;

class KeyRepeats : public QObject, public QAbstractNativeEventFilter {
public:
    // Watches the application's events while it lives.
    KeyRepeats();
    ~KeyRepeats() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Pending {
        std::unique_ptr<QKeyEvent> release;
        QPointer<QObject> receiver;
    };
    // The release held back, handed on as it came: the key is up.
    void handOnRelease();
    void send(QObject* receiver, QKeyEvent& event);

    // The keys down, by the code of their place (or Qt's key code without one), with the
    // timestamp of their last press.
    std::unordered_map<quint64, quint64> down_;
    // Whether a press of a key that is down counts as a repeat though Qt did not mark it
    // (servers that send a held key's repeats as presses alone).
    bool marksPressesOfKeysDown_ = true;
    Pending pending_;
    QTimer wait_;
    unsigned waits_ = 0;               // releases held back so far, to match a wait with its release
    const QEvent* sending_ = nullptr;  // the copy being handed on, which passes untouched
};

// Runs a message box until it is closed, and gives what exec gives. The box reacts only to a key
// pressed while it is shown, press and release both in the box, as the window's buttons do: a key
// held since before the box opened (Enter across the end of a play period), its repeats and its
// release do nothing, so the box stays until the pupil presses a key on purpose. A key pressed in
// the box acts when it comes up (its press is handed on then, followed by its release).
int runBox(QMessageBox& box);

}  // namespace calquino
