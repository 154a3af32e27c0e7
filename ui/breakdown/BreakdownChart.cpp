#include "ui/breakdown/BreakdownChart.h"

#include "document/QtText.h"
#include "engine/NumberText.h"
#include "ui/Contrast.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quorvane::ui {
namespace {

constexpr int Margin = 12;
constexpr int BarHeight = 14;
constexpr int TickHalf = 9;
constexpr int TextGap = 8;   // the least room between two texts on one row
constexpr int LabelGap = 10; // between the label column and the plot
constexpr int BandGap = 8;   // under each bar when the labels are above

constexpr const char* MarkNames[] = {"LOW", "LOW-AVG", "AVG", "HI-AVG", "HI"};
// The ends and the middle first; the averages where there is room left for them.
constexpr std::size_t MarkOrder[] = {0, 4, 2, 1, 3};

// A text's width as drawn, with a pixel for the antialiased edge.
int Advance(const QFontMetrics& metrics, const QString& text) {
    return metrics.horizontalAdvance(text) + 1;
}

// The labels go in a column left of the bars when the widest leaves the bars half the width;
// otherwise each has its own line over its bar.
bool LabelsFitBeside(int widest, int width) {
    return Margin + widest + LabelGap <= width / 2;
}

// A box of `w` centred on `x`, kept inside the chart; none where the chart is narrower than it.
std::optional<QRect> CentredBox(int x, int w, int y, int height, int width) {
    if (w > width - 2 * Margin)
        return std::nullopt;
    const int left = std::clamp(x - w / 2, Margin, width - Margin - w);
    return QRect(left, y, w, height);
}

bool Collides(const QRect& box, const std::vector<QRect>& taken) {
    const QRect padded = box.adjusted(-TextGap / 2, 0, TextGap / 2, 0);
    return std::any_of(taken.begin(), taken.end(),
                       [&](const QRect& other) { return padded.intersects(other); });
}

} // namespace

int ChartLayout::X(double value) const {
    const double span = High > Low ? High - Low : 1.0;
    return PlotLeft + static_cast<int>(std::lround((value - Low) / span * (PlotRight - PlotLeft)));
}

namespace {

// The axis's names and values, one row each, at `namesTop`. Where two would come too close,
// the later in MarkOrder is left out; its tick stays. The top of the rows below it.
int LayOutAxis(ChartLayout& layout, const SolutionMarks& marks, const QFontMetrics& metrics,
               int namesTop) {
    const int line = metrics.height();
    layout.AxisY = namesTop + line + 3 + TickHalf;
    const int valuesTop = layout.AxisY + TickHalf + 3;
    std::vector<QRect> names;
    std::vector<QRect> values;
    for (std::size_t i : MarkOrder) {
        const int x = layout.X(marks.Values[i]);
        const QString name = QString::fromLatin1(MarkNames[i]);
        const QString value = ToQt(marks.Texts[i]);
        const auto nameBox = CentredBox(x, Advance(metrics, name), namesTop, line, layout.Width);
        const auto valueBox = CentredBox(x, Advance(metrics, value), valuesTop, line, layout.Width);
        if (!nameBox || !valueBox || Collides(*nameBox, names) || Collides(*valueBox, values))
            continue;
        names.push_back(*nameBox);
        values.push_back(*valueBox);
        layout.MarkShown[i] = true;
        layout.Texts.push_back(
            {ChartText::Kind::MarkName, static_cast<int>(i), *nameBox, name, name});
        layout.Texts.push_back(
            {ChartText::Kind::MarkValue, static_cast<int>(i), *valueBox, value, value});
    }
    return valuesTop + line + Margin;
}

// One item a row from `y` on: beside its label (which ends at `labelRight`), or under it. The
// bottom of the last row.
int LayOutRows(ChartLayout& layout, const ChartContent& content, const std::vector<QString>& labels,
               const QFontMetrics& metrics, int labelRight, int y) {
    const int line = metrics.height();
    const int rowHeight = std::max(24, line + 6);
    for (std::size_t i = 0; i < content.Bars.size(); ++i) {
        const ChartContent::Bar& bar = content.Bars[i];
        const QString& whole = labels[i];
        int bandTop = 0;
        if (layout.LabelsAbove) {
            // Cut only where even a line of its own cannot hold it: the tape line at its start and
            // the share at its end stay.
            const QString shown =
                Advance(metrics, whole) > layout.LineWidth
                    ? metrics.elidedText(whole, Qt::ElideMiddle, layout.LineWidth - 1)
                    : whole;
            layout.Texts.push_back({ChartText::Kind::Label, static_cast<int>(i),
                                    QRect(Margin, y, Advance(metrics, shown), line), shown, whole});
            y += line + 2;
            bandTop = y;
            y += BarHeight + BandGap;
        } else {
            const int w = Advance(metrics, whole);
            layout.Texts.push_back({ChartText::Kind::Label, static_cast<int>(i),
                                    QRect(labelRight - w, y + (rowHeight - line) / 2, w, line),
                                    whole, whole});
            bandTop = y + (rowHeight - BarHeight) / 2;
            y += rowHeight;
        }
        const QRect band(layout.PlotLeft, bandTop, layout.PlotRight - layout.PlotLeft, BarHeight);
        layout.Bands.push_back(band);
        if (bar.Unbounded) {
            layout.Bars.push_back(band);
        } else {
            const int left = layout.X(bar.Swing.Low);
            const int right = std::max(layout.X(bar.Swing.High), left + 1);
            layout.Bars.push_back(
                QRect(QPoint(left, bandTop), QPoint(right, bandTop + BarHeight - 1)));
        }
    }
    if (layout.LabelsAbove && !content.Bars.empty())
        y -= BandGap; // the gap is between bars, not under the last
    return y;
}

} // namespace

ChartLayout LayOutChart(const ChartContent& content, const QFontMetrics& metrics, int width) {
    ChartLayout layout;
    layout.Width = width;
    layout.LineWidth = width - 2 * Margin;
    if (!content.Marks) {
        layout.Height = Margin;
        return layout;
    }
    const SolutionMarks& marks = *content.Marks;
    const int line = metrics.height();
    const QString caption = QStringLiteral("Solution");

    // The axis runs over the solution; a swing lies inside it, but a rounding step may reach
    // past an end, so the domain takes in every bar.
    layout.Low = marks.Values[0];
    layout.High = marks.Values[4];
    for (const ChartContent::Bar& bar : content.Bars) {
        if (bar.Unbounded)
            continue;
        layout.Low = std::min(layout.Low, bar.Swing.Low);
        layout.High = std::max(layout.High, bar.Swing.High);
    }

    std::vector<QString> labels;
    int widest = Advance(metrics, caption);
    for (const ChartContent::Bar& bar : content.Bars) {
        labels.push_back(ToQt(bar.Label));
        widest = std::max(widest, Advance(metrics, labels.back()));
    }
    layout.LabelsAbove = !LabelsFitBeside(widest, width);
    const int labelRight = Margin + widest;
    layout.PlotLeft = layout.LabelsAbove ? Margin : labelRight + LabelGap;
    layout.PlotRight = std::max(layout.PlotLeft + 1, width - Margin);

    int y = Margin / 2;
    if (layout.LabelsAbove) {
        layout.Texts.push_back({ChartText::Kind::Caption, 0,
                                QRect(Margin, y, Advance(metrics, caption), line), caption,
                                caption});
        y += line + 2;
    }
    y = LayOutAxis(layout, marks, metrics, y);
    if (!layout.LabelsAbove) {
        const int w = Advance(metrics, caption);
        layout.Texts.push_back({ChartText::Kind::Caption, 0,
                                QRect(labelRight - w, layout.AxisY - line / 2, w, line), caption,
                                caption});
    }
    y = LayOutRows(layout, content, labels, metrics, labelRight, y);

    if (content.MoreItems > 0) {
        const QString whole = QStringLiteral("%1 more items in the table.")
                                  .arg(static_cast<qulonglong>(content.MoreItems));
        const QString shown = Advance(metrics, whole) > layout.LineWidth
                                  ? metrics.elidedText(whole, Qt::ElideRight, layout.LineWidth - 1)
                                  : whole;
        y += 4;
        layout.Texts.push_back({ChartText::Kind::Note, 0,
                                QRect(Margin, y, Advance(metrics, shown), line), shown, whole});
        y += line;
    }
    layout.Height = y + Margin / 2;
    return layout;
}

ChartColours ScreenColours(const QPalette& palette) {
    const QColor background = palette.color(QPalette::Window);
    return {background, ReadableOn(palette.color(QPalette::WindowText), background),
            palette.color(QPalette::Highlight), palette.color(QPalette::Mid)};
}

ChartColours PaperColours(const QPalette& palette) {
    const QColor paper = Qt::white;
    return {paper, QColor(0x20, 0x20, 0x20), ReadableOn(palette.color(QPalette::Highlight), paper),
            QColor(0xb0, 0xb0, 0xb0)};
}

BreakdownChart::BreakdownChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picChart"));
    setAccessibleName(QStringLiteral("Tornado chart"));
    setAccessibleDescription(
        QStringLiteral("The solution's range and, below it, the range each item alone spreads "
                       "it over, widest first; the table below holds the same figures"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void BreakdownChart::SetContent(ChartContent content) {
    content_ = std::move(content);
    updateGeometry();
    update();
}

ChartLayout BreakdownChart::Layout(int width) const {
    return LayOutChart(content_, QFontMetrics(font()), width);
}

int BreakdownChart::heightForWidth(int width) const {
    return Layout(width).Height;
}

QSize BreakdownChart::sizeHint() const {
    return {PreferredWidth, heightForWidth(PreferredWidth)};
}

std::vector<QRect> BreakdownChart::MarkTextRects(QSize size) const {
    std::vector<QRect> rects;
    for (const ChartText& text : Layout(size.width()).Texts)
        if (text.What == ChartText::Kind::MarkName || text.What == ChartText::Kind::MarkValue)
            rects.push_back(text.Rect);
    return rects;
}

void BreakdownChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Below the content (a taller scroll area than the chart) is the window's own background.
    painter.fillRect(rect(), ScreenColours(palette()).Background);
    Render(painter, width(), ScreenColours(palette()));
}

void BreakdownChart::Render(QPainter& painter, int width, const ChartColours& colours) const {
    const ChartLayout layout = Layout(width);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRect(0, 0, width, layout.Height), colours.Background);
    painter.setFont(font());
    // With nothing to break down the window's caption says so; the chart stays empty.
    if (!content_.Marks) {
        painter.restore();
        return;
    }
    const SolutionMarks& marks = *content_.Marks;

    // The solution's band on the axis, the axis line and a tick at each mark.
    painter.fillRect(QRect(QPoint(layout.X(marks.Values[0]), layout.AxisY - 5),
                           QPoint(layout.X(marks.Values[4]), layout.AxisY + 5)),
                     colours.Accent);
    painter.setPen(QPen(colours.Text, 1));
    painter.drawLine(layout.PlotLeft, layout.AxisY, layout.PlotRight, layout.AxisY);
    for (double v : marks.Values)
        painter.drawLine(layout.X(v), layout.AxisY - TickHalf, layout.X(v),
                         layout.AxisY + TickHalf);

    // The marks' lines, dashed, through each bar's row; never across a label.
    painter.setPen(QPen(colours.Grid, 1, Qt::DashLine));
    const int reach =
        layout.LabelsAbove ? 0 : (std::max(24, painter.fontMetrics().height() + 6) - BarHeight) / 2;
    for (const QRect& band : layout.Bands)
        for (double v : marks.Values)
            painter.drawLine(layout.X(v), band.top() - reach, layout.X(v), band.bottom() + reach);
    for (std::size_t i = 0; i < layout.Bars.size(); ++i) {
        if (content_.Bars[i].Unbounded)
            painter.fillRect(layout.Bars[i], QBrush(colours.Accent, Qt::BDiagPattern));
        else
            painter.fillRect(layout.Bars[i], colours.Accent);
    }

    painter.setPen(colours.Text);
    for (const ChartText& text : layout.Texts)
        painter.drawText(text.Rect, Qt::AlignLeft | Qt::AlignVCenter, text.Shown);
    painter.restore();
}

ChartContent ChartContentOf(const CalculationCopy& calc, Bounds solution,
                            const std::vector<ItemFigures>& items) {
    ChartContent content;
    CalcEntry whole = FreshEntry();
    whole.Exactly = false;
    whole.Between = true;
    whole.XText = ComputedNumberText(solution.Low);
    whole.YText = ComputedNumberText(solution.High);
    content.Marks = MarksOf(whole);
    const std::size_t bars = std::min(items.size(), BreakdownChart::MaxBars);
    for (std::size_t i = 0; i < bars; ++i) {
        const ItemFigures& item = items[i];
        ChartContent::Bar bar;
        bar.Label = ItemLabel(calc, item.Entry);
        if (item.Settled && !item.Unbounded)
            bar.Label += "  " + ShareText(solution, item.Narrow);
        bar.Unbounded = item.Unbounded;
        bar.Swing = item.Swing;
        content.Bars.push_back(std::move(bar));
    }
    content.MoreItems = items.size() - bars;
    content.Title = CalculationTitle(calc);
    return content;
}

} // namespace quorvane::ui
