#pragma once

#include "engine/CalcEntry.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace quorvane::document {

// Which file a file dialog asks for.
enum class FileQuestion { Open, SaveAs, ExportPdf, ExportCsv };
// Save (the default), Discard or Cancel, before unsaved changes go.
enum class SaveAnswer { Save, Discard, Cancel };
// "FILE has changed on disk since it was opened. Overwrite it?": Overwrite, Save As… or Cancel
// (the default, and what closing the question answers).
enum class OverwriteAnswer { Overwrite, SaveAs, Cancel };
// The recovery question: Recover (the default) or Discard. Only Discard discards: a question
// closed without an answer keeps the tape.
enum class RecoverAnswer { Recover, Discard };

// Correct Entry for one entry of the tape.
struct CorrectionAsk {
    CalcEntry Entry;
    bool Sign = false;    // a sign's correction, not a number's
    std::size_t Line = 0; // the entry's line on the tape, counted from 0
    QString LineText;     // that line as the tape shows it
    // Whether the entry can carry a name, which the question then offers to change too.
    bool Nameable = false;
    // Puts a corrected entry in place, under the corrected entry's name: nothing when done, or
    // why it cannot be, and then the question stays open with what was typed.
    std::function<std::optional<QString>(const CalcEntry&)> Apply;
};

// Name Entry for one entry of the tape: a number, or an "=" for its solution.
struct NameAsk {
    std::string Name;     // the entry's name now, empty when it has none
    std::size_t Line = 0; // the entry's line on the tape, counted from 0
    QString LineText;     // that line as the tape shows it, without its name
    // Gives the entry the typed name, an empty one taking it away: nothing when done, or why
    // the name cannot be, and then the question stays open with what was typed.
    std::function<std::optional<QString>(const std::string&)> Apply;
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
    // Name Entry until the name is given (true) or the person cancels (false).
    virtual bool AskName(const NameAsk& ask) = 0;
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
