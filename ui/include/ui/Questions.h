#pragma once

#include "engine/CalcEntry.h"
#include "ui/MessageBox.h"

#include <QString>

#include <optional>
#include <string>

class QWidget;

namespace quorvane::ui {

// Which file a file dialog asks for.
enum class FileQuestion { Open, SaveAs, ExportPdf };

// Everything the estimate asks the person or tells them. The window answers with its dialogs;
// tests answer with a script of their own.
class Questions {
public:
    virtual ~Questions() = default;

    // A message in a box titled "Quorvane" with an OK button.
    virtual void Tell(const QString& text) = 0;
    // The margin dialog, opened showing `margin`: the typed text on OK, nothing on Cancel.
    virtual std::optional<std::string> AskMargin(int margin) = 0;
    // Correct Entry for `entry` (a sign when `sign`): the corrected entry, nothing on Cancel.
    virtual std::optional<CalcEntry> AskCorrection(const CalcEntry& entry, bool sign) = 0;
    // Save, Discard or Cancel for the changes `text` asks about.
    virtual SaveAnswer AskSaveChanges(const QString& text) = 0;
    // A file's name, the dialog opening at `start`; empty when cancelled.
    virtual QString AskFileName(FileQuestion question, const QString& start) = 0;
    // Overwrite, Save As or Cancel for a file someone else has changed, as `text` asks.
    virtual OverwriteAnswer AskOverwrite(const QString& text) = 0;
    // Recover or Discard for a tape a crash left, as `text` asks.
    virtual RecoverAnswer AskRecover(const QString& text) = 0;
};

// The answers of a person, through modal dialogs over `owner`.
class DialogQuestions : public Questions {
public:
    explicit DialogQuestions(QWidget* owner) : owner_(owner) {}

    void Tell(const QString& text) override;
    std::optional<std::string> AskMargin(int margin) override;
    std::optional<CalcEntry> AskCorrection(const CalcEntry& entry, bool sign) override;
    SaveAnswer AskSaveChanges(const QString& text) override;
    QString AskFileName(FileQuestion question, const QString& start) override;
    OverwriteAnswer AskOverwrite(const QString& text) override;
    RecoverAnswer AskRecover(const QString& text) override;

private:
    QWidget* owner_;
};

} // namespace quorvane::ui
