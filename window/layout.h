// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's layout: where each control lies in its parent's inner area, at its design size.
// The window places its controls from this table alone; tests read it rather than copy it.

#include <array>
#include <string_view>

#include <QRect>

#include "game/view_state.h"

namespace calquino {

struct Placement {
    std::string_view name;
    QRect box;  // in the parent's inner area; an empty size: a label sized by its text
};

// In the order of the control tree.
inline constexpr std::array kLayout{
    Placement{"Shape1", QRect(30, 38, 760, 422)},
    Placement{"Label1", QRect(64, -2, 0, 0)},
    Placement{"Label3", QRect(kLabel3Left, 366, 0, 0)},
    Placement{"Label2", QRect(kLabel2Left, 366, 0, 0)},
    Placement{"Image1", QRect(64, 110, 240, 240)},
    Placement{"Image2", QRect(464, 110, 240, 240)},
    Placement{"Image3", QRect(66, 109, 242, 241)},
    Placement{"Image4", QRect(463, 110, 240, 240)},
    Placement{"Label6", QRect(kLabel6Left, 51, 0, 0)},
    Placement{"Panel2", QRect(517, 494, 292, 104)},
    Placement{"gauge", QRect(10, 10, 252, 87)},
    Placement{"Panel1", QRect(289, 462, 202, 147)},
    Placement{"Edit1", QRect(39, 7, 124, 63)},
    Placement{"BitBtn5", QRect(37, 79, 124, 55)},
    Placement{"commence", QRect(228, 166, 312, 128)},
    Placement{"Fini", QRect(192, -2, kFiniWidth, 630)},
    Placement{"Label4", QRect(kLabel4Left, 248, 0, 0)},
    Placement{"BitBtn2", QRect(105, 111, 187, 69)},
    Placement{"BitBtn3", QRect(105, 213, 187, 48)},
    Placement{"BitBtn4", QRect(105, 486, 187, 37)},
    Placement{"Entree", QRect(0, -15, 810, 644)},
    Placement{"Label5", QRect(kLabel5Left, 582, 0, 0)},
    Placement{"Image5", QRect(11, 8, 126, 129)},
    Placement{"ComboBox1", QRect(36, 322, 318, 57)},
    Placement{"Memo1", QRect(371, 17, 416, 612)},
    Placement{"BitBtn1", QRect(113, 405, 160, 149)},
    Placement{"Edit2", QRect(65, 158, 274, 29)},
    Placement{"Button5", QRect(156, 196, 93, 40)},
};

}  // namespace calquino
