// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The control table: every control of the view state, by its name and its field. The window
// mirrors the record by walking it, the headless driver parses control names and prints `show`
// with it, and the tests loop over it, so a control added to the view state is added here once.

#include <array>
#include <string_view>
#include <type_traits>
#include <variant>

#include "game/view_state.h"

namespace calquino {

// The panel a control lies in, which decides what can hide it: the entry panel lies above
// everything in the play area, the end panel above the "Commencer" button and the answer panel.
enum class Place {
    Window,      // the window itself and its timers
    PlayArea,    // directly in the play area, or in its answer or gauge panel
    EndPanel,    // in Fini
    EntryPanel,  // in Entree
};

using ControlField =
    std::variant<Window ViewState::*, Control ViewState::*, Label ViewState::*, Edit ViewState::*,
                 Panel ViewState::*, Image ViewState::*, ComboBox ViewState::*, Memo ViewState::*,
                 Gauge ViewState::*, Timer ViewState::*>;

struct ControlEntry {
    std::string_view name;
    ControlField field;
    Place place;
};

// In the window's stacking order within each parent, bottom first; a panel comes before the
// controls it holds. The window shows controls from the top down and hides them from the bottom
// up, so nothing under a control being shown is uncovered on the way.
inline constexpr std::array kControls{
    ControlEntry{"Form1", &ViewState::Form1, Place::Window},
    ControlEntry{"Label3", &ViewState::Label3, Place::PlayArea},
    ControlEntry{"Label2", &ViewState::Label2, Place::PlayArea},
    ControlEntry{"Image1", &ViewState::Image1, Place::PlayArea},
    ControlEntry{"Image2", &ViewState::Image2, Place::PlayArea},
    ControlEntry{"Image3", &ViewState::Image3, Place::PlayArea},
    ControlEntry{"Image4", &ViewState::Image4, Place::PlayArea},
    ControlEntry{"Label6", &ViewState::Label6, Place::PlayArea},
    ControlEntry{"gauge", &ViewState::gauge, Place::PlayArea},
    ControlEntry{"Edit1", &ViewState::Edit1, Place::PlayArea},
    ControlEntry{"BitBtn5", &ViewState::BitBtn5, Place::PlayArea},
    ControlEntry{"commence", &ViewState::commence, Place::PlayArea},
    ControlEntry{"Fini", &ViewState::Fini, Place::PlayArea},
    ControlEntry{"Label4", &ViewState::Label4, Place::EndPanel},
    ControlEntry{"BitBtn2", &ViewState::BitBtn2, Place::EndPanel},
    ControlEntry{"BitBtn3", &ViewState::BitBtn3, Place::EndPanel},
    ControlEntry{"BitBtn4", &ViewState::BitBtn4, Place::EndPanel},
    ControlEntry{"Entree", &ViewState::Entree, Place::PlayArea},
    ControlEntry{"Label5", &ViewState::Label5, Place::EntryPanel},
    ControlEntry{"ComboBox1", &ViewState::ComboBox1, Place::EntryPanel},
    ControlEntry{"Memo1", &ViewState::Memo1, Place::EntryPanel},
    ControlEntry{"BitBtn1", &ViewState::BitBtn1, Place::EntryPanel},
    ControlEntry{"Edit2", &ViewState::Edit2, Place::EntryPanel},
    ControlEntry{"Button5", &ViewState::Button5, Place::EntryPanel},
    ControlEntry{"Timer1", &ViewState::Timer1, Place::Window},
    ControlEntry{"Timer2", &ViewState::Timer2, Place::Window},
    ControlEntry{"Timer3", &ViewState::Timer3, Place::Window},
};

// The entry of that name, or none.
constexpr const ControlEntry* findControl(std::string_view name) {
    for (const ControlEntry& entry : kControls)
        if (entry.name == name) return &entry;
    return nullptr;
}

// The entry of that field, or none.
template <typename T>
constexpr const ControlEntry* findControl(T ViewState::*field) {
    for (const ControlEntry& entry : kControls)
        if (auto* member = std::get_if<T ViewState::*>(&entry.field); member && *member == field)
            return &entry;
    return nullptr;
}

// The entry's field in a record, as its own kind, or none when it is of another kind.
template <typename T, typename V>
auto* fieldAs(V& view, const ControlEntry& entry) {
    using Result = std::conditional_t<std::is_const_v<V>, const T, T>;
    auto* member = std::get_if<T ViewState::*>(&entry.field);
    return member ? static_cast<Result*>(&(view.**member)) : nullptr;
}

// The entry's Visible and Enabled, or none for the window, the gauge and the timers.
template <typename V>
auto* controlOf(V& view, const ControlEntry& entry) {
    using Result = std::conditional_t<std::is_const_v<V>, const Control, Control>;
    return std::visit(
        [&view](auto member) -> Result* {
            auto& field = view.*member;
            if constexpr (std::is_base_of_v<Control, std::remove_cvref_t<decltype(field)>>)
                return &field;
            else
                return nullptr;
        },
        entry.field);
}

}  // namespace calquino
