// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/pointer_follower.h"

#include <utility>

#include <QCoreApplication>
#include <QEvent>
#include <QInputDevice>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTouchEvent>
#include <QWidget>
#include <QWindow>

namespace calquino {

// Filters the events of the whole application and turns those of one window into pointer
// positions. Mouse events are taken at the widget that receives them, touch events at the window's
// native handle. fingerDown_ links the two: followFinger sets it, and the mouse branch then drops
// the events Qt synthesizes. The callbacks run before the receiver gets the event, and the filter
// consumes none.
PointerFollower::PointerFollower(QWidget& window, std::function<void(QPoint global)> moved,
                                 std::function<void()> gone)
    : QObject(&window), window_(window), moved_(std::move(moved)), gone_(std::move(gone)) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool PointerFollower::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // A mouse event that a child ignores comes by again for its parent, so moved_ can get the
        // same place twice; TForm1::pointerOn ignores an unchanged cover.
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == &window_) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPointingDevice* device = mouse->pointingDevice();
            // (while a finger is down, only Qt's own mouse events are the finger's: a mouse
            // moved meanwhile is followed, and a lift lost under a box blocks nothing)
            const bool finger = (device && device->type() == QInputDevice::DeviceType::TouchScreen) ||
                                (fingerDown_ && mouse->source() == Qt::MouseEventSynthesizedByQt);
            if (!finger) moved_(mouse->globalPosition().toPoint());
        }
        break;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        if (watched == window_.windowHandle()) followFinger(*static_cast<QTouchEvent*>(event));
        break;
    default: break;
    }
    return false;
}

void PointerFollower::followFinger(const QTouchEvent& touch) {
    // With two fingers down and the first one lifted, the update lists it as Released and the
    // second finger becomes the pointer.
    if (touch.type() != QEvent::TouchEnd && touch.type() != QEvent::TouchCancel)
        for (const QEventPoint& point : touch.points())
            if (point.state() != QEventPoint::Released) {
                fingerDown_ = true;
                moved_(point.globalPosition().toPoint());
                return;
            }
    // Reached on an end, a cancel, or an update whose points are all released.
    fingerDown_ = false;
    gone_();
}

}  // namespace calquino
