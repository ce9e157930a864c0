// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt_environment.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>
#include <cstdio>
#include <ctime>

#include "app/keys.h"
#include "game/jeu.h"
#include "records/date_text.h"
#include "records/details.h"
#include "window/tform1.h"

namespace calquino {

namespace {

QString boxText(const std::string& text) {
    return QString::fromStdString(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

}  // namespace

void QtEnvironment::message(const std::string& title, const std::string& text) {
    // The window shows what the operation did before the box, such as the full gauge and the
    // answer box disabled behind "C'est fini pour cette fois.", for as long as the box is open.
    if (jeu_) form_.render(jeu_->view);
    QMessageBox box(QMessageBox::Information, QString::fromStdString(title), boxText(text),
                    QMessageBox::Ok, &form_);
    runBox(box);
    form_.keyboardBackToAnswer();
}

void QtEnvironment::showMessage(const std::string& text) {
    message(QCoreApplication::applicationName().toStdString(), text);
}

void QtEnvironment::focus(Edit ViewState::*field) {
    if (jeu_) form_.render(jeu_->view);
    QWidget* widget = form_.widgetOf(field);
    if (widget->isVisible() && widget->isEnabled()) widget->setFocus(Qt::OtherFocusReason);
}

int QtEnvironment::label4Width(const std::string& caption) {
    return form_.label4Width(caption);
}

std::uint32_t QtEnvironment::tickCount() {
    return static_cast<std::uint32_t>(monotonicMilliseconds());
}

std::string QtEnvironment::dateText() {
    return shortDateText();
}

std::string QtEnvironment::dateTimeText() {
    return localDateTimeText();
}

std::int64_t QtEnvironment::monotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void QtEnvironment::warn(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

ScreenSize QtEnvironment::screenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QSize size = screen->size();
    return {size.width(), size.height()};
}

}  // namespace calquino
