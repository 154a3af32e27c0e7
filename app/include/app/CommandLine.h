#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <string>

namespace quorvane {

// The command line, read once: what the program answers at once, the file to open, the
// arguments for the toolkit and the toolkit's platform and display among them.
struct CommandLine {
    bool Run = true;  // go on to start the calculator
    int ExitCode = 0; // when not
    std::string Out;  // text for standard output
    std::string Err;  // text for standard error
    QString File;     // a file to open once the main window shows; empty for none
    // The arguments as they go on to the toolkit, the program's name first: Qt reads most of
    // its options only as "-name value", so each of those written "-name=value" or
    // "--name=value" is split in two at the first '='. Every other argument (-style=,
    // -stylesheet= and -qmljsdebugger= among them, which Qt reads as they are) is passed on
    // byte for byte.
    QList<QByteArray> Toolkit;
    // The values of the last -platform and the last -display given, if any.
    std::optional<std::string> Platform;
    std::optional<std::string> Display;
};

// Reads the arguments (the program's name first, as the bytes of argv): --help and --version
// answer and end, one argument that is no option is a file to open, an unknown option or a
// second file ends with a message and exit status 2. The toolkit's own options (-platform,
// -display, -style, -reverse and the rest Qt documents) are taken in the spellings
// "-name value", "--name value", "-name=value" and "--name=value" and left for the toolkit; one
// that needs a value and has none ends with status 2. A value is the text after '=' or else
// the next argument, whatever it looks like; nothing after "--" is an option. Needs no display.
CommandLine ParseCommandLine(const QList<QByteArray>& arguments);

// The platform the toolkit will use and whether it has a display to open windows on, judged
// without opening a window. The platform is the command line's, else QT_QPA_PLATFORM, else
// the toolkit's own choice; a ';'-separated list passes when any one platform in it
// could open. xcb needs the X server that the command line's display, else DISPLAY, names;
// every wayland platform needs WAYLAND_SOCKET or the socket WAYLAND_DISPLAY names (wayland-0
// when unset, in XDG_RUNTIME_DIR unless a path). Any other platform is the toolkit's to open
// or to refuse. Where no platform was chosen and only a Wayland display is reachable, Wayland
// is chosen.
struct DisplayCheck {
    bool Reachable = false;
    std::string Platform; // a platform to choose, empty to leave the toolkit's own choice
};
DisplayCheck CheckDisplay(const CommandLine& command);

// The sentence for a program that found no display.
extern const char* const NoDisplayMessage;

} // namespace quorvane
