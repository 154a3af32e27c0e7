#pragma once

#include "engine/Breakdown.h"
#include "engine/CalcState.h"
#include "presentation/BreakdownText.h"
#include "presentation/TapeRender.h"
#include "ui/breakdown/BreakdownChart.h"
#include "ui/breakdown/BreakdownModel.h"
#include "ui/breakdown/BreakdownSettler.h"

#include <QElapsedTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QBoxLayout;
class QLabel;
class QPainter;
class QPushButton;
class QScrollArea;
class QTableView;
class QTimer;

namespace quorvane::ui {

// What the window knows of a breakdown: its own copy of the figures, as far as worked out.
struct BreakdownFigures {
    RangeCalculation Calc;
    Bounds Whole; // the solution
    std::vector<ItemFigures> Figures;
    std::size_t Left = 0; // items not settled yet

    const RangeCalculation& Calculation() const { return Calc; }
    Bounds Solution() const { return Whole; }
    const std::vector<ItemFigures>& Items() const { return Figures; }
    bool Complete() const { return Left == 0; }
    std::size_t Unsettled() const { return Left; }
};

// The modeless "Range Breakdown" window. It follows the tape: after every change it shows the
// latest calculation with a range solution, its items' swings as a chart and the same figures
// as a table. The swings and the gains of the widest twenty are worked out at once; the other
// gains follow once the keys pause for a moment, on a thread of their own that hands over
// copies of the figures now and then, so the window never holds up a key. Hidden, it does
// nothing. It keeps its own copy of what it shows, never a reference into the tape.
class BreakdownWindow : public QWidget {
    Q_OBJECT
public:
    // `tapeFile` gives the tape's file, empty while it has none, for the chart's suggested name.
    explicit BreakdownWindow(QWidget* owner, std::function<QString()> tapeFile = {});
    ~BreakdownWindow() override;

    // Brings the window up to date with the tape; entries below `changedFrom` are as they were
    // at the last call.
    void Follow(const CalcState& state, std::size_t changedFrom);
    // Brings the window up when asked for: closed, it opens beside its owner where it fits, over
    // it where it does not, and leaves the keyboard there (true: the owner announces it); open,
    // or minimized, it comes to the front with the keyboard in its table (false).
    bool Present();
    // What a screen reader hears as it opens: "Range Breakdown: 3 items; widest Possibly +
    // 2,000, gain 2,000, 45.5%".
    QString OpeningAnnouncement() const;
    // The table as text on the clipboard, under a heading naming the calculation.
    void CopyTable();
    // Writes the chart as SVG when the path ends in ".svg", as PNG otherwise.
    bool SaveChart(const QString& path) const;
    // The same: the reason it cannot be saved, or an empty text.
    QString WriteChart(const QString& path) const;
    // Saves the chart, or says that it cannot.
    bool SaveChartOrSay(const QString& path);
    // Asks for a file and saves the chart there.
    void AskAndSaveChart();
    // Where Save Chart starts: "NAME-breakdown.png" beside the tape's file, or
    // "Untitled-breakdown.png".
    QString SuggestedChartPath() const;

    const BreakdownFigures* Breakdown() const { return figures_.get(); }
    // The table's rows as it shows them.
    std::vector<ItemRow> Rows() const;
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
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TakeFigures(std::vector<ItemFigures> items, std::size_t left);
    // Shows the breakdown's figures; `anew` for another calculation, or none.
    void ShowFigures(bool anew);
    // Fits the figure columns (the gains' alone once they are all worked out) to their texts.
    void SizeColumns(bool gainsOnly);
    void PlaceBeside(const QWidget* owner);
    // Chart over table, or side by side where `width` holds both.
    void Arrange(int width);
    // Keeps the chart's area as tall as the chart at its width, and no taller.
    void FitChartArea();
    // Tells assistive technology that the table's current cell has the focus.
    void SayCurrentCell();
    void ReturnToOwner();

    std::shared_ptr<const CalculationCopy> calc_; // the calculation broken down, copied
    std::unique_ptr<BreakdownFigures> figures_;
    // The breakdown being worked out: the settling thread's alone while it runs.
    std::shared_ptr<RangeBreakdown> work_;
    BreakdownSettler settler_{this, [this](std::vector<ItemFigures> items, std::size_t left) {
                                  TakeFigures(std::move(items), left);
                              }};
    BreakdownModel* model_ = nullptr;
    QScrollArea* chartArea_ = nullptr;
    QBoxLayout* body_ = nullptr;
    std::function<QString()> tapeFile_;
    bool raiseWhenExposed_ = false;
    QTimer* settleTimer_ = nullptr;
    static constexpr int KeyPauseMs = 50;
};

} // namespace quorvane::ui
