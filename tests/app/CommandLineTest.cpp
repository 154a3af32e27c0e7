#include "app/CommandLine.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quorvane {
namespace {

struct Outcome {
    int Exit = -1;
    bool Crashed = false;
    std::string Out;
    std::string Err;
};

// The real program, with no display of any kind in its environment.
Outcome Start(const QStringList& arguments, const QProcessEnvironment& extra = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    static QTemporaryDir runtime; // an empty runtime folder: no Wayland socket in it
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    for (const QString& key : extra.keys())
        env.insert(key, extra.value(key));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUORVANE_PROGRAM), arguments);
    EXPECT_TRUE(process.waitForFinished(20000));
    Outcome run;
    run.Crashed = process.exitStatus() != QProcess::NormalExit;
    run.Exit = process.exitCode();
    run.Out = process.readAllStandardOutput().toStdString();
    run.Err = process.readAllStandardError().toStdString();
    return run;
}

const std::string Hint = "Try 'quorvane --help' for more information.\n";

TEST(CommandLine, AnswersWithoutADisplay) {
    struct Case {
        QStringList Arguments;
        int Exit;
        std::string Out;
        std::string Err;
    };
    const Case cases[] = {
        {{"--version"}, 0, "Quorvane 1.2\n", ""},
        {{"-v"}, 0, "Quorvane 1.2\n", ""},
        {{"--frobnicate"}, 2, "", "quorvane: unknown option '--frobnicate'\n" + Hint},
        {{"-x"}, 2, "", "quorvane: unknown option '-x'\n" + Hint},
        {{"notes.txt"}, 2, "", "quorvane: unexpected argument 'notes.txt'\n" + Hint},
        {{}, 1, "", NoDisplayMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        const Outcome run = Start(c.Arguments);
        EXPECT_FALSE(run.Crashed);
        EXPECT_EQ(run.Exit, c.Exit);
        EXPECT_EQ(run.Out, c.Out);
        EXPECT_EQ(run.Err, c.Err);
    }
    for (const char* help : {"--help", "-h"}) {
        const Outcome run = Start({QString::fromLatin1(help)});
        EXPECT_EQ(run.Exit, 0);
        EXPECT_TRUE(run.Out.starts_with("Usage: quorvane [--help | --version]\n")) << run.Out;
        EXPECT_NE(run.Out.find("--version"), std::string::npos);
        EXPECT_EQ(run.Err, "");
    }
}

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
    std::vector<std::pair<std::string, std::optional<std::string>>> Saved;
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        Saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Environment() {
        for (auto it = Saved.rbegin(); it != Saved.rend(); ++it)
            it->second ? setenv(it->first.c_str(), it->second->c_str(), 1)
                       : unsetenv(it->first.c_str());
    }
};

TEST(DisplayCheck, FindsAWaylandDisplayByItsSocketAndChoosesIt) {
    QTemporaryDir runtime;
    const std::string path = runtime.filePath(QStringLiteral("wayland-test")).toStdString();
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(fd, 4), 0);

    Environment env;
    env.Set("QT_QPA_PLATFORM", nullptr);
    env.Set("DISPLAY", nullptr);
    env.Set("XDG_RUNTIME_DIR", runtime.path().toStdString().c_str());
    env.Set("WAYLAND_DISPLAY", "wayland-test");
    DisplayCheck check = CheckDisplay({QStringLiteral("quorvane")});
    EXPECT_TRUE(check.Reachable);
    EXPECT_EQ(check.Platform, "wayland");
    // Asked for X11 alone, the Wayland display does not count.
    env.Set("QT_QPA_PLATFORM", "xcb");
    EXPECT_FALSE(CheckDisplay({QStringLiteral("quorvane")}).Reachable);
    // A platform without a display server needs none.
    EXPECT_TRUE(CheckDisplay({QStringLiteral("quorvane"), QStringLiteral("-platform"),
                              QStringLiteral("offscreen")})
                    .Reachable);
    close(fd);
    env.Set("QT_QPA_PLATFORM", nullptr);
    EXPECT_FALSE(CheckDisplay({QStringLiteral("quorvane")}).Reachable); // nothing listens now
}

TEST(CommandLine, ToolkitOptionsPassThrough) {
    const CommandLine line = ParseCommandLine(
        {QStringLiteral("quorvane"), QStringLiteral("-platform"), QStringLiteral("offscreen")});
    EXPECT_TRUE(line.Run);
    EXPECT_EQ(line.Err, "");
}

} // namespace
} // namespace quorvane
