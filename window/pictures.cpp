#include "window/pictures.h"

namespace calquino {

qreal pictureRatio(qreal devicePixelRatio) {
    return devicePixelRatio > 1.0 ? 2.0 : 1.0;
}

QImage pictureImage(const QString& name, qreal devicePixelRatio) {
    const qreal ratio = pictureRatio(devicePixelRatio);
    // QImage reads the resource each time; a QPixmap loaded by file name would be cached.
    QImage image(QStringLiteral(":/pictures/") + name +
                 (ratio > 1.0 ? QStringLiteral("@2x.png") : QStringLiteral(".png")));
    image.setDevicePixelRatio(ratio);
    return image;
}

QPixmap picture(const QString& name, qreal devicePixelRatio) {
    return QPixmap::fromImage(pictureImage(name, devicePixelRatio));
}

QIcon pictureIcon(const QString& name) {
    QIcon icon;
    icon.addPixmap(picture(name, 1.0));
    icon.addPixmap(picture(name, 2.0));
    return icon;
}

}  // namespace calquino
