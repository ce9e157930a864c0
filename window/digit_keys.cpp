// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/digit_keys.h"

namespace calquino {

char32_t digitOfKey(quint32 nativeScanCode, KeyCodes codes) {
    if (nativeScanCode == 0) return 0;
    // Each digit has two entries, top row and number pad: under X11 both 10 and 87 give '1'.
    for (const DigitKey& key : kDigitKeys)
        if ((codes == KeyCodes::Windows ? key.windows : key.x11) == nativeScanCode)
            return static_cast<char32_t>(key.digit);
    return 0;
}

char32_t digitOfKey(quint32 nativeScanCode, quint32 nativeVirtualKey, KeyCodes codes) {
    if (char32_t digit = digitOfKey(nativeScanCode, codes)) return digit;
    // Reached only when the scan code is not in the table. These virtual keys equal the character
    // codes of the digits, so the cast is enough: 0x37 is U'7'.
    if (codes == KeyCodes::Windows && nativeVirtualKey >= 0x30 && nativeVirtualKey <= 0x39)
        return static_cast<char32_t>(nativeVirtualKey);
    return 0;
}

char32_t digitOfKey(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    if (char32_t digit = digitOfKey(event.nativeScanCode(), event.nativeVirtualKey(), kNativeKeyCodes))
        return digit;
    // A scan code that matched nothing belongs to another key, so the names below are tried only
    // when there is none.
    if (event.nativeScanCode() != 0) return 0;
    if (!(event.modifiers() & Qt::KeypadModifier)) return 0;
    // These are the pad's keys as named with Num Lock off; Key_Clear is the 5 in the middle.
    switch (event.key()) {
    case Qt::Key_Insert: return U'0';
    case Qt::Key_End: return U'1';
    case Qt::Key_Down: return U'2';
    case Qt::Key_PageDown: return U'3';
    case Qt::Key_Left: return U'4';
    case Qt::Key_Clear: return U'5';
    case Qt::Key_Right: return U'6';
    case Qt::Key_Home: return U'7';
    case Qt::Key_Up: return U'8';
    case Qt::Key_PageUp: return U'9';
    default: return 0;
    }
}

}  // namespace calquino
