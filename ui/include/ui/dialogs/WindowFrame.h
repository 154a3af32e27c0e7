#pragma once

class QWidget;

namespace quorvane::ui {

// Asks the window manager for a frame with a title and no control box: no close, minimize or
// maximize button and no window menu, as a dialog that only its own buttons close. Qt's flags
// alone cannot say this to an X11 window manager: without a close button they leave every
// function allowed, and such managers then show all three buttons. Call it before each
// showing; on other platforms the window's flags already say it.
void AskForNoControlBox(QWidget& window);

} // namespace quorvane::ui
