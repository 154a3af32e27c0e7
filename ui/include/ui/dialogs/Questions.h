/*
 * Implements the document layer's question interface by putting each question to a person in a
 * modal dialog. Every dialog opens over the same owner widget, which is fixed when the object is
 * built, so the document code never touches widgets itself.
 */
#pragma once

#include "document/Questions.h"

class QWidget;

namespace quorvane::ui {

// The answers of a person, through modal dialogs over `owner`.
class DialogQuestions : public document::Questions {
public:
    explicit DialogQuestions(QWidget* owner) : owner_(owner) {}

    void Tell(const QString& text) override;
    std::optional<std::string> AskMargin(int margin) override;
    bool AskCorrection(const document::CorrectionAsk& ask) override;
    bool AskName(const document::NameAsk& ask) override;
    document::SaveAnswer AskSaveChanges(const QString& text) override;
    QString AskFileName(document::FileQuestion question, const QString& start) override;
    document::OverwriteAnswer AskOverwrite(const QString& text) override;
    document::RecoverAnswer AskRecover(const QString& text) override;

private:
    // The widget every dialog opens over. It is set once by the constructor and never changed.
    QWidget* owner_;
};

} // namespace quorvane::ui
