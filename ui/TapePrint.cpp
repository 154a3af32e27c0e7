#include "ui/TapePrint.h"

#include "document/QtText.h"
#include "document/SafeWrite.h"
#include "engine/Breakdown.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <memory>

namespace quorvane::ui {
namespace {

QStringList LinesOf(const std::string& text) {
    QStringList lines = QString::fromStdString(text).split(QStringLiteral("\r\n"));
    // The text ends with a line break, not with an empty line.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// The lines as they fit the page's width: a longer one is broken at its last space that fits,
// or anywhere in a number too long for a line, as the tape box wraps it.
QStringList Wrapped(const QStringList& lines, const QFontMetrics& metrics, int width) {
    QStringList out;
    for (QString rest : lines) {
        while (rest.size() > 1 && metrics.horizontalAdvance(rest) > width) {
            qsizetype fits = 1;
            while (fits < rest.size() && metrics.horizontalAdvance(rest.left(fits + 1)) <= width)
                ++fits;
            const qsizetype space = rest.lastIndexOf(QLatin1Char(' '), fits);
            const qsizetype cut = space > 0 ? space + 1 : fits;
            out << rest.left(cut).trimmed();
            rest = rest.mid(cut);
        }
        out << rest;
    }
    return out;
}

// A printed row of the tape: the entry's text (or the part of it a row holds) and, on an
// entry's first row, its name.
struct TapeRow {
    QString Name;
    QString Entry;
};

// The tape's lines as rows within `width`. A named line keeps room for a little of its name
// beside its entry; the entry is broken as Wrapped breaks it where it needs more.
std::vector<TapeRow> RowsOf(const QStringList& lines, const QFontMetrics& metrics, int width,
                            int gap, int nameFloor) {
    std::vector<TapeRow> rows;
    for (const QString& line : lines) {
        const qsizetype mark = line.indexOf(QLatin1Char('\t'));
        const QString name = mark < 0 ? QString() : line.mid(mark + 1);
        const int room =
            name.isEmpty()
                ? width
                : std::max(1, width - gap - std::min(metrics.horizontalAdvance(name), nameFloor));
        const QStringList pieces = Wrapped({mark < 0 ? line : line.left(mark)}, metrics, room);
        for (qsizetype i = 0; i < pieces.size(); ++i)
            rows.push_back({i == 0 ? name : QString(), pieces[i]});
    }
    return rows;
}

// Where everything printed goes: each piece on a page at a height within the page's body, a
// piece that no longer fits on the page going to the next one.
class Flow {
public:
    using Paint = std::function<void(QPainter& painter, int top)>;
    explicit Flow(int body) : body_(body) {}

    int Body() const { return body_; }
    int Room() const { return body_ - y_; }
    bool AtTop() const { return y_ == 0; }
    void NewPage() {
        if (y_ > 0) {
            ++page_;
            y_ = 0;
        }
    }
    // A piece that fits on no page goes on a page of its own.
    void Add(int height, Paint paint) {
        if (y_ > 0 && y_ + height > body_)
            NewPage();
        pieces_.push_back({page_, y_, std::move(paint)});
        y_ += height;
    }
    // Empty room between pieces; none at a page's top.
    void Space(int height) {
        if (y_ > 0)
            y_ = std::min(body_, y_ + height);
    }
    int Pages() const { return page_ + 1; }
    void PaintPage(QPainter& painter, int page, int top) const {
        for (const Piece& piece : pieces_)
            if (piece.Page == page)
                piece.PaintAt(painter, top + piece.Top);
    }

private:
    struct Piece {
        int Page;
        int Top;
        Paint PaintAt;
    };
    int body_;
    int page_ = 0;
    int y_ = 0;
    std::vector<Piece> pieces_;
};

// The breakdown's section, across the page's width: the title, the caption, the chart and the
// table, the table's header again at the top of each page it goes on to.
void FlowBreakdown(Flow& flow, const PrintedBreakdown& breakdown, const QPaintDevice& device,
                   int width, int gapAbove, const BreakdownChart& chart) {
    QFont text = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    text.setPointSizeF(10);
    QFont bold = text;
    bold.setBold(true);
    QFont title = bold;
    title.setPointSizeF(12);
    const QFontMetrics textMetrics(text, &device);
    const QFontMetrics boldMetrics(bold, &device);
    const QFontMetrics titleMetrics(title, &device);
    const int row = textMetrics.lineSpacing();
    const int gap = 2 * textMetrics.horizontalAdvance(QLatin1Char('0'));

    // The chart is laid out as on a screen of 96 dots an inch and drawn at the device's
    // resolution; smaller where it would be taller than a page under the title and caption.
    const double dots = device.logicalDpiX() / 96.0;
    const int chartWidth = std::max(1, static_cast<int>(width / dots));
    const int chartHeight = std::max(1, chart.heightForWidth(chartWidth));
    const int titleHeight = titleMetrics.lineSpacing();
    const int head = titleHeight + row + row / 2;
    const double fit = std::min(dots, double(flow.Body() - head - row) / chartHeight);
    const QString heading = ToQt(words::BreakdownTitle);
    const QString caption = ToQt(breakdown.Caption);
    flow.Space(gapAbove);
    flow.Add(head + static_cast<int>(chartHeight * fit) + row, [=, &chart](QPainter& painter,
                                                                           int top) {
        painter.setFont(title);
        painter.drawText(QRect(0, top, width, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         heading);
        painter.setFont(text);
        painter.drawText(QRect(0, top + titleHeight, width, row), Qt::AlignLeft | Qt::AlignVCenter,
                         textMetrics.elidedText(caption, Qt::ElideRight, width));
        painter.save();
        painter.translate(0, top + head);
        painter.scale(fit, fit);
        chart.Render(painter, chartWidth, PaperColours(chart.palette()));
        painter.restore();
    });

    // The table as the window shows it: the item's words on the left, cut in the middle where
    // the figures leave them too little room; every figure whole, right-aligned.
    constexpr std::size_t Columns = std::size(BreakdownColumns);
    using Cells = std::array<QString, Columns>;
    const auto cellsOf = [](const ItemRow& item) {
        return Cells{ToQt(item.Item),      ToQt(item.Line), ToQt(item.SwingLow),
                     ToQt(item.SwingHigh), ToQt(item.Gain), ToQt(item.Share)};
    };
    Cells header;
    std::array<int, Columns> widths{};
    for (std::size_t c = 0; c < Columns; ++c) {
        header[c] = ToQt(BreakdownColumns[c]);
        widths[c] = boldMetrics.horizontalAdvance(header[c]);
    }
    std::vector<Cells> rows;
    rows.reserve(breakdown.Rows.size());
    for (const ItemRow& item : breakdown.Rows) {
        rows.push_back(cellsOf(item));
        for (std::size_t c = 1; c < Columns; ++c)
            widths[c] = std::max(widths[c], textMetrics.horizontalAdvance(rows.back()[c]));
    }
    int figures = 0;
    for (std::size_t c = 1; c < Columns; ++c)
        figures += gap + widths[c];
    widths[0] = std::max(width - figures, 8 * textMetrics.horizontalAdvance(QLatin1Char('0')));
    const auto paintCells = [=](QPainter& painter, int top, const Cells& cells,
                                const QFontMetrics& metrics) {
        painter.drawText(QRect(0, top, widths[0], row), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.horizontalAdvance(cells[0]) <= widths[0]
                             ? cells[0]
                             : metrics.elidedText(cells[0], Qt::ElideMiddle, widths[0]));
        int x = widths[0];
        for (std::size_t c = 1; c < Columns; ++c) {
            x += gap;
            painter.drawText(QRect(x, top, widths[c], row), Qt::AlignRight | Qt::AlignVCenter,
                             cells[c]);
            x += widths[c];
        }
    };
    const int headerHeight = row + row / 4;
    const auto addHeader = [&] {
        flow.Add(headerHeight, [=](QPainter& painter, int top) {
            painter.setFont(bold);
            paintCells(painter, top, header, boldMetrics);
            painter.drawLine(0, top + row + row / 8, widths[0] + figures, top + row + row / 8);
        });
    };
    // The header never stands alone at a page's foot.
    if (flow.Room() < headerHeight + row)
        flow.NewPage();
    addHeader();
    for (const Cells& cells : rows) {
        if (flow.Room() < row) {
            flow.NewPage();
            addHeader();
        }
        flow.Add(row, [=](QPainter& painter, int top) {
            painter.setFont(text);
            paintCells(painter, top, cells, textMetrics);
        });
    }
}

} // namespace

QString PageFooter(int page, int pages) {
    return QStringLiteral("Page %1 of %2").arg(page).arg(pages);
}

bool HasBreakdownItems(const std::vector<CalcEntry>& entries) {
    const std::optional<RangeCalculation> calc = LatestRangeCalculation(entries);
    return calc && !calc->Items.empty();
}

std::optional<PrintedBreakdown> BreakdownForPrint(const std::vector<CalcEntry>& entries,
                                                  std::chrono::milliseconds budget) {
    std::optional<RangeCalculation> calc = LatestRangeCalculation(entries);
    if (!calc || calc->Items.empty())
        return std::nullopt;
    // The same copy and figures the window works out, settled a few items at a time until
    // done or the time is up.
    const CalculationCopy copy = CopyCalculation(entries, *calc);
    RangeBreakdown work(entries, std::move(*calc));
    const auto until = std::chrono::steady_clock::now() + budget;
    while (std::chrono::steady_clock::now() < until && work.Settle(16)) {
    }
    PrintedBreakdown printed;
    printed.Caption = SolutionCaption(copy);
    printed.Chart = ChartContentOf(copy, work.Solution(), work.Items());
    printed.Rows.reserve(work.Items().size());
    for (const ItemFigures& item : work.Items())
        printed.Rows.push_back(RowOf(copy, work.Solution(), item));
    return printed;
}

bool PaintTape(QPagedPaintDevice& device, const std::string& tapeText, const QString& name,
               const QDate& date, const PrintedBreakdown* breakdown) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    QFont body = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    body.setPointSizeF(11);
    QFont header = body;
    header.setBold(true);
    painter.setFont(body);
    const QFontMetrics metrics(body, &device);
    const QFontMetrics headerMetrics(header, &device);
    const int line = metrics.lineSpacing();
    // The painter's coordinates start at the printable area's corner.
    const QRect page(QPoint(0, 0),
                     device.pageLayout().paintRectPixels(device.logicalDpiX()).size());
    const QString dateText = QLocale().toString(date, QLocale::LongFormat);
    // A column of a readable width, centred on the page: as wide as the widest tape line (a
    // name, a gap and the entry on a named one), the header or forty characters, whichever is
    // widest, within the page. Its entries are right-aligned as the tape box shows them, so the
    // digits of every number stand under each other, and the header stands over the same
    // column.
    const int digit = metrics.horizontalAdvance(QLatin1Char('0'));
    const int gap = 2 * digit;
    const std::vector<TapeRow> rows =
        RowsOf(LinesOf(tapeText), metrics, page.width(), gap, 12 * digit);
    int column = 40 * digit;
    for (const TapeRow& row : rows)
        column = std::max(column,
                          metrics.horizontalAdvance(row.Entry) +
                              (row.Name.isEmpty() ? 0 : gap + metrics.horizontalAdvance(row.Name)));
    const int pagesGuess = std::max(1, int(rows.size()));
    column = std::max(column, headerMetrics.horizontalAdvance(name) + gap +
                                  metrics.horizontalAdvance(PageFooter(pagesGuess, pagesGuess)));
    column = std::max(column, metrics.horizontalAdvance(dateText));
    column = std::min(column, page.width());
    const int left = (page.width() - column) / 2;
    const int top = 4 * line; // the name and page, the date, a rule and a blank line

    Flow flow(std::max(line, page.height() - top));
    for (const TapeRow& row : rows) {
        flow.Add(line, [&, row](QPainter& p, int y) {
            p.setFont(body);
            p.drawText(QRect(left, y, column, line), Qt::AlignRight | Qt::AlignVCenter, row.Entry);
            if (row.Name.isEmpty())
                return;
            // The name takes the room the entry leaves, and gives way to it.
            const int room = column - gap - metrics.horizontalAdvance(row.Entry);
            if (room > 0)
                p.drawText(QRect(left, y, room, line), Qt::AlignLeft | Qt::AlignVCenter,
                           metrics.horizontalAdvance(row.Name) <= room
                               ? row.Name
                               : metrics.elidedText(row.Name, Qt::ElideRight, room));
        });
    }
    // Laid out like the window's chart, in the application's font at the screen's pixel size.
    std::unique_ptr<BreakdownChart> chart;
    if (breakdown) {
        chart = std::make_unique<BreakdownChart>(nullptr);
        QFont chartFont = chart->font();
        if (chartFont.pointSizeF() > 0)
            chartFont.setPixelSize(qRound(chartFont.pointSizeF() * 96 / 72));
        chart->setFont(chartFont);
        chart->SetContent(breakdown->Chart);
        FlowBreakdown(flow, *breakdown, device, page.width(), line, *chart);
    }

    const int pages = flow.Pages();
    for (int p = 0; p < pages; ++p) {
        if (p > 0 && !device.newPage())
            return false;
        painter.setFont(header);
        painter.drawText(QRect(left, 0, column, line), Qt::AlignLeft | Qt::AlignVCenter,
                         headerMetrics.elidedText(
                             name, Qt::ElideMiddle,
                             column - gap - metrics.horizontalAdvance(PageFooter(p + 1, pages))));
        painter.setFont(body);
        painter.drawText(QRect(left, 0, column, line), Qt::AlignRight | Qt::AlignVCenter,
                         PageFooter(p + 1, pages));
        painter.drawText(QRect(left, line, column, line), Qt::AlignLeft | Qt::AlignVCenter,
                         dateText);
        painter.drawLine(left, 2 * line + line / 2, left + column, 2 * line + line / 2);
        flow.PaintPage(painter, p, top);
        painter.setFont(body);
    }
    return painter.end();
}

QString WriteTapePdf(const QString& path, const std::string& tapeText, const QString& name,
                     const PrintedBreakdown* breakdown) {
    // Drawn in memory first, then written as every save is: whole, checked, or not at all.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(name);
        writer.setCreator(QStringLiteral("Quorvane"));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        if (!PaintTape(writer, tapeText, name, QDate::currentDate(), breakdown))
            return QStringLiteral("the tape cannot be drawn as a PDF");
    }
    return document::WriteFileAtomically(path, pdf.data());
}

bool PrintTapeWithDialog(QWidget* owner, const std::string& tapeText, const QString& name,
                         const std::function<std::optional<PrintedBreakdown>()>& breakdown) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(name);
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowTitle(QStringLiteral("Print"));
    if (dialog.exec() != QDialog::Accepted)
        return true;
    const std::optional<PrintedBreakdown> section =
        breakdown ? breakdown() : std::optional<PrintedBreakdown>();
    return PaintTape(printer, tapeText, name, QDate::currentDate(), section ? &*section : nullptr);
}

} // namespace quorvane::ui
