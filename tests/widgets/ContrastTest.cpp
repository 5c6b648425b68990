// SPDX-License-Identifier: GPL-3.0-or-later
// The contrast of a text colour on its background as WCAG 2 computes it, and
// the colour picked to keep 4.5:1.

#include <gtest/gtest.h>

#include <QColor>

#include "widgets/Contrast.h"

namespace {

TEST(Contrast, RatiosOfKnownPairs) {
    struct Case {
        QColor front;
        QColor back;
        double ratio;
    };
    const Case cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::white, 1.0},
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},  // the famous just-too-light grey
        {QColor(0x76, 0x76, 0x76), Qt::white, 4.54},
        {QColor(0x9C, 0x1C, 0x10), QColor(0x35, 0x35, 0x35), 1.51},  // dark red on dark grey
        {QColor(0, 0, 0, 128), QColor(0xEF, 0xEF, 0xEF), 3.89},      // half black on light grey
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ContrastRatio(c.front, c.back), c.ratio, 0.01)
            << c.front.name(QColor::HexArgb).toStdString() << " on " << c.back.name().toStdString();
        EXPECT_NEAR(ContrastRatio(c.back, Composited(c.front, c.back)), c.ratio, 0.01);
    }
}

TEST(Contrast, ReadableOnKeepsAGoodColourAndMovesABadOneJustFarEnough) {
    const QColor backs[] = {Qt::white,
                            QColor(0xEF, 0xEF, 0xEF),
                            QColor(0x80, 0x80, 0x80),
                            QColor(0x35, 0x35, 0x35),
                            QColor(0x2A, 0x2A, 0x2A),
                            Qt::black,
                            QColor(0x2A, 0x82, 0xDA)};
    const QColor wanted[] = {QColor(0x9C, 0x1C, 0x10),
                             QColor(0xFF, 0x80, 0x80),
                             QColor(0, 0, 0, 128),
                             QColor(255, 255, 255, 128),
                             Qt::gray,
                             QColor(0x20, 0x60, 0x20)};
    for (const QColor& back : backs) {
        for (const QColor& want : wanted) {
            const QColor got = ReadableOn(want, back);
            const std::string what =
                want.name(QColor::HexArgb).toStdString() + " on " + back.name().toStdString();
            EXPECT_GE(ContrastRatio(got, back), kMinimumTextContrast) << what;
            EXPECT_EQ(got.alpha(), 255) << what;
            if (ContrastRatio(want, back) >= kMinimumTextContrast) {
                EXPECT_EQ(got, Composited(want, back)) << what;
            } else if (got != QColor(Qt::black) && got != QColor(Qt::white)) {
                // No further from the wanted colour than needed: the ratio is
                // just reached, and the hue is kept.
                EXPECT_LT(ContrastRatio(got, back), kMinimumTextContrast + 0.05) << what;
                if (Composited(want, back).hslSaturation() > 20) {
                    EXPECT_NEAR(got.hslHue(), Composited(want, back).hslHue(), 2) << what;
                }
            }
        }
    }
}

}  // namespace
