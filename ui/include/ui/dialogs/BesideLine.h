#pragma once

class QRect;
class QWidget;

namespace quorvane::ui {

// Moves a dialog that asks about one line of the tape where it leaves that line in sight:
// beside the window at the line's height (global coordinates), or below or above the line where
// the screen has no room beside.
void PlaceBesideLine(QWidget& dialog, const QRect& window, const QRect& line);
// The same for line `line` (from 0) of the tape in `owner`, the calculator's window.
void PlaceBesideTapeLine(QWidget& dialog, QWidget* owner, int line);

} // namespace quorvane::ui
