// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/native_keys.h"

#include <xcb/xcb.h>

namespace calquino {

std::vector<quint32> releasedKeyPlaces(const QByteArray& eventType, void* message) {
    if (eventType != "xcb_generic_event_t") return {};
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_KEY_RELEASE) return {};
    // the X keycode, which Qt gives as the key's scan code
    return {static_cast<const xcb_key_release_event_t*>(message)->detail};
}

}  // namespace calquino
