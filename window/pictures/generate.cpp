// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Draws every picture the window carries and writes them as PNG files into the folder given on
// the command line:
//   0.png .. 5.png      the cards, 240 x 240, RGB: dots as on a die on the card colour
//   plein.png           the closed cover, 240 x 240, RGBA
//   vide.png            the lifted cover, 240 x 240, RGBA: a lime frame, transparent inside
//   logo.png            the logo of the entry panel, 126 x 126, RGB
//   information.png     the picture of "A propos ...", 60 x 60, RGBA
//   icone.png           the program icon, 99 x 99, 32-bit and opaque
// and each of them again as NAME@2x.png, drawn at twice the size for screens at 150 % or 200 %
// (Qt's naming: the picture then counts as a 2x one). For the desktop's menus it also draws the
// program icon at 16, 32, 48, 64, 128 and 256 pixels (icone-SIZE.png) and as a scalable
// drawing, icone.svg. Every size is drawn from the shapes, never scaled from another bitmap, and
// everything is drawn with shapes only, so the result does not depend on the installed fonts.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

const QColor kCard(255, 252, 252);
const QColor kDot(0, 0, 0);
const QColor kDotRim(122, 89, 89);
const QColor kCoverBand(213, 255, 0);
const QColor kCoverFace(226, 255, 0);
const QColor kDarkGreen(0, 64, 0);
const QColor kLilac(249, 174, 255);

constexpr int kSide = 240;
constexpr double kDotRadius = 22.0;  // discs of 44 pixels across

// Dot centres of a die face, in card pixels.
const QPointF kTopLeft(46, 46), kTopRight(192, 46), kCentre(120, 120), kBottomLeft(46, 192),
    kBottomRight(192, 192);

QList<QPointF> dotsOf(int n) {
    switch (n) {
    case 1: return {kCentre};
    case 2: return {kTopLeft, kBottomRight};
    case 3: return {kTopLeft, kCentre, kBottomRight};
    case 4: return {kTopLeft, kTopRight, kBottomLeft, kBottomRight};
    case 5: return {kTopLeft, kTopRight, kCentre, kBottomLeft, kBottomRight};
    default: return {};
    }
}

// A black disc with a thin red-brown rim on its upper right side. The centre is a pixel's
// centre, hence the half-pixel shift.
void drawDot(QPainter& p, QPointF centre, double radius) {
    const QPointF c = centre + QPointF(0.5, 0.5);
    const double rim = radius * 0.1;
    p.setPen(Qt::NoPen);
    p.setBrush(kDotRim);
    p.drawEllipse(c + QPointF(rim, -rim), radius, radius);
    p.setBrush(kDot);
    p.drawEllipse(c, radius, radius);
}

// Each picture is drawn in its own pixels and, for scale 2, on a canvas twice as large with
// every shape twice as large.
QImage canvas(int width, int height, int scale, QImage::Format format, const QColor& ground) {
    QImage image(width * scale, height * scale, format);
    image.fill(ground);
    return image;
}

QImage card(int n, int scale) {
    QImage image = canvas(kSide, kSide, scale, QImage::Format_RGB32, kCard);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    for (QPointF centre : dotsOf(n)) drawDot(p, centre, kDotRadius);
    return image;
}

// The two covers: an opaque part that stops one pixel short of each edge, a band of kCoverBand
// `band` pixels wide along it, and inside either kCoverFace (closed) or nothing (lifted). The
// outermost pixel ring fades: transparent at the corners, half transparent mid-side. At scale 2
// every width is in pixels of the 1x picture, so the ring and the band are twice as many pixels.
QImage cover(int band, bool closed, int scale) {
    const int side = kSide * scale;
    QImage image = canvas(kSide, kSide, scale, QImage::Format_ARGB32, Qt::transparent);
    const int last = side - 1;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int depth = std::min(std::min(x, y), std::min(last - x, last - y));
            QColor c(0, 0, 0, 0);
            if (depth < scale) {
                // the position along the side, in 1x pixels, from 0 at one corner to 239
                const int along = (x == depth || x == last - depth) ? y : x;
                const double at = (along + 0.5) / scale - 0.5;
                const int alpha = int(
                    std::lround(128.0 * std::max(0.0, std::sin(std::numbers::pi * at / (kSide - 1)))));
                c = kCoverBand;
                c.setAlpha(alpha);
            } else if (depth < (band + 1) * scale) {
                c = kCoverBand;
            } else if (closed) {
                c = kCoverFace;
            }
            image.setPixelColor(x, y, c);
        }
    }
    return image;
}

// A small card with the dots of n, drawn at `box` with rounded corners.
void drawSmallCard(QPainter& p, const QRectF& box, int n) {
    p.setPen(QPen(kDarkGreen, 1.5));
    p.setBrush(kCard);
    p.drawRoundedRect(box, 3, 3);
    const double scale = box.width() / kSide;
    for (QPointF centre : dotsOf(n))
        drawDot(p, box.topLeft() + centre * scale - QPointF(0.5, 0.5), kDotRadius * scale * 1.15);
}

void drawLimeFrame(QPainter& p, const QRectF& box, double width) {
    QPainterPath path;
    path.addRect(box);
    path.addRect(box.adjusted(width, width, -width, -width));
    path.setFillRule(Qt::OddEvenFill);
    p.setPen(Qt::NoPen);
    p.setBrush(kCoverBand);
    p.drawPath(path);
}

void drawPlus(QPainter& p, QPointF centre, double arm, double width, const QColor& colour) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(centre - QPointF(arm, 0), centre + QPointF(arm, 0));
    p.drawLine(centre - QPointF(0, arm), centre + QPointF(0, arm));
}

// The logo: on the window's lilac, a dark green tile holding a card with two dots, a yellow
// plus, and a card with three dots under a lifted lime cover. Painted in a 126 x 126 square.
void paintLogo(QPainter& p) {
    p.save();
    p.fillRect(QRectF(0, 0, 126, 126), kLilac);
    p.setPen(Qt::NoPen);
    p.setBrush(kDarkGreen);
    p.drawRoundedRect(QRectF(4, 4, 118, 118), 16, 16);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(10, 30, 106, 66), 6, 6);
    drawSmallCard(p, QRectF(15, 41, 42, 42), 2);
    drawSmallCard(p, QRectF(71, 41, 42, 42), 3);
    drawLimeFrame(p, QRectF(68, 38, 48, 48), 5);
    drawPlus(p, QPointF(63.5, 62), 5, 3, QColor(200, 160, 0));
    // four small squares along the top and bottom: the level steps
    for (int i = 0; i < 8; ++i) {
        p.setBrush(i < 5 ? QColor(255, 255, 0) : QColor(48, 170, 0));
        p.drawRect(QRectF(17 + i * 12, 106, 8, 8));
    }
    p.setBrush(QColor(255, 255, 0));
    p.drawEllipse(QRectF(55, 11, 16, 16));
    p.restore();
}

QImage logo(int scale) {
    QImage image = canvas(126, 126, scale, QImage::Format_RGB32, kLilac);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    paintLogo(p);
    return image;
}

// "A propos ...": a teal lower-case i on a magenta-to-purple oval, transparent around it.
QImage information(int scale) {
    QImage image = canvas(60, 60, scale, QImage::Format_ARGB32, Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    QLinearGradient ground(0, 2, 0, 58);
    ground.setColorAt(0, QColor(255, 0, 255));
    ground.setColorAt(1, QColor(110, 0, 140));
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawEllipse(QRectF(4, 1, 52, 58));
    const QColor teal(0, 150, 150);
    p.setBrush(teal);
    p.drawEllipse(QRectF(25, 9, 10, 10));
    QPainterPath stem;
    stem.moveTo(22, 24);
    stem.lineTo(34, 24);
    stem.lineTo(34, 46);
    stem.lineTo(38, 46);
    stem.lineTo(38, 51);
    stem.lineTo(22, 51);
    stem.lineTo(22, 46);
    stem.lineTo(26, 46);
    stem.lineTo(26, 29);
    stem.lineTo(22, 29);
    stem.closeSubpath();
    p.drawPath(stem);
    return image;
}

void drawOne(QPainter& p, double x, double top, double height) {
    p.drawLine(QPointF(x, top), QPointF(x, top + height));
    p.drawLine(QPointF(x, top), QPointF(x - height * 0.3, top + height * 0.3));
}

// The program icon: a small play screen (dark green frame, white table, a closed cover on the
// left, a one-dot card under a lifted cover on the right, "1+1" above) with the logo over its
// lower right corner. Painted in a 99 x 99 square, every part of it opaque.
void paintProgramIcon(QPainter& p) {
    p.save();
    p.fillRect(QRectF(0, 0, 99, 99), kDarkGreen);
    p.setPen(QPen(QColor(0, 110, 0), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, 97, 97));
    p.setPen(QPen(kDarkGreen, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5, 5, 89, 66));
    // "1+1" in black above the cards
    p.setPen(QPen(Qt::black, 2.2, Qt::SolidLine, Qt::FlatCap));
    drawOne(p, 40, 9, 13);
    drawPlus(p, QPointF(49.5, 15.5), 4, 2.2, Qt::black);
    p.setPen(QPen(Qt::black, 2.2, Qt::SolidLine, Qt::FlatCap));
    drawOne(p, 60, 9, 13);
    // closed cover on the left
    p.setPen(Qt::NoPen);
    p.setBrush(kCoverBand);
    p.drawRect(QRectF(10, 29, 36, 36));
    p.setBrush(kCoverFace);
    p.drawRect(QRectF(12, 31, 32, 32));
    // a one-dot card under a lifted cover on the right
    p.setBrush(kCard);
    p.drawRect(QRectF(53, 29, 36, 36));
    drawDot(p, QPointF(70.5, 46.5), 5);
    drawLimeFrame(p, QRectF(53, 29, 36, 36), 3);
    // the logo over the lower right corner
    p.translate(56, 56);
    p.scale(42.0 / 126.0, 42.0 / 126.0);
    paintLogo(p);
    p.restore();
}

// The icon on a square of `side` pixels, 32-bit and fully opaque.
QImage programIcon(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(kDarkGreen);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 99.0, side / 99.0);
    paintProgramIcon(p);
    p.end();
    // Antialiased edges over the opaque ground stay opaque; this makes sure of it.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QColor c = image.pixelColor(x, y);
            c.setAlpha(255);
            image.setPixelColor(x, y, c);
        }
    return image;
}

// At 16 pixels the drawing's cards and figures run together: a drawing of its own on whole
// pixels, the white card with a black plus on the dark green ground, which reads in a title bar
// or a list of files.
QImage smallProgramIcon() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(kDarkGreen);
    QPainter p(&image);
    p.fillRect(QRect(2, 2, 12, 12), Qt::white);
    p.fillRect(QRect(7, 4, 2, 8), Qt::black);
    p.fillRect(QRect(4, 7, 8, 2), Qt::black);
    p.end();
    return image;
}

bool saveSvgIcon(const QDir& folder) {
    const QString path = folder.filePath(QStringLiteral("icone.svg"));
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(99, 99));
    svg.setViewBox(QRect(0, 0, 99, 99));
    svg.setTitle(QStringLiteral("Calquino"));
    QPainter p;
    if (!p.begin(&svg)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    p.setRenderHint(QPainter::Antialiasing);
    paintProgramIcon(p);
    return p.end();
}

bool save(const QImage& image, const QDir& folder, const QString& name) {
    const QString path = folder.filePath(name + ".png");
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Saves NAME.png drawn at scale 1 and NAME@2x.png drawn at scale 2.
template <typename Draw>
bool saveBoth(const QDir& folder, const QString& name, Draw draw) {
    const bool one = save(draw(1), folder, name);
    const bool two = save(draw(2), folder, name + QStringLiteral("@2x"));
    return one && two;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    for (int n = 0; n <= 5; ++n)
        ok = saveBoth(folder, QString::number(n), [n](int scale) { return card(n, scale); }) && ok;
    ok = saveBoth(folder, "plein", [](int scale) { return cover(9, true, scale); }) && ok;
    ok = saveBoth(folder, "vide", [](int scale) { return cover(16, false, scale); }) && ok;
    ok = saveBoth(folder, "logo", logo) && ok;
    ok = saveBoth(folder, "information", information) && ok;
    ok = saveBoth(folder, "icone", [](int scale) { return programIcon(99 * scale); }) && ok;
    ok = save(smallProgramIcon(), folder, QStringLiteral("icone-16")) && ok;
    for (int side : {32, 48, 64, 128, 256})
        ok = save(programIcon(side), folder, QStringLiteral("icone-%1").arg(side)) && ok;
    ok = saveSvgIcon(folder) && ok;
    return ok ? 0 : 1;
}
