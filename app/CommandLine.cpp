#include "app/CommandLine.h"

#include <QCommandLineParser>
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

// One of the toolkit's options as given: where it stands, whether its value came after '='
// in the same argument, and its value (none where one was needed and the arguments ran out).
struct GivenOption {
    const ToolkitOption* Option;
    std::size_t At;
    bool Joined;
    std::optional<std::string> Value;
};

// The toolkit's options among `arguments` (the program's name first), read as the command
// line parser reads them: one or two dashes, a value after '=' or else the next argument
// whatever it looks like, and nothing after "--" an option.
std::vector<GivenOption> FindToolkitOptions(const std::vector<std::string>& arguments) {
    std::vector<GivenOption> found;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        if (argument == "--")
            break;
        if (argument.size() < 2 || argument[0] != '-')
            continue;
        argument.remove_prefix(argument[1] == '-' ? 2 : 1);
        const std::size_t equals = argument.find('=');
        const ToolkitOption* option = FindToolkitOption(argument.substr(0, equals));
        if (!option)
            continue;
        GivenOption given{option, i, equals != std::string_view::npos, std::nullopt};
        if (given.Joined)
            given.Value = std::string(argument.substr(equals + 1));
        else if (option->TakesValue && i + 1 < arguments.size())
            given.Value = arguments[++i];
        found.push_back(std::move(given));
    }
    return found;
}

std::vector<std::string> Bytes(const QStringList& arguments) {
    std::vector<std::string> bytes;
    bytes.reserve(static_cast<std::size_t>(arguments.size()));
    for (const QString& argument : arguments)
        bytes.push_back(argument.toLocal8Bit().toStdString());
    return bytes;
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

CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help"));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version"));
    parser.addOption(help);
    parser.addOption(version);
    // The toolkit's own options go on to it.
    for (const ToolkitOption& toolkit : ToolkitOptions) {
        QCommandLineOption option(QString::fromLatin1(toolkit.Name));
        if (toolkit.TakesValue)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    CommandLine result;
    const std::string hint = "Try 'quorvane --help' for more information.\n";
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        const std::vector<std::string> bytes = Bytes(arguments);
        std::string withoutValue;
        for (const GivenOption& given : FindToolkitOptions(bytes))
            if (given.Option->TakesValue && !given.Value)
                withoutValue = bytes[given.At];
        if (!unknown.isEmpty())
            result.Err = "quorvane: unknown option '" +
                         std::string(unknown.first().size() == 1 ? "-" : "--") +
                         unknown.first().toStdString() + "'\n";
        else if (!withoutValue.empty())
            result.Err = "quorvane: option '" + withoutValue + "' needs a value\n";
        else
            result.Err = "quorvane: " + parser.errorText().toStdString() + "\n";
        result.Err += hint;
        result.Run = false;
        result.ExitCode = 2;
        return result;
    }
    if (parser.positionalArguments().size() > 1) {
        result.Err = "quorvane: unexpected argument '" +
                     parser.positionalArguments().at(1).toStdString() + "'\n" + hint;
        result.Run = false;
        result.ExitCode = 2;
        return result;
    }
    if (parser.isSet(help)) {
        result.Out = Usage;
        result.Run = false;
        return result;
    }
    if (parser.isSet(version)) {
        result.Out = "Quorvane " QUORVANE_VERSION "\n";
        result.Run = false;
        return result;
    }
    if (!parser.positionalArguments().isEmpty())
        result.File = parser.positionalArguments().first();
    return result;
}

QList<QByteArray> ToolkitArguments(const QList<QByteArray>& arguments) {
    std::vector<std::string> bytes;
    bytes.reserve(static_cast<std::size_t>(arguments.size()));
    for (const QByteArray& argument : arguments)
        bytes.push_back(argument.toStdString());
    std::vector<bool> split(bytes.size(), false);
    for (const GivenOption& given : FindToolkitOptions(bytes))
        split[given.At] = given.Joined && given.Option->TakesValue && !given.Option->ReadsJoined;
    QList<QByteArray> toolkit;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QByteArray& argument = arguments[i];
        if (!split[static_cast<std::size_t>(i)]) {
            toolkit << argument;
            continue;
        }
        const qsizetype equals = argument.indexOf('=');
        toolkit << argument.left(equals) << argument.mid(equals + 1);
    }
    return toolkit;
}

DisplayCheck CheckDisplay(const QStringList& arguments) {
    // The toolkit reads its arguments after QT_QPA_PLATFORM, and the last of each wins.
    std::optional<std::string> platform, display;
    for (const GivenOption& given : FindToolkitOptions(Bytes(arguments))) {
        if (given.Option->Name == "platform" && given.Value)
            platform = given.Value;
        else if (given.Option->Name == "display" && given.Value)
            display = given.Value;
    }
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
