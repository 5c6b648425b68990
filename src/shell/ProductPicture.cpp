// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/ProductPicture.h"

#include <QHash>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The picture is drawn on a 128 x 128 grid; packaging/vantrel.svg uses the same
// coordinates.
constexpr qreal kGrid = 128.0;

// Paints the dial in grid units, so the caller has to scale the painter first. Later shapes cover
// earlier ones: the ground, the arc with its ticks, the needle, and last the hub, which hides the
// needle's root.
void DrawDial(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, kGrid);
    ground.setColorAt(0, QColor(0x2b, 0x5f, 0x9e));
    ground.setColorAt(1, QColor(0x13, 0x2f, 0x55));
    p.setBrush(ground);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(4, 4, 120, 120), 16, 16);

    const QPointF centre(64, 72);
    p.setPen(QPen(QColor(0xe8, 0xef, 0xf7), 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: this runs
    // from 20 to 160 degrees, 70 either side of straight up.
    p.drawArc(QRectF(centre.x() - 42, centre.y() - 42, 84, 84), 20 * 16, 140 * 16);
    for (int i = 0; i <= 6; ++i) {
        p.save();
        p.translate(centre);
        // Rotation is clockwise from straight up, so the seven ticks run from -70 to 70 degrees
        // and the outer two meet the ends of the arc. Ticks 0, 3 and 6 are 12 units long, the
        // others 7.
        p.rotate(-70.0 + i * (140.0 / 6));
        p.drawLine(QPointF(0, -42), QPointF(0, i % 3 == 0 ? -30 : -35));
        p.restore();
    }
    p.setPen(QPen(QColor(0xf5, 0xa6, 0x23), 5, Qt::SolidLine, Qt::RoundCap));
    p.save();
    p.translate(centre);
    p.rotate(25);
    p.drawLine(QPointF(0, 0), QPointF(0, -38));
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe8, 0xef, 0xf7));
    p.drawEllipse(centre, 6, 6);
}

}  // namespace

QPixmap ProductPicture(int size, qreal devicePixelRatio) {
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Rounds up so that a fractional ratio never leaves too few pixels: 22 at 1.25 is 27.5, giving
    // 28.
    const int pixels = static_cast<int>(std::ceil(size * ratio));
    QPixmap pixmap(pixels, pixels);
    // A new pixmap's contents are undefined, and the drawing leaves the margin and rounded corners
    // untouched.
    pixmap.fill(Qt::transparent);
    {
        // The painter works in raw pixels because the ratio is not set until it is gone; set
        // earlier, the ratio would be applied on top of this scale.
        QPainter p(&pixmap);
        p.scale(pixels / kGrid, pixels / kGrid);
        DrawDial(p);
    }
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

namespace {

// The sizes the icon offers.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Draws the picture at a size the first time it is asked for, and keeps it.
class ProductIconEngine final : public QIconEngine {
public:
    // `size` in device-independent pixels.
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        return Drawn(Side(size), 1.0);
    }
    // `size` in the screen's pixels, `scale` its pixel ratio.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override {
        const qreal ratio = scale > 0 ? scale : 1.0;
        // Converts back to device-independent units, which Drawn multiplies up again: 64 pixels at
        // scale 2 become side 32, drawn with 64 pixels.
        return Drawn(std::max(1, qRound(Side(size) / ratio)), ratio);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        const qreal ratio =
            painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, Drawn(Side(rect.size()), ratio));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        return QSize(Side(size), Side(size));
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int size : kIconSizes) {
            sizes.append(QSize(size, size));
        }
        return sizes;
    }
    QIconEngine* clone() const override { return new ProductIconEngine(*this); }
    QString key() const override { return QStringLiteral("vantrel-product"); }

private:
    static int Side(const QSize& size) {
        // The picture is square, so the shorter side decides; an empty size still gives 1, since a
        // pixmap of no size could not be painted on.
        return std::max(1, std::min(size.width(), size.height()));
    }

    QPixmap Drawn(int side, qreal ratio) {
        // The ratio belongs in the key because the same side needs different pixels on another
        // screen, as with "32@1" and "32@2".
        const QString key = QString::number(side) + QLatin1Char('@') + QString::number(ratio);
        auto it = drawn_.find(key);
        if (it == drawn_.end()) {
            it = drawn_.insert(key, ProductPicture(side, ratio));
        }
        return *it;
    }

    QHash<QString, QPixmap> drawn_;
};

}  // namespace

QIcon ProductIcon() {
    // QIcon takes ownership of the engine and deletes it.
    return QIcon(new ProductIconEngine);
}
