// SPDX-License-Identifier: GPL-3.0-or-later
// The product picture is drawn for the screen's pixel ratio. The ctest
// "high_dpi_pictures" runs these tests again with QT_SCALE_FACTOR=2.
#include "shell/ProductPicture.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QLabel>

#include "shell/frmSplash.h"

namespace {

TEST(ProductPicture, HasThePixelsOfTheScreenItIsDrawnFor) {
    for (qreal ratio : {1.0, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(ratio);
        const QPixmap picture = ProductPicture(128, ratio);
        EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(128, 128));
        EXPECT_EQ(picture.width(), qRound(128 * ratio));
        const QImage image = picture.toImage();
        // Drawn, not blown up: the corner outside the rounded ground stays
        // clear and the dial's hub sits at the centre of its grid cell.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        const QColor hub = image.pixelColor(qRound(64 * ratio), qRound(72 * ratio));
        EXPECT_EQ(hub, QColor(0xe8, 0xef, 0xf7));
    }
}

TEST(ProductPicture, IconOffersTheSizesDesktopsAskFor) {
    const QIcon icon = ProductIcon();
    // The application's own screen scale (2 in the high_dpi_pictures run).
    const qreal screen = qApp->devicePixelRatio();
    for (int size : {16, 32, 48, 256}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        // Drawn when asked for, at that size: the picture itself, not a
        // scaled copy of another size.
        const QPixmap drawn = icon.pixmap(QSize(size, size));
        EXPECT_EQ(drawn.size(), QSize(size, size) * screen);
        EXPECT_EQ(drawn.toImage(), ProductPicture(size, screen).toImage());
    }
    // For a screen that scales by two: twice the pixels, drawn so.
    const QPixmap sharp = icon.pixmap(QSize(32, 32), 2.0);
    EXPECT_EQ(sharp.size(), QSize(64, 64));
    EXPECT_EQ(sharp.toImage(), ProductPicture(32, 2.0).toImage());
}

TEST(SplashPicture, MatchesTheScreenScale) {
    frmSplash splash;
    splash.show();
    auto* picture = splash.findChild<QLabel*>("Picture1");
    ASSERT_NE(picture, nullptr);
    const QPixmap shown = picture->pixmap();
    EXPECT_EQ(shown.devicePixelRatio(), picture->devicePixelRatioF());
    EXPECT_EQ(shown.width(), qRound(picture->width() * picture->devicePixelRatioF()));
    splash.Unload();
}

}  // namespace
