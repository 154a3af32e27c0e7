#pragma once

#include "engine/CalcEntry.h"

#include <QString>

#include <optional>
#include <string>

namespace quorvane::document {

// Which file a file dialog asks for.
enum class FileQuestion { Open, SaveAs, ExportPdf };
// Save (the default), Discard or Cancel, before unsaved changes go.
enum class SaveAnswer { Save, Discard, Cancel };
// "FILE has changed on disk since it was opened. Overwrite it?": Overwrite, Save As… or Cancel
// (the default, and what closing the question answers).
enum class OverwriteAnswer { Overwrite, SaveAs, Cancel };
// The recovery question: Recover (the default) or Discard. Only Discard discards: a question
// closed without an answer keeps the tape.
enum class RecoverAnswer { Recover, Discard };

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

} // namespace quorvane::document
