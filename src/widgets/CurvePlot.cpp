// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/CurvePlot.h"

#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The first curve's colour, then one per attenuator setting.
const QColor kPalette[] = {
    QColor(0x1f, 0x4e, 0x9e), QColor(0xc0, 0x39, 0x2b), QColor(0x27, 0x8e, 0x3c),
    QColor(0x8e, 0x44, 0xad), QColor(0xd3, 0x7a, 0x00), QColor(0x16, 0x8a, 0x8a),
    QColor(0x7f, 0x5a, 0x2e), QColor(0xc2, 0x3b, 0x80), QColor(0x55, 0x55, 0x55),
    QColor(0x6b, 0x8e, 0x23), QColor(0x2c, 0x3e, 0x90), QColor(0xb0, 0x3a, 0x2e)};
const QColor kReference(0xe6, 0x7e, 0x22);
// The alpha of 150 lets the grid show through the wide stroke.
const QColor kFlagged(0xe7, 0x4c, 0x3c, 150);
const QColor kErrorBar(0x44, 0x44, 0x44);
// The most legend entries that share one row below the plot without cutting
// their names at the editors' default size.
constexpr int kLegendRowEntries = 3;

QColor LineColour(size_t line) {
    return kPalette[line % std::size(kPalette)];
}

// A lighter colour of the same hue for the previous calibration.
QColor Lighter(const QColor& c) {
    QColor out = c;
    out.setAlpha(90);
    return out;
}

QString Text(const std::string& text) {
    // Each byte becomes one character, so the texts must be Latin-1; UTF-8 would show a degree
    // sign as two characters.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The range of the finite values added. It starts reversed, so the first value sets both ends and
// a range that got none is recognised by lo > hi. NaN and infinities are skipped because they
// would spoil the axis range.
struct Extent {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void Add(double v) {
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    bool Empty() const { return lo > hi; }
};

QList<QPointF> PointsOf(const caldata::CurveLine& line) {
    QList<QPointF> out;
    out.reserve(static_cast<qsizetype>(line.points.size()));
    for (const caldata::CurvePoint& p : line.points) {
        out.append(QPointF(p.x, p.y));
    }
    return out;
}

}  // namespace

CurvePlot::CurvePlot(QWidget* parent) : QChartView(parent) {
    setObjectName(QStringLiteral("plot"));
    setRenderHint(QPainter::Antialiasing);
    // Without animations a redraw is complete at once, also for a picture rendered right after it.
    chart()->setAnimationOptions(QChart::NoAnimation);
    chart()->setMargins(QMargins(4, 4, 4, 4));
    chart()->setBackgroundRoundness(0);
    chart()->legend()->setAlignment(Qt::AlignBottom);
    chart()->legend()->setShowToolTips(true);
    QFont small = chart()->legend()->font();
    // This reduced legend size governs the other texts too: the chart title takes it below, and
    // Rebuild reads it back from the legend for the axes.
    small.setPointSizeF(small.pointSizeF() * 0.9);
    chart()->legend()->setFont(small);
    QFont title = chart()->titleFont();
    title.setPointSizeF(small.pointSizeF());
    chart()->setTitleFont(title);
    setMinimumSize(360, 240);
    // Points are chosen with the mouse; the keyboard stays with the grid.
    setFocusPolicy(Qt::NoFocus);
}

CurvePlot::~CurvePlot() = default;

void CurvePlot::TakeCurve(const caldata::CurveData& curve) {
    // A new kind of axis (another page) starts on the scale its data
    // suggests; within one kind the user's choice stays.
    const bool sameKind =
        built_ && current_.xTitle == curve.xTitle && current_.categoryAxis == curve.categoryAxis;
    // Replaced only now, because `sameKind` compares the old curve with the new one. Nothing is
    // drawn here; the callers run Rebuild afterwards.
    current_ = curve;
    // A user who chose linear keeps it while the x title and the axis kind stay the same. On
    // another kind of axis the curve's own suggestion applies and the choice is forgotten.
    if (!sameKind || !userScale_) {
        logarithmic_ = curve.logarithmic;
        userScale_ = userScale_ && sameKind;
    }
}

void CurvePlot::ShowCurve(const caldata::CurveData& curve) {
    TakeCurve(curve);
    Rebuild();
}

void CurvePlot::Show(const caldata::CurveData& curve, const caldata::CurveData* previous) {
    TakeCurve(curve);
    hasPrevious_ = previous != nullptr;
    // A copy is kept, since later rebuilds read it after the caller's pointer may be gone.
    previous_ = previous != nullptr ? *previous : caldata::CurveData{};
    Rebuild();
}

void CurvePlot::ShowPrevious(const caldata::CurveData* previous) {
    hasPrevious_ = previous != nullptr;
    previous_ = previous != nullptr ? *previous : caldata::CurveData{};
    // Before anything is drawn the data is only stored; the next ShowCurve draws it.
    if (built_) {
        Rebuild();
    }
}

void CurvePlot::SetLogarithmic(bool logarithmic) {
    // Set even when the scale does not change: confirming the present scale is a choice too, and
    // TakeCurve respects it from then on.
    userScale_ = true;
    if (logarithmic_ != logarithmic) {
        logarithmic_ = logarithmic;
        Rebuild();
    }
}

// Adds the series to the chart, which takes ownership of it, so the vectors hold plain pointers.
// This has to come before `attach` in Rebuild, because a series can only be attached to axes once
// it belongs to the chart.
QXYSeries* CurvePlot::AddSeries(QXYSeries* series, const char* name) {
    series->setObjectName(QString::fromLatin1(name));
    chart()->addSeries(series);
    return series;
}

// Draws current_ and previous_. It first counts the series they need as a Shape. If that matches
// what is already built, only the points are replaced; otherwise all series and axes are removed
// and made anew. Both ways end in FitAxes.
void CurvePlot::Rebuild() {
    // A logarithmic axis cannot show a frequency of 0 or below.
    bool positive = true;
    for (const caldata::CurveLine& line : current_.lines) {
        for (const caldata::CurvePoint& p : line.points) {
            positive = positive && p.x > 0;
        }
    }
    // Only the drawn scale falls back to linear. logarithmic_ keeps the wish, so the next curve
    // with positive frequencies is logarithmic again.
    const bool log = logarithmic_ && positive && !current_.categoryAxis;
    Shape shape;
    shape.lines = current_.lines.size();
    for (const caldata::CurveLine& line : current_.lines) {
        for (const caldata::CurvePoint& p : line.points) {
            // This condition must stay the same as in the two loops over error bars below, as
            // errorBars_ is indexed by this count.
            shape.errorBars += current_.errorBars && p.err > 0 ? 1 : 0;
        }
    }
    shape.flagged = current_.flagged.size();
    shape.previousLines = hasPrevious_ ? previous_.lines.size() : 0;
    shape.reference = current_.hasReference;
    shape.category = current_.categoryAxis;
    shape.logarithmic = log;

    chart()->setTitle(Text(current_.note));
    // The error bars built are kept for a page with fewer of them (the ones
    // not needed hidden): adding series to a chart is what costs.
    Shape probe = shape;
    // With 10 bars built, a curve needing 7 still matches and leaves 3 hidden; one needing 12 is
    // built anew. shape_ is not updated on the quick way, so its errorBars stays the number of
    // bars that exist.
    probe.errorBars = shape_.errorBars;
    if (built_ && probe == shape_ && shape.errorBars <= shape_.errorBars) {
        // The same series: only their points change.
        for (size_t i = 0; i < lines_.size(); ++i) {
            // Equal shapes mean equal counts, so one index serves the series and the data.
            lines_[i]->replace(PointsOf(current_.lines[i]));
        }
        for (size_t i = 0; i < previousLines_.size(); ++i) {
            previousLines_[i]->replace(PointsOf(previous_.lines[i]));
        }
        size_t bar = 0;
        for (const caldata::CurveLine& line : current_.lines) {
            for (const caldata::CurvePoint& p : line.points) {
                if (current_.errorBars && p.err > 0) {
                    // A bar is a vertical line of two points: a value of 100 with an uncertainty
                    // of 2 runs from 98 to 102.
                    errorBars_[bar]->replace(
                        QList<QPointF>{{p.x, p.y - p.err}, {p.x, p.y + p.err}});
                    errorBars_[bar++]->setVisible(true);
                }
            }
        }
        // The bars left over lose their points as well as their visibility, so that no old values
        // remain in the chart. Those hidden earlier are already empty.
        for (; bar < errorBars_.size(); ++bar) {
            if (errorBars_[bar]->isVisible()) {
                errorBars_[bar]->clear();
                errorBars_[bar]->setVisible(false);
            }
        }
        for (size_t i = 0; i < flagged_.size(); ++i) {
            const caldata::CurveStretch& s = current_.flagged[i];
            QList<QPointF> pts;
            // `s.line` must be a valid index into current_.lines. Both ends of the stretch are
            // included.
            for (const caldata::CurvePoint& p : current_.lines[s.line].points) {
                if (p.x >= s.fromX && p.x <= s.toX) {
                    pts.append(QPointF(p.x, p.y));
                }
            }
            flagged_[i]->replace(pts);
        }
        if (reference_ != nullptr) {
            reference_->replace(
                QList<QPointF>{QPointF(current_.reference.x, current_.reference.y)});
        }
        FitAxes();
        return;
    }

    // This deletes the series, so the pointers kept in the members are dead until they are cleared
    // below.
    chart()->removeAllSeries();
    for (QAbstractAxis* axis : chart()->axes()) {
        chart()->removeAxis(axis);
        // removeAxis hands ownership back to the caller, so the axis has to be deleted here.
        delete axis;
    }
    lines_.clear();
    errorBars_.clear();
    flagged_.clear();
    previousLines_.clear();
    reference_ = nullptr;
    // Recorded before the axes are fitted, because FitAxes reads shape_.logarithmic.
    shape_ = shape;
    built_ = true;

    if (current_.categoryAxis) {
        auto* axis = new QCategoryAxis;
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
        // Upright, so every name shows whole: side by side, the names of a
        // set's resistors are cut to the same "RS4...". The names say what
        // the axis holds: its title leaves the room to the value axis's.
        axis->setLabelsAngle(-90);
        axis->setTitleVisible(false);
        // Each name covers one unit centred on its index, and append takes the upper end: the
        // first runs from -0.5 to 0.5, the second to 1.5. A point at x = 1 thus stands over the
        // second name.
        axis->setStartValue(-0.5);
        for (size_t i = 0; i < current_.categories.size(); ++i) {
            axis->append(Text(current_.categories[i]), static_cast<double>(i) + 0.5);
        }
        xAxis_ = axis;
    } else if (log) {
        auto* axis = new QLogValueAxis;
        axis->setBase(10);
        axis->setLabelFormat(QStringLiteral("%g"));
        // Eight minor ticks mark 2 to 9 between 1 and 10.
        axis->setMinorTickCount(8);
        xAxis_ = axis;
    } else {
        auto* axis = new QValueAxis;
        axis->setLabelFormat(QStringLiteral("%g"));
        xAxis_ = axis;
    }
    auto* y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%g"));
    yAxis_ = y;
    xAxis_->setTitleText(Text(current_.xTitle));
    QString yTitle = Text(current_.yTitle);
    if (current_.categoryAxis) {
        // The upright names take height: the unit goes on a line of its own.
        const qsizetype unit = yTitle.lastIndexOf(QStringLiteral(" ["));
        // A title without a unit gives -1 and stays as it is. "Level [dB]" becomes
        // "Level<br>[dB]"; the parts are escaped because the break makes the title rich text.
        if (unit > 0) {
            yTitle = yTitle.left(unit).toHtmlEscaped() + QStringLiteral("<br>") +
                     yTitle.mid(unit + 1).toHtmlEscaped();
        }
    }
    yAxis_->setTitleText(yTitle);
    QFont axisFont = xAxis_->titleFont();
    axisFont.setPointSizeF(chart()->legend()->font().pointSizeF());
    axisFont.setBold(false);
    xAxis_->setTitleFont(axisFont);
    yAxis_->setTitleFont(axisFont);
    QFont labels = xAxis_->labelsFont();
    labels.setPointSizeF(axisFont.pointSizeF() * 0.95);
    xAxis_->setLabelsFont(labels);
    yAxis_->setLabelsFont(labels);
    // The axes join the chart before any series is attached to them.
    chart()->addAxis(xAxis_, Qt::AlignBottom);
    chart()->addAxis(yAxis_, Qt::AlignLeft);

    const auto attach = [&](QXYSeries* series) {
        series->attachAxis(xAxis_);
        series->attachAxis(yAxis_);
        return series;
    };
    // The legend has markers for a series only once the chart holds it, so this is called after
    // AddSeries.
    const auto hideInLegend = [&](QXYSeries* series) {
        for (QLegendMarker* marker : chart()->legend()->markers(series)) {
            marker->setVisible(false);
        }
    };

    // The previous calibration first, so the current one is drawn over it.
    for (size_t i = 0; i < shape.previousLines; ++i) {
        auto* series = new QLineSeries;
        QPen pen(Lighter(LineColour(i)), 2, Qt::DashLine);
        series->setPen(pen);
        series->append(PointsOf(previous_.lines[i]));
        series->setName(i == 0 ? QStringLiteral("Previous calibration") : QString());
        previousLines_.push_back(attach(AddSeries(series, "previous")));
        // One entry stands for all lines of the previous calibration.
        if (i > 0) {
            hideInLegend(series);
        }
    }
    // Added ahead of the error bars and curves, so the wide stroke lies beneath them.
    for (const caldata::CurveStretch& s : current_.flagged) {
        auto* series = new QLineSeries;
        series->setPen(QPen(kFlagged, 10, Qt::SolidLine, Qt::RoundCap));
        for (const caldata::CurvePoint& p : current_.lines[s.line].points) {
            // A stretch that contains no point still gets its series, which keeps flagged_ in step
            // with current_.flagged.
            if (p.x >= s.fromX && p.x <= s.toX) {
                series->append(p.x, p.y);
            }
        }
        series->setName(QStringLiteral("Add a point here"));
        flagged_.push_back(attach(AddSeries(series, "flagged")));
        if (flagged_.size() > 1) {
            hideInLegend(series);
        }
    }
    for (const caldata::CurveLine& line : current_.lines) {
        for (const caldata::CurvePoint& p : line.points) {
            // Written as !(p.err > 0) so that a NaN uncertainty is skipped too, as it is in the
            // count above.
            if (!current_.errorBars || !(p.err > 0)) {
                continue;
            }
            auto* series = new QLineSeries;
            series->setPen(QPen(kErrorBar, 1.2));
            series->append(p.x, p.y - p.err);
            series->append(p.x, p.y + p.err);
            errorBars_.push_back(attach(AddSeries(series, "errorbar")));
            hideInLegend(series);
        }
    }
    for (size_t i = 0; i < current_.lines.size(); ++i) {
        const caldata::CurveLine& line = current_.lines[i];
        QXYSeries* series = nullptr;
        // Categories have no values between them, so their points are not joined by a line.
        if (current_.categoryAxis) {
            auto* scatter = new QScatterSeries;
            scatter->setMarkerSize(9);
            scatter->setBorderColor(LineColour(i));
            series = scatter;
        } else {
            auto* curve = new QLineSeries;
            curve->setPen(QPen(LineColour(i), 2));
            curve->setPointsVisible(true);
            curve->setMarkerSize(6);
            series = curve;
        }
        series->setColor(LineColour(i));
        series->append(PointsOf(line));
        series->setName(Text(line.name));
        lines_.push_back(attach(AddSeries(series, "line")));
        if (line.name.empty()) {
            hideInLegend(series);
        }
        // Clicked relies on sender() being the series. The connection goes away with the series,
        // so a rebuild does not leave a second one behind.
        connect(series, &QXYSeries::clicked, this, &CurvePlot::Clicked);
    }
    if (current_.hasReference) {
        auto* series = new QScatterSeries;
        series->setMarkerShape(QScatterSeries::MarkerShapeStar);
        series->setMarkerSize(16);
        series->setColor(kReference);
        series->setBorderColor(kReference.darker(130));
        series->append(current_.reference.x, current_.reference.y);
        series->setName(QStringLiteral("Reference point"));
        reference_ = attach(AddSeries(series, "reference"));
        // A click on the reference point is passed on to the nearest curve point, if one is close
        // enough.
        connect(series, &QXYSeries::clicked, this, &CurvePlot::Clicked);
    }
    // A legend when there is something to tell apart: the settings, the
    // previous calibration, the reference point, a flagged stretch.
    // Many entries (an attenuator's settings) stand in a column on the right,
    // where each keeps its whole name; a few fit in a row below the plot.
    int entries =
        (shape.previousLines > 0 ? 1 : 0) + (shape.reference ? 1 : 0) + (shape.flagged > 0 ? 1 : 0);
    for (const caldata::CurveLine& line : current_.lines) {
        entries += line.name.empty() ? 0 : 1;
    }
    chart()->legend()->setVisible(entries > 0);
    // A previous calibration, a reference point and one named curve make three entries and stay
    // below; a fourth moves the legend to the right.
    chart()->legend()->setAlignment(entries > kLegendRowEntries ? Qt::AlignRight : Qt::AlignBottom);
    FitAxes();
}

// Sets both axis ranges from the data. It needs the axes to exist and shape_ to describe them, so
// Rebuild calls it last.
void CurvePlot::FitAxes() {
    Extent x;
    Extent y;
    const auto add = [&](const caldata::CurveData& d) {
        for (const caldata::CurveLine& line : d.lines) {
            for (const caldata::CurvePoint& p : line.points) {
                x.Add(p.x);
                y.Add(p.y);
                // Both ends of a bar count, so that it is not cut off at the edge of the plot.
                if (d.errorBars && p.err > 0) {
                    y.Add(p.y - p.err);
                    y.Add(p.y + p.err);
                }
            }
        }
    };
    add(current_);
    if (hasPrevious_) {
        add(previous_);
    }
    if (current_.categoryAxis) {
        // The range follows the number of names, not the points, so a name without a value keeps
        // its place. Five names give -0.5 to 4.5; with none, the upper end stays at 0.5.
        x.lo = -0.5;
        x.hi = std::max(0.5, static_cast<double>(current_.categories.size()) - 0.5);
    }
    // Without any point a logarithmic axis gets 1 to 10, as it cannot start at 0.
    if (x.Empty()) {
        x.lo = shape_.logarithmic ? 1 : 0;
        x.hi = shape_.logarithmic ? 10 : 1;
    }
    if (y.Empty()) {
        y.lo = 0;
        y.hi = 1;
    }
    if (auto* log = qobject_cast<QLogValueAxis*>(xAxis_)) {
        // A little room on either side, in decades; whole numbers written
        // out (1000000, not 1e+06) once every label is one.
        log->setRange(x.lo / 1.25, x.hi * 1.25);
        log->setLabelFormat(x.lo >= 1 ? QStringLiteral("%.0f") : QStringLiteral("%g"));
    } else if (auto* value = qobject_cast<QValueAxis*>(xAxis_)) {
        // A single x value has no width to take 4 % of: 50 gets the range 45 to 55, and 0 gets -1
        // to 1.
        const double pad =
            x.hi > x.lo ? (x.hi - x.lo) * 0.04 : std::max(1.0, std::fabs(x.lo) * 0.1);
        value->setRange(x.lo - pad, x.hi + pad);
    } else if (auto* category = qobject_cast<QCategoryAxis*>(xAxis_)) {
        category->setRange(x.lo, x.hi);
    }
    // A flat curve (a new table of 100.0 everywhere) still gets a scale.
    const double span = y.hi - y.lo;
    // For 100.0 everywhere the span is 0 and the room 0.5, giving 99.5 to 100.5 before rounding.
    const double pad = span > 0 ? span * 0.08 : std::max(0.5, std::fabs(y.lo) * 0.005);
    if (auto* value = qobject_cast<QValueAxis*>(yAxis_)) {
        value->setRange(y.lo - pad, y.hi + pad);
        // Widens the range just set to round tick values, so it has to follow setRange.
        value->applyNiceNumbers();
    }
}

void CurvePlot::Clicked(const QPointF& clicked) {
    // The series tells where on it the click fell; the point of any curve
    // nearest that place on the screen is the one meant.
    auto* series = qobject_cast<QXYSeries*>(sender());
    if (series == nullptr) {
        return;
    }
    // Distances are taken in screen positions, since the two axes have different units and x may
    // be logarithmic.
    const QPointF at = chart()->mapToPosition(clicked, series);
    double best = std::numeric_limits<double>::infinity();
    const caldata::CurvePoint* found = nullptr;
    for (size_t i = 0; i < current_.lines.size() && i < lines_.size(); ++i) {
        for (const caldata::CurvePoint& p : current_.lines[i].points) {
            const QPointF on = chart()->mapToPosition(QPointF(p.x, p.y), lines_[i]);
            const double d = std::hypot(on.x() - at.x(), on.y() - at.y());
            // Of points equally near, the first one found wins. A NaN distance fails the
            // comparison and is passed over.
            if (d < best) {
                best = d;
                found = &p;
            }
        }
    }
    // A click on the line between two distant points is ignored unless a point lies within 16
    // pixels.
    if (found != nullptr && best <= 16) {
        emit PointClicked(found->row, found->col);
    }
}

QByteArray CurvePlot::RenderPng() const {
    // The image has device pixels while painting goes on in widget units: a 400 x 300 plot at a
    // ratio of 2 gives 800 x 600 pixels.
    QImage image(size() * devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio());
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // render() is not a const method, hence the cast.
        const_cast<CurvePlot*>(this)->render(&painter);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray CurvePlot::RenderSvg() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size());
    // The view box equals the widget's size, so one SVG unit is one widget pixel.
    svg.setViewBox(QRect(QPoint(0, 0), size()));
    svg.setTitle(QStringLiteral("Calibration curve"));
    {
        // The generator completes its document when the painter ends, so `bytes` may only be
        // returned after this block.
        QPainter painter(&svg);
        const_cast<CurvePlot*>(this)->render(&painter);
    }
    return bytes;
}
