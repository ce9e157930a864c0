// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own texts in French: the context menu of the edit boxes ("Annuler", "Couper", "Copier",
// "Coller", "Tout sélectionner"), the buttons of standard boxes. The program speaks only French,
// so they are French whatever the system's language, and they are installed right after the
// application object exists, before any widget does, so that every widget is built with them.

namespace calquino {

// Installs Qt's French translation, qtbase_fr.qm from Qt's translations folder (Debian's
// qt6-translations-l10n). Without that file Qt's texts stay as they are; returns whether it was
// installed.
bool installQtFrench();

}  // namespace calquino
