// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include <QObject>
#include <QPoint>

class QEvent;
class QTouchEvent;
class QWidget;

namespace calquino {

// Watches every pointer event of the application for one window: Qt's own enter and leave events
// also come when a box opens or closes, or a control is hidden or shown, over a pointer that did
// not move. Moves with no button held reach the application's filters even where no widget tracks
// them. A finger on a touch screen is followed by its touch events, once each where they reach the
// window; the mouse events Qt makes of it (marked with the touch screen, and the move it sends
// first to bring the pointer where the finger lands) are left aside. The finger is a pointer only
// while it touches the screen: lifted, it is a pointer gone, so a cover it lifted closes as when
// the pointer leaves it, and the next tap lifts it again. A mouse, a pen (even one that Qt turns
// into mouse events) and a board whose pen the system presents as a mouse are pointers.
class PointerFollower : public QObject {
public:
    // Calls moved, with the pointer's place on the screen, at every pointer event that reaches a
    // control of the window, and gone when a finger is lifted from a touch screen (no control is
    // under the pointer any more). The follower is a child of the window.
    PointerFollower(QWidget& window, std::function<void(QPoint global)> moved,
                    std::function<void()> gone);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The first finger still on the screen is the pointer.
    void followFinger(const QTouchEvent& touch);

    QWidget& window_;
    std::function<void(QPoint)> moved_;
    std::function<void()> gone_;
    bool fingerDown_ = false;
};

}  // namespace calquino
