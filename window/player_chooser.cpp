// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/player_chooser.h"

#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringList>
#include <QTimer>

namespace calquino {

// Keeps each name as bytes beside the text Qt shows for it, so that a name survives the trip
// through QString. A choice from the list and setText store bytes in text_, and readText hands
// them back after comparing them with the field. Focus and click events reach selectPromptAfter by
// two routes, the chooser's own event and the filter on its text field.
PlayerChooser::PlayerChooser(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // the entries stay the ones given, at the indexes activated reports
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        // Two different byte strings can show the same text, so the index picks the bytes, not the
        // text.
        if (index >= 0 && static_cast<std::size_t>(index) < items_.size() &&
            currentText() == itemText(index))
            text_ = items_[static_cast<std::size_t>(index)];
    });
    lineEdit()->installEventFilter(this);
}

void PlayerChooser::setItems(const std::vector<std::string>& items) {
    if (items == items_) return;
    const QSignalBlocker blocker(this);
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(items.size()));
    for (const std::string& item : items) texts << QString::fromStdString(item);
    // Emptying and refilling the list also changes the field's text, so renderLists calls setText
    // after setItems.
    clear();
    addItems(texts);
    items_ = items;
}

void PlayerChooser::setText(const std::string& text) {
    const QSignalBlocker blocker(this);
    const QString shown = QString::fromStdString(text);
    if (currentText() != shown) setEditText(shown);
    text_ = text;
}

const std::string& PlayerChooser::readText() {
    const QString shown = currentText();
    // A lone byte 0xE9 in text_ converts to the same replacement character the field shows, so the
    // byte is kept.
    if (shown != QString::fromStdString(text_)) text_ = shown.toStdString();
    return text_;
}

bool PlayerChooser::event(QEvent* event) {
    selectPromptAfter(event);  // the chooser hands its focus events to its text field
    return QComboBox::event(event);
}

bool PlayerChooser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit()) selectPromptAfter(event);
    return QComboBox::eventFilter(watched, event);
}

void PlayerChooser::selectPromptAfter(const QEvent* event) {
    // Later, once a click has placed the cursor.
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) &&
        !prompt_.isEmpty() && currentText() == prompt_) {
        // With the field as context, the call is dropped if the field is destroyed first.
        QTimer::singleShot(0, lineEdit(), [edit = lineEdit(), prompt = prompt_] {
            if (edit->text() == prompt) edit->selectAll();
        });
    }
}

}  // namespace calquino
