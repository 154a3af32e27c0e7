#pragma once

namespace quorvane::ui {

// Gives the windows' own widgets the roles assistive technology needs of them: the main window
// is a window, the status line a status bar, the announcer a notification, the tape box read-only
// text read line by line (TapeAccessible). Installed once, at start-up (and by the tests' main);
// safe to call again.
void InstallAccessibleRoles();

} // namespace quorvane::ui
