// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key releases in the platform's own events, read before Qt drops any (app/keys.h). Each
// platform has its file, which the build chooses: native_keys_xcb.cpp (X11),
// native_keys_windows.cpp, native_keys_none.cpp (any other: no release is read there).

#include <vector>

#include <QByteArray>
#include <QtGlobal>

namespace calquino {

// The places of the key that this native event (as QAbstractNativeEventFilter gets it) reports
// released, each as the code QKeyEvent::nativeScanCode gives for that key; none for any other
// event.
std::vector<quint32> releasedKeyPlaces(const QByteArray& eventType, void* message);

}  // namespace calquino
