#pragma once

#include "ScriptedAnswer.h"
#include "engine/Key.h"
#include "presentation/KeyTable.h"
#include "ui/FlatKey.h"
#include "ui/dialogs/Questions.h"

#include <QObject>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace quorvane::testing {

// The questions of a window under test: each answer the test sets is given at once; the others
// open the real dialog, which a ModalWatch can answer.
class TestQuestions : public ui::DialogQuestions {
public:
    TestQuestions() : DialogQuestions(nullptr) {}

    std::function<std::optional<std::string>(int)> Margin;
    std::function<std::optional<CalcEntry>(const CalcEntry&, bool)> Correction;
    // The name typed for the entry Name Entry asks about, given the name it has.
    std::function<std::optional<std::string>(const document::NameAsk&)> Naming;
    std::function<QString(document::FileQuestion)> FileName;
    std::function<document::SaveAnswer(const QString&)> SaveChanges;
    std::function<document::OverwriteAnswer(const QString&)> Overwrite;
    std::function<document::RecoverAnswer(const QString&)> Recover;
    // Takes each message instead of its box.
    std::function<void(const QString&)> Told;

    document::OverwriteAnswer AskOverwrite(const QString& text) override {
        return Overwrite ? Overwrite(text) : DialogQuestions::AskOverwrite(text);
    }
    document::RecoverAnswer AskRecover(const QString& text) override {
        return Recover ? Recover(text) : DialogQuestions::AskRecover(text);
    }

    void Tell(const QString& text) override { Told ? Told(text) : DialogQuestions::Tell(text); }
    document::SaveAnswer AskSaveChanges(const QString& text) override {
        return SaveChanges ? SaveChanges(text) : DialogQuestions::AskSaveChanges(text);
    }

    std::optional<std::string> AskMargin(int margin) override {
        return Margin ? Margin(margin) : DialogQuestions::AskMargin(margin);
    }
    // `Correction` answers for the person; a correction the document refuses is told as a
    // message, as the dialog would show it.
    bool AskCorrection(const document::CorrectionAsk& ask) override {
        if (!Correction)
            return DialogQuestions::AskCorrection(ask);
        return GiveScriptedAnswer(ask, Correction(ask.Entry, ask.Sign), *this);
    }
    bool AskName(const document::NameAsk& ask) override {
        if (!Naming)
            return DialogQuestions::AskName(ask);
        return GiveScriptedAnswer(ask, Naming(ask), *this);
    }
    QString AskFileName(document::FileQuestion question, const QString& start) override {
        LastStart = start;
        return FileName ? FileName(question) : DialogQuestions::AskFileName(question, start);
    }
    // Where the last file dialog would have opened.
    QString LastStart;
};

// A control of a window by its object name; fails the test when there is none.
template <class T> T* Child(const QObject& parent, const char* name) {
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "no control named " << name;
    return found;
}

// The 29 keys of a main window, in the order of the keypad table.
inline std::vector<ui::FlatKey*> KeysOf(const QObject& window) {
    std::vector<ui::FlatKey*> keys;
    for (const KeyInfo& info : KeyTable)
        keys.push_back(Child<ui::FlatKey>(window, std::string(info.Name).c_str()));
    return keys;
}

} // namespace quorvane::testing
