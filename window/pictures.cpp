// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/pictures.h"

#include <QImageReader>

#include "window/deferred_icon.h"

namespace calquino {

qreal pictureRatio(qreal devicePixelRatio) {
    return devicePixelRatio > 1.0 ? 2.0 : 1.0;
}

QImage pictureImage(const QString& name, qreal devicePixelRatio) {
    const qreal ratio = pictureRatio(devicePixelRatio);
    // The resource is read each time; a QPixmap loaded by file name would be cached. Every
    // picture is a PNG: naming the format and turning off detection keeps Qt's own PNG reader
    // from first loading every image-format plugin installed (gif, ico, jpeg and the libraries
    // under them) to ask each whether it can read the file.
    QImageReader reader(QStringLiteral(":/pictures/") + name +
                            (ratio > 1.0 ? QStringLiteral("@2x.png") : QStringLiteral(".png")),
                        "png");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    image.setDevicePixelRatio(ratio);
    return image;
}

QPixmap picture(const QString& name, qreal devicePixelRatio) {
    return QPixmap::fromImage(pictureImage(name, devicePixelRatio));
}

// The two pictures are decoded when a menu opens with the icon, not at start-up.
QIcon pictureIcon(const QString& name) {
    return deferredIcon([name] {
        QIcon icon;
        icon.addPixmap(picture(name, 1.0));
        icon.addPixmap(picture(name, 2.0));
        return icon;
    });
}

}  // namespace calquino
