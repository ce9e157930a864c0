// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window of the widget tests, shown (offscreen) at its start-up state.

#include <QImage>
#include <QTest>
#include <QWidget>

#include "game/view_state.h"
#include "window/tform1.h"

namespace calquino {

struct ShownForm {
    TForm1 form;
    ViewState view;
    ShownForm() {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form)) qWarning("window not exposed");
    }
    template <typename T = QWidget>
    T* child(const char* name) {
        return form.findChild<T*>(QLatin1String(name));
    }
    void render() { form.render(view); }
    // What a control shows, in device pixels.
    QImage shown(const char* name) { return child(name)->grab().toImage(); }
    // The colour at a point of a control, as the window shows it.
    QColor colourAt(const char* control, QPoint local) {
        const QImage image = form.grab().toImage();
        return image.pixelColor(child(control)->mapTo(&form, local));
    }
};

}  // namespace calquino
