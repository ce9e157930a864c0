// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include <QComboBox>
#include <QString>

namespace calquino {

// The player chooser: an editable list whose entries and text are given and handed back as bytes.
// Qt holds them as text, in which a name that is not UTF-8 would come back changed; the chooser
// hands back the bytes it was given while its text still shows them, and an entry chosen from the
// list is the name it lists, byte for byte (taken before the activated signal reaches anyone
// else). The pupil's typing never adds an entry.
class PlayerChooser : public QComboBox {
    Q_OBJECT
public:
    explicit PlayerChooser(QWidget* parent = nullptr);

    // Replaces the entries when they differ from the ones on show (a full list is not rebuilt at
    // every event). The chooser emits no signal meanwhile.
    void setItems(const std::vector<std::string>& items);
    // Shows that text, unless the field already shows it (its cursor is then left alone). The
    // chooser emits no signal meanwhile, and its field's textEdited is for the pupil's typing only.
    void setText(const std::string& text);
    // The text: the bytes last given or chosen from the list while the field still shows them,
    // else what the field shows, as UTF-8 (from then on, those are the bytes handed back).
    const std::string& readText();

    // A text selected whenever the chooser takes the keyboard or is clicked while it shows it, so
    // that a pupil who types a name replaces it instead of writing after it.
    void setPrompt(const QString& prompt) { prompt_ = prompt; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectPromptAfter(const QEvent* event);

    std::vector<std::string> items_;  // the entries as last given
    std::string text_;                // the text as last given, read or chosen
    QString prompt_;
};

}  // namespace calquino
