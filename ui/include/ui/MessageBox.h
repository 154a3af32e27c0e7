#pragma once

#include <QString>

class QWidget;

namespace quorvane::ui {

// A modal message box titled "Quorvane", without icon, with an OK button.
void ShowMessageBox(QWidget* owner, const QString& text);

// The same box with Yes (the default) and No; true for Yes.
bool AskYesNo(QWidget* owner, const QString& text);

// The same box with Save (the default), Discard and Cancel.
enum class SaveAnswer { Save, Discard, Cancel };
SaveAnswer AskSaveDiscardCancel(QWidget* owner, const QString& text);

// "FILE has changed on disk since it was opened. Overwrite it?": Overwrite, Save As… or Cancel
// (the default, and what closing the box answers).
enum class OverwriteAnswer { Overwrite, SaveAs, Cancel };
OverwriteAnswer AskOverwrite(QWidget* owner, const QString& text);

// The recovery question, with Recover (the default) and Discard. Only Discard discards: a box
// closed without an answer keeps the tape.
enum class RecoverAnswer { Recover, Discard };
RecoverAnswer AskRecover(QWidget* owner, const QString& text);

// Where to save: the file dialog in save mode, opening at `start`, showing `filter`, adding
// `suffix` to a name given without one. Empty when cancelled.
QString AskSavePath(QWidget* owner, const QString& title, const QString& start,
                    const QString& filter, const QString& suffix);

} // namespace quorvane::ui
