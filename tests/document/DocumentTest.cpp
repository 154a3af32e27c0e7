// The document alone, without a window: what it tells its views, and when; its files; and the
// recovery of a crashed tape, every question answered by a script.
#include "document/Document.h"
#include "document/RecoveryJournal.h"
#include "support/DiskFaults.h"
#include "support/ScriptedQuestions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace quorvane::document {
namespace {

using quorvane::testing::ReadAll;
using quorvane::testing::ScriptedQuestions;
using quorvane::testing::WriteAll;

// Each notice, with what the document said at that moment.
struct Heard {
    DocumentChange Change;
    std::size_t UndoSteps;
    QString File;
    bool Modified;
    std::string Text;
};

struct Listener {
    std::vector<Heard> Notices;
    explicit Listener(Document& doc) {
        QObject::connect(&doc, &Document::Changed, &doc, [this, &doc](const DocumentChange& c) {
            Notices.push_back(
                {c, doc.Calc().Steps().UndoSteps(), doc.FilePath(), doc.Modified(), doc.Text()});
        });
    }
    std::vector<Heard> Take() { return std::exchange(Notices, {}); }
};

void Type(Document& doc, std::initializer_list<Key> keys) {
    for (Key key : keys)
        doc.Press(key);
}

TEST(DocumentTest, EachActionIsToldOnceAfterItsStepHasClosed) {
    ScriptedQuestions ask;
    Document doc(ask);
    Listener views(doc);
    Type(doc, {Key::D1, Key::D2, Key::Plus});
    std::vector<Heard> heard = views.Take();
    ASSERT_EQ(heard.size(), 3u);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(heard[i].Change.Parts.Tape);
        EXPECT_EQ(heard[i].UndoSteps, i + 1); // the key's step is in the history already
    }
    // "=" solves and shows the solution's five lines once: one notice, with the status as it
    // stood when the five lines were shown.
    Type(doc, {Key::D3, Key::Equals});
    heard = views.Take();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].Text, "12\r\n+\r\n3\r\n=\r\n15");
    EXPECT_FALSE(heard[1].Change.StatusText.empty());
    // Where the text changed, and where the current entry starts.
    EXPECT_EQ(heard[1].Text.substr(heard[1].Change.TextFrom), "3\r\n=\r\n15");
    EXPECT_EQ(heard[1].Text.substr(heard[1].Change.CurrentFrom), "15");
    // Undo is one action too.
    ASSERT_TRUE(doc.Undo());
    heard = views.Take();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].UndoSteps, 4u);
}

TEST(DocumentTest, OpenIsToldOnceWithTheNewFileAndItsTextInPlace) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("roof.quorvane"));
    WriteAll(path, "4\r\n*\r\n5");
    ScriptedQuestions ask;
    Document doc(ask);
    Type(doc, {Key::D7});
    Listener views(doc);
    ASSERT_TRUE(doc.OpenFile(path));
    const std::vector<Heard> heard = views.Take();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].File, QFileInfo(path).absoluteFilePath());
    EXPECT_FALSE(heard[0].Modified);
    EXPECT_EQ(heard[0].Text, "4\r\n*\r\n5");
    EXPECT_TRUE(heard[0].Change.FileState);
    EXPECT_TRUE(ask.Asked.isEmpty());
}

// The modified mark is worked out once per change and told only when it flips.
TEST(DocumentTest, TheFileStateIsToldOnlyWhenItFlips) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wall.quorvane"));
    WriteAll(path, "4");
    ScriptedQuestions ask;
    Document doc(ask);
    ASSERT_TRUE(doc.OpenFile(path));
    Listener views(doc);
    const auto flips = [&] {
        std::vector<bool> told;
        for (const Heard& h : views.Take())
            told.push_back(h.Change.FileState);
        return told;
    };
    Type(doc, {Key::Plus, Key::D2, Key::D3});
    EXPECT_EQ(flips(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(doc.Modified());
    doc.Undo();
    doc.Undo();
    doc.Undo();
    EXPECT_EQ(flips(), (std::vector<bool>{false, false, true})); // back to what the file holds
    EXPECT_FALSE(doc.Modified());
    doc.Redo();
    EXPECT_EQ(flips(), (std::vector<bool>{true}));
    ASSERT_TRUE(doc.Save());
    EXPECT_EQ(flips(), (std::vector<bool>{true}));
    EXPECT_EQ(ReadAll(path), "4\r\n+");
}

// Undo gives a tape back to its file, and a file no state belongs to any more is forgotten,
// with nothing left to clean up by hand.
TEST(DocumentTest, UndoGivesTheTapeBackToItsFile) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.quorvane"));
    const QString b = dir.filePath(QStringLiteral("b.quorvane"));
    WriteAll(a, "1");
    WriteAll(b, "2");
    ScriptedQuestions ask;
    Document doc(ask);
    ASSERT_TRUE(doc.OpenFile(a));
    doc.Press(Key::Plus);
    ask.SaveChanges = [](const QString&) { return SaveAnswer::Discard; };
    ASSERT_TRUE(doc.OpenFile(b));
    EXPECT_EQ(doc.FilePath(), QFileInfo(b).absoluteFilePath());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.FilePath(), QFileInfo(a).absoluteFilePath());
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(doc.Text(), "1\r\n+");
    ASSERT_TRUE(doc.Undo());
    EXPECT_FALSE(doc.Modified());
}

// The recovery question goes through the questions like every other, so a script answers it.
TEST(DocumentTest, TheRecoveryQuestionIsAskedThroughTheQuestions) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("recovery"));
    const auto crash = [&](const char* name, const std::string& tape) {
        QDir().mkpath(folder);
        WriteAll(folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".journal"),
                 JournalBytes({tape, QString(), QDateTime::currentDateTimeUtc().addSecs(-60)}));
    };
    {
        crash("gone", "7\r\n*\r\n6");
        ScriptedQuestions ask;
        ask.Recover = [](const QString&) { return RecoverAnswer::Discard; };
        Document doc(ask, {folder, {}});
        doc.OfferRecovery();
        ASSERT_EQ(ask.Asked.size(), 1);
        EXPECT_TRUE(ask.Asked[0].startsWith(
            QStringLiteral("Quorvane closed before this tape was saved. Recover it?")));
        EXPECT_EQ(doc.Text(), "0\r\n");
        EXPECT_TRUE(RecoveryJournal::FindOrphans(folder).empty());
    }
    crash("gone", "7\r\n*\r\n6");
    ScriptedQuestions ask;
    ask.Recover = [](const QString&) { return RecoverAnswer::Recover; };
    Document doc(ask, {folder, {}});
    doc.OfferRecovery();
    EXPECT_EQ(doc.Text(), "7\r\n*\r\n6");
    EXPECT_TRUE(doc.Recovered());
    EXPECT_TRUE(doc.Modified());
    // Recovered work asks before it goes; Cancel keeps it.
    ask.SaveChanges = [](const QString&) { return SaveAnswer::Cancel; };
    doc.New();
    EXPECT_EQ(doc.Text(), "7\r\n*\r\n6");
    EXPECT_EQ(ask.Asked.last(), QStringLiteral("Do you want to save the recovered tape?"));
    doc.Copied();
    EXPECT_FALSE(doc.Recovered());
    doc.Closed();
}

// A named estimate: the names are part of the tape's text, so Save, Open and a recovered
// journal give it back byte for byte, non-ASCII letters and all.
TEST(DocumentTest, NamesLiveInTheFileAndTheJournal) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kitchen.quorvane"));
    const QString folder = dir.filePath(QStringLiteral("recovery"));
    const auto name = [](Document& doc) {
        Type(doc, {Key::Between, Key::D3, Key::D0, Key::D0, Key::And, Key::D5, Key::D0, Key::D0,
                   Key::Plus, Key::D8, Key::D0, Key::Possibly, Key::Plus, Key::D1, Key::D2,
                   Key::Equals});
        ASSERT_TRUE(doc.Rename(0, "Fliesen, Küche"));
        ASSERT_TRUE(doc.Rename(2, "Fugenmörtel \"grau\" ✓"));
        ASSERT_TRUE(doc.Rename(5, "Summe"));
        EXPECT_FALSE(doc.Rename(3, "a possible sign takes no name"));
    };
    std::string text;
    {
        ScriptedQuestions ask;
        ask.FileName = [&](FileQuestion) { return path; };
        Document doc(ask);
        name(doc);
        text = doc.Text();
        ASSERT_NE(text.find("300 and 500\tFliesen, Küche\r\n+\r\n80\tFugenmörtel"),
                  std::string::npos)
            << text;
        ASSERT_TRUE(doc.Save());
        EXPECT_EQ(ReadAll(path).toStdString(), text);
        EXPECT_FALSE(doc.Modified());
        // A rename changes the file's text; undone, the tape is the file's again.
        ASSERT_TRUE(doc.Rename(0, "Wandfliesen"));
        EXPECT_TRUE(doc.Modified());
        ASSERT_TRUE(doc.Undo());
        EXPECT_FALSE(doc.Modified());
    }
    {
        ScriptedQuestions ask;
        Document doc(ask);
        ASSERT_TRUE(doc.OpenFile(path));
        EXPECT_EQ(doc.Text(), text);
        EXPECT_EQ(doc.State().Entries[2].Name, "Fugenmörtel \"grau\" ✓");
        ASSERT_TRUE(doc.SaveFile(dir.filePath(QStringLiteral("copy.quorvane"))));
        EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("copy.quorvane"))).toStdString(), text);
        // Copy, then Paste: the same tape.
        doc.New();
        doc.PasteText(QString::fromStdString(text));
        EXPECT_EQ(doc.Text(), text);
    }
    {
        // A session that ends without closing leaves its journal behind.
        ScriptedQuestions ask;
        Document doc(ask, {folder, {}});
        name(doc);
        ASSERT_EQ(doc.Text(), text);
    }
    ScriptedQuestions ask;
    ask.Recover = [](const QString&) { return RecoverAnswer::Recover; };
    Document doc(ask, {folder, {}});
    doc.OfferRecovery();
    EXPECT_EQ(doc.Text(), text);
    EXPECT_TRUE(doc.Recovered());
    doc.Closed();
}

} // namespace
} // namespace quorvane::document
