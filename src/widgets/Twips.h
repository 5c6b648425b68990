// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Window measurements of the program are in twips (1/1440 inch); the widgets
// take pixels. Twips become pixels here and only here.

// Twips per pixel at the toolkit's reference resolution of 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

// Rounded to the nearest pixel; negative widths count as none.
constexpr int TwipsToPixels(int twips) {
    const int pixels = (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
    return pixels < 0 ? 0 : pixels;
}

constexpr int PixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}
