#pragma once

#include "engine/Breakdown.h"
#include "presentation/BreakdownText.h"
#include "presentation/TapeRender.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>
#include <string>
#include <vector>

class QFontMetrics;
class QPainter;

namespace quorvane::ui {

// What the chart draws: the solution's axis and marks, one bar an item, widest first.
struct ChartContent {
    std::optional<SolutionMarks> Marks;
    struct Bar {
        std::string Label; // the item with its step, then its share
        bool Unbounded = false;
        Bounds Swing;
    };
    std::vector<Bar> Bars;
    std::size_t MoreItems = 0; // items in the table beyond the bars drawn
    std::string Title;         // the calculation and its solution, over a saved chart
};

// One text of a laid-out chart: where it goes, what is drawn there and what it stands for.
struct ChartText {
    enum class Kind { Caption, MarkName, MarkValue, Label, Note };
    Kind What = Kind::Caption;
    int Index = 0; // the mark (0 LOW to 4 HI) or the bar it belongs to
    QRect Rect;    // as wide as the drawn text
    QString Shown; // what is drawn: the whole text, or cut in the middle where nothing holds it
    QString Whole;
};

// Where everything of a chart goes at one width, worked out without painting.
struct ChartLayout {
    int Width = 0;
    int Height = 0;
    bool LabelsAbove = false; // each label on its own line over its bar, or in a column left
    int LineWidth = 0;        // what a line of its own holds, across the chart
    int PlotLeft = 0;
    int PlotRight = 0;
    double Low = 0.0;
    double High = 1.0;
    int AxisY = 0;
    std::array<bool, 5> MarkShown{}; // marks whose name and value are written; all are ticked
    std::vector<ChartText> Texts;
    std::vector<QRect> Bars;  // one an item: its swing, or the whole plot where unbounded
    std::vector<QRect> Bands; // one an item: the row its bar lies in, across the plot
    int X(double value) const;
};

// The chart's layout for `width`, its texts measured with `metrics`. The height follows from the
// content: nothing below the last row.
ChartLayout LayOutChart(const ChartContent& content, const QFontMetrics& metrics, int width);

// The colours a chart is painted in.
struct ChartColours {
    QColor Background;
    QColor Text;
    QColor Accent;
    QColor Grid;
};
// On screen, the palette's, its text kept readable on its background.
ChartColours ScreenColours(const QPalette& palette);
// In a saved picture, as on paper: dark on white whatever the desktop's theme.
ChartColours PaperColours(const QPalette& palette);

// picChart: the solution on one axis with LOW, LOW-AVG, AVG, HI-AVG and HI marked, and a
// tornado of the items' swings below it on the same axis. It lays itself out for its width and
// is as tall as what it holds.
class BreakdownChart : public QWidget {
public:
    static constexpr std::size_t MaxBars = 40;
    static constexpr int PreferredWidth = 680;
    explicit BreakdownChart(QWidget* parent);
    void SetContent(ChartContent content);
    const ChartContent& Content() const { return content_; }
    ChartLayout Layout(int width) const;
    // Paints the chart at `width` at the painter's origin; the widget, PNG and SVG share it.
    void Render(QPainter& painter, int width, const ChartColours& colours) const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // Where the marks' names and values are written in a chart of `size`'s width.
    std::vector<QRect> MarkTextRects(QSize size) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChartContent content_;
};

// What the chart draws for a calculation's items as far as worked out: the solution's marks
// and the widest MaxBars items, each labelled as its row is, with its share once settled. The
// window and the printout draw the same.
ChartContent ChartContentOf(const CalculationCopy& calc, Bounds solution,
                            const std::vector<ItemFigures>& items);

} // namespace quorvane::ui
