#include "ui/BreakdownWindow.h"

#include "engine/NumberText.h"
#include "ui/Contrast.h"
#include "ui/MessageBox.h"
#include "document/QtText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QSvgGenerator>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace quorvane::ui {
namespace {

constexpr int Margin = 12;
constexpr int RowHeight = 24;
constexpr int BarHeight = 14;
constexpr int FootHeight = 28;
constexpr int TickHalf = 9;
constexpr int BoxGap = 6;
constexpr int PreferredWidth = 680;

constexpr const char* MarkNames[] = {"LOW", "LOW-AVG", "AVG", "HI-AVG", "HI"};

// The horizontal scale: the label column, then the plot from the lowest to the highest value.
struct Scale {
    double Low = 0.0;
    double High = 1.0;
    int LabelWidth = 0;
    int PlotLeft = 0;
    int PlotRight = 0;
    int X(double v) const {
        const double span = High > Low ? High - Low : 1.0;
        return PlotLeft + static_cast<int>(std::lround((v - Low) / span * (PlotRight - PlotLeft)));
    }
};

Scale ScaleOf(const ChartContent& content, const QFontMetrics& metrics, int width) {
    // The axis runs over the solution; a swing lies inside it, but a rounding step may reach
    // past an end, so the domain takes in every bar.
    Scale scale;
    scale.Low = content.Marks->Values[0];
    scale.High = content.Marks->Values[4];
    for (const ChartContent::Bar& bar : content.Bars) {
        if (bar.Unbounded)
            continue;
        scale.Low = std::min(scale.Low, bar.Swing.Low);
        scale.High = std::max(scale.High, bar.Swing.High);
    }
    // The labels whole where they fit in about half the width; cut in the middle where not, so the
    // tape line and the share stay.
    int widest = 0;
    for (const ChartContent::Bar& bar : content.Bars)
        widest = std::max(widest, metrics.horizontalAdvance(ToQt(bar.Label)) + 2);
    scale.LabelWidth =
        std::min(std::max(widest, metrics.horizontalAdvance(QStringLiteral("Solution"))),
                 width * 11 / 20 - Margin);
    scale.PlotLeft = Margin + scale.LabelWidth + 10;
    scale.PlotRight = width - Margin - metrics.horizontalAdvance(QStringLiteral("0,000")) / 2;
    return scale;
}

// Where the marks' names (above the axis) and values (below it) go: each pair in a box centred
// on its mark and kept inside the chart, a row further out than any box it would overlap.
struct MarkPlaces {
    std::array<int, 5> Left{};
    std::array<int, 5> Width{};
    std::array<int, 5> Row{};
    int Rows = 1;
};

MarkPlaces PlaceMarks(const SolutionMarks& marks, const Scale& scale, const QFontMetrics& metrics,
                      int width) {
    MarkPlaces places;
    std::array<int, 5> rowRight;
    rowRight.fill(std::numeric_limits<int>::min() / 2);
    for (std::size_t i = 0; i < 5; ++i) {
        const int w = std::max(metrics.horizontalAdvance(QString::fromLatin1(MarkNames[i])),
                               metrics.horizontalAdvance(ToQt(marks.Texts[i])));
        const int left =
            std::max(Margin, std::min(scale.X(marks.Values[i]) - w / 2, width - Margin - w));
        std::size_t row = 0;
        while (left < rowRight[row] + BoxGap)
            ++row;
        rowRight[row] = left + w;
        places.Left[i] = left;
        places.Width[i] = w;
        places.Row[i] = static_cast<int>(row);
        places.Rows = std::max(places.Rows, static_cast<int>(row) + 1);
    }
    return places;
}

int AxisY(int rows, const QFontMetrics& metrics) {
    return Margin / 2 + rows * (metrics.height() + 2) + TickHalf + 3;
}

// The boxes of mark i's name and value.
QRect NameBox(const MarkPlaces& places, std::size_t i, int axisY, const QFontMetrics& metrics) {
    const int shift = places.Row[i] * (metrics.height() + 2);
    return {places.Left[i], axisY - TickHalf - 3 - metrics.height() - shift, places.Width[i],
            metrics.height()};
}

QRect ValueBox(const MarkPlaces& places, std::size_t i, int axisY, const QFontMetrics& metrics) {
    const int shift = places.Row[i] * (metrics.height() + 2);
    return {places.Left[i], axisY + TickHalf + 3 + shift, places.Width[i], metrics.height()};
}

int BarsTop(int rows, const QFontMetrics& metrics) {
    return AxisY(rows, metrics) + TickHalf + 3 + rows * (metrics.height() + 2) + Margin / 2;
}

// The palette's colours as the chart paints them, the text kept readable on the background.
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

// The solution's band on the axis, the axis line and its caption in the label column.
void DrawSolutionAxis(QPainter& painter, const SolutionMarks& marks, const Scale& scale, int axisY,
                      const QFontMetrics& metrics, const ChartColours& colours) {
    painter.fillRect(QRect(QPoint(scale.X(marks.Values[0]), axisY - 5),
                           QPoint(scale.X(marks.Values[4]), axisY + 5)),
                     colours.Accent);
    painter.setPen(QPen(colours.Text, 1));
    painter.drawLine(scale.PlotLeft, axisY, scale.PlotRight, axisY);
    painter.drawText(
        QRect(Margin, axisY - metrics.height() / 2, scale.LabelWidth, metrics.height()),
        Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Solution"));
}

// The five marks: a tick across the axis, the name above it and the value below, each pair a
// row further from the axis where it would overlap another.
void DrawMarks(QPainter& painter, const SolutionMarks& marks, const Scale& scale,
               const MarkPlaces& places, int axisY, const QFontMetrics& metrics,
               const QColor& text) {
    for (std::size_t i = 0; i < 5; ++i) {
        const int at = scale.X(marks.Values[i]);
        painter.setPen(QPen(text, 1));
        painter.drawLine(at, axisY - TickHalf, at, axisY + TickHalf);
        painter.drawText(NameBox(places, i, axisY, metrics), Qt::AlignCenter,
                         QString::fromLatin1(MarkNames[i]));
        painter.drawText(ValueBox(places, i, axisY, metrics), Qt::AlignCenter,
                         ToQt(marks.Texts[i]));
    }
}

// One item's row: its label, cut in the middle where too long, and its swing as a bar; an
// unbounded swing hatches the whole plot.
void DrawBar(QPainter& painter, const ChartContent::Bar& bar, const Scale& scale, int y,
             const QFontMetrics& metrics, const ChartColours& colours) {
    painter.setPen(colours.Text);
    painter.drawText(QRect(Margin, y, scale.LabelWidth, RowHeight),
                     Qt::AlignRight | Qt::AlignVCenter,
                     metrics.elidedText(ToQt(bar.Label), Qt::ElideMiddle, scale.LabelWidth));
    const int top = y + (RowHeight - BarHeight) / 2;
    if (bar.Unbounded) {
        painter.fillRect(QRect(scale.PlotLeft, top, scale.PlotRight - scale.PlotLeft, BarHeight),
                         QBrush(colours.Accent, Qt::BDiagPattern));
        return;
    }
    const int left = scale.X(bar.Swing.Low);
    const int right = std::max(scale.X(bar.Swing.High), left + 1);
    painter.fillRect(QRect(QPoint(left, top), QPoint(right, top + BarHeight - 1)), colours.Accent);
}

// The marks' lines, dashed, down through the rows, then one bar an item from `top`; returns
// where the rows end.
int DrawBars(QPainter& painter, const ChartContent& content, const Scale& scale, int top,
             const QFontMetrics& metrics, const ChartColours& colours) {
    const int bottom = top + static_cast<int>(content.Bars.size()) * RowHeight;
    painter.setPen(QPen(colours.Grid, 1, Qt::DashLine));
    for (double v : content.Marks->Values)
        painter.drawLine(scale.X(v), top, scale.X(v), bottom);
    for (std::size_t i = 0; i < content.Bars.size(); ++i)
        DrawBar(painter, content.Bars[i], scale, top + static_cast<int>(i) * RowHeight, metrics,
                colours);
    return bottom;
}

// The note under the bars that the table holds `count` items more than the chart.
void DrawMoreItemsNote(QPainter& painter, std::size_t count, int y, int width,
                       const QFontMetrics& metrics, const QColor& text) {
    painter.setPen(text);
    painter.drawText(
        QRect(Margin, y + 4, width - 2 * Margin, metrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("%1 more items in the table.").arg(static_cast<qulonglong>(count)));
}

} // namespace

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
    if (!content_.Marks)
        return {PreferredWidth, Margin};
    // The marks' rows depend on the width they have.
    const int width = std::max(this->width(), PreferredWidth);
    const QFontMetrics metrics(font());
    const int rows =
        PlaceMarks(*content_.Marks, ScaleOf(content_, metrics, width), metrics, width).Rows;
    const int bars = static_cast<int>(content_.Bars.size());
    return {PreferredWidth, BarsTop(rows, metrics) + bars * RowHeight + FootHeight + Margin};
}

std::vector<QRect> BreakdownChart::MarkTextRects(QSize size) const {
    std::vector<QRect> rects;
    if (!content_.Marks)
        return rects;
    const QFontMetrics metrics(font());
    const MarkPlaces places = PlaceMarks(*content_.Marks, ScaleOf(content_, metrics, size.width()),
                                         metrics, size.width());
    const int axisY = AxisY(places.Rows, metrics);
    for (std::size_t i = 0; i < 5; ++i) {
        rects.push_back(NameBox(places, i, axisY, metrics));
        rects.push_back(ValueBox(places, i, axisY, metrics));
    }
    return rects;
}

void BreakdownChart::resizeEvent(QResizeEvent* event) {
    if (event->size().width() != event->oldSize().width())
        setMinimumHeight(sizeHint().height());
    QWidget::resizeEvent(event);
}

void BreakdownChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Render(painter, size());
}

void BreakdownChart::Render(QPainter& painter, QSize size) const {
    const ChartColours colours = ColoursOf(palette());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRect(QPoint(0, 0), size), colours.Background);
    painter.setPen(colours.Text);
    painter.setFont(font());

    // With nothing to break down the window's caption says so; the chart stays empty.
    if (!content_.Marks) {
        painter.restore();
        return;
    }
    const QFontMetrics metrics(font());
    const SolutionMarks& marks = *content_.Marks;
    const Scale scale = ScaleOf(content_, metrics, size.width());
    const MarkPlaces places = PlaceMarks(marks, scale, metrics, size.width());
    const int axisY = AxisY(places.Rows, metrics);
    DrawSolutionAxis(painter, marks, scale, axisY, metrics, colours);
    DrawMarks(painter, marks, scale, places, axisY, metrics, colours.Text);
    const int barsEnd =
        DrawBars(painter, content_, scale, BarsTop(places.Rows, metrics), metrics, colours);
    if (content_.MoreItems > 0)
        DrawMoreItemsNote(painter, content_.MoreItems, barsEnd, size.width(), metrics,
                          colours.Text);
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
    tblItems->setWordWrap(false); // one line a row
    // Columns are sized from a sample of rows, not from every one of a long calculation's.
    tblItems->horizontalHeader()->setResizeContentsPrecision(100);
    tblItems->verticalHeader()->setVisible(false);
    tblItems->installEventFilter(this);
    model_ = new BreakdownModel(this);
    tblItems->setModel(model_);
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
    // Escape goes back to the calculator; the window stays open beside it.
    auto* back = new QAction(QStringLiteral("Back to the calculator"), this);
    back->setShortcut(QKeySequence(Qt::Key_Escape));
    back->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(back);
    connect(back, &QAction::triggered, this, &BreakdownWindow::ReturnToOwner);

    settleTimer_ = new QTimer(this);
    settleTimer_->setSingleShot(true);
    connect(settleTimer_, &QTimer::timeout, this, &BreakdownWindow::StartSettling);

    resize(720, 640);
    ShowFigures(true);
}

BreakdownWindow::~BreakdownWindow() {
    StopSettling();
}

void BreakdownWindow::Follow(const CalcState& state, std::size_t changedFrom) {
    std::optional<RangeCalculation> calc = LatestRangeCalculation(state.Entries);
    if (!calc) {
        if (figures_) {
            StopSettling();
            work_.reset();
            figures_.reset();
            calc_.reset();
            settleTimer_->stop();
            ShowFigures(true);
        }
        return;
    }
    // Keys that change the tape only from the solution on leave the calculation, and so the
    // breakdown, as they were; digits typed onto the solution change only its caption.
    const auto solution = static_cast<std::size_t>(calc->Solution());
    if (!(figures_ && calc_->Calc.Start == calc->Start && calc_->Calc.Equals == calc->Equals &&
          changedFrom >= solution)) {
        StopSettling();
        calc_ = std::make_shared<const CalculationCopy>(CopyCalculation(state.Entries, *calc));
        work_ = std::make_shared<RangeBreakdown>(state.Entries, std::move(*calc));
        figures_ = std::make_unique<BreakdownFigures>(BreakdownFigures{
            work_->Calculation(), work_->Solution(), work_->Items(), work_->Unsettled()});
        ShowFigures(true);
    } else if (changedFrom == solution) {
        lblSolution->setText(ToQt(SolutionCaption(state.Entries, *calc)));
    }
    // The rest is worked out once the keys pause.
    if (figures_->Complete())
        settleTimer_->stop();
    else if (!settler_.joinable())
        settleTimer_->start(KeyPauseMs);
}

void BreakdownWindow::StartSettling() {
    StopSettling();
    if (!work_ || work_->Complete())
        return;
    stopSettling_ = false;
    // The thread has the breakdown to itself and hands over copies of its figures now and then
    // and at the end; the window only ever reads those.
    settler_ = std::thread([this, work = work_, generation = generation_] {
#ifdef __linux__
        // The lowest priority there is short of idle: whenever the window's own thread has a
        // key to answer, it runs first.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
#endif
        QElapsedTimer sinceShown;
        sinceShown.start();
        bool more = true;
        while (more && !stopSettling_) {
            more = work->Settle(1);
            if (more && sinceShown.elapsed() < ShowEveryMs)
                continue;
            sinceShown.restart();
            QMetaObject::invokeMethod(
                this,
                [this, generation, items = work->Items(), left = work->Unsettled()]() mutable {
                    TakeFigures(generation, std::move(items), left);
                },
                Qt::QueuedConnection);
        }
    });
}

void BreakdownWindow::StopSettling() {
    stopSettling_ = true;
    if (settler_.joinable())
        settler_.join();
    // What it handed over and is still on its way is older than the breakdown is now.
    ++generation_;
}

void BreakdownWindow::TakeFigures(int generation, std::vector<ItemFigures> items,
                                  std::size_t left) {
    if (generation != generation_ || !figures_)
        return;
    figures_->Figures = std::move(items);
    figures_->Left = left;
    ShowFigures(false);
    // The gains are all there: their columns fit them.
    if (left == 0)
        SizeColumns(true);
}

void BreakdownWindow::SettleAll() {
    StopSettling();
    settleTimer_->stop();
    if (!work_)
        return;
    while (work_->Settle(1000)) {
    }
    TakeFigures(generation_, work_->Items(), work_->Unsettled());
}

std::vector<ItemRow> BreakdownWindow::Rows() const {
    return model_->Rows();
}

void BreakdownWindow::ShowFigures(bool anew) {
    ChartContent content;
    if (figures_) {
        const BreakdownFigures& figures = *figures_;
        if (anew) {
            model_->Reset(calc_, figures.Solution(), figures.Items());
            QString caption = ToQt(SolutionCaption(*calc_));
            if (figures.Items().empty())
                caption += QStringLiteral("\n") + ToQt(words::NoItems);
            lblSolution->setText(caption);
        } else {
            model_->Update(figures.Items());
        }
        CalcEntry solution = FreshEntry();
        solution.Exactly = false;
        solution.Between = true;
        solution.XText = ComputedNumberText(figures.Solution().Low);
        solution.YText = ComputedNumberText(figures.Solution().High);
        content.Marks = MarksOf(solution);
        const std::vector<ItemFigures>& items = figures.Items();
        const std::size_t bars = std::min(items.size(), BreakdownChart::MaxBars);
        for (std::size_t i = 0; i < bars; ++i) {
            const ItemFigures& item = items[i];
            ChartContent::Bar bar;
            bar.Label = ItemLabel(*calc_, item.Entry);
            if (item.Settled && !item.Unbounded)
                bar.Label += "  " + ShareText(figures.Solution(), item.Narrow);
            bar.Unbounded = item.Unbounded;
            bar.Swing = item.Swing;
            content.Bars.push_back(std::move(bar));
        }
        content.MoreItems = items.size() - bars;
        content.Title = CalculationTitle(*calc_);
    } else {
        model_->Clear();
        lblSolution->setText(ToQt(words::NoRangeSolution));
    }
    cmdCopy->setEnabled(model_->rowCount() > 0);
    cmdSaveChart->setEnabled(content.Marks.has_value());
    picChart->SetContent(std::move(content));
    if (anew)
        SizeColumns(false);
}

void BreakdownWindow::SizeColumns(bool gainsOnly) {
    // The figures whole, each column as wide as its widest text among the first rows; the
    // item's words stretch over the room left, and where that is too little a cell is cut short
    // on screen and whole in its tooltip and for the screen reader.
    tblItems->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    const int first = static_cast<int>(gainsOnly ? BreakdownColumn::Gain : BreakdownColumn::Line);
    for (int c = first; c < model_->columnCount(); ++c)
        tblItems->resizeColumnToContents(c);
}

QString BreakdownWindow::OpeningAnnouncement() const {
    if (!figures_)
        return ToQt(BreakdownAnnouncement(false, 0, nullptr));
    if (model_->rowCount() == 0)
        return ToQt(BreakdownAnnouncement(true, 0, nullptr));
    const ItemRow widest = model_->RowAt(0);
    return ToQt(BreakdownAnnouncement(true, figures_->Items().size(), &widest));
}

bool BreakdownWindow::Present() {
    if (isVisible()) {
        // Asked for again: back from the task bar, to the front, the keyboard in its table.
        if (isMinimized())
            setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        activateWindow();
        // On a row at once, so that a screen reader reads one, not only the table's name.
        if (!tblItems->currentIndex().isValid() && tblItems->model()->rowCount() > 0)
            tblItems->setCurrentIndex(tblItems->model()->index(0, 0));
        tblItems->setFocus(Qt::ShortcutFocusReason);
        return false;
    }
    if (parentWidget())
        PlaceBeside(parentWidget());
    show();
    raise();
    return true;
}

void BreakdownWindow::PlaceBeside(const QWidget* owner) {
    // Beside the owner on its screen, to the right where there is room, else to the left; as
    // narrow as it must be to fit there, and over the owner only where the screen is too small.
    const QRect area = owner->screen()->availableGeometry();
    const QRect main = owner->frameGeometry();
    const QRect inner = owner->geometry();
    // Not shown yet, this window has no frame of its own: it will have one like its owner's.
    const int frameWidth = main.width() - inner.width();
    const int frameHeight = main.height() - inner.height();
    constexpr int Gap = 8;
    const int roomRight = area.right() - main.right() - Gap;
    const int roomLeft = main.left() - area.left() - Gap;
    const bool right = roomRight >= width() + frameWidth || roomRight >= roomLeft;
    const int room = right ? roomRight : roomLeft;
    const int narrowest = minimumSizeHint().width();
    const int w = std::clamp(room - frameWidth, narrowest, std::max(narrowest, width()));
    const int h = std::min(height(), area.height() - frameHeight);
    int x = right ? main.right() + 1 + Gap : main.left() - Gap - (w + frameWidth);
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - (w + frameWidth)));
    const int y = std::clamp(main.top(), area.top(),
                             std::max(area.top(), area.bottom() + 1 - (h + frameHeight)));
    resize(w, h);
    move(x, y);
}

void BreakdownWindow::ReturnToOwner() {
    if (QWidget* owner = parentWidget()) {
        owner->raise();
        owner->activateWindow();
    }
}

bool BreakdownWindow::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+C in the table copies what the Copy button copies, not the table's current cell.
    if (watched == tblItems &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return false;
        }
        CopyTable();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void BreakdownWindow::CopyTable() {
    if (model_->rowCount() == 0)
        return;
    auto* data = new QMimeData;
    data->setText(ToQt(BreakdownTableText(model_->Rows())));
    QGuiApplication::clipboard()->setMimeData(data);
}

bool BreakdownWindow::SaveChart(const QString& path) const {
    if (!picChart->Content().Marks)
        return false;
    // The chart under a title: the calculation's tape lines and its solution.
    const int width = std::max(picChart->width(), picChart->sizeHint().width());
    const QSize chart(width, picChart->sizeHint().height());
    const QString title = ToQt(picChart->Content().Title);
    QFont titleFont = picChart->font();
    titleFont.setBold(true);
    const QRect titleBox(Margin, Margin, width - 2 * Margin, 0);
    const int titleHeight = QFontMetrics(titleFont)
                                .boundingRect(titleBox.adjusted(0, 0, 0, 100000),
                                              Qt::AlignLeft | Qt::TextWordWrap, title)
                                .height();
    const int top = titleHeight + Margin;
    const QSize size(width, top + chart.height());
    auto paint = [&](QPainter& painter) {
        const QPalette& pal = picChart->palette();
        const QColor background = pal.color(QPalette::Window);
        painter.fillRect(QRect(QPoint(0, 0), size), background);
        painter.setPen(ReadableOn(pal.color(QPalette::WindowText), background));
        painter.setFont(titleFont);
        painter.drawText(titleBox.adjusted(0, 0, 0, titleHeight), Qt::AlignLeft | Qt::TextWordWrap,
                         title);
        painter.translate(0, top);
        picChart->Render(painter, chart);
    };
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(ToQt(words::BreakdownTitle) + QStringLiteral(": ") + title);
        QPainter painter;
        if (!painter.begin(&svg))
            return false;
        paint(painter);
        return painter.end() && QFile::exists(path);
    }
    // Twice the pixels, so the picture stays sharp on a screen at scale factor 2.
    QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2.0);
    {
        QPainter painter(&image);
        paint(painter);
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
    // Closed, it is told of no change and works out nothing more; it catches up when opened
    // again. (Minimized, it stays visible and keeps following.)
    if (!event->spontaneous()) {
        settleTimer_->stop();
        StopSettling();
    }
    QWidget::hideEvent(event);
}

void BreakdownWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange && picChart)
        picChart->update();
    QWidget::changeEvent(event);
}

} // namespace quorvane::ui
