#include "ui/breakdown/BreakdownWindow.h"

#include "document/SafeWrite.h"

#include "document/QtText.h"
#include "ui/dialogs/MessageBox.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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
#include <QStyle>
#include <QSvgGenerator>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace quorvane::ui {
namespace {

constexpr int Margin = 12;
// Opened where it has the room: wide enough for every column of the table with the item's words,
// tall enough for the chart of a few items and some rows.
constexpr int DefaultWidth = 720;
constexpr int DefaultHeight = 640;
// The least of the item's words the table shows, in characters, before it takes more width.
constexpr int ItemColumnFloor = 10;

// The chart's scroll area asks for the chart's whole height at its width, so that beside the
// table it is as tall as the chart where the window has the room.
class ChartArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        const QWidget* chart = widget();
        const int frame = 2 * frameWidth();
        return chart ? QSize(chart->sizeHint().width() + frame,
                             chart->heightForWidth(viewport()->width()) + frame)
                     : QScrollArea::sizeHint();
    }
};

} // namespace

BreakdownWindow::BreakdownWindow(QWidget* owner, std::function<QString()> tapeFile)
    : QWidget(owner, Qt::Window), tapeFile_(std::move(tapeFile)) {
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
    chartArea_ = new ChartArea(this);
    chartArea_->setWidget(picChart);
    chartArea_->setWidgetResizable(true);
    chartArea_->setFocusPolicy(Qt::NoFocus);
    // The chart lays itself out for the width it has; only its height may need scrolling.
    chartArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chartArea_->viewport()->installEventFilter(this);
    // Chart over table; side by side where the window is wide enough for both.
    body_ = new QBoxLayout(QBoxLayout::TopToBottom);
    body_->addWidget(chartArea_, 3);
    layout->addLayout(body_, 1);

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
    tblItems->setTextElideMode(Qt::ElideMiddle);
    // A few rows take no more height than they need; the window opens no taller.
    tblItems->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    tblItems->installEventFilter(this);
    model_ = new BreakdownModel(this);
    tblItems->setModel(model_);
    body_->addWidget(tblItems, 2);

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
    connect(settleTimer_, &QTimer::timeout, this, [this] { settler_.Start(work_); });

    resize(DefaultWidth, DefaultHeight);
    ShowFigures(true);
}

BreakdownWindow::~BreakdownWindow() {
    settler_.Stop();
}

void BreakdownWindow::Follow(const CalcState& state, std::size_t changedFrom) {
    std::optional<RangeCalculation> calc = LatestRangeCalculation(state.Entries);
    if (!calc) {
        if (figures_) {
            settler_.Stop();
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
        settler_.Stop();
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
    else if (!settler_.Running())
        settleTimer_->start(KeyPauseMs);
}

void BreakdownWindow::TakeFigures(std::vector<ItemFigures> items, std::size_t left) {
    if (!figures_)
        return;
    figures_->Figures = std::move(items);
    figures_->Left = left;
    ShowFigures(false);
    // The gains are all there: their columns fit them.
    if (left == 0)
        SizeColumns(true);
}

void BreakdownWindow::SettleAll() {
    settler_.Stop();
    settleTimer_->stop();
    if (!work_)
        return;
    while (work_->Settle(1000)) {
    }
    TakeFigures(work_->Items(), work_->Unsettled());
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
        content = ChartContentOf(*calc_, figures.Solution(), figures.Items());
    } else {
        model_->Clear();
        lblSolution->setText(ToQt(words::NoRangeSolution));
    }
    cmdCopy->setEnabled(model_->rowCount() > 0);
    cmdSaveChart->setEnabled(content.Marks.has_value());
    picChart->SetContent(std::move(content));
    FitChartArea();
    if (anew)
        SizeColumns(false);
}

void BreakdownWindow::resizeEvent(QResizeEvent* event) {
    Arrange(event->size().width());
    QWidget::resizeEvent(event);
}

void BreakdownWindow::Arrange(int width) {
    // Side by side when the chart at its preferred width and the table with every item's words
    // whole both fit; the chart then stands at the top of its column, as tall as it is.
    const QMargins margins = layout()->contentsMargins();
    int words = 0;
    const QFontMetrics metrics = tblItems->fontMetrics();
    for (int r = 0; r < std::min(model_->rowCount(), 100); ++r)
        words = std::max(words, metrics.horizontalAdvance(model_->index(r, 0).data().toString()));
    int table = 2 * tblItems->frameWidth() +
                tblItems->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tblItems) +
                words + 4 * metrics.averageCharWidth();
    for (int c = 1; c < model_->columnCount(); ++c)
        table += tblItems->columnWidth(c);
    const bool wide =
        model_->rowCount() > 0 && width - margins.left() - margins.right() >=
                                      BreakdownChart::PreferredWidth + body_->spacing() + table;
    // Beside the chart the table is as wide as its columns, the chart takes the rest.
    tblItems->setMaximumWidth(wide ? table : QWIDGETSIZE_MAX);
    const auto direction = wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (body_->direction() == direction)
        return;
    body_->setDirection(direction);
    body_->setAlignment(chartArea_, wide ? Qt::AlignTop : Qt::Alignment());
    body_->setStretchFactor(chartArea_, wide ? 1 : 3);
    body_->setStretchFactor(tblItems, wide ? 0 : 2);
}

void BreakdownWindow::FitChartArea() {
    // No taller than the chart: the room left goes to the table, never to an empty band.
    const int frame = 2 * chartArea_->frameWidth();
    const int height = picChart->heightForWidth(chartArea_->viewport()->width()) + frame;
    if (chartArea_->maximumHeight() != height)
        chartArea_->setMaximumHeight(height);
}

void BreakdownWindow::SizeColumns(bool gainsOnly) {
    // The figures whole, each column as wide as its widest text among the first rows; the
    // item's words stretch over the room left, and where that is too little a cell is cut short
    // on screen and whole in its tooltip and for the screen reader.
    tblItems->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    const int first = static_cast<int>(gainsOnly ? BreakdownColumn::Gain : BreakdownColumn::Line);
    for (int c = first; c < model_->columnCount(); ++c)
        tblItems->resizeColumnToContents(c);
    // The figures never lose a digit: the table, and so the window, is never narrower than
    // their columns and a little of the item's words.
    int figures = 0;
    for (int c = 1; c < model_->columnCount(); ++c)
        figures += tblItems->columnWidth(c);
    const int least = figures + ItemColumnFloor * tblItems->fontMetrics().averageCharWidth() +
                      2 * tblItems->frameWidth() +
                      tblItems->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tblItems);
    // A screen narrower than that gets a table that scrolls rather than a window off its edge.
    const int room = screen()->availableGeometry().width() - 4 * Margin;
    tblItems->setMinimumWidth(std::min(least, room));
    tblItems->setHorizontalScrollBarPolicy(least <= room ? Qt::ScrollBarAlwaysOff
                                                         : Qt::ScrollBarAsNeeded);
    Arrange(width());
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
    // A window manager may stack a window that opens without the keyboard under the active one:
    // where it opens partly over the calculator, it comes up again once it is on the screen.
    if (QWindow* window = windowHandle()) {
        raiseWhenExposed_ = true;
        window->installEventFilter(this);
    }
    return true;
}

void BreakdownWindow::PlaceBeside(const QWidget* owner) {
    // Beside the owner on its screen where its content fits there, to the right when it can.
    // Where neither side has the room, at the edge of the side of the screen with more room,
    // over the owner. Never narrower than its content's least.
    const QRect area = owner->screen()->availableGeometry();
    const QRect main = owner->frameGeometry();
    const QRect inner = owner->geometry();
    // Not shown yet, this window has no frame of its own: it will have one like its owner's.
    const int frameWidth = main.width() - inner.width();
    const int frameHeight = main.height() - inner.height();
    constexpr int Gap = 8;
    const int roomRight = area.right() - main.right() - Gap - frameWidth;
    const int roomLeft = main.left() - area.left() - Gap - frameWidth;
    const int narrowest = std::min(minimumSizeHint().width(), area.width() - frameWidth);
    int w = 0;
    int x = 0;
    if (roomRight >= narrowest || roomLeft >= narrowest) {
        const bool right = roomRight >= narrowest;
        w = std::min(DefaultWidth, right ? roomRight : roomLeft);
        x = right ? main.right() + 1 + Gap : main.left() - Gap - (w + frameWidth);
    } else {
        // A size of its own where every item, gain and share reads without scrolling, as far
        // as the screen allows.
        w = std::max(narrowest, std::min(DefaultWidth, area.width() - frameWidth));
        x = roomRight >= roomLeft ? area.right() + 1 - (w + frameWidth) : area.left();
    }
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - (w + frameWidth)));
    // As tall as the chart and the table's rows need at that width, up to its default height.
    const QMargins margins = layout()->contentsMargins();
    const int chartFrame = 2 * chartArea_->frameWidth();
    // (The caption wraps: the layout's height at that width counts its lines.)
    const int laidOut =
        layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(w) : sizeHint().height();
    const int wanted = laidOut - chartArea_->sizeHint().height() + chartFrame +
                       picChart->heightForWidth(w - margins.left() - margins.right() - chartFrame);
    const int h = std::min(
        {std::max(wanted, minimumSizeHint().height()), DefaultHeight, area.height() - frameHeight});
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

void BreakdownWindow::SayCurrentCell() {
    // The table says only its own name when it takes the focus; a screen reader hears the row
    // it lands on when its current cell takes the focus after it, as on moving to another row.
    const QModelIndex current = tblItems->currentIndex();
    if (!QAccessible::isActive() || !current.isValid() || !tblItems->hasFocus())
        return;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(tblItems);
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    QAccessibleInterface* cell = cells ? cells->cellAt(current.row(), current.column()) : nullptr;
    if (!cell)
        return;
    QAccessibleEvent focus(tblItems, QAccessible::Focus);
    focus.setChild(table->indexOfChild(cell));
    QAccessible::updateAccessibility(&focus);
}

bool BreakdownWindow::eventFilter(QObject* watched, QEvent* event) {
    if (raiseWhenExposed_ && watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        raiseWhenExposed_ = false;
        raise();
    }
    if (watched == chartArea_->viewport() && event->type() == QEvent::Resize)
        FitChartArea();
    if (watched == tblItems && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, this, &BreakdownWindow::SayCurrentCell);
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
    data->setText(ToQt(BreakdownCopyText(*calc_, model_->Rows())));
    QGuiApplication::clipboard()->setMimeData(data);
}

bool BreakdownWindow::SaveChart(const QString& path) const {
    return WriteChart(path).isEmpty();
}

QString BreakdownWindow::WriteChart(const QString& path) const {
    if (!picChart->Content().Marks)
        return QStringLiteral("there is no chart to save");
    // The chart under a title (the calculation's tape lines and its solution), laid out for the
    // width it has on screen, at least the width it prefers, and as tall as it is: dark on white
    // as on paper, whatever the desktop's colours.
    const int width = std::max(picChart->width(), BreakdownChart::PreferredWidth);
    const int chartHeight = picChart->heightForWidth(width);
    const QString title = ToQt(picChart->Content().Title);
    const ChartColours colours = PaperColours(picChart->palette());
    QFont titleFont = picChart->font();
    titleFont.setBold(true);
    const QRect titleBox(Margin, Margin, width - 2 * Margin, 0);
    const int titleHeight = QFontMetrics(titleFont)
                                .boundingRect(titleBox.adjusted(0, 0, 0, 100000),
                                              Qt::AlignLeft | Qt::TextWordWrap, title)
                                .height();
    const int top = titleHeight + Margin;
    const QSize size(width, top + chartHeight);
    auto paint = [&](QPainter& painter) {
        painter.fillRect(QRect(QPoint(0, 0), size), colours.Background);
        painter.setPen(colours.Text);
        painter.setFont(titleFont);
        painter.drawText(titleBox.adjusted(0, 0, 0, titleHeight), Qt::AlignLeft | Qt::TextWordWrap,
                         title);
        painter.translate(0, top);
        picChart->Render(painter, width, colours);
    };
    // Drawn in memory, then written as every save is: whole, checked, or not at all.
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&bytes);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(ToQt(words::BreakdownTitle) + QStringLiteral(": ") + title);
        QPainter painter;
        if (!painter.begin(&svg))
            return QStringLiteral("the chart cannot be drawn");
        paint(painter);
        if (!painter.end())
            return QStringLiteral("the chart cannot be drawn");
    } else {
        // Twice the pixels, so the picture stays sharp on a screen at scale factor 2.
        QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2.0);
        {
            QPainter painter(&image);
            paint(painter);
        }
        if (!image.save(&bytes, "PNG"))
            return QStringLiteral("the chart cannot be drawn");
    }
    return document::WriteFileAtomically(path, bytes.data());
}

QString BreakdownWindow::SuggestedChartPath() const {
    const QString file = tapeFile_ ? tapeFile_() : QString();
    if (file.isEmpty())
        return QStringLiteral("Untitled-breakdown.png");
    const QFileInfo info(file);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("-breakdown.png"));
}

void BreakdownWindow::AskAndSaveChart() {
    QString path = AskSavePath(this, QStringLiteral("Save Chart"), SuggestedChartPath(),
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
    const QString reason = WriteChart(path);
    if (reason.isEmpty())
        return true;
    ShowMessageBox(
        this, QStringLiteral("Quorvane cannot save the chart %1: %2.").arg(Quoted(path), reason));
    return false;
}

void BreakdownWindow::hideEvent(QHideEvent* event) {
    // Closed, it is told of no change and works out nothing more; it catches up when opened
    // again. (Minimized, it stays visible and keeps following.)
    if (!event->spontaneous()) {
        settleTimer_->stop();
        settler_.Stop();
    }
    QWidget::hideEvent(event);
}

void BreakdownWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange && picChart)
        picChart->update();
    QWidget::changeEvent(event);
}

} // namespace quorvane::ui
