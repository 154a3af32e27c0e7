/*
 * Places a dialog beside one line of text on screen while keeping it inside the available screen
 * area. PlaceBesideLine first tries the right of the window, then its left, and otherwise puts the
 * dialog below or above the line itself. PlaceBesideTapeLine finds the owner's TapeBox, maps the
 * line's rectangle to global coordinates and passes it to PlaceBesideLine together with the window
 * frame.
 */
#include "ui/dialogs/BesideLine.h"

#include "ui/TapeBox.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace quorvane::ui {

void PlaceBesideLine(QWidget& dialog, const QRect& window, const QRect& line) {
    // The larger of the two hints is used, so the dialog is never measured smaller than its
    // minimum.
    const QSize size = dialog.sizeHint().expandedTo(dialog.minimumSizeHint());
    QScreen* screen = QGuiApplication::screenAt(line.center());
    const QRect room = screen ? screen->availableGeometry() : QRect(window).united(line);
    constexpr int Gap = 8;
    // Aligns the dialog with the line just above it, pushed up when its bottom would leave the
    // room. For example, with line top 300, room 0 to 1079 and height 200, the result is 292.
    const int top = std::clamp(line.top() - Gap, room.top(), room.bottom() - size.height());
    QPoint at;
    if (window.right() + Gap + size.width() <= room.right())
        at = QPoint(window.right() + Gap, top);
    else if (window.left() - Gap - size.width() >= room.left())
        at = QPoint(window.left() - Gap - size.width(), top);
    else {
        // Neither side of the window has room, so the dialog's right edge is aligned with the
        // line's right end, clamped into the room.
        const int left =
            std::clamp(line.right() - size.width(), room.left(), room.right() - size.width());
        // Goes below the line if it fits there; otherwise above it, but never above the room's
        // top.
        at = line.bottom() + Gap + size.height() <= room.bottom()
                 ? QPoint(left, line.bottom() + Gap)
                 : QPoint(left, std::max(room.top(), line.top() - Gap - size.height()));
    }
    dialog.move(at);
}

void PlaceBesideTapeLine(QWidget& dialog, QWidget* owner, int line) {
    if (!owner)
        return;
    auto* tape = owner->findChild<TapeBox*>();
    if (!tape)
        return;
    // A line scrolled out of view gives an empty rectangle and falls back to a one-pixel strip at
    // the viewport's top.
    QRect rect = tape->LineRect(line).intersected(tape->viewport()->rect());
    if (rect.isEmpty())
        rect = QRect(0, 0, tape->viewport()->width(), 1);
    PlaceBesideLine(dialog, owner->window()->frameGeometry(),
                    QRect(tape->viewport()->mapToGlobal(rect.topLeft()), rect.size()));
}

} // namespace quorvane::ui
