#pragma once

#include "document/Questions.h"

#include <QString>

class QWidget;

namespace quorvane::ui {

// A modal message box titled "Quorvane", without icon, with an OK button.
void ShowMessageBox(QWidget* owner, const QString& text);

// The same box with Yes (the default) and No; true for Yes.
bool AskYesNo(QWidget* owner, const QString& text);

// The same box with Save (the default), Discard and Cancel.
document::SaveAnswer AskSaveDiscardCancel(QWidget* owner, const QString& text);

// The same box with Overwrite, Save As… and Cancel (the default, and what closing it answers).
document::OverwriteAnswer AskOverwrite(QWidget* owner, const QString& text);

// The same box with Recover (the default) and Discard; closed without an answer, Recover.
document::RecoverAnswer AskRecover(QWidget* owner, const QString& text);

// Where to save: the file dialog in save mode, opening at `start`, showing `filter`, adding
// `suffix` to a name given without one. Empty when cancelled.
QString AskSavePath(QWidget* owner, const QString& title, const QString& start,
                    const QString& filter, const QString& suffix);

} // namespace quorvane::ui
