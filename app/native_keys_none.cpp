// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/native_keys.h"

namespace calquino {

std::vector<quint32> releasedKeyPlaces(const QByteArray&, void*) {
    return {};
}

}  // namespace calquino
