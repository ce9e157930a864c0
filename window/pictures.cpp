// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/pictures.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <utility>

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

namespace {

// An icon whose two pictures are decoded the first time it is drawn or asked for a picture, not
// when it is made: a menu item's icon costs nothing at start-up until its menu opens.
class PictureIconEngine : public QIconEngine {
public:
    explicit PictureIconEngine(QString name) : name_(std::move(name)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new PictureIconEngine(name_); }
    QString key() const override { return QStringLiteral("calquino-picture"); }
    bool isNull() override { return false; }

private:
    const QIcon& icon() {
        if (icon_.isNull()) {
            icon_.addPixmap(picture(name_, 1.0));
            icon_.addPixmap(picture(name_, 2.0));
        }
        return icon_;
    }

    QString name_;
    QIcon icon_;
};

}  // namespace

QIcon pictureIcon(const QString& name) {
    return QIcon(new PictureIconEngine(name));
}

}  // namespace calquino
