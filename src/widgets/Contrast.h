#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The contrast of text against its background as the Web Content
// Accessibility Guidelines (WCAG 2) measure it, and colours picked to keep it:
// a text the windows colour themselves (a warning, a quiet line) stays
// readable under a light and a dark palette alike.

#include <QColor>
#include <QPalette>
#include <functional>

class QWidget;

// The relative luminance of an opaque colour, 0 (black) to 1 (white).
double RelativeLuminance(const QColor& colour);

// The colour seen where `front`, with its alpha, lies over the opaque `back`.
QColor Composited(const QColor& front, const QColor& back);

// (L1 + 0.05) / (L2 + 0.05) of the lighter and the darker colour, from 1 to
// 21; `front` is composited over `back` first.
double ContrastRatio(const QColor& front, const QColor& back);

// The contrast every text keeps on its background.
inline constexpr double kMinimumTextContrast = 4.5;

// `wanted` (composited over `background`) when it keeps `minimum` against
// the background; otherwise the same hue made darker on a light background
// or lighter on a dark one, just far enough.
QColor ReadableOn(const QColor& wanted, const QColor& background,
                  double minimum = kMinimumTextContrast);

// Keeps colours of the widget's own palette made from the palette it would
// have without them (its parent's, or the application's for a window): `set`
// changes `own` from `inherited`, now and whenever the palette or the style
// changes, so a colour taken from one palette does not stay on under another.
void FollowPalette(QWidget* widget,
                   std::function<void(QPalette& own, const QPalette& inherited)> set);

// Gives the widget's `role` the colour `wanted` picks from its palette, made
// readable on the palette's `background` role, now and again whenever the
// palette or the style changes (a desktop switched to a dark colour scheme).
void KeepReadable(QWidget* widget, QPalette::ColorRole role, QPalette::ColorRole background,
                  std::function<QColor(const QPalette&)> wanted);
