/*
 * Checks how the command line is read and how the display check works, from two sides.
 * ParseCommandLine and CheckDisplay are called inside this process, with Environment swapping
 * variables in and out. The built program is also started through QProcess with every display
 * removed from its environment, and its exit code, output and error text are compared with what
 * each case expects. Fake display servers are Listener sockets: Displays holds one answering X
 * display, one refusing X display, two Wayland sockets, a socket pair and a descriptor that is no
 * socket, and every test using it asserts Ready first. PlatformsTried reads the toolkit's plugin
 * debug log to see which platforms the program handed on.
 */
#include "app/CommandLine.h"
#include "document/FileName.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quorvane {
namespace {

// What one run of the program gave. Exit stays -1 until the run sets it. Crashed is true when the
// process did not end normally. Out and Err hold all of standard output and standard error as
// bytes.
struct Outcome {
    int Exit = -1;
    bool Crashed = false;
    std::string Out;
    std::string Err;
};

// This process's environment without a display of any kind, then `extra`.
QProcessEnvironment WithoutDisplay(const QProcessEnvironment& extra) {
    // Starts from this process's whole environment, so everything else the program reads from it
    // stays the same. Then it removes each variable that could name an X11 or Wayland display,
    // force a platform or hint at a session type.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(name));
    // Static, so one empty folder serves every call and lives until the process ends. Pointing
    // XDG_RUNTIME_DIR at it means a default Wayland socket name finds nothing there.
    static QTemporaryDir runtime; // an empty runtime folder: no Wayland socket in it
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // Inserted after the removals, so a variable in `extra` wins over a removed or inherited one;
    // a test puts DISPLAY or WAYLAND_SOCKET back this way.
    for (const QString& key : extra.keys())
        env.insert(key, extra.value(key));
    return env;
}

// The real program, with no display of any kind in its environment.
Outcome Start(const QStringList& arguments, const QProcessEnvironment& extra = {}) {
    // QUORVANE_PROGRAM is the path of the built program, given as a macro when this test is
    // compiled.
    QProcess process;
    process.setProcessEnvironment(WithoutDisplay(extra));
    process.start(QStringLiteral(QUORVANE_PROGRAM), arguments);
    // A run longer than 20 seconds fails the test but goes on, so the outcome below is whatever
    // the process had written by then.
    EXPECT_TRUE(process.waitForFinished(20000));
    Outcome run;
    // Any exit other than a normal one, such as a signal, counts as a crash. Exit then holds
    // whatever exitCode reports.
    run.Crashed = process.exitStatus() != QProcess::NormalExit;
    run.Exit = process.exitCode();
    run.Out = process.readAllStandardOutput().toStdString();
    run.Err = process.readAllStandardError().toStdString();
    return run;
}

// The last line of every complaint about the arguments; the expected messages below end with it.
const std::string Hint = "Try 'quorvane --help' for more information.\n";

// The command line read from arguments given as text, as main reads argv's bytes.
CommandLine Parse(const QStringList& arguments) {
    QList<QByteArray> bytes;
    for (const QString& argument : arguments)
        bytes << argument.toLocal8Bit();
    return ParseCommandLine(bytes);
}

// Runs the real program without a display. Options that only print, or that are wrong, answer on
// their own with exit 0 or 2. A run that would open a window ends with exit 1 and
// NoDisplayMessage, even when a file name is given.
TEST(CommandLine, AnswersWithoutADisplay) {
    struct Case {
        QStringList Arguments;
        int Exit;
        std::string Out;
        std::string Err;
    };
    // Two arguments that are not options are one too many, and the error names the second one.
    const Case cases[] = {
        {{"--version"}, 0, "Quorvane 1.2\n", ""},
        {{"-v"}, 0, "Quorvane 1.2\n", ""},
        {{"--frobnicate"}, 2, "", "quorvane: unknown option '--frobnicate'\n" + Hint},
        {{"-x"}, 2, "", "quorvane: unknown option '-x'\n" + Hint},
        {{"a.quorvane", "notes.txt"}, 2, "", "quorvane: unexpected argument 'notes.txt'\n" + Hint},
        {{}, 1, "", NoDisplayMessage},
        {{"notes.txt"}, 1, "", NoDisplayMessage}, // a file to open still needs a window
    };
    // Names the arguments in any failure, so one case among seven can be told apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        const Outcome run = Start(c.Arguments);
        EXPECT_FALSE(run.Crashed);
        EXPECT_EQ(run.Exit, c.Exit);
        EXPECT_EQ(run.Out, c.Out);
        EXPECT_EQ(run.Err, c.Err);
    }
    // Help is checked only by its first line and by its mention of --version, so its wording can
    // grow without this test changing.
    for (const char* help : {"--help", "-h"}) {
        const Outcome run = Start({QString::fromLatin1(help)});
        EXPECT_EQ(run.Exit, 0);
        EXPECT_TRUE(run.Out.starts_with("Usage: quorvane [--help | --version]\n")) << run.Out;
        EXPECT_NE(run.Out.find("--version"), std::string::npos);
        EXPECT_EQ(run.Err, "");
    }
}

// Naming a display is not enough: both variables name displays that nothing serves. The program
// must still find no display and say so, and the message must mention DISPLAY and that this is a
// desktop program.
TEST(CommandLine, ADisplayThatIsNamedButNotThereIsNoDisplay) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":4242"));
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-4242"));
    const Outcome run = Start({}, env);
    EXPECT_FALSE(run.Crashed);
    EXPECT_EQ(run.Exit, 1);
    EXPECT_EQ(run.Err, NoDisplayMessage);
    EXPECT_NE(run.Err.find("DISPLAY"), std::string::npos);
    EXPECT_NE(run.Err.find("desktop program"), std::string::npos);
}

// Sets environment variables for one test and puts them back.
struct Environment {
    // Each name with its value before Set, or nullopt when it was unset. A name set twice is saved
    // twice, and the destructor undoes the changes in reverse, so the oldest saved value is put
    // back last and stays.
    std::vector<std::pair<std::string, std::optional<std::string>>> Saved;
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        Saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        // A null value unsets the variable, which the display check reads as no such display.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Undoes changes newest first, so the variables end as they were before the first Set.
    ~Environment() {
        for (auto it = Saved.rbegin(); it != Saved.rend(); ++it)
            it->second ? setenv(it->first.c_str(), it->second->c_str(), 1)
                       : unsetenv(it->first.c_str());
    }
};

// One listening socket at a path of its own, with the environment changed step by step. The same
// socket is chosen as the Wayland display, then ignored when xcb is forced, not needed with
// offscreen, and unreachable once closed.
TEST(DisplayCheck, FindsAWaylandDisplayByItsSocketAndChoosesIt) {
    QTemporaryDir runtime;
    const std::string path = runtime.filePath(QStringLiteral("wayland-test")).toStdString();
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // snprintf writes at most sun_path's size, terminator included.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The socket must listen: connecting to a socket that is bound but not listening is refused,
    // and here the check must see a server that accepts.
    ASSERT_EQ(listen(fd, 4), 0);

    Environment env;
    env.Set("QT_QPA_PLATFORM", nullptr);
    env.Set("DISPLAY", nullptr);
    env.Set("XDG_RUNTIME_DIR", runtime.path().toStdString().c_str());
    env.Set("WAYLAND_DISPLAY", "wayland-test");
    DisplayCheck check = CheckDisplay(Parse({QStringLiteral("quorvane")}));
    EXPECT_TRUE(check.Reachable);
    EXPECT_EQ(check.Platform, "wayland");
    // Asked for X11 alone, the Wayland display does not count.
    env.Set("QT_QPA_PLATFORM", "xcb");
    EXPECT_FALSE(CheckDisplay(Parse({QStringLiteral("quorvane")})).Reachable);
    // A platform without a display server needs none.
    EXPECT_TRUE(CheckDisplay(Parse({QStringLiteral("quorvane"), QStringLiteral("-platform"),
                                    QStringLiteral("offscreen")}))
                    .Reachable);
    // The socket file stays at its path after close, but nothing listens there any more, so a
    // connection is refused.
    close(fd);
    // Clears QT_QPA_PLATFORM again, so the last check is on the default choice and fails only
    // because the socket is closed.
    env.Set("QT_QPA_PLATFORM", nullptr);
    EXPECT_FALSE(
        CheckDisplay(Parse({QStringLiteral("quorvane")})).Reachable); // nothing listens now
}

// Parse takes "-platform offscreen" as the toolkit's option: the program still runs and reports no
// error.
TEST(CommandLine, ToolkitOptionsPassThrough) {
    const CommandLine line = Parse(
        {QStringLiteral("quorvane"), QStringLiteral("-platform"), QStringLiteral("offscreen")});
    EXPECT_TRUE(line.Run);
    EXPECT_EQ(line.Err, "");
}

// Turns a list of texts into arguments, each read as UTF-8 by fromStdString.
QStringList Arguments(const std::vector<std::string>& list) {
    QStringList arguments;
    for (const std::string& argument : list)
        arguments << QString::fromStdString(argument);
    return arguments;
}

// A Unix socket bound to `path` ('@' first: in the abstract namespace) while it lives, and
// listening there unless told not to: then connections are refused and no one else can listen.
class Listener {
public:
    // An empty path, or one too long to fit in sun_path with room for a terminator, leaves fd_ at
    // -1 and Ok false, so callers check Ok.
    explicit Listener(const std::string& path, bool listening = true) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.empty() || path.size() >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, path.data(), path.size());
        // An abstract address starts with a zero byte. The '@' only marks that in the path given
        // here; the rest of the name stays as written, and no file is made.
        if (path[0] == '@')
            address.sun_path[0] = '\0';
        // Non-blocking, so Accept stops when no connection is waiting instead of blocking.
        // Close-on-exec, so a program started by a test does not inherit the socket.
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        // The length counts only the name's bytes, with no terminator. In an abstract name every
        // byte up to the length belongs to the name, so a longer length would name a different
        // socket.
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
        // With listening false the name is held but every connect is refused. That gives a display
        // that exists and can be named yet cannot be reached.
        Ok = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
             (!listening || listen(fd_, 8) == 0);
    }
    ~Listener() {
        // Connections accepted but never closed are closed here, before the listening socket
        // itself.
        Drain();
        if (fd_ >= 0)
            close(fd_);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    // Ends every connection: once the queue of waiting ones is full, the next connect blocks.
    void Drain() {
        // Takes every connection still waiting first, so closing the list also clears the queue.
        // The tests call Drain before each case, so earlier connections neither fill the backlog
        // nor count as heard.
        Accept();
        for (int fd : accepted_)
            close(fd);
        accepted_.clear();
    }
    // Whether a client has sent something: the display check only connects, a client of the
    // display server speaks first.
    bool Heard() {
        // MSG_PEEK leaves the byte in place, so a later call still hears it. MSG_DONTWAIT keeps a
        // silent client from blocking the test.
        Accept();
        char byte = 0;
        for (int fd : accepted_)
            if (recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 1)
                return true;
        return false;
    }
    bool Ok = false;

private:
    void Accept() {
        // Stops at the first failure of accept4, which on this non-blocking socket includes the
        // case where nothing is waiting. Nothing is tried when the constructor failed and fd_ is
        // -1.
        for (int fd; fd_ >= 0 && (fd = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
            accepted_.push_back(fd);
    }
    int fd_ = -1;
    std::vector<int> accepted_;
};

// The displays the cases below look for: an X server that answers on a display number of its
// own and one that refuses (in the abstract namespace, so nothing is left in /tmp), Wayland
// sockets, and descriptors for WAYLAND_SOCKET.
struct Displays {
    std::unique_ptr<Listener> X, NoX;
    std::string LiveX, DeadX; // ":N"
    QTemporaryDir Runtime;    // holds "wayland-test"
    QTemporaryDir Runtime0;   // holds "wayland-0", the name a Wayland client takes by default
    QTemporaryDir Empty;      // no socket at all
    std::unique_ptr<Listener> Wayland, Wayland0;
    int Pair[2] = {-1, -1}; // a connected socket pair, open across exec for the program
    int File = -1;          // a descriptor that is no socket

    Displays() {
        // Searches display numbers 4300 to 4999 for two with no socket file in /tmp/.X11-unix. The
        // first becomes LiveX and listens; the second becomes DeadX, bound but not listening. A
        // number whose abstract name cannot be bound, because something already holds it, is
        // skipped.
        for (int n = 4300; n < 5000 && DeadX.empty(); ++n) {
            const QString name = QStringLiteral("/tmp/.X11-unix/X") + QString::number(n);
            if (QFile::exists(name))
                continue;
            // !X is true only until the first listener is kept, so only that one listens.
            auto listener = std::make_unique<Listener>("@" + name.toStdString(), !X);
            if (!listener->Ok)
                continue;
            const std::string display = ":" + QString::number(n).toStdString();
            if (!X) {
                X = std::move(listener);
                LiveX = display;
            } else {
                NoX = std::move(listener);
                DeadX = display;
            }
        }
        // Bound and listening in Runtime, under the name the cases put in WAYLAND_DISPLAY.
        Wayland = std::make_unique<Listener>(WaylandPath());
        Wayland0 = std::make_unique<Listener>(
            Runtime0.filePath(QStringLiteral("wayland-0")).toStdString());
        // Pair[0] is the end a case hands over by number in WAYLAND_SOCKET. Pair[1] is the end a
        // test polls to see whether anything was written to Pair[0].
        socketpair(AF_UNIX, SOCK_STREAM, 0, Pair);
        // Opens the empty directory read-only: a valid descriptor that is no socket, for the case
        // where WAYLAND_SOCKET names one.
        File = open(QFile::encodeName(Empty.path()).constData(), O_RDONLY | O_CLOEXEC);
    }
    ~Displays() {
        // The listeners close themselves through unique_ptr; only the raw descriptors are closed
        // here.
        for (int fd : {Pair[0], Pair[1], File})
            if (fd >= 0)
                close(fd);
    }
    std::string WaylandPath() const {
        return Runtime.filePath(QStringLiteral("wayland-test")).toStdString();
    }
    bool Ready() const {
        // Every test that builds Displays asserts this first. On a host where no free display
        // numbers or sockets could be had, that test fails once instead of in every case.
        return X && !DeadX.empty() && Wayland->Ok && Wayland0->Ok && Pair[0] >= 0 && File >= 0;
    }
};

std::string Number(int n) {
    // Descriptor numbers reach WAYLAND_SOCKET as decimal text.
    return QString::number(n).toStdString();
}

// Calls CheckDisplay in this process for each case, starting from no display and an empty runtime
// folder. It compares whether a display is reachable, and which platform is chosen: "wayland" only
// where a Wayland display alone decides the choice, and empty otherwise.
TEST(DisplayCheck, LooksForTheDisplayOfThePlatformTheToolkitWillUse) {
    Displays on;
    ASSERT_TRUE(on.Ready());
    constexpr int Closed = 999;
    // Asserts that this process has no descriptor open at that number, so the case with a closed
    // WAYLAND_SOCKET really names nothing.
    ASSERT_EQ(fcntl(Closed, F_GETFD), -1);
    const std::string x = on.LiveX, deadX = on.DeadX;
    const std::string runtime = on.Runtime.path().toStdString();
    const std::string runtime0 = on.Runtime0.path().toStdString();
    using Variables = std::vector<std::pair<const char*, std::optional<std::string>>>;
    const Variables wayland = {{"XDG_RUNTIME_DIR", runtime}, {"WAYLAND_DISPLAY", "wayland-test"}};
    // Appends `more` to a copy of `variables`. A name in both is set twice, in order, so the later
    // value wins.
    const auto with = [](Variables variables, const Variables& more) {
        variables.insert(variables.end(), more.begin(), more.end());
        return variables;
    };
    struct Case {
        std::string What;
        Variables Env; // on top of no display at all
        std::vector<std::string> Arguments;
        bool Reachable;
        std::string Platform = {};
    };
    // x answers and deadX refuses, so a case that names both shows which one was checked. For
    // example, "last -display" reaches only because its second -display, the live one, counts.
    const Case cases[] = {
        {"nothing", {}, {}, false},
        {"XDG_SESSION_TYPE alone", {{"XDG_SESSION_TYPE", "wayland"}}, {}, false},
        // -display names the X server for the toolkit, in either spelling, over DISPLAY.
        {"-display", {}, {"-display", x}, true},
        {"--display=", {}, {"--display=" + x}, true},
        {"--display", {}, {"--display", x}, true},
        {"-display=", {}, {"-display=" + x}, true},
        {"-display for xcb", {{"QT_QPA_PLATFORM", "xcb"}}, {"-display", x}, true},
        {"DISPLAY", {{"DISPLAY", x}}, {}, true},
        {"DISPLAY not there", {{"DISPLAY", deadX}}, {}, false},
        {"-display not there", {{"DISPLAY", x}}, {"--display=" + deadX}, false},
        {"last -display", {}, {"-display", deadX, "-display", x}, true},
        // The platform: -platform in either spelling over QT_QPA_PLATFORM over the default.
        {"--platform=offscreen", {}, {"--platform=offscreen"}, true},
        {"-platform offscreen", {}, {"-platform", "offscreen"}, true},
        {"--platform offscreen", {}, {"--platform", "offscreen"}, true},
        {"-platform=offscreen", {}, {"-platform=offscreen"}, true},
        {"offscreen over xcb", {{"QT_QPA_PLATFORM", "xcb"}}, {"--platform=offscreen"}, true},
        {"xcb over offscreen", {{"QT_QPA_PLATFORM", "offscreen"}}, {"--platform=xcb"}, false},
        {"last -platform", {}, {"-platform", "offscreen", "--platform=xcb"}, false},
        {"a title, not a platform", {}, {"-qwindowtitle", "-platform", "-reverse"}, false},
        {"QT_QPA_PLATFORM=offscreen", {{"QT_QPA_PLATFORM", "offscreen"}}, {}, true},
        {"minimal", {{"QT_QPA_PLATFORM", "minimal"}}, {}, true},
        {"vnc with options", {{"QT_QPA_PLATFORM", "vnc:size=800x600"}}, {}, true},
        {"no such plugin: the toolkit says so", {{"QT_QPA_PLATFORM", "nonesuch"}}, {}, true},
        {"xcb, no X", {{"QT_QPA_PLATFORM", "xcb"}}, {}, false},
        {"xcb with options", {{"QT_QPA_PLATFORM", "xcb:nograb"}, {"DISPLAY", x}}, {}, true},
        {"XCB", {{"QT_QPA_PLATFORM", "XCB"}}, {}, false},
        {"xcb on Wayland alone", with(wayland, {{"QT_QPA_PLATFORM", "xcb"}}), {}, false},
        // Every Wayland platform needs a Wayland display.
        {"wayland-egl, no Wayland", {{"QT_QPA_PLATFORM", "wayland-egl"}}, {}, false},
        {"wayland, no Wayland", {{"QT_QPA_PLATFORM", "wayland"}}, {}, false},
        {"Wayland-EGL, no Wayland", {{"QT_QPA_PLATFORM", "Wayland-EGL"}}, {}, false},
        {"xcomposite, no Wayland", {{"QT_QPA_PLATFORM", "wayland-xcomposite-egl"}}, {}, false},
        {"wayland-egl on X", {{"QT_QPA_PLATFORM", "wayland-egl"}, {"DISPLAY", x}}, {}, false},
        {"-platform wayland-egl", {}, {"-platform", "wayland-egl"}, false},
        {"wayland-egl", with(wayland, {{"QT_QPA_PLATFORM", "wayland-egl"}}), {}, true},
        {"wayland-0", {{"QT_QPA_PLATFORM", "wayland"}, {"XDG_RUNTIME_DIR", runtime0}}, {}, true},
        {"a path",
         {{"QT_QPA_PLATFORM", "wayland"},
          {"WAYLAND_DISPLAY", on.WaylandPath()},
          {"XDG_RUNTIME_DIR", std::nullopt}},
         {},
         true},
        {"a name without XDG_RUNTIME_DIR",
         {{"WAYLAND_DISPLAY", "wayland-test"}, {"XDG_RUNTIME_DIR", std::nullopt}},
         {},
         false},
        // A list is tried in turn: one platform that can open is enough.
        {"wayland;xcb on X", {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", x}}, {}, true},
        {"wayland;xcb on Wayland", with(wayland, {{"QT_QPA_PLATFORM", "wayland;xcb"}}), {}, true},
        {"wayland;xcb, nothing", {{"QT_QPA_PLATFORM", "wayland;xcb"}}, {}, false},
        {"xcb;offscreen", {{"QT_QPA_PLATFORM", "xcb;offscreen"}}, {}, true},
        {"wayland-egl;offscreen", {{"QT_QPA_PLATFORM", "wayland-egl;offscreen"}}, {}, true},
        // WAYLAND_SOCKET hands over a connection; where it is set, it is the only one tried.
        {"WAYLAND_SOCKET", {{"WAYLAND_SOCKET", Number(on.Pair[0])}}, {}, true, "wayland"},
        {"WAYLAND_SOCKET, wayland-egl",
         {{"WAYLAND_SOCKET", Number(on.Pair[0])}, {"QT_QPA_PLATFORM", "wayland-egl"}},
         {},
         true},
        {"WAYLAND_SOCKET and X",
         {{"WAYLAND_SOCKET", Number(on.Pair[0])}, {"DISPLAY", x}},
         {},
         true},
        {"WAYLAND_SOCKET closed", with(wayland, {{"WAYLAND_SOCKET", Number(Closed)}}), {}, false},
        {"WAYLAND_SOCKET no socket", {{"WAYLAND_SOCKET", Number(on.File)}}, {}, false},
        {"WAYLAND_SOCKET no number", with(wayland, {{"WAYLAND_SOCKET", "three"}}), {}, false},
        {"WAYLAND_SOCKET empty", with(wayland, {{"WAYLAND_SOCKET", ""}}), {}, false},
        // With no platform chosen, a Wayland display alone is chosen.
        {"Wayland alone", wayland, {}, true, "wayland"},
        {"Wayland and X", with(wayland, {{"DISPLAY", x}}), {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Closes the connections the previous case's check left, so none stays queued and the
        // backlog never fills.
        for (Listener* listener : {on.X.get(), on.Wayland.get(), on.Wayland0.get()})
            listener->Drain();
        Environment env;
        // Clears every variable a case might set and points XDG_RUNTIME_DIR at the empty folder,
        // so each case sees only what it lists. env puts the variables back at the end of each
        // pass.
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                 "XDG_SESSION_TYPE"})
            env.Set(name, nullptr);
        env.Set("XDG_RUNTIME_DIR", on.Empty.path().toStdString().c_str());
        for (const auto& [name, value] : c.Env)
            env.Set(name, value ? value->c_str() : nullptr);
        QStringList arguments = Arguments(c.Arguments);
        // The program's name first, as in argv.
        arguments.prepend(QStringLiteral("quorvane"));
        const DisplayCheck check = CheckDisplay(Parse(arguments));
        EXPECT_EQ(check.Reachable, c.Reachable);
        EXPECT_EQ(check.Platform, c.Platform);
    }
}

// Starts the real program with each toolkit option, in the spellings the toolkit takes. With a
// dead display, xcb with no X, or no display at all, each run must get past the reading of options
// and stop at the display check, with exit 1 and NoDisplayMessage, and never with an option error.
TEST(CommandLine, TheToolkitsOptionsInBothSpellingsGoOnToTheDisplayCheck) {
    Displays on;
    ASSERT_TRUE(on.Ready());
    // The case of -qwindowtitle then --version checks that a value is taken as a value however it
    // looks. Read as an option, it would print the version and exit 0.
    const std::vector<std::vector<std::string>> cases = {
        {"-reverse"},
        {"--reverse"},
        {"-widgetcount"},
        {"--nograb", "-dograb"},
        {"-display", on.DeadX},
        {"--display=" + on.DeadX},
        {"--display", on.DeadX},
        {"-platform", "xcb"},
        {"--platform=xcb"},
        {"-style", "Fusion"},
        {"--style=Fusion"},
        {"-style=Fusion"},
        {"-stylesheet", "quorvane.qss"},
        {"--stylesheet=quorvane.qss"},
        {"-geometry", "300x200+10+10"},
        {"--geometry=300x200+10+10"},
        {"-qwindowgeometry", "300x200"},
        {"--qwindowgeometry=300x200"},
        {"-qwindowtitle", "Sums"},
        {"--qwindowtitle=Sums for today"},
        {"-qwindowtitle", "--version"}, // a value, however it looks
        {"-qwindowicon", "accessories-calculator"},
        {"--qwindowicon=accessories-calculator"},
        {"-session", "1a2b_3c"},
        {"--session=1a2b_3c"},
        {"-platformpluginpath", "/nowhere"},
        {"--platformtheme=gtk3"},
        {"-plugin", "evdevtouch"},
        {"-qmljsdebugger=port:3768"},
        {"-name", "sums", "--visual=33", "-title", "Sums", "--icon", "calc"},
        {"-reverse", "--style=Fusion", "-qwindowtitle", "Sums", "--display=" + on.DeadX},
    };
    for (const std::vector<std::string>& arguments : cases) {
        SCOPED_TRACE(Arguments(arguments).join(' ').toStdString());
        const Outcome run = Start(Arguments(arguments));
        EXPECT_FALSE(run.Crashed);
        EXPECT_EQ(run.Exit, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, NoDisplayMessage);
    }
}

// Starts the real program with `extra` in its environment and waits until the toolkit names
// the platforms it tries and `reached` says its display server was contacted, then ends it:
// the program got past its checks and the toolkit read the options meant for it. Empty when
// the program ended first.
std::string PlatformsTried(const QStringList& arguments, QProcessEnvironment extra,
                           const std::function<bool()>& reached) {
    // Turns on the toolkit's plugin debug category, so it writes to standard error the list of
    // platforms it is about to try.
    extra.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.qpa.plugin.debug=true"));
    QProcess process;
    process.setProcessEnvironment(WithoutDisplay(extra));
    process.setReadChannel(QProcess::StandardError);
    process.start(QStringLiteral(QUORVANE_PROGRAM), arguments);
    // The text just before the quoted list in that debug line; the list ends at the next double
    // quote.
    const std::string said = "init_platform called with pluginNamesWithArguments \"";
    std::string err, tried;
    // With no `reached` check, contact counts as done from the start, so only the debug line is
    // waited for.
    bool contacted = !reached;
    const QDeadlineTimer deadline(20000);
    // Checks every 100 ms, calling `reached` before each read. It stops when the list is found and
    // the server was contacted, or when 20 seconds pass.
    while ((tried.empty() || !contacted) && !deadline.hasExpired()) {
        contacted = contacted || reached();
        process.waitForReadyRead(100);
        err += process.readAllStandardError().toStdString();
        // The whole error text so far is searched again on each pass, so a debug line split across
        // reads is found once its closing quote arrives.
        if (const std::size_t at = err.find(said); at != std::string::npos) {
            const std::size_t end = err.find('"', at + said.size());
            if (end != std::string::npos)
                tried = err.substr(at + said.size(), end - at - said.size());
        }
        // Leaves early when the program has ended and nothing is left to read, because it stopped
        // before the toolkit came up.
        if (process.state() == QProcess::NotRunning && process.bytesAvailable() == 0)
            break;
    }
    // The program is ended here in every case: the test needs only what it wrote, and these
    // display servers never answer.
    process.kill();
    process.waitForFinished(5000);
    if (tried.empty())
        ADD_FAILURE() << "the toolkit never started:\n" << err;
    EXPECT_TRUE(contacted) << "the display server heard nothing:\n" << err;
    return tried;
}

// Starts the real program with platform and display options. The toolkit must be handed exactly
// the expected platform list, and where a check is given, the given X display or Wayland socket
// must have been contacted. That shows the option or variable passed through to the toolkit
// unchanged.
TEST(CommandLine, TheToolkitStartsOnThePlatformAndDisplayItWasGiven) {
    Displays on;
    ASSERT_TRUE(on.Ready());
    // The X server and the Wayland compositor here are sockets that never answer: enough to
    // see the toolkit reach them.
    const auto x = [&on] { return on.X->Heard(); };
    const auto wayland = [&on] {
        // Pair[1] becomes readable once something is written to Pair[0], which the program holds
        // through WAYLAND_SOCKET. A timeout of 0 only looks and never waits.
        pollfd peer{on.Pair[1], POLLIN, 0};
        return poll(&peer, 1, 0) == 1;
    };
    struct Case {
        std::vector<std::string> Arguments;
        std::vector<std::pair<QString, std::string>> Env;
        std::string Tried;
        std::function<bool()> Reached = {};
    };
    // In the third case DISPLAY names the dead display and -display the live one. It passes only
    // if the live one hears from the toolkit, so the option must win over the variable.
    const Case cases[] = {
        {{"--platform=offscreen"}, {}, "offscreen"},
        {{"-platform=offscreen"}, {}, "offscreen"},
        {{"--platform", "offscreen"}, {}, "offscreen"},
        {{"-platform", "offscreen", "-reverse", "--qwindowtitle=Sums"}, {}, "offscreen"},
        {{"--platform=offscreen"}, {{"QT_QPA_PLATFORM", "xcb"}}, "offscreen"},
        {{}, {{"QT_QPA_PLATFORM", "wayland-egl;offscreen"}}, "wayland-egl;offscreen"},
        {{"-display", on.LiveX}, {}, "xcb", x},
        {{"--display=" + on.LiveX}, {}, "xcb", x},
        {{"-display=" + on.LiveX, "--platform=xcb"}, {{"DISPLAY", on.DeadX}}, "xcb", x},
        {{}, {{"WAYLAND_SOCKET", Number(on.Pair[0])}}, "wayland", wayland},
    };
    for (const Case& c : cases) {
        QProcessEnvironment env;
        for (const auto& [name, value] : c.Env)
            env.insert(name, QString::fromStdString(value));
        SCOPED_TRACE(Arguments(c.Arguments).join(' ').toStdString() + " " +
                     env.toStringList().join(' ').toStdString());
        // Only the X listener is drained: its Heard would otherwise count a byte an earlier case
        // left behind.
        on.X->Drain();
        EXPECT_EQ(PlatformsTried(Arguments(c.Arguments), env, c.Reached), c.Tried);
    }
}

// Each case picks a platform or display that cannot be reached, in some cases while another could
// be through a variable the choice overrides. The program must end with exit 1 and
// NoDisplayMessage rather than fall back to the other.
TEST(CommandLine, NoDisplayForThePlatformChosenEndsTheProgram) {
    Displays on;
    ASSERT_TRUE(on.Ready());
    struct Case {
        std::vector<std::string> Arguments;
        std::vector<std::pair<QString, std::string>> Env;
    };
    const Case cases[] = {
        {{}, {{"QT_QPA_PLATFORM", "wayland-egl"}}},
        {{}, {{"QT_QPA_PLATFORM", "wayland;xcb"}}},
        {{"-platform", "wayland"}, {{"QT_QPA_PLATFORM", "offscreen"}}},
        {{"-display", on.DeadX}, {{"DISPLAY", on.LiveX}}},
        {{}, {{"WAYLAND_SOCKET", "999"}}},
    };
    for (const Case& c : cases) {
        QProcessEnvironment env;
        for (const auto& [name, value] : c.Env)
            env.insert(name, QString::fromStdString(value));
        SCOPED_TRACE(Arguments(c.Arguments).join(' ').toStdString() + " " +
                     env.toStringList().join(' ').toStdString());
        const Outcome run = Start(Arguments(c.Arguments), env);
        EXPECT_FALSE(run.Crashed);
        EXPECT_EQ(run.Exit, 1);
        EXPECT_EQ(run.Err, NoDisplayMessage);
    }
}

// Builds every spelling of each toolkit option: one or two dashes, and for an option with a value,
// the value as the next argument or after "=". "style" with "Fusion" gives -style Fusion, --style
// Fusion, -style=Fusion and --style=Fusion. Options without a value get only the two bare forms,
// and each spelling must parse to a run with exit code 0 and no output.
TEST(CommandLine, TakesEachToolkitOptionInEverySpelling) {
    struct Option {
        const char* Name;
        const char* Value; // null for an option without one
    };
    const Option options[] = {
        {"platform", "offscreen"},
        {"platformpluginpath", "/opt/qt"},
        {"platformtheme", "gtk3"},
        {"plugin", "evdevtouch"},
        {"qwindowgeometry", "300x200"},
        {"qwindowicon", "calc"},
        {"qwindowtitle", "Sums"},
        {"session", "1a_2b"},
        {"reverse", nullptr},
        {"qmljsdebugger", "port:1"},
        {"style", "Fusion"},
        {"stylesheet", "a.qss"},
        {"widgetcount", nullptr},
        {"display", ":0"},
        {"geometry", "300x200"},
        {"title", "Sums"},
        {"icon", "calc"},
        {"name", "sums"},
        {"visual", "33"},
        {"nograb", nullptr},
        {"dograb", nullptr},
    };
    for (const Option& option : options) {
        const std::string name = option.Name;
        std::vector<std::vector<std::string>> spellings = {{"-" + name}, {"--" + name}};
        if (option.Value) {
            for (auto& spelling : spellings)
                spelling.push_back(option.Value);
            spellings.push_back({"-" + name + "=" + option.Value});
            spellings.push_back({"--" + name + "=" + option.Value});
        }
        // Taken by value, so putting the program's name in front does not change the list being
        // walked.
        for (std::vector<std::string> spelling : spellings) {
            spelling.insert(spelling.begin(), "quorvane");
            SCOPED_TRACE(Arguments(spelling).join(' ').toStdString());
            const CommandLine line = Parse(Arguments(spelling));
            EXPECT_TRUE(line.Run);
            EXPECT_EQ(line.ExitCode, 0);
            EXPECT_EQ(line.Out, "");
            EXPECT_EQ(line.Err, "");
        }
    }
}

// Toolkit options mixed in must not change the program's own answers. Version still prints and
// stops, errors keep their text, a toolkit option's value is never read as a file or an option,
// and a toolkit option at the end without its value is refused.
TEST(CommandLine, ToolkitOptionsLeaveTheProgramsOwnAnswersAsTheyWere) {
    struct Case {
        std::vector<std::string> Arguments;
        bool Run;
        int Exit;
        std::string Out;
        std::string Err;
    };
    // In the last case -qwindowtitle takes the next argument as its value, so "-display" there is
    // a title and needs no value of its own.
    const Case cases[] = {
        {{"-reverse", "--version"}, false, 0, "Quorvane 1.2\n", ""},
        {{"--platform=offscreen", "-v"}, false, 0, "Quorvane 1.2\n", ""},
        {{"-qwindowtitle", "notes.txt"}, true, 0, "", ""}, // a title, not a file
        {{"-reverse", "notes.txt"}, true, 0, "", ""},      // a file to open
        {{"-reverse", "a.quorvane", "notes.txt"},
         false,
         2,
         "",
         "quorvane: unexpected argument 'notes.txt'\n" + Hint},
        {{"-style", "Fusion", "--frobnicate"},
         false,
         2,
         "",
         "quorvane: unknown option '--frobnicate'\n" + Hint},
        {{"-display"}, false, 2, "", "quorvane: option '-display' needs a value\n" + Hint},
        {{"--platform"}, false, 2, "", "quorvane: option '--platform' needs a value\n" + Hint},
        {{"-reverse", "-style"}, false, 2, "", "quorvane: option '-style' needs a value\n" + Hint},
        {{"-qwindowtitle", "Sums", "--session"},
         false,
         2,
         "",
         "quorvane: option '--session' needs a value\n" + Hint},
        {{"-qwindowtitle", "-display"}, true, 0, "", ""}, // the title is "-display"
    };
    for (const Case& c : cases) {
        QStringList arguments = Arguments(c.Arguments);
        SCOPED_TRACE(arguments.join(' ').toStdString());
        arguments.prepend(QStringLiteral("quorvane"));
        const CommandLine line = Parse(arguments);
        EXPECT_EQ(line.Run, c.Run);
        EXPECT_EQ(line.ExitCode, c.Exit);
        EXPECT_EQ(line.Out, c.Out);
        EXPECT_EQ(line.Err, c.Err);
    }
    // Runs the real program for help after a toolkit option. The help text must list the toolkit's
    // options too, seen here by -platform appearing in it.
    const Outcome help = Start({QStringLiteral("-reverse"), QStringLiteral("--help")});
    EXPECT_EQ(help.Exit, 0);
    EXPECT_TRUE(help.Out.starts_with("Usage: quorvane [--help | --version]\n")) << help.Out;
    EXPECT_NE(help.Out.find("-platform"), std::string::npos);
}

// The single argument that is no option becomes File, even after toolkit options and their values.
// "--" lets a name that begins with a dash be the file.
TEST(CommandLine, OneArgumentThatIsNoOptionIsTheFileToOpen) {
    struct Case {
        std::vector<std::string> Arguments;
        QString File;
    };
    const Case cases[] = {
        {{}, ""},
        {{"house.quorvane"}, "house.quorvane"},
        {{"-reverse", "/tmp/roof estimate.txt"}, "/tmp/roof estimate.txt"},
        {{"-style", "Fusion", "wall.quorvane"}, "wall.quorvane"},
        {{"-qwindowtitle", "Sums"}, ""}, // a title, not a file
        {{"--", "-minus.quorvane"}, "-minus.quorvane"},
    };
    for (const Case& c : cases) {
        QStringList arguments = Arguments(c.Arguments);
        SCOPED_TRACE(arguments.join(' ').toStdString());
        arguments.prepend(QStringLiteral("quorvane"));
        const CommandLine line = Parse(arguments);
        EXPECT_TRUE(line.Run);
        EXPECT_EQ(line.Err, "");
        EXPECT_EQ(line.File, c.File);
    }
    // The usage line shows that one file may be given.
    const CommandLine help = Parse({QStringLiteral("quorvane"), QStringLiteral("-h")});
    EXPECT_NE(help.Out.find("quorvane [FILE]"), std::string::npos) << help.Out;
}

// A file's name is the file system's bytes, UTF-8 or not: it reaches the file unchanged.
TEST(CommandLine, AFileNameThatIsNoUtf8KeepsItsBytes) {
    for (const QByteArray& name : {QByteArray("/tmp/caf\xe9.quorvane"), QByteArray("\xff\xfe"),
                                   QByteArray("/tmp/K\xc3\xbc"
                                              "che.quorvane")}) {
        // Calls ParseCommandLine with raw bytes, not through Parse, so no conversion touches them.
        // FilePathBytes of the stored File must give back the same bytes for all three names: two
        // that are not valid UTF-8 and one that is.
        const CommandLine line = ParseCommandLine({QByteArray("quorvane"), name});
        EXPECT_TRUE(line.Run);
        EXPECT_EQ(document::FilePathBytes(line.File), name);
    }
}

// One reading gives everything main needs: the file, the platform and the display the toolkit
// will take (the last of each), and the toolkit's arguments.
TEST(CommandLine, OneReadingHoldsTheFileThePlatformAndTheDisplay) {
    using Value = std::optional<std::string>;
    // Platform and Display are nullopt when no option gives them. Otherwise they hold the last
    // value given, an empty text included, as "-display=" shows.
    struct Case {
        std::vector<std::string> Arguments;
        QString File;
        Value Platform;
        Value Display;
    };
    // In the fourth case -qwindowtitle takes "-platform" as its title, so no platform is set and
    // the next argument is the file. In the last case the reading fails, and File stays empty.
    const Case cases[] = {
        {{}, "", {}, {}},
        {{"-platform", "xcb", "--platform=wayland", "a.quorvane"}, "a.quorvane", "wayland", {}},
        {{"--display=:1", "-display", ":2", "-platform=offscreen"}, "", "offscreen", ":2"},
        {{"-qwindowtitle", "-platform", "b.quorvane"}, "b.quorvane", {}, {}},
        {{"-display=", "-"}, "-", {}, ""},
        {{"--", "-platform", "xcb"}, "", {}, {}},
    };
    for (const Case& c : cases) {
        QStringList arguments = Arguments(c.Arguments);
        SCOPED_TRACE(arguments.join(' ').toStdString());
        arguments.prepend(QStringLiteral("quorvane"));
        const CommandLine line = Parse(arguments);
        EXPECT_EQ(line.File, c.File);
        EXPECT_EQ(line.Platform, c.Platform);
        EXPECT_EQ(line.Display, c.Display);
    }
    // After "--" every argument is a file, and two are one too many.
    EXPECT_EQ(Parse({"quorvane", "--", "-platform", "xcb"}).Err,
              "quorvane: unexpected argument 'xcb'\n" + Hint);
    // An option that takes no value refuses one.
    for (const char* given : {"--reverse=1", "-help=", "--version=2"}) {
        const CommandLine line = Parse({QStringLiteral("quorvane"), QString::fromLatin1(given)});
        EXPECT_FALSE(line.Run);
        EXPECT_EQ(line.ExitCode, 2);
        // The expected option name is the given text up to its first "=".
        EXPECT_EQ(line.Err, "quorvane: Unexpected value after '" +
                                std::string(given).substr(0, std::string(given).find('=')) +
                                "'.\n" + Hint);
    }
}

// The toolkit's arguments keep the program's name first. A name=value option it reads split comes
// as two arguments, split at the first "=", while those it reads joined stay joined. A value like
// "--platform=xcb" after -qwindowtitle, everything after "--", and the arguments of a command line
// the program refuses all pass on as given.
TEST(CommandLine, TheToolkitGetsItsOptionsInTheSpellingItReads) {
    using List = std::vector<std::string>;
    const std::pair<List, List> cases[] = {
        {{"--platform=offscreen"}, {"--platform", "offscreen"}},
        {{"-platform=offscreen"}, {"-platform", "offscreen"}},
        {{"-platform", "offscreen"}, {"-platform", "offscreen"}},
        {{"--platform", "offscreen"}, {"--platform", "offscreen"}},
        {{"--display=:0", "-reverse", "-widgetcount"},
         {"--display", ":0", "-reverse", "-widgetcount"}},
        {{"--qwindowtitle=a=b"}, {"--qwindowtitle", "a=b"}},
        {{"--qwindowtitle="}, {"--qwindowtitle", ""}},
        // Qt reads these joined itself.
        {{"--style=Fusion", "-stylesheet=a.qss"}, {"--style=Fusion", "-stylesheet=a.qss"}},
        {{"-qmljsdebugger=port:3768,block"}, {"-qmljsdebugger=port:3768,block"}},
        {{"--geometry=300x200", "--session=1a_2b"},
         {"--geometry", "300x200", "--session", "1a_2b"}},
        {{"-qwindowtitle", "--platform=xcb"}, {"-qwindowtitle", "--platform=xcb"}},
        {{"--", "--platform=xcb"}, {"--", "--platform=xcb"}},
        {{"--frobnicate=1", "--reverse=1", "--version"},
         {"--frobnicate=1", "--reverse=1", "--version"}},
        {{"--qwindowicon=\xff\xfe.png", "\xc3("}, {"--qwindowicon", "\xff\xfe.png", "\xc3("}},
    };
    const auto bytes = [](const List& list) {
        // It looks like an option, but the first argument is the program's name and must come
        // through unsplit, as the expected lists show.
        QList<QByteArray> out{QByteArrayLiteral("--platform=quorvane")}; // the program's name
        for (const std::string& argument : list)
            out << QByteArray::fromStdString(argument);
        return out;
    };
    for (const auto& [given, expected] : cases) {
        SCOPED_TRACE(Arguments(given).join(' ').toStdString());
        EXPECT_EQ(ParseCommandLine(bytes(given)).Toolkit, bytes(expected));
    }
}

} // namespace
} // namespace quorvane
