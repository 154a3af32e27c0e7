#include "ui/TapePrint.h"

#include "document/SafeWrite.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QBuffer>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

#include <algorithm>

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

} // namespace

QString PageFooter(int page, int pages) {
    return QStringLiteral("Page %1 of %2").arg(page).arg(pages);
}

bool PaintTape(QPagedPaintDevice& device, const std::string& tapeText, const QString& name,
               const QDate& date) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    QFont body = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    body.setPointSizeF(10);
    QFont header = body;
    header.setBold(true);
    painter.setFont(body);
    const QFontMetrics metrics(body, &device);
    const int line = metrics.lineSpacing();
    // The painter's coordinates start at the printable area's corner.
    const QRect page(QPoint(0, 0),
                     device.pageLayout().paintRectPixels(device.logicalDpiX()).size());
    const int top = 3 * line;    // the header and a blank line
    const int bottom = 2 * line; // a blank line and the page number
    const QStringList lines = Wrapped(LinesOf(tapeText), metrics, page.width());
    // One column as wide as the widest line, its lines right-aligned as the tape box shows
    // them, so that the digits of every number stand under each other.
    int column = 1;
    for (const QString& l : lines)
        column = std::max(column, metrics.horizontalAdvance(l));
    column = std::min(column, page.width());
    const int perPage = std::max(1, (page.height() - top - bottom) / line);
    const int pages = std::max(1, int((lines.size() + perPage - 1) / perPage));
    const QString dateText = QLocale().toString(date, QLocale::LongFormat);
    for (int p = 0; p < pages; ++p) {
        if (p > 0 && !device.newPage())
            return false;
        painter.setFont(header);
        painter.drawText(QRect(0, 0, page.width(), line), Qt::AlignLeft | Qt::AlignVCenter, name);
        painter.drawText(QRect(0, 0, page.width(), line), Qt::AlignRight | Qt::AlignVCenter,
                         dateText);
        painter.drawLine(0, line + line / 2, page.width(), line + line / 2);
        painter.setFont(body);
        const int first = p * perPage;
        const int last = std::min(int(lines.size()), first + perPage);
        for (int i = first; i < last; ++i)
            painter.drawText(QRect(0, top + (i - first) * line, column, line),
                             Qt::AlignRight | Qt::AlignVCenter, lines[i]);
        painter.drawText(QRect(0, page.height() - line, page.width(), line), Qt::AlignHCenter,
                         PageFooter(p + 1, pages));
    }
    return painter.end();
}

QString WriteTapePdf(const QString& path, const std::string& tapeText, const QString& name) {
    // Drawn in memory first, then written as every save is: whole, checked, or not at all.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(name);
        writer.setCreator(QStringLiteral("Quorvane"));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        if (!PaintTape(writer, tapeText, name, QDate::currentDate()))
            return QStringLiteral("the tape cannot be drawn as a PDF");
    }
    return document::WriteFileAtomically(path, pdf.data());
}

bool PrintTapeWithDialog(QWidget* owner, const std::string& tapeText, const QString& name) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(name);
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowTitle(QStringLiteral("Print"));
    if (dialog.exec() != QDialog::Accepted)
        return true;
    return PaintTape(printer, tapeText, name, QDate::currentDate());
}

} // namespace quorvane::ui
