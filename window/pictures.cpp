#include "window/pictures.h"

namespace calquino {

QImage pictureImage(const QString& name) {
    // QImage reads the resource each time; a QPixmap loaded by file name would be cached.
    return QImage(QStringLiteral(":/pictures/") + name + QStringLiteral(".png"));
}

QPixmap picture(const QString& name) {
    return QPixmap::fromImage(pictureImage(name));
}

}  // namespace calquino
