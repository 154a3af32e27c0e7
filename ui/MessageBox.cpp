/*
 * Wraps QMessageBox and QFileDialog in modal helpers for the program's questions. Each message box
 * runs through RunBox, which shows the text as plain text without an icon, uses the title
 * Quorvane, sets the buttons and the default, and gives Save, Discard and Cancel Alt-letter
 * shortcuts. The caller gets back a bool, a SaveAnswer or a chosen path.
 */
#include "ui/MessageBox.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>

#include <utility>

namespace quorvane::ui {
namespace {

// Access letters for the buttons that have none of their own, so Alt and a letter answers.
void GiveAccessLetters(QMessageBox& box) {
    // Only Save, Discard and Cancel get new texts; any other standard button keeps Qt's own label.
    const std::pair<QMessageBox::StandardButton, const char*> letters[] = {
        {QMessageBox::Save, "&Save"},
        {QMessageBox::Discard, "&Discard"},
        {QMessageBox::Cancel, "&Cancel"},
    };
    // box.button returns null for a button the box was not given, so the loop renames only the
    // buttons that are present.
    for (const auto& [which, text] : letters)
        if (QAbstractButton* button = box.button(which))
            button->setText(QString::fromLatin1(text));
}

// Returns the result of exec(), which for standard buttons is the StandardButton that was clicked.
int RunBox(QWidget* owner, const QString& text, QMessageBox::StandardButtons buttons,
           QMessageBox::StandardButton defaultButton) {
    QString shown = text;
    // CR LF pairs become single line breaks, so the box does not show a stray CR for each line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quorvane"), shown, QMessageBox::NoButton,
                    owner);
    // Plain text, so any markup-like characters in the message are shown as typed and not read as
    // rich text.
    box.setTextFormat(Qt::PlainText);
    box.setStandardButtons(buttons);
    box.setDefaultButton(defaultButton);
    // Must follow setStandardButtons, because the buttons it renames do not exist before that.
    GiveAccessLetters(box);
    return box.exec();
}

} // namespace

void ShowMessageBox(QWidget* owner, const QString& text) {
    RunBox(owner, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool AskYesNo(QWidget* owner, const QString& text) {
    return RunBox(owner, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

SaveAnswer AskSaveDiscardCancel(QWidget* owner, const QString& text) {
    switch (RunBox(owner, text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                   QMessageBox::Save)) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::Discard;
    default:
        return SaveAnswer::Cancel; // Cancel, Escape, or the box closed
    }
}

QString AskSavePath(QWidget* owner, const QString& title, const QString& start,
                    const QString& filter, const QString& suffix) {
    QFileDialog dialog(owner, title, start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    // A rejected dialog, or one with no selected file, gives an empty QString; setDefaultSuffix
    // adds the suffix when the user types a name without one.
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().first()
               : QString();
}

} // namespace quorvane::ui
