// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include <QKeyEvent>
#include <QtGlobal>

namespace calquino {

// The keys that type a digit in the answer box by their place on the keyboard, whatever the
// layout prints or types: the ten keys of the top row, 1 to 0 from left to right (on a French
// keyboard they type & é " ' ( - è _ ç à without Shift), and the number pad's digit keys, which
// send End, Down, Page Down, Left, ... while Num Lock is off. Each key by the code the platform
// gives with the key event (QKeyEvent::nativeScanCode): the X keycode under X11 and Wayland
// (evdev), the scan code under Windows.
struct DigitKey {
    char digit;
    quint32 x11;
    quint32 windows;
};
inline constexpr std::array<DigitKey, 20> kDigitKeys{{
    {'1', 10, 0x02},
    {'2', 11, 0x03},
    {'3', 12, 0x04},
    {'4', 13, 0x05},
    {'5', 14, 0x06},
    {'6', 15, 0x07},
    {'7', 16, 0x08},
    {'8', 17, 0x09},
    {'9', 18, 0x0A},
    {'0', 19, 0x0B},
    // the number pad (on Windows without the extended-key bit, which the arrows and the
    // navigation block carry)
    {'7', 79, 0x47},
    {'8', 80, 0x48},
    {'9', 81, 0x49},
    {'4', 83, 0x4B},
    {'5', 84, 0x4C},
    {'6', 85, 0x4D},
    {'1', 87, 0x4F},
    {'2', 88, 0x50},
    {'3', 89, 0x51},
    {'0', 90, 0x52},
}};

enum class KeyCodes { X11, Windows };
#ifdef Q_OS_WIN
inline constexpr KeyCodes kNativeKeyCodes = KeyCodes::Windows;
#else
inline constexpr KeyCodes kNativeKeyCodes = KeyCodes::X11;
#endif

// The digit of the key with that native scan code, or 0 for any other key.
char32_t digitOfKey(quint32 nativeScanCode, KeyCodes codes = kNativeKeyCodes);

// The same, or on Windows the digit of a top-row key by its virtual key (VK_0 to VK_9, 0x30 to
// 0x39), which is the key's digit on every Latin layout also where the scan code is not the usual
// one (Wine on some X keyboards sends 0x60 to 0x63 for the French 2, 7, 9 and 0). Under X11 the
// second code is a key symbol, which says what the layout types, not where the key lies: unused.
char32_t digitOfKey(quint32 nativeScanCode, quint32 nativeVirtualKey, KeyCodes codes);

// The digit a key event types in the answer box by the key's place: the table above, or a number
// pad key that the platform marks as such (Qt::KeypadModifier) where it gives no scan code. 0
// when the key is none of them, or is pressed with Ctrl, Alt or Meta (a shortcut, not typing).
char32_t digitOfKey(const QKeyEvent& event);

}  // namespace calquino
