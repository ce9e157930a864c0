// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/deferred_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <memory>
#include <utility>

namespace calquino {
namespace {

// Wraps a function that makes an icon. The calls that draw, measure or list sizes go through
// icon(), so whichever comes first makes the icon and the later ones reuse it.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::shared_ptr<const std::function<QIcon()>> make)
        : make_(std::move(make)) {}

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
    // A copy takes over an icon already made. One taken earlier shares only the function, and
    // makes its own icon when first used.
    QIconEngine* clone() const override {
        auto* copy = new DeferredIconEngine(make_);
        copy->icon_ = icon_;
        copy->made_ = made_;
        return copy;
    }
    QString key() const override { return QStringLiteral("calquino-deferred"); }
    // Answered without calling icon(), because a mere null check would otherwise make the icon and
    // lose the delay.
    bool isNull() override { return false; }

private:
    const QIcon& icon() {
        // A separate flag rather than a test of icon_, so a function that returns a null icon is
        // not called again at each use.
        if (!made_) {
            icon_ = (*make_)();
            made_ = true;
        }
        return icon_;
    }

    std::shared_ptr<const std::function<QIcon()>> make_;
    QIcon icon_;
    bool made_ = false;
};

}  // namespace

QIcon deferredIcon(std::function<QIcon()> make) {
    // The QIcon takes ownership of the engine and deletes it.
    return QIcon(new DeferredIconEngine(std::make_shared<const std::function<QIcon()>>(std::move(make))));
}

}  // namespace calquino
