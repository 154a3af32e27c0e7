#pragma once

#include "ScriptedAnswer.h"
#include "document/Questions.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace quorvane::testing {

// The questions of a document under test, without any window: each answer comes from the
// script the test sets, and a question the test did not script fails it. Everything asked or
// told is kept in order.
class ScriptedQuestions : public document::Questions {
public:
    std::function<std::optional<std::string>(int)> Margin;
    std::function<std::optional<CalcEntry>(const CalcEntry&, bool)> Correction;
    // The name typed for the entry Name Entry asks about, given the name it has.
    std::function<std::optional<std::string>(const document::NameAsk&)> Naming;
    std::function<QString(document::FileQuestion)> FileName;
    std::function<document::SaveAnswer(const QString&)> SaveChanges;
    std::function<document::OverwriteAnswer(const QString&)> Overwrite;
    std::function<document::RecoverAnswer(const QString&)> Recover;
    QStringList Told;
    QStringList Asked;

    void Tell(const QString& text) override { Told << text; }
    std::optional<std::string> AskMargin(int margin) override {
        return Answer(Margin, QStringLiteral("the margin"), std::optional<std::string>{}, margin);
    }
    // `Correction` answers for the person; one the document refuses is told as a message.
    bool AskCorrection(const document::CorrectionAsk& ask) override {
        return GiveScriptedAnswer(ask,
                                  Answer(Correction, QStringLiteral("a correction"),
                                         std::optional<CalcEntry>{}, ask.Entry, ask.Sign),
                                  *this);
    }
    bool AskName(const document::NameAsk& ask) override {
        return GiveScriptedAnswer(
            ask, Answer(Naming, QStringLiteral("a name"), std::optional<std::string>{}, ask),
            *this);
    }
    document::SaveAnswer AskSaveChanges(const QString& text) override {
        return Answer(SaveChanges, text, document::SaveAnswer::Cancel, text);
    }
    QString AskFileName(document::FileQuestion question, const QString&) override {
        return Answer(FileName, QStringLiteral("a file name"), QString(), question);
    }
    document::OverwriteAnswer AskOverwrite(const QString& text) override {
        return Answer(Overwrite, text, document::OverwriteAnswer::Cancel, text);
    }
    document::RecoverAnswer AskRecover(const QString& text) override {
        return Answer(Recover, text, document::RecoverAnswer::Recover, text);
    }

private:
    // The scripted answer; unscripted, the test fails and the question gets what keeping
    // everything as it is would answer.
    template <class R, class... Args, class... Given>
    R Answer(const std::function<R(Args...)>& answer, const QString& asked, R unscripted,
             Given&&... given) {
        Asked << asked;
        if (!answer) {
            ADD_FAILURE() << "unscripted question: " << asked.toStdString();
            return unscripted;
        }
        return answer(std::forward<Given>(given)...);
    }
};

} // namespace quorvane::testing
