#pragma once

#include "engine/CalcEntry.h"
#include "presentation/BreakdownText.h"
#include "ui/breakdown/BreakdownChart.h"

#include <QDate>
#include <QString>

#include <chrono>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPagedPaintDevice;
class QWidget;

namespace quorvane::ui {

// The Range Breakdown as the printout shows it after the tape, as the window shows it once
// every figure is worked out: which solution, the chart and the table's rows.
struct PrintedBreakdown {
    std::string Caption; // "Line 9: Between 2,100 and 6,500"
    ChartContent Chart;
    std::vector<ItemRow> Rows; // widest first
};

// Whether the tape's latest range solution has items to break down.
bool HasBreakdownItems(const std::vector<CalcEntry>& entries);

// How long a printout may spend working out the breakdown's figures: a calculation of many
// thousands of items would otherwise hold the window for minutes.
inline constexpr std::chrono::milliseconds PrintSettling{2000};

// The breakdown of the tape's latest range solution, its items settled widest first for at most
// `budget`; a figure not worked out by then reads "pending", as the window shows it meanwhile.
// None when there is no range solution or it has no items.
std::optional<PrintedBreakdown> BreakdownForPrint(const std::vector<CalcEntry>& entries,
                                                  std::chrono::milliseconds budget = PrintSettling);

// The tape on paper, laid out as an estimate: each line's entry right-aligned in one column of
// a readable width centred on the page, a named line's name at the column's left (cut short
// with "…" where the entry leaves it too little room; the entry never is), under a header over
// that column with the file's name (or "Untitled"), the page's number and the count of pages
// ("Page 2 of 5"), and the date. A tape without names prints its lines exactly as the tape box
// shows them. With `breakdown`, a section follows across the page: its title and caption, the
// chart as the window draws it (dark on white) and the table. False when the device cannot be
// painted on (a PDF that cannot be written, say).
bool PaintTape(QPagedPaintDevice& device, const std::string& tapeText, const QString& name,
               const QDate& date, const PrintedBreakdown* breakdown = nullptr);

// The tape as a PDF at `path`, without a printer, written whole or not at all. The reason it
// cannot be written, or an empty text.
QString WriteTapePdf(const QString& path, const std::string& tapeText, const QString& name,
                     const PrintedBreakdown* breakdown = nullptr);

// Qt's print dialog over `owner`, then the tape on the printer chosen, with the breakdown
// `breakdown` gives once the user has chosen to print (it may take a while to work out). False
// when the printer could not be painted on; true also when the user cancelled.
bool PrintTapeWithDialog(QWidget* owner, const std::string& tapeText, const QString& name,
                         const std::function<std::optional<PrintedBreakdown>()>& breakdown = {});

// The words of a page's number in its header, "Page 2 of 5".
QString PageFooter(int page, int pages);

} // namespace quorvane::ui
