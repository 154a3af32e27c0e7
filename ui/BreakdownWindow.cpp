#include "ui/BreakdownWindow.h"

#include "engine/NumberText.h"
#include "ui/Contrast.h"
#include "ui/MessageBox.h"
#include "ui/QtText.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSvgGenerator>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quorvane::ui {
namespace {

constexpr int Margin = 12;
constexpr int AxisHeight = 78;
constexpr int RowHeight = 24;
constexpr int BarHeight = 14;
constexpr int FootHeight = 28;

constexpr const char* MarkNames[] = {"LOW", "LOW-AVG", "AVG", "HI-AVG", "HI"};

} // namespace

// The table's figures, one row an item, as BreakdownRows gives them.
class BreakdownModel : public QAbstractTableModel {
public:
    BreakdownModel(QObject* parent, const std::vector<ItemRow>& rows)
        : QAbstractTableModel(parent), rows_(&rows) {}
    // The rows have changed. With as many as before only their figures did, and the view keeps
    // its current cell and selection (a reader in the table is not thrown back to the top).
    void Refresh() {
        if (rows_->size() != shown_) {
            beginResetModel();
            shown_ = rows_->size();
            endResetModel();
        } else if (shown_ > 0) {
            Q_EMIT dataChanged(index(0, 0),
                               index(static_cast<int>(shown_) - 1,
                                     static_cast<int>(std::size(BreakdownColumns)) - 1));
        }
    }
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(shown_);
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(std::size(BreakdownColumns));
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount({}))
            return {};
        const ItemRow& row = (*rows_)[static_cast<std::size_t>(index.row())];
        if (role == Qt::TextAlignmentRole)
            return index.column() == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                       : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
            return {};
        const std::string* cells[] = {&row.Item,      &row.Line, &row.SwingLow,
                                      &row.SwingHigh, &row.Gain, &row.Share};
        return ToQt(*cells[index.column()]);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Horizontal)
            return ToQt(BreakdownColumns[section]);
        return section + 1;
    }

private:
    const std::vector<ItemRow>* rows_;
    std::size_t shown_ = 0; // the rows the view knows of
};

BreakdownChart::BreakdownChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picChart"));
    setAccessibleName(QStringLiteral("Tornado chart"));
    setAccessibleDescription(
        QStringLiteral("The solution's range and, below it, the range each item alone spreads "
                       "it over, widest first; the table below holds the same figures"));
}

void BreakdownChart::SetContent(ChartContent content) {
    content_ = std::move(content);
    setMinimumHeight(sizeHint().height());
    updateGeometry();
    update();
}

QSize BreakdownChart::sizeHint() const {
    const int bars = static_cast<int>(content_.Bars.size());
    return {680, AxisHeight + bars * RowHeight + FootHeight + Margin};
}

void BreakdownChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Render(painter, size());
}

namespace {

// The colours the chart paints with, from its palette.
struct ChartColours {
    QColor Background;
    QColor Text;
    QColor Accent;
    QColor Grid;
};

ChartColours ColoursOf(const QPalette& pal) {
    const QColor background = pal.color(QPalette::Window);
    return {background, ReadableOn(pal.color(QPalette::WindowText), background),
            pal.color(QPalette::Highlight), pal.color(QPalette::Mid)};
}

// Where a value lands across the plot.
struct PlotScale {
    double Low = 0.0;
    double Span = 1.0;
    int Left = 0;
    int Right = 0;
    int X(double v) const {
        return Left + static_cast<int>(std::lround((v - Low) / Span * (Right - Left)));
    }
};

// The axis runs over the solution; a swing lies inside it, but a rounding step may reach past an
// end, so the domain takes in every bar.
PlotScale ScaleOf(const ChartContent& content, int plotLeft, int plotRight) {
    const SolutionMarks& marks = *content.Marks;
    double low = marks.Values[0];
    double high = marks.Values[4];
    for (const ChartContent::Bar& bar : content.Bars) {
        if (bar.Unbounded)
            continue;
        low = std::min(low, bar.Swing.Low);
        high = std::max(high, bar.Swing.High);
    }
    return {low, high > low ? high - low : 1.0, plotLeft, plotRight};
}

// The solution on its axis with its five marks: names above, values below.
void DrawSolutionAxis(QPainter& painter, const SolutionMarks& marks, const PlotScale& plot,
                      const ChartColours& colours, const QFontMetrics& metrics, int labelWidth,
                      int width) {
    const int axisY = 36;
    painter.fillRect(QRect(QPoint(plot.X(marks.Values[0]), axisY - 5),
                           QPoint(plot.X(marks.Values[4]), axisY + 5)),
                     colours.Accent);
    painter.setPen(QPen(colours.Text, 1));
    painter.drawLine(plot.Left, axisY, plot.Right, axisY);
    painter.drawText(QRect(Margin, axisY - metrics.height() / 2, labelWidth, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Solution"));
    int lastRight[2] = {-1000, -1000};
    for (std::size_t i = 0; i < 5; ++i) {
        const int at = plot.X(marks.Values[i]);
        painter.setPen(QPen(colours.Text, 1));
        painter.drawLine(at, axisY - 9, at, axisY + 9);
        const QString name = QString::fromLatin1(MarkNames[i]);
        const QString value = ToQt(marks.Texts[i]);
        const int w = std::max(metrics.horizontalAdvance(name), metrics.horizontalAdvance(value));
        int left = std::clamp(at - w / 2, plot.Left - 10, width - Margin - w);
        // Marks too close to the last one shown step down a row so they never overlap.
        const int row = left < lastRight[0] + 6 ? 1 : 0;
        if (row == 1 && left < lastRight[1] + 6)
            continue;
        lastRight[row] = left + w;
        const int shift = row * (metrics.height() + 2);
        painter.drawText(QRect(left, axisY - 12 - metrics.height() - shift, w, metrics.height()),
                         Qt::AlignCenter, name);
        painter.drawText(QRect(left, axisY + 12 + shift, w, metrics.height()), Qt::AlignCenter,
                         value);
    }
}

// The mark lines through the bars, then one bar an item. Returns the bottom of the bars.
int DrawBars(QPainter& painter, const ChartContent& content, const PlotScale& plot,
             const ChartColours& colours, const QFontMetrics& metrics, int labelWidth) {
    const int barsTop = AxisHeight;
    const int barsBottom = barsTop + static_cast<int>(content.Bars.size()) * RowHeight;
    painter.setPen(QPen(colours.Grid, 1, Qt::DashLine));
    for (double v : content.Marks->Values)
        painter.drawLine(plot.X(v), barsTop, plot.X(v), barsBottom);
    int y = barsTop;
    for (const ChartContent::Bar& bar : content.Bars) {
        const QRect labelRect(Margin, y, labelWidth, RowHeight);
        painter.setPen(colours.Text);
        painter.drawText(labelRect, Qt::AlignRight | Qt::AlignVCenter,
                         metrics.elidedText(ToQt(bar.Label), Qt::ElideMiddle, labelWidth));
        const int top = y + (RowHeight - BarHeight) / 2;
        if (bar.Unbounded) {
            painter.fillRect(QRect(plot.Left, top, plot.Right - plot.Left, BarHeight),
                             QBrush(colours.Accent, Qt::BDiagPattern));
        } else {
            const int left = plot.X(bar.Swing.Low);
            const int right = std::max(plot.X(bar.Swing.High), left + 1);
            painter.fillRect(QRect(QPoint(left, top), QPoint(right, top + BarHeight - 1)),
                             colours.Accent);
        }
        y += RowHeight;
    }
    return y;
}

} // namespace

void BreakdownChart::Render(QPainter& painter, QSize size) const {
    const ChartColours colours = ColoursOf(palette());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRect(QPoint(0, 0), size), colours.Background);
    painter.setPen(colours.Text);
    painter.setFont(font());
    const QFontMetrics metrics(font());

    if (!content_.Marks) {
        painter.drawText(
            QRect(Margin, Margin, size.width() - 2 * Margin, size.height() - 2 * Margin),
            Qt::AlignCenter | Qt::TextWordWrap, ToQt(words::NoRangeSolution));
        painter.restore();
        return;
    }
    const int labelWidth = std::min(size.width() * 2 / 5, 280);
    const int plotLeft = Margin + labelWidth + 10;
    const int plotRight =
        size.width() - Margin - metrics.horizontalAdvance(QStringLiteral("0,000")) / 2;
    const PlotScale plot = ScaleOf(content_, plotLeft, plotRight);

    DrawSolutionAxis(painter, *content_.Marks, plot, colours, metrics, labelWidth, size.width());
    const int y = DrawBars(painter, content_, plot, colours, metrics, labelWidth);
    if (content_.MoreItems > 0) {
        painter.setPen(colours.Text);
        painter.drawText(QRect(Margin, y + 4, size.width() - 2 * Margin, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("%1 more items in the table.")
                             .arg(static_cast<qulonglong>(content_.MoreItems)));
    }
    painter.restore();
}

BreakdownWindow::BreakdownWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("frmBreakdown"));
    setWindowTitle(ToQt(words::BreakdownTitle));
    // Opening it, and every change it follows, leaves the keyboard with the main window.
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto* layout = new QVBoxLayout(this);
    lblSolution = new QLabel(this);
    lblSolution->setObjectName(QStringLiteral("lblSolution"));
    lblSolution->setWordWrap(true);
    lblSolution->setTextFormat(Qt::PlainText);
    layout->addWidget(lblSolution);

    picChart = new BreakdownChart(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(picChart);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(scroll, 3);

    tblItems = new QTableView(this);
    tblItems->setObjectName(QStringLiteral("tblItems"));
    tblItems->setAccessibleName(QStringLiteral("Items"));
    tblItems->setAccessibleDescription(
        QStringLiteral("Each uncertain number and possible sign: its swing and its gain"));
    tblItems->setTabKeyNavigation(false);
    tblItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblItems->horizontalHeader()->setStretchLastSection(true);
    tblItems->verticalHeader()->setVisible(false);
    model_ = new BreakdownModel(this, rows_);
    tblItems->setModel(model_);
    // The item's words need the room; the figures are short.
    const int columnWidths[] = {230, 70, 100, 100, 90};
    for (std::size_t c = 0; c < std::size(columnWidths); ++c)
        tblItems->setColumnWidth(static_cast<int>(c), columnWidths[c]);
    layout->addWidget(tblItems, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdCopy = new QPushButton(QStringLiteral("&Copy"), this);
    cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    cmdSaveChart = new QPushButton(QStringLiteral("&Save Chart\u2026"), this);
    cmdSaveChart->setObjectName(QStringLiteral("cmdSaveChart"));
    buttons->addWidget(cmdCopy);
    buttons->addWidget(cmdSaveChart);
    layout->addLayout(buttons);

    auto* copy = new QAction(QStringLiteral("Copy"), this);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(copy);
    connect(copy, &QAction::triggered, this, &BreakdownWindow::CopyTable);
    connect(cmdCopy, &QPushButton::clicked, this, &BreakdownWindow::CopyTable);
    connect(cmdSaveChart, &QPushButton::clicked, this, &BreakdownWindow::AskAndSaveChart);

    settleTimer_ = new QTimer(this);
    settleTimer_->setSingleShot(true);
    connect(settleTimer_, &QTimer::timeout, this, &BreakdownWindow::SettleSome);

    resize(720, 640);
    ShowFigures();
}

BreakdownWindow::~BreakdownWindow() = default;

void BreakdownWindow::Follow(const CalcState& state, std::size_t changedFrom) {
    entries_ = &state.Entries;
    std::optional<RangeCalculation> calc = LatestRangeCalculation(state.Entries);
    if (!calc) {
        if (breakdown_) {
            breakdown_.reset();
            settleTimer_->stop();
            ShowFigures();
        }
        return;
    }
    // Keys that change the tape only from the solution on leave the calculation, and so the
    // breakdown, as they were; digits typed onto the solution change only its caption.
    const auto solution = static_cast<std::size_t>(calc->Solution());
    if (!(breakdown_ && breakdown_->Calculation().Start == calc->Start &&
          breakdown_->Calculation().Equals == calc->Equals && changedFrom >= solution)) {
        breakdown_ = std::make_unique<RangeBreakdown>(state.Entries, std::move(*calc));
        ShowFigures();
    } else if (changedFrom == solution) {
        ShowFigures();
    }
    // The rest is worked out once the keys pause.
    if (!breakdown_->Complete())
        settleTimer_->start(KeyPauseMs);
    else
        settleTimer_->stop();
}

void BreakdownWindow::SettleSome() {
    if (!breakdown_ || !entries_)
        return;
    // A few milliseconds a turn, so a key waits no longer than that; the table and the chart
    // take the settled figures in now and then, and at the end.
    QElapsedTimer turn;
    turn.start();
    bool more = true;
    while (more && turn.elapsed() < SettleTurnMs)
        more = breakdown_->Settle(1);
    if (more)
        settleTimer_->start(0);
    if (!more || !sinceShown_.isValid() || sinceShown_.elapsed() >= ShowEveryMs)
        ShowFigures();
}

void BreakdownWindow::SettleAll() {
    if (!breakdown_ || !entries_)
        return;
    while (breakdown_->Settle(1000)) {
    }
    settleTimer_->stop();
    ShowFigures();
}

void BreakdownWindow::ShowFigures() {
    ChartContent content;
    if (breakdown_ && entries_) {
        rows_ = BreakdownRows(*entries_, *breakdown_);
        const RangeCalculation& calc = breakdown_->Calculation();
        QString caption = ToQt(SolutionCaption(*entries_, calc));
        if (rows_.empty())
            caption += QStringLiteral("\n") + ToQt(words::NoItems);
        lblSolution->setText(caption);
        CalcEntry solution = FreshEntry();
        solution.Exactly = false;
        solution.Between = true;
        solution.XText = ComputedNumberText(breakdown_->Solution().Low);
        solution.YText = ComputedNumberText(breakdown_->Solution().High);
        content.Marks = MarksOf(solution);
        const std::size_t bars = std::min(rows_.size(), BreakdownChart::MaxBars);
        for (std::size_t i = 0; i < bars; ++i) {
            const ItemFigures& item = breakdown_->Items()[i];
            ChartContent::Bar bar;
            bar.Label = rows_[i].Label;
            if (rows_[i].Share != words::Pending && !item.Unbounded)
                bar.Label += "  " + rows_[i].Share;
            bar.Unbounded = item.Unbounded;
            bar.Swing = item.Swing;
            content.Bars.push_back(std::move(bar));
        }
        content.MoreItems = rows_.size() - bars;
    } else {
        rows_.clear();
        lblSolution->setText(ToQt(words::NoRangeSolution));
    }
    model_->Refresh();
    picChart->SetContent(std::move(content));
    sinceShown_.start();
}

void BreakdownWindow::CopyTable() {
    auto* data = new QMimeData;
    data->setText(ToQt(BreakdownTableText(rows_)));
    QGuiApplication::clipboard()->setMimeData(data);
}

bool BreakdownWindow::SaveChart(const QString& path) const {
    const QSize size(std::max(picChart->width(), picChart->sizeHint().width()),
                     picChart->sizeHint().height());
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(ToQt(words::BreakdownTitle));
        QPainter painter;
        if (!painter.begin(&svg))
            return false;
        picChart->Render(painter, size);
        return painter.end() && QFile::exists(path);
    }
    // Twice the pixels, so the picture stays sharp on a screen at scale factor 2.
    QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2.0);
    {
        QPainter painter(&image);
        picChart->Render(painter, size);
    }
    return image.save(path, "PNG");
}

void BreakdownWindow::AskAndSaveChart() {
    QString path = AskSavePath(this, QStringLiteral("Save Chart"), QString(),
                               QStringLiteral("PNG image (*.png);;SVG drawing (*.svg)"),
                               QStringLiteral("png"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) &&
        !path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");
    SaveChartOrSay(path);
}

bool BreakdownWindow::SaveChartOrSay(const QString& path) {
    if (SaveChart(path))
        return true;
    ShowMessageBox(this, QStringLiteral("Quorvane cannot save the chart %1.").arg(Quoted(path)));
    return false;
}

void BreakdownWindow::hideEvent(QHideEvent* event) {
    // Closed, it is told of no change: the tape it points to may go or change under it. It
    // catches up when opened again. (Minimized, it stays visible and keeps following.)
    if (!event->spontaneous()) {
        settleTimer_->stop();
        entries_ = nullptr;
    }
    QWidget::hideEvent(event);
}

void BreakdownWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange && picChart)
        picChart->update();
    QWidget::changeEvent(event);
}

} // namespace quorvane::ui
