// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program changes in Qt's own set-up, once the application object exists and before the
// window is built. Neither change alters what the pupil sees; both keep the running program to
// what an empty Qt window costs.
//
// - Qt's common style reads its icon files with format detection, which loads every image-format
//   plugin installed (gif, ico, jpeg, svg and the libraries under them) to ask each about a PNG.
//   The menu bar's overflow icon is fetched only when first drawn (the menu bar asks for it when
//   it is built, though the two menus always fit and the icon is never drawn), and the message
//   boxes' OK and "Annuler" icons are read with the PNG reader alone.
// - The global thread pool lets its threads go as soon as they are idle. Qt's raster engine
//   hands large antialiased fills to that pool (the frames of the push buttons and of the player
//   chooser are first drawn that way), and idle pool threads would otherwise stay for 30 s.
// - Under X11 the server is asked for detectable auto-repeat: a held key then comes as presses
//   and one release, not as a release and a press at every repeat. Qt marks such a pair as a
//   repeat only when the press is already queued as it reads the release, which a busy machine
//   does not always manage, so a held Enter on "Jouer" pressed "Commencer" too. Other platforms
//   already mark their repeats.

namespace calquino {

void setUpToolkit();

}  // namespace calquino
