#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace quorvane {

inline constexpr std::int16_t VbTrue = -1;
inline constexpr std::int16_t VbFalse = 0;

// Record 1 of the settings file, little-endian: SpareValue at 0, SpareText (100 bytes) at 2,
// WelcomePending at 102 (FF FF while the welcome is due).
struct SettingsRecord {
    std::uint16_t SpareValue = 0;
    std::array<unsigned char, 100> SpareText{};
    std::int16_t WelcomePending = 0;
};

inline constexpr std::size_t SettingsRecordSize = 104;
// The file's layout is fixed: a field that changes size must change the format on purpose.
static_assert(sizeof(SettingsRecord::SpareValue) +
                  std::tuple_size_v<decltype(SettingsRecord::SpareText)> +
                  sizeof(SettingsRecord::WelcomePending) ==
              SettingsRecordSize);
static_assert(sizeof(SettingsRecord) == SettingsRecordSize);
inline constexpr const char* SettingsFileName = "Quorvane Settings";

// Whether the program runs installed: its help not beside it but in the shared data folder
// (../share/quorvane). A program run where it was built or unpacked has its help beside it.
bool InstalledLayout(const std::filesystem::path& programFolder);

// The settings file "Quorvane Settings": in the program's folder; where that folder holds none
// and takes none, in the user's configuration folder. An empty program folder (an installed
// program's, which is no user's to write and every user's to read) is never used, so each user
// has a file of their own there. Never in the current directory.
class SettingsFile {
public:
    SettingsFile(std::filesystem::path programFolder, std::filesystem::path configFolder);

    // Reads the record where a readable file exists and sets FirstRun: true without a file,
    // otherwise whatever 16-bit value WelcomePending holds.
    void LoadSettings();
    // Writes the record with WelcomePending false, keeping every other byte; false when no
    // place would take it (the welcome then comes again at the next start).
    bool RecordWelcomeGiven();

    std::int16_t FirstRun = VbFalse;
    SettingsRecord Record;

    std::filesystem::path ProgramFile() const { return programFolder_ / SettingsFileName; }
    std::filesystem::path ConfigFile() const { return configFolder_ / SettingsFileName; }
    // Where the record was last read from, if anywhere.
    const std::optional<std::filesystem::path>& ReadFrom() const { return readFrom_; }

    // The user's configuration folder for Quorvane: $XDG_CONFIG_HOME/Quorvane, or
    // ~/.config/Quorvane; empty when neither is set.
    static std::filesystem::path UserConfigFolder();

private:
    bool ReadFile(const std::filesystem::path& path);
    bool WriteFile(const std::filesystem::path& path) const;

    std::filesystem::path programFolder_;
    std::filesystem::path configFolder_;
    std::optional<std::filesystem::path> readFrom_;
};

} // namespace quorvane
