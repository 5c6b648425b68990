// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Contrast.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Measures how well a colour shows on a background, shifts its lightness until the contrast is
// enough, and keeps such colours applied while a widget's palette changes. ContrastRatio
// composites the front colour and compares the luminances, which are built from channels
// linearised here. ReadableOn tests and searches with that ratio. KeepReadable wraps ReadableOn in
// a setter for FollowPalette, whose event filter runs it again on each palette or style change.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Sets the colours again on each change of palette or style.
class PaletteFollower : public QObject {
public:
    PaletteFollower(QWidget* widget,
                    std::function<void(QPalette& own, const QPalette& inherited)> set)
        : QObject(widget), widget_(widget), set_(std::move(set)) {
        // Runs before the filter is installed, so the palette set here does not come back through
        // eventFilter.
        Apply();
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && (event->type() == QEvent::PaletteChange ||
                                   event->type() == QEvent::ApplicationPaletteChange ||
                                   event->type() == QEvent::StyleChange)) {
            Apply();
        }
        // False lets the widget handle the event as well.
        return false;
    }

private:
    void Apply() {
        QPalette palette = widget_->palette();
        const QPalette inherited = widget_->parentWidget() != nullptr
                                       ? widget_->parentWidget()->palette()
                                       : QApplication::palette(widget_);
        // `palette` already holds the colours of earlier runs, so `set_` must derive them from
        // `inherited` and give the same result when repeated; otherwise the comparison below would
        // not end the round of palette changes.
        set_(palette, inherited);
        // Setting an equal palette again would only come back here.
        if (palette != widget_->palette()) {
            widget_->setPalette(palette);
        }
    }

    QWidget* widget_;
    std::function<void(QPalette& own, const QPalette& inherited)> set_;
};

}  // namespace

void FollowPalette(QWidget* widget,
                   std::function<void(QPalette& own, const QPalette& inherited)> set) {
    // The widget is the follower's QObject parent and deletes it.
    new PaletteFollower(widget, std::move(set));
}

void KeepReadable(QWidget* widget, QPalette::ColorRole role, QPalette::ColorRole background,
                  std::function<QColor(const QPalette&)> wanted) {
    FollowPalette(widget, [role, background, wanted = std::move(wanted)](
                              QPalette& own, const QPalette& inherited) {
        // The Disabled group keeps its own colour.
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            own.setColor(group, role,
                         ReadableOn(wanted(inherited), inherited.color(group, background)));
        }
    });
}

double RelativeLuminance(const QColor& colour) {
    const QColor c = colour.toRgb();
    return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

QColor Composited(const QColor& front, const QColor& back) {
    const QColor f = front.toRgb();
    const QColor b = back.toRgb();
    const double a = f.alphaF();
    return QColor::fromRgbF(static_cast<float>(f.redF() * a + b.redF() * (1 - a)),
                            static_cast<float>(f.greenF() * a + b.greenF() * (1 - a)),
                            static_cast<float>(f.blueF() * a + b.blueF() * (1 - a)));
}

double ContrastRatio(const QColor& front, const QColor& back) {
    const double l1 = RelativeLuminance(Composited(front, back));
    const double l2 = RelativeLuminance(back);
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

QColor ReadableOn(const QColor& wanted, const QColor& background, double minimum) {
    const QColor start = Composited(wanted, background);
    // `start` is returned rather than `wanted`, so the result is opaque in either case.
    if (ContrastRatio(start, background) >= minimum) {
        return start;
    }
    // Darker on a light background, lighter on a dark one: the side with the
    // more room (black gives 21:1 on white, white 21:1 on black).
    const bool darken =
        ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background);
    const QColor hsl = start.toHsl();
    float hue = 0;
    float saturation = 0;
    float lightness = 0;
    hsl.getHslF(&hue, &saturation, &lightness);
    // The lightness is searched by halves: the least change that is enough.
    float near = lightness;
    float far = darken ? 0.0F : 1.0F;
    const auto at = [&](float l) { return QColor::fromHslF(hue, saturation, l).toRgb(); };
    // The far end is pure black or white. The better of the two reaches about 4.58:1 on any opaque
    // background, so this return is for a higher minimum, such as 7 on a mid grey.
    if (ContrastRatio(at(far), background) < minimum) {
        return darken ? QColor(Qt::black) : QColor(Qt::white);
    }
    // Throughout, `far` meets the minimum and `near` does not, which is why `far` is returned.
    for (int i = 0; i < 24; ++i) {
        const float mid = (near + far) / 2;
        if (ContrastRatio(at(mid), background) >= minimum) {
            far = mid;
        } else {
            near = mid;
        }
    }
    return at(far);
}
