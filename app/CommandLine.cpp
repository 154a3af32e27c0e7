#include "app/CommandLine.h"

#include "document/FileName.h"

#include <QString>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace quorvane {
namespace {

constexpr const char* Usage =
    "Usage: quorvane [--help | --version]\n"
    "       quorvane [FILE]\n"
    "Quorvane, the desktop calculator for estimates: every number exact, approximate or a\n"
    "range, every sign definite or possible, solved with range arithmetic.\n"
    "\n"
    "  FILE           a tape to open: a Quorvane file (.quorvane) or any text that Paste reads\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n"
    "\n"
    "Qt's own options, such as -platform NAME, -display NAME, -style NAME and -reverse, are\n"
    "passed on to Qt; quorvane(1) lists them.\n"
    "\n"
    "Quorvane needs a Wayland or X11 display. Its help topics are in its Help menu.\n";

// The options QApplication, QGuiApplication and Qt's X11 platform read from the command line.
struct ToolkitOption {
    std::string_view Name;
    bool TakesValue;
    bool ReadsJoined = false; // Qt reads "-name=value" itself as well as "-name value"
};
constexpr ToolkitOption ToolkitOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"session", true},
    {"reverse", false},
    {"qmljsdebugger", true, true},
    {"style", true, true},
    {"stylesheet", true, true},
    {"widgetcount", false},
    // Read by the xcb platform alone; elsewhere Qt leaves them be.
    {"display", true},
    {"geometry", true},
    {"title", true},
    {"icon", true},
    {"name", true},
    {"visual", true},
    {"nograb", false},
    {"dograb", false},
};

const ToolkitOption* FindToolkitOption(std::string_view name) {
    for (const ToolkitOption& option : ToolkitOptions)
        if (option.Name == name)
            return &option;
    return nullptr;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Whether a server listens on the Unix socket at `path` ('@' first: the abstract namespace).
bool Listening(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
    if (path[0] == '@')
        address.sun_path[0] = '\0';
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(fd);
    return ok;
}

// Whether the descriptor WAYLAND_SOCKET names is an open socket, read as the Wayland client
// library reads it: a decimal number, leading blanks and a plus sign allowed. It is a
// connection made already, so nothing is sent on it.
bool HandedOverSocket(std::string_view text) {
    while (!text.empty() && std::string_view(" \t\n\v\f\r").find(text.front()) != text.npos)
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int fd = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fd);
    if (error != std::errc() || end != text.data() + text.size() || fd < 0)
        return false;
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode);
}

bool WaylandReachable() {
    // Where WAYLAND_SOCKET is set, the client library tries it and nothing else.
    if (const char* handed = std::getenv("WAYLAND_SOCKET"))
        return HandedOverSocket(handed);
    std::string name = Env("WAYLAND_DISPLAY");
    if (name.empty())
        name = "wayland-0";
    if (name[0] != '/') {
        const std::string runtime = Env("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return false;
        name = runtime + "/" + name;
    }
    return Listening(name);
}

bool X11Reachable(const std::string& display) {
    if (display.empty())
        return false;
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos)
        return false;
    const std::string host = display.substr(0, colon);
    if (!host.empty() && host != "unix")
        return true; // a display over the network: the toolkit tries it itself
    std::string number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const std::string socket = "/tmp/.X11-unix/X" + number;
    return Listening(socket) || Listening("@" + socket);
}

} // namespace

const char* const NoDisplayMessage =
    "quorvane: no display to open a window on (looked at -platform, QT_QPA_PLATFORM, "
    "WAYLAND_SOCKET, WAYLAND_DISPLAY with XDG_RUNTIME_DIR, -display and DISPLAY); Quorvane is a "
    "desktop program and needs a Wayland or X11 session.\n";

CommandLine ParseCommandLine(const QList<QByteArray>& arguments) {
    CommandLine result;
    bool help = false;
    bool version = false;
    std::vector<QByteArray> positional;
    std::optional<std::string> unknown;         // the first unknown option's name
    std::optional<std::string> withoutValue;    // an option left without its value, as given
    std::optional<std::string> unexpectedValue; // an option without one given a value
    if (!arguments.isEmpty())
        result.Toolkit << arguments.front();
    bool options = true;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QByteArray& argument = arguments[i];
        const std::string_view text(argument.constData(), std::size_t(argument.size()));
        result.Toolkit << argument; // split below where the toolkit needs it
        // A lone "-" is a name, as it is to most programs.
        if (!options || text.size() < 2 || text[0] != '-') {
            positional.push_back(argument);
            continue;
        }
        if (text == "--") {
            options = false;
            continue;
        }
        const std::string_view body = text.substr(text[1] == '-' ? 2 : 1);
        const std::size_t equals = body.find('=');
        const bool joined = equals != std::string_view::npos;
        const std::string_view name = body.substr(0, equals);
        const std::string_view written = text.substr(0, text.size() - body.size() + name.size());
        const ToolkitOption* option = FindToolkitOption(name);
        const bool own = name == "h" || name == "help" || name == "v" || name == "version";
        if (!own && !option) {
            if (!unknown)
                unknown = std::string(name);
            continue;
        }
        if (own || !option->TakesValue) {
            if (joined)
                unexpectedValue = std::string(written);
            else if (own)
                (name[0] == 'h' ? help : version) = true;
            continue;
        }
        std::optional<std::string> value;
        if (joined) {
            value = std::string(body.substr(equals + 1));
            if (!option->ReadsJoined) {
                result.Toolkit.back() = QByteArray(written.data(), qsizetype(written.size()));
                result.Toolkit << QByteArray::fromStdString(*value);
            }
        } else if (i + 1 < arguments.size()) {
            result.Toolkit << arguments[++i];
            value = arguments[i].toStdString();
        } else {
            withoutValue = std::string(text);
        }
        if (value && option->Name == "platform")
            result.Platform = value;
        else if (value && option->Name == "display")
            result.Display = value;
    }

    const std::string hint = "Try 'quorvane --help' for more information.\n";
    const auto refuse = [&](std::string message) {
        result.Err = "quorvane: " + message + "\n" + hint;
        result.Run = false;
        result.ExitCode = 2;
        return result;
    };
    if (unknown)
        return refuse("unknown option '" + std::string(unknown->size() == 1 ? "-" : "--") +
                      *unknown + "'");
    if (withoutValue)
        return refuse("option '" + *withoutValue + "' needs a value");
    if (unexpectedValue)
        return refuse("Unexpected value after '" + *unexpectedValue + "'.");
    if (positional.size() > 1)
        return refuse("unexpected argument '" + positional[1].toStdString() + "'");
    if (help) {
        result.Out = Usage;
        result.Run = false;
        return result;
    }
    if (version) {
        result.Out = "Quorvane " QUORVANE_VERSION "\n";
        result.Run = false;
        return result;
    }
    if (!positional.empty())
        result.File = document::FilePathFromBytes(positional.front());
    return result;
}

DisplayCheck CheckDisplay(const CommandLine& command) {
    // The toolkit reads its arguments after QT_QPA_PLATFORM, and the last of each wins.
    std::optional<std::string> platform = command.Platform;
    const std::optional<std::string>& display = command.Display;
    if (!platform && !Env("QT_QPA_PLATFORM").empty())
        platform = Env("QT_QPA_PLATFORM");
    const auto x11 = [&display] { return X11Reachable(display ? *display : Env("DISPLAY")); };
    DisplayCheck check;
    if (!platform) {
        // The toolkit's own choice is X11, with Wayland first where WAYLAND_DISPLAY or
        // XDG_SESSION_TYPE points to it; a Wayland display found another way is chosen here.
        const bool wayland = WaylandReachable();
        const bool x = x11();
        check.Reachable = wayland || x;
        if (wayland && !x)
            check.Platform = "wayland";
        return check;
    }
    // A list is tried in turn, each name (in any case) with its options after a ':'.
    bool named = false;
    for (const QString& entry : QString::fromStdString(*platform).split(QLatin1Char(';'))) {
        const std::string name = entry.section(QLatin1Char(':'), 0, 0).toLower().toStdString();
        if (name.empty())
            continue;
        named = true;
        // Other platforms have no display server to look for, or no plugin: then the toolkit
        // names the platforms it has and ends, clearer than any guess made here.
        bool opens = true;
        if (name == "xcb")
            opens = x11();
        else if (name.starts_with("wayland"))
            opens = WaylandReachable();
        if (opens) {
            check.Reachable = true;
            return check;
        }
    }
    check.Reachable = !named; // no name at all: the toolkit says so itself
    return check;
}

} // namespace quorvane
