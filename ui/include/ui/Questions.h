#pragma once

#include "engine/CalcEntry.h"
#include "ui/MessageBox.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace quorvane::ui {

// Which file a file dialog asks for.
enum class FileQuestion { Open, SaveAs, ExportPdf };

// Correct Entry for one entry of the tape.
struct CorrectionAsk {
    CalcEntry Entry;
    bool Sign = false;    // a sign's correction, not a number's
    std::size_t Line = 0; // the entry's line on the tape, counted from 0
    QString LineText;     // that line as the tape shows it
    // Puts a corrected entry in place: nothing when done, or why it cannot be, and then the
    // question stays open with what was typed.
    std::function<std::optional<QString>(const CalcEntry&)> Apply;
};

// Everything the estimate asks the person or tells them. The window answers with its dialogs;
// tests answer with a script of their own.
class Questions {
public:
    virtual ~Questions() = default;

    // A message in a box titled "Quorvane" with an OK button.
    virtual void Tell(const QString& text) = 0;
    // The margin dialog, opened showing `margin`: the typed text on OK, nothing on Cancel.
    virtual std::optional<std::string> AskMargin(int margin) = 0;
    // Correct Entry until the correction is in place (true) or the person cancels (false).
    virtual bool AskCorrection(const CorrectionAsk& ask) = 0;
    // Save, Discard or Cancel for the changes `text` asks about.
    virtual SaveAnswer AskSaveChanges(const QString& text) = 0;
    // A file's name, the dialog opening at `start`; empty when cancelled.
    virtual QString AskFileName(FileQuestion question, const QString& start) = 0;
};

// The answers of a person, through modal dialogs over `owner`.
class DialogQuestions : public Questions {
public:
    explicit DialogQuestions(QWidget* owner) : owner_(owner) {}

    void Tell(const QString& text) override;
    std::optional<std::string> AskMargin(int margin) override;
    bool AskCorrection(const CorrectionAsk& ask) override;
    SaveAnswer AskSaveChanges(const QString& text) override;
    QString AskFileName(FileQuestion question, const QString& start) override;

private:
    QWidget* owner_;
};

} // namespace quorvane::ui
