#pragma once

#include <QStringList>

#include <string>

namespace quorvane {

// What the command line asks for before any window opens.
struct CommandLine {
    bool Run = true;  // go on to start the calculator
    int ExitCode = 0; // when not
    std::string Out;  // text for standard output
    std::string Err;  // text for standard error
};

// Reads the arguments (the program's name first): --help and --version answer and end, an
// unknown option or an argument ends with a message and exit status 2. The Qt options
// -platform, -display and -style pass through to the toolkit. Needs no display.
CommandLine ParseCommandLine(const QStringList& arguments);

// The platform the toolkit will use and whether it has a display to open windows on, judged
// from QT_QPA_PLATFORM, WAYLAND_DISPLAY (with XDG_RUNTIME_DIR) and DISPLAY without opening a
// window. Where only a Wayland display is reachable and no platform was chosen, Wayland is.
struct DisplayCheck {
    bool Reachable = false;
    std::string Platform; // a platform to choose, empty to leave the toolkit's own choice
};
DisplayCheck CheckDisplay(const QStringList& arguments);

// The sentence for a program that found no display.
extern const char* const NoDisplayMessage;

} // namespace quorvane
