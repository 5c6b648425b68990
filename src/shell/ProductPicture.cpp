// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/ProductPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace {

// The picture is drawn on a 128 x 128 grid; packaging/vantrel.svg uses the same
// coordinates.
constexpr qreal kGrid = 128.0;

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
    p.drawArc(QRectF(centre.x() - 42, centre.y() - 42, 84, 84), 20 * 16, 140 * 16);
    for (int i = 0; i <= 6; ++i) {
        p.save();
        p.translate(centre);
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
    const int pixels = static_cast<int>(std::ceil(size * ratio));
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.scale(pixels / kGrid, pixels / kGrid);
        DrawDial(p);
    }
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QIcon ProductIcon() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(ProductPicture(size, 1.0));
    }
    return icon;
}
