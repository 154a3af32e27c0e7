#pragma once

#include <QDate>
#include <QString>

#include <string>

class QPagedPaintDevice;
class QWidget;

namespace quorvane::ui {

// The tape on paper: every line as the tape box shows it, right-aligned in one column of a
// readable width centred on the page, under a header over that column with the file's name
// (or "Untitled"), the page's number and the count of pages ("Page 2 of 5"), and the date.
// False when the device cannot be painted on (a PDF that cannot be written, say).
bool PaintTape(QPagedPaintDevice& device, const std::string& tapeText, const QString& name,
               const QDate& date);

// The tape as a PDF at `path`, without a printer, written whole or not at all. The reason it
// cannot be written, or an empty text.
QString WriteTapePdf(const QString& path, const std::string& tapeText, const QString& name);

// Qt's print dialog over `owner`, then the tape on the printer chosen. False when the printer
// could not be painted on; true also when the user cancelled.
bool PrintTapeWithDialog(QWidget* owner, const std::string& tapeText, const QString& name);

// The words of a page's number in its header, "Page 2 of 5".
QString PageFooter(int page, int pages);

} // namespace quorvane::ui
