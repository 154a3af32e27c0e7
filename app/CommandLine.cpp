#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QString>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quorvane {
namespace {

constexpr const char* Usage =
    "Usage: quorvane [--help | --version]\n"
    "Quorvane, the desktop calculator for estimates: every number exact, approximate or a\n"
    "range, every sign definite or possible, solved with range arithmetic.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n"
    "\n"
    "Quorvane needs a Wayland or X11 display. Its help topics are in its Help menu.\n";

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

bool WaylandReachable() {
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

bool X11Reachable() {
    const std::string display = Env("DISPLAY");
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
    "quorvane: no display to open a window on (looked at QT_QPA_PLATFORM, WAYLAND_DISPLAY "
    "with XDG_RUNTIME_DIR, and DISPLAY); Quorvane is a desktop program and needs a Wayland or "
    "X11 session.\n";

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
    for (const char* qtOption : {"platform", "display", "style", "stylesheet", "qwindowgeometry"}) {
        QCommandLineOption option(QString::fromLatin1(qtOption));
        option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    CommandLine result;
    const std::string hint = "Try 'quorvane --help' for more information.\n";
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        result.Err = unknown.isEmpty() ? "quorvane: " + parser.errorText().toStdString() + "\n"
                                       : "quorvane: unknown option '" +
                                             std::string(unknown.first().size() == 1 ? "-" : "--") +
                                             unknown.first().toStdString() + "'\n";
        result.Err += hint;
        result.Run = false;
        result.ExitCode = 2;
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.Err = "quorvane: unexpected argument '" +
                     parser.positionalArguments().first().toStdString() + "'\n" + hint;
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
    return result;
}

DisplayCheck CheckDisplay(const QStringList& arguments) {
    std::string platform = Env("QT_QPA_PLATFORM");
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == QStringLiteral("-platform") ||
            arguments[i] == QStringLiteral("--platform"))
            platform = arguments[i + 1].toStdString();
    DisplayCheck check;
    const std::string first = platform.substr(0, platform.find_first_of(";:"));
    if (!platform.empty() && first != "xcb" && first != "wayland") {
        check.Reachable = true; // offscreen, vnc, eglfs...: no display server to look for
        return check;
    }
    const bool wayland = WaylandReachable();
    const bool x11 = X11Reachable();
    if (first == "wayland")
        check.Reachable = wayland || (platform.find("xcb") != std::string::npos && x11);
    else if (first == "xcb")
        check.Reachable = x11 || (platform.find("wayland") != std::string::npos && wayland);
    else {
        check.Reachable = wayland || x11;
        if (wayland && !x11)
            check.Platform = "wayland";
    }
    return check;
}

} // namespace quorvane
