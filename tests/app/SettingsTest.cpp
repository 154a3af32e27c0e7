#include "app/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Permissions do not bind root, and CI runs as root: there the body runs in a child process
// that has given up root for the "nobody" user. Returns the body's failure count; a child that
// could not be started, or that ended any other way than by returning, counts as failures.
int AsUnprivilegedUser(const std::function<int()>& body) {
    if (geteuid() != 0)
        return body();
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return 102;
    }
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(100);
        _exit(std::min(body(), 99)); // an exit status keeps only the low byte
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "waitpid: " << std::strerror(errno);
        return 103;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

// A program folder and a configuration folder in a fresh temporary place.
class SettingsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device device;
        root_ = fs::temp_directory_path() / ("quorvane-settings-" + std::to_string(device()));
        fs::create_directories(Program());
        // The configuration folder itself is created when first needed.
    }
    void TearDown() override {
        std::error_code error;
        fs::permissions(Program(), fs::perms::owner_all, error);
        fs::remove_all(root_, error);
    }
    fs::path Program() const { return root_ / "bin"; }
    fs::path Config() const { return root_ / "config" / "Quorvane"; }
    fs::path ProgramFile() const { return Program() / "Quorvane Settings"; }

    static void Write(const fs::path& path, const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
    static Bytes Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    static Bytes Record(unsigned char b102, unsigned char b103, std::size_t size = 104) {
        Bytes bytes(size, 0);
        for (std::size_t i = 0; i < std::min<std::size_t>(size, 102); ++i)
            bytes[i] = static_cast<unsigned char>(i * 7 + 1); // spare bytes that are not zero
        if (size > 103) {
            bytes[102] = b102;
            bytes[103] = b103;
        }
        return bytes;
    }
    // One start of the program: load, and record the welcome when it is due.
    bool Start() {
        SettingsFile settings(Program(), Config());
        settings.LoadSettings();
        const bool welcome = settings.FirstRun == VbTrue;
        if (welcome) {
            settings.RecordWelcomeGiven();
            settings.LoadSettings();
        }
        return welcome;
    }

    fs::path root_;
};

TEST_F(SettingsFiles, NoFileGivesTheWelcomeThenAFileOfZeros) {
    EXPECT_TRUE(Start());
    EXPECT_EQ(Read(ProgramFile()), Bytes(104, 0));
    EXPECT_FALSE(Start());
    EXPECT_FALSE(fs::exists(Config()));
}

TEST_F(SettingsFiles, PendingWelcomeIsGivenAndOnlyThoseTwoBytesChange) {
    Bytes file = Record(0xFF, 0xFF, 128); // a full 128-byte record slot
    file[120] = 0xAB;
    Write(ProgramFile(), file);
    SettingsFile settings(Program(), Config());
    settings.LoadSettings();
    EXPECT_EQ(settings.FirstRun, VbTrue);
    EXPECT_EQ(settings.Record.SpareValue, 1 | (8 << 8));
    ASSERT_TRUE(settings.RecordWelcomeGiven());
    Bytes expected = file;
    expected[102] = 0;
    expected[103] = 0;
    EXPECT_EQ(Read(ProgramFile()), expected);
    settings.LoadSettings();
    EXPECT_EQ(settings.FirstRun, VbFalse);
}

TEST_F(SettingsFiles, OtherValuesMeanNoWelcomeAndTheFileIsUntouched) {
    struct Case {
        unsigned char Low, High;
        std::int16_t FirstRun;
    };
    for (const Case& c : {Case{0x01, 0x00, 1}, Case{0x00, 0x00, 0}, Case{0xFE, 0xFF, -2},
                          Case{0xFF, 0x7F, 0x7FFF}}) {
        const Bytes file = Record(c.Low, c.High);
        Write(ProgramFile(), file);
        SettingsFile settings(Program(), Config());
        settings.LoadSettings();
        EXPECT_EQ(settings.FirstRun, c.FirstRun);
        EXPECT_FALSE(Start());
        EXPECT_EQ(Read(ProgramFile()), file);
    }
}

TEST_F(SettingsFiles, ShortFileReadsMissingBytesAsZero) {
    Write(ProgramFile(), Record(0, 0, 40));
    SettingsFile settings(Program(), Config());
    settings.LoadSettings();
    EXPECT_EQ(settings.FirstRun, VbFalse);
    EXPECT_EQ(settings.Record.SpareText[37], static_cast<unsigned char>(39 * 7 + 1));
    EXPECT_EQ(settings.Record.SpareText[38], 0x00); // byte 40, past the end
    EXPECT_EQ(settings.Record.SpareText[10], static_cast<unsigned char>(12 * 7 + 1));

    Write(ProgramFile(), Bytes{0xFF, 0xFF}); // too short to reach WelcomePending
    EXPECT_FALSE(Start());
    EXPECT_EQ(Read(ProgramFile()), (Bytes{0xFF, 0xFF}));
}

TEST_F(SettingsFiles, FolderWithTheNameCountsAsAbsent) {
    fs::create_directories(ProgramFile());
    EXPECT_TRUE(Start());
    EXPECT_TRUE(fs::is_directory(ProgramFile()));
    EXPECT_EQ(Read(Config() / "Quorvane Settings"), Bytes(104, 0));
    EXPECT_FALSE(Start());
}

TEST_F(SettingsFiles, ReadOnlyProgramFolderFallsBackToTheConfigFolder) {
    fs::permissions(root_, fs::perms::all);
    fs::permissions(Program(), fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
    const int failures = AsUnprivilegedUser([this] {
        int failed = 0;
        failed += !Start();                                              // the welcome is given
        failed += fs::exists(ProgramFile());                             // nothing in the program's
        failed += Read(Config() / "Quorvane Settings") != Bytes(104, 0); // but in the config
        failed += Start();                                               // no second welcome
        return failed;
    });
    EXPECT_EQ(failures, 0);
}

TEST_F(SettingsFiles, UnwritablePlacesLeaveTheWelcomeDueWithoutFailing) {
    SettingsFile settings(Program() / "missing", fs::path());
    settings.LoadSettings();
    EXPECT_EQ(settings.FirstRun, VbTrue);
    EXPECT_FALSE(settings.RecordWelcomeGiven());
    settings.LoadSettings();
    EXPECT_EQ(settings.FirstRun, VbTrue);
}

TEST_F(SettingsFiles, UnreadableFileCountsAsAbsentAndIsLeftAlone) {
    fs::permissions(root_, fs::perms::all);
    fs::permissions(Program(), fs::perms::all);
    Write(ProgramFile(), Record(0, 0));
    fs::permissions(ProgramFile(), fs::perms::owner_write);
    const int failures = AsUnprivilegedUser([this] {
        SettingsFile settings(Program(), Config());
        settings.LoadSettings();
        int failed = settings.FirstRun != VbTrue;
        failed += !settings.RecordWelcomeGiven(); // goes to the configuration folder
        return failed;
    });
    EXPECT_EQ(failures, 0);
    fs::permissions(ProgramFile(), fs::perms::owner_read);
    EXPECT_EQ(Read(ProgramFile()), Record(0, 0));
    EXPECT_EQ(Read(Config() / "Quorvane Settings"), Bytes(104, 0));
}

TEST_F(SettingsFiles, LayoutTellsABuiltProgramFromAnInstalledOne) {
    // Built or unpacked: the help folder beside the program.
    fs::create_directories(Program() / "Quorvane Help");
    EXPECT_FALSE(InstalledLayout(Program()));
    // Installed: the help in ../share/quorvane only.
    fs::remove_all(Program() / "Quorvane Help");
    EXPECT_FALSE(InstalledLayout(Program())); // no help anywhere: not an installed layout
    fs::create_directories(root_ / "share" / "quorvane" / "Quorvane Help");
    EXPECT_TRUE(InstalledLayout(Program()));
}

// An installed program is started with no program folder for its settings: each user's file
// lives in that user's configuration folder, and a file left in the program's folder (say by
// a start as root) neither stops the welcome nor is written.
TEST_F(SettingsFiles, InstalledProgramNeverUsesItsOwnFolder) {
    Write(ProgramFile(), Record(0, 0)); // "welcome given", left by someone else
    const Bytes left = Read(ProgramFile());
    for (const char* user : {"first", "second"}) {
        SCOPED_TRACE(user);
        const fs::path config = root_ / user / "Quorvane";
        SettingsFile settings(fs::path(), config);
        settings.LoadSettings();
        EXPECT_EQ(settings.FirstRun, VbTrue);
        ASSERT_TRUE(settings.RecordWelcomeGiven());
        EXPECT_EQ(Read(config / "Quorvane Settings"), Bytes(104, 0));
        SettingsFile again(fs::path(), config);
        again.LoadSettings();
        EXPECT_EQ(again.FirstRun, VbFalse);
    }
    EXPECT_EQ(Read(ProgramFile()), left);
    // Nothing lands in the current folder either.
    EXPECT_FALSE(fs::exists(fs::current_path() / "Quorvane Settings"));
}

TEST_F(SettingsFiles, BuiltProgramKeepsItsFileBesideItselfAsBefore) {
    fs::create_directories(Program() / "Quorvane Help");
    SettingsFile settings(Program(), Config());
    settings.LoadSettings();
    EXPECT_EQ(settings.FirstRun, VbTrue);
    ASSERT_TRUE(settings.RecordWelcomeGiven());
    EXPECT_EQ(Read(ProgramFile()), Bytes(104, 0));
    EXPECT_FALSE(fs::exists(Config() / "Quorvane Settings"));
}

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Puts one environment variable back as it was, value or absence, however the test ends:
// later tests in the same process read HOME and XDG_CONFIG_HOME too.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : name_(name), old_(Env(name)) {}
    ~ScopedEnv() {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

TEST(UserConfigFolder, FollowsXdgConfigHomeThenHome) {
    const std::optional<std::string> home = Env("HOME");
    const std::optional<std::string> xdg = Env("XDG_CONFIG_HOME");
    {
        ScopedEnv keepXdg("XDG_CONFIG_HOME");
        ScopedEnv keepHome("HOME");
        setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
        EXPECT_EQ(SettingsFile::UserConfigFolder(), fs::path("/tmp/xdg/Quorvane"));
        setenv("XDG_CONFIG_HOME", "relative", 1); // not absolute: ignored
        setenv("HOME", "/home/someone", 1);
        EXPECT_EQ(SettingsFile::UserConfigFolder(), fs::path("/home/someone/.config/Quorvane"));
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("HOME");
        EXPECT_EQ(SettingsFile::UserConfigFolder(), fs::path());
    }
    EXPECT_EQ(Env("HOME"), home);
    EXPECT_EQ(Env("XDG_CONFIG_HOME"), xdg);
}

TEST(ScopedEnvTest, RestoresTheOldValueOrTheAbsence) {
    const char* name = "QUORVANE_SCOPED_ENV_TEST";
    unsetenv(name);
    {
        ScopedEnv keep(name);
        setenv(name, "changed", 1);
    }
    EXPECT_EQ(Env(name), std::nullopt);
    setenv(name, "old value", 1);
    {
        ScopedEnv keep(name);
        unsetenv(name);
    }
    EXPECT_EQ(Env(name), std::optional<std::string>("old value"));
    {
        ScopedEnv keep(name);
        setenv(name, "", 1);
    }
    EXPECT_EQ(Env(name), std::optional<std::string>("old value"));
    unsetenv(name);
}

} // namespace
} // namespace quorvane
