// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/native_keys.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace calquino {

std::vector<quint32> releasedKeyPlaces(const QByteArray& eventType, void* message) {
    if (eventType != "windows_generic_MSG") return {};
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message != WM_KEYUP && msg->message != WM_SYSKEYUP) return {};
    // The place of the key as Qt reads it: bits 16 to 24 of lParam (the extended bit with it, or
    // without on some versions).
    const auto scan = static_cast<quint32>((msg->lParam >> 16) & 0x1ff);
    return {scan, scan & 0xff};
}

}  // namespace calquino
