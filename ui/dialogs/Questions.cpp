/*
 * DialogQuestions answers the document's questions with modal dialogs and message boxes over
 * owner_. Nearly every method hands its question to one dialog or helper and returns that answer
 * unchanged. AskMargin turns the typed QString into a std::string and keeps Cancel as nothing.
 * AskFileName builds the file filters for each kind of file question and sends the save cases to
 * AskSavePath, which adds the suffix to a name given without one.
 */
#include "ui/dialogs/Questions.h"

#include "document/TapeFile.h"
#include "ui/dialogs/CorrectDialog.h"
#include "ui/dialogs/MarginDialog.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/dialogs/NameDialog.h"

#include <QFileDialog>

namespace quorvane::ui {

using document::FileQuestion;
using document::OverwriteAnswer;
using document::RecoverAnswer;
using document::SaveAnswer;

void DialogQuestions::Tell(const QString& text) {
    ShowMessageBox(owner_, text);
}

std::optional<std::string> DialogQuestions::AskMargin(int margin) {
    std::optional<QString> typed = MarginDialog::Ask(margin, owner_);
    // Cancel comes back as nullopt and passes straight through; OK with an empty box still returns
    // an empty string.
    if (!typed)
        return std::nullopt;
    return typed->toStdString();
}

bool DialogQuestions::AskCorrection(const document::CorrectionAsk& ask) {
    return CorrectDialog::Ask(ask, owner_);
}

bool DialogQuestions::AskName(const document::NameAsk& ask) {
    return NameDialog::Ask(ask, owner_);
}

SaveAnswer DialogQuestions::AskSaveChanges(const QString& text) {
    return AskSaveDiscardCancel(owner_, text);
}

OverwriteAnswer DialogQuestions::AskOverwrite(const QString& text) {
    // The ui:: qualification is needed because, inside a member function, the unqualified name
    // would find this member itself.
    return ui::AskOverwrite(owner_, text);
}

RecoverAnswer DialogQuestions::AskRecover(const QString& text) {
    return ui::AskRecover(owner_, text);
}

QString DialogQuestions::AskFileName(FileQuestion question, const QString& start) {
    // The tapes filter is listed first, so it is the one selected; %1 becomes
    // document::FileSuffix.
    const QString tapes = QStringLiteral("Quorvane tapes (*.%1);;Text files (*.txt);;All files (*)")
                              .arg(QString::fromLatin1(document::FileSuffix));
    switch (question) {
    case FileQuestion::Open:
        // Open uses Qt's dialog directly because no suffix is added to a file that already exists.
        return QFileDialog::getOpenFileName(owner_, QStringLiteral("Open"), start, tapes);
    case FileQuestion::SaveAs:
        return AskSavePath(owner_, QStringLiteral("Save As"), start, tapes,
                           QString::fromLatin1(document::FileSuffix));
    case FileQuestion::ExportPdf:
        return AskSavePath(owner_, QStringLiteral("Export as PDF"), start,
                           QStringLiteral("PDF files (*.pdf)"), QStringLiteral("pdf"));
    case FileQuestion::ExportCsv:
        return AskSavePath(owner_, QStringLiteral("Export as Spreadsheet (CSV)"), start,
                           QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"));
    }
    // Reached only for a value outside the listed cases; the empty string reads as a cancelled
    // question.
    return {};
}

} // namespace quorvane::ui
