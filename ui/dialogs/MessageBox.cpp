/*
 * Shows modal message boxes titled "Quorvane" and a save-file dialog, mapping each choice to an
 * answer type. RunBox serves the boxes with standard buttons. AskOverwrite and AskRecover add
 * their own buttons to a box prepared by SetUpBox and read the answer from clickedButton. All text
 * is plain, so markup in it shows literally, and CRLF line ends become single newlines.
 */
#include "ui/dialogs/MessageBox.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace quorvane::ui {

using document::OverwriteAnswer;
using document::RecoverAnswer;
using document::SaveAnswer;
namespace {

// A box titled "Quorvane" without icon, its text shown with plain line breaks.
void SetUpBox(QMessageBox& box, const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setWindowTitle(QStringLiteral("Quorvane"));
    box.setIcon(QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    box.setText(shown);
}

// Access letters for the buttons that have none of their own, so Alt and a letter answers.
void GiveAccessLetters(QMessageBox& box) {
    const std::pair<QMessageBox::StandardButton, const char*> letters[] = {
        {QMessageBox::Save, "&Save"},
        {QMessageBox::Discard, "&Discard"},
        {QMessageBox::Cancel, "&Cancel"},
    };
    // Buttons absent from the box give null and are skipped; ShowMessageBox's box, for instance,
    // has only Ok.
    for (const auto& [which, text] : letters)
        if (QAbstractButton* button = box.button(which))
            button->setText(QString::fromLatin1(text));
}

int RunBox(QWidget* owner, const QString& text, QMessageBox::StandardButtons buttons,
           QMessageBox::StandardButton defaultButton) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quorvane"), shown, QMessageBox::NoButton,
                    owner);
    box.setTextFormat(Qt::PlainText);
    box.setStandardButtons(buttons);
    box.setDefaultButton(defaultButton);
    GiveAccessLetters(box);
    // exec returns the standard button that was pressed, which the callers compare with.
    return box.exec();
}

} // namespace

void ShowMessageBox(QWidget* owner, const QString& text) {
    RunBox(owner, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool AskYesNo(QWidget* owner, const QString& text) {
    // Anything other than Yes, including closing the box, gives false.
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

OverwriteAnswer AskOverwrite(QWidget* owner, const QString& text) {
    QMessageBox box(owner);
    SetUpBox(box, text);
    QPushButton* overwrite = box.addButton(QStringLiteral("&Overwrite"), QMessageBox::AcceptRole);
    QPushButton* saveAs = box.addButton(QStringLiteral("Save &As\u2026"), QMessageBox::ActionRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // Cancel is both the default and the Escape button, so neither Enter nor Escape overwrites.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == overwrite)
        return OverwriteAnswer::Overwrite;
    // Escape and closing the box leave Cancel or no button clicked, and both map to Cancel.
    return box.clickedButton() == saveAs ? OverwriteAnswer::SaveAs : OverwriteAnswer::Cancel;
}

RecoverAnswer AskRecover(QWidget* owner, const QString& text) {
    QMessageBox box(owner);
    SetUpBox(box, text);
    QPushButton* recover = box.addButton(QStringLiteral("Recover"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QMessageBox::Discard);
    box.setDefaultButton(recover);
    box.exec();
    // Only Discard discards; Enter, closing the box or any other answer recovers.
    return box.clickedButton() == discard ? RecoverAnswer::Discard : RecoverAnswer::Recover;
}

QString AskSavePath(QWidget* owner, const QString& title, const QString& start,
                    const QString& filter, const QString& suffix) {
    QFileDialog dialog(owner, title, start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    // Gives an empty string when cancelled or when nothing was selected; a name typed without a
    // suffix gets the default suffix.
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().first()
               : QString();
}

} // namespace quorvane::ui
