#pragma once

#include <optional>
#include <string>

namespace quorvane {

enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

// What the calculator needs from its window. The Qt main window implements it; tests fake it.
// Texts are UTF-8; line breaks in them are carriage return and line feed.
class CalcWindow {
public:
    virtual ~CalcWindow() = default;

    // The tape box: its whole text, and the caret (in characters) to put after setting it.
    virtual void SetTapeText(const std::string& text, std::size_t caret) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SetMemoryText(const std::string& text) = 0;
    virtual void SetMemoryTooltip(const std::string& text) = 0;
    // A modal message box titled "Quorvane", without icon.
    virtual MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons) = 0;
    // The modal margin dialog, opened showing `margin`: the typed text on OK, nothing on Cancel.
    virtual std::optional<std::string> AskMargin(int margin) = 0;
};

} // namespace quorvane
