#pragma once
// The pictures the program carries, found by name:
//   "0" .. "5"      the cards (240 x 240, no transparency)
//   "plein", "vide" the closed and the lifted cover (240 x 240, with alpha)
//   "logo"          the logo of the entry panel (126 x 126)
//   "information"   the picture of the menu item "A propos ..." (60 x 60, with alpha)
//   "icone"         the program icon (99 x 99, opaque)

#include <QImage>
#include <QPixmap>
#include <QString>

namespace calquino {

// Decodes the named picture afresh on every call (nothing is cached). An unknown name gives a
// null picture.
QImage pictureImage(const QString& name);
QPixmap picture(const QString& name);

}  // namespace calquino
