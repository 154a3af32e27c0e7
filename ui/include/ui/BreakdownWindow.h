#pragma once

#include "engine/Breakdown.h"
#include "engine/CalcState.h"
#include "presentation/BreakdownText.h"
#include "presentation/TapeRender.h"

#include <QElapsedTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPainter;
class QPushButton;
class QTableView;
class QTimer;

namespace quorvane::ui {

class BreakdownModel;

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
};

// picChart: the solution on one axis with LOW, LOW-AVG, AVG, HI-AVG and HI marked, and a
// tornado of the items' swings below it on the same axis, in the palette's colours.
class BreakdownChart : public QWidget {
public:
    static constexpr std::size_t MaxBars = 40;
    explicit BreakdownChart(QWidget* parent);
    void SetContent(ChartContent content);
    const ChartContent& Content() const { return content_; }
    // Paints the chart into `size` at the painter's origin; the widget, PNG and SVG share it.
    void Render(QPainter& painter, QSize size) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChartContent content_;
};

// The modeless "Range Breakdown" window. It follows the tape: after every change it shows the
// latest calculation with a range solution, its items' swings as a chart and the same figures
// as a table. The swings and the gains of the widest twenty are worked out at once; the other
// gains follow once the keys pause for a moment, on idle turns of the event loop of a few
// milliseconds each, so the window never holds up a key. Hidden, it does nothing.
class BreakdownWindow : public QWidget {
    Q_OBJECT
public:
    explicit BreakdownWindow(QWidget* owner);
    ~BreakdownWindow() override;

    // Brings the window up to date with the tape; entries below `changedFrom` are as they were
    // at the last call.
    void Follow(const CalcState& state, std::size_t changedFrom);
    // The table as text on the clipboard.
    void CopyTable();
    // Writes the chart as SVG when the path ends in ".svg", as PNG otherwise.
    bool SaveChart(const QString& path) const;
    // Saves the chart, or says that it cannot.
    bool SaveChartOrSay(const QString& path);
    // Asks for a file and saves the chart there.
    void AskAndSaveChart();

    const RangeBreakdown* Breakdown() const { return breakdown_.get(); }
    const std::vector<ItemRow>& Rows() const { return rows_; }
    // Settles every item now, as the idle turns would.
    void SettleAll();

    // Controls, by their names.
    QLabel* lblSolution = nullptr;
    BreakdownChart* picChart = nullptr;
    QTableView* tblItems = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdSaveChart = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void SettleSome();
    void ShowFigures();

    const std::vector<CalcEntry>* entries_ = nullptr; // the tape it follows, while shown
    std::unique_ptr<RangeBreakdown> breakdown_;
    std::vector<ItemRow> rows_;
    BreakdownModel* model_ = nullptr;
    QTimer* settleTimer_ = nullptr;
    QElapsedTimer sinceShown_;
    static constexpr int SettleTurnMs = 8;
    static constexpr int KeyPauseMs = 50;
    static constexpr int ShowEveryMs = 500;
};

} // namespace quorvane::ui
