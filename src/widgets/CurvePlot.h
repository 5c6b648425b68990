// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The curve plot of a calibration table (Qt Charts): it draws what
// caldata::BuildCurve reads from the grid, and the previous calibration as a
// second, lighter series when there is one. Clicking a point tells which grid
// cell it stands for.
//
//   CurvePlot* plot = new CurvePlot(this);
//   plot->ShowCurve(caldata::BuildCurve(model, page, name, grid, limit));
//   connect(plot, &CurvePlot::PointClicked, ...);   // (row, col)
//
// The series carry object names for readers of the chart: "line" (one per
// curve; attenuators one per setting, named by the setting), "errorbar" (one
// per point with an uncertainty; more may be kept hidden, without points,
// after a curve with more of them), "reference", "flagged" (one per stretch the
// interpolation check flags) and "previous" (one per curve of the previous
// calibration).

#include <QByteArray>
#include <QChartView>
#include <vector>

#include "caldata/CurveSeries.h"

class QAbstractAxis;
class QXYSeries;

class CurvePlot : public QChartView {
    Q_OBJECT

public:
    explicit CurvePlot(QWidget* parent = nullptr);
    ~CurvePlot() override;

    // Draws `curve`; the axes fit it (and the previous calibration).
    void ShowCurve(const caldata::CurveData& curve);
    // The previous calibration's curve, drawn lighter under the current one;
    // nullptr: none.
    void ShowPrevious(const caldata::CurveData* previous);
    // Both at once, drawn once (what the two calls above draw in turn).
    void Show(const caldata::CurveData& curve, const caldata::CurveData* previous);

    // A frequency axis logarithmic or linear. Each curve starts with the
    // scale its data suggests until the user chooses one.
    void SetLogarithmic(bool logarithmic);
    bool Logarithmic() const { return logarithmic_; }
    // Whether the x axis is a frequency axis (not the resistors' categories).
    bool HasFrequencyAxis() const { return !current_.categoryAxis; }

    const caldata::CurveData& Curve() const { return current_; }

    // The plot as it is drawn now, as PNG or SVG file bytes.
    QByteArray RenderPng() const;
    QByteArray RenderSvg() const;

signals:
    // A point of the curve was clicked: the grid cell it stands for.
    void PointClicked(int row, int col);

private:
    void Rebuild();
    void FitAxes();
    // ShowCurve's choice of scale for `curve`, made current.
    void TakeCurve(const caldata::CurveData& curve);
    void Clicked(const QPointF& at);
    QXYSeries* AddSeries(QXYSeries* series, const char* name);

    caldata::CurveData current_;
    caldata::CurveData previous_;
    bool hasPrevious_ = false;
    bool logarithmic_ = false;
    bool userScale_ = false;
    // The shape drawn: rebuilt when it changes, points replaced otherwise.
    struct Shape {
        size_t lines = 0;
        size_t errorBars = 0;
        size_t flagged = 0;
        size_t previousLines = 0;
        bool reference = false;
        bool category = false;
        bool logarithmic = false;
        bool operator==(const Shape&) const = default;
    };
    Shape shape_;
    bool built_ = false;
    std::vector<QXYSeries*> lines_;
    std::vector<QXYSeries*> errorBars_;
    std::vector<QXYSeries*> flagged_;
    std::vector<QXYSeries*> previousLines_;
    QXYSeries* reference_ = nullptr;
    QAbstractAxis* xAxis_ = nullptr;
    QAbstractAxis* yAxis_ = nullptr;
};
