#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <string>

namespace quorvane {

// What the command line asks for before any window opens.
struct CommandLine {
    bool Run = true;  // go on to start the calculator
    int ExitCode = 0; // when not
    std::string Out;  // text for standard output
    std::string Err;  // text for standard error
    QString File;     // a file to open once the main window shows; empty for none
};

// Reads the arguments (the program's name first): --help and --version answer and end, one
// argument that is no option is a file to open, an unknown option or a second file ends with a
// message and exit status 2. The toolkit's own
// options (-platform, -display, -style, -reverse and the rest Qt documents) are taken in the
// spellings "-name value", "--name value", "-name=value" and "--name=value" and left for the
// toolkit; one that needs a value and has none ends with status 2. Needs no display.
CommandLine ParseCommandLine(const QStringList& arguments);

// The arguments as they go on to the toolkit: Qt reads most of its options only as
// "-name value", so each of those written "-name=value" or "--name=value" is split in two at
// the first '='. Every other argument (-style=, -stylesheet= and -qmljsdebugger= among them,
// which Qt reads as they are) is passed on byte for byte.
QList<QByteArray> ToolkitArguments(const QList<QByteArray>& arguments);

// The platform the toolkit will use and whether it has a display to open windows on, judged
// without opening a window. The platform is the last -platform argument, else QT_QPA_PLATFORM,
// else the toolkit's own choice; a ';'-separated list passes when any one platform in it
// could open. xcb needs the X server that the last -display argument, else DISPLAY, names;
// every wayland platform needs WAYLAND_SOCKET or the socket WAYLAND_DISPLAY names (wayland-0
// when unset, in XDG_RUNTIME_DIR unless a path). Any other platform is the toolkit's to open
// or to refuse. Where no platform was chosen and only a Wayland display is reachable, Wayland
// is chosen.
struct DisplayCheck {
    bool Reachable = false;
    std::string Platform; // a platform to choose, empty to leave the toolkit's own choice
};
DisplayCheck CheckDisplay(const QStringList& arguments);

// The sentence for a program that found no display.
extern const char* const NoDisplayMessage;

} // namespace quorvane
