/*
 * Reads and writes a fixed 104-byte, little-endian settings record in either the program's folder
 * or the user's configuration folder. LoadSettings tries the program folder first, then the
 * configuration folder, and takes the first file ReadFile accepts. It remembers that path and
 * copies WelcomePending into FirstRun; with no file, FirstRun is true. RecordWelcomeGiven clears
 * the flag and writes the record back where it was read. Failing that, it writes to the program
 * folder, then to the configuration folder, creating that folder if needed.
 */
#include "app/Settings.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace quorvane {

namespace fs = std::filesystem;

SettingsFile::SettingsFile(fs::path programFolder, fs::path configFolder)
    : programFolder_(std::move(programFolder)), configFolder_(std::move(configFolder)) {}

// An error from is_directory counts as absent, so an unreadable help folder beside the program can
// still make the layout look installed.
bool InstalledLayout(const fs::path& programFolder) {
    std::error_code error;
    const fs::path help = "Quorvane Help";
    return !fs::is_directory(programFolder / help, error) &&
           fs::is_directory(programFolder / ".." / "share" / "quorvane" / help, error);
}

fs::path SettingsFile::UserConfigFolder() {
    // Only absolute values are used; an empty or relative XDG_CONFIG_HOME falls back to HOME.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return fs::path(xdg) / "Quorvane";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return fs::path(home) / ".config" / "Quorvane";
    return {};
}

bool SettingsFile::ReadFile(const fs::path& path) {
    std::error_code error;
    if (path.empty() || !fs::is_regular_file(path, error))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Bytes past the end of a short file read as zero, as a record read past the end does.
    std::array<unsigned char, SettingsRecordSize> bytes{};
    in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
    if (in.bad())
        return false;
    // Low byte first: bytes 34 12 give SpareValue 0x1234.
    Record.SpareValue = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    std::copy(bytes.begin() + 2, bytes.begin() + 102, Record.SpareText.begin());
    // FF FF reads as -1, which is VbTrue.
    Record.WelcomePending = static_cast<std::int16_t>(bytes[102] | (bytes[103] << 8));
    return true;
}

void SettingsFile::LoadSettings() {
    for (const fs::path* folder : {&programFolder_, &configFolder_}) {
        if (folder->empty())
            continue;
        const fs::path path = *folder / SettingsFileName;
        if (ReadFile(path)) {
            readFrom_ = path;
            FirstRun = Record.WelcomePending;
            return;
        }
    }
    // Cleared so RecordWelcomeGiven never writes to a path from an earlier load.
    readFrom_.reset();
    FirstRun = VbTrue;
}

bool SettingsFile::WriteFile(const fs::path& path) const {
    std::array<unsigned char, SettingsRecordSize> bytes{};
    bytes[0] = static_cast<unsigned char>(Record.SpareValue & 0xFF);
    bytes[1] = static_cast<unsigned char>(Record.SpareValue >> 8);
    std::copy(Record.SpareText.begin(), Record.SpareText.end(), bytes.begin() + 2);
    // Cast to unsigned first, so -1 splits into FF and FF without shifting a negative value.
    const auto pending = static_cast<std::uint16_t>(Record.WelcomePending);
    bytes[102] = static_cast<unsigned char>(pending & 0xFF);
    bytes[103] = static_cast<unsigned char>(pending >> 8);

    std::error_code error;
    const bool exists = fs::exists(path, error);
    if (exists && !fs::is_regular_file(path, error))
        return false;
    // An existing file is written in place, so bytes past the record stay as they are.
    std::fstream out;
    // Opening with in|out keeps the file's length; out alone creates a new file.
    if (exists)
        out.open(path, std::ios::in | std::ios::out | std::ios::binary);
    else
        out.open(path, std::ios::out | std::ios::binary);
    if (!out)
        return false;
    out.seekp(0);
    out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    out.flush();
    const bool ok = static_cast<bool>(out);
    out.close();
    // Checked after close too, since close flushes and may fail.
    return ok && !out.fail();
}

bool SettingsFile::RecordWelcomeGiven() {
    Record.WelcomePending = VbFalse;
    if (readFrom_)
        return WriteFile(*readFrom_);
    // A failed write in the program folder falls through to the configuration folder.
    if (!programFolder_.empty() && WriteFile(ProgramFile()))
        return true;
    if (configFolder_.empty())
        return false;
    std::error_code error;
    // The error is ignored; a folder not made shows up as WriteFile's failure to open.
    fs::create_directories(configFolder_, error);
    return WriteFile(ConfigFile());
}

} // namespace quorvane
