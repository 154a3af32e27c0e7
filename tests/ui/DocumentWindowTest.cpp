// The document through the real window: the key driver's random actions with New, Open, Save and
// Save As among them, checked against a model of its own; the document alone is tested in
// tests/document.
#include "document/Document.h"
#include "presentation/TapeReader.h"
#include "support/KeyScript.h"
#include "support/RandomKeys.h"
#include "support/TestQuestions.h"
#include "support/WidgetTest.h"
#include "ui/MainWindow.h"
#include "ui/TapeBox.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <sys/stat.h>

namespace quorvane::ui {
namespace {

using document::Document;
using document::FileQuestion;
using document::SaveAnswer;

using quorvane::testing::Child;
using quorvane::testing::TestQuestions;
using DocumentWindowTest = quorvane::testing::WidgetTest;

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteAll(const QString& path, const std::string& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(text.data(), qint64(text.size())), qint64(text.size()));
}

std::string Shown(const MainWindow& w) {
    return Child<TapeBox>(w, "txtDisplay")->ShownText();
}

// A window whose file names and messages the test answers.
struct Answered {
    QTemporaryDir Dir;
    TestQuestions Ask;
    QString NextName; // the file name the next file question gets
    QStringList Told;
    MainWindow W{{}, &Ask};
    Answered() {
        Ask.FileName = [this](FileQuestion) { return NextName; };
        Ask.Told = [this](const QString& text) { Told << text; };
        Ask.Margin = [](int) { return std::optional<std::string>("10"); };
        W.show();
    }
    QString Path(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }
    void Type(const char* keys) { QTest::keyClicks(&W, QString::fromLatin1(keys)); }
};

// The faults where the estimate did not agree with itself: each path, and what must hold.
TEST_F(DocumentWindowTest, OpenUndoSaveAsksForANameAndLeavesTheOpenedFileAlone) {
    Answered a;
    const QString opened = a.Path("answer.quorvane");
    WriteAll(opened, "42");
    a.Type("1+2");
    ASSERT_TRUE(a.W.Doc().OpenFile(opened));
    EXPECT_EQ(a.W.windowTitle(), "answer.quorvane[*] \u2013 Quorvane");
    ASSERT_TRUE(a.W.Doc().Undo());
    EXPECT_EQ(Shown(a.W), "1\r\n+\r\n2");
    EXPECT_EQ(a.W.windowTitle(), "Quorvane");
    EXPECT_FALSE(a.W.isWindowModified());
    // Save now asks, as for any untitled tape; cancelled, nothing is written anywhere.
    int asked = 0;
    a.Ask.FileName = [&](FileQuestion question) {
        ++asked;
        EXPECT_EQ(question, FileQuestion::SaveAs);
        return QString();
    };
    Child<QAction>(a.W, "mnuSave")->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ReadAll(opened), "42");
    // Redone, the tape is the file's again, unchanged.
    ASSERT_TRUE(a.W.Doc().Redo());
    EXPECT_EQ(a.W.windowTitle(), "answer.quorvane[*] \u2013 Quorvane");
    EXPECT_FALSE(a.W.isWindowModified());
}

TEST_F(DocumentWindowTest, NewUndoSaveWritesTheTapeBackToItsOwnFile) {
    Answered a;
    const QString path = a.Path("roof.quorvane");
    a.Type("4*5");
    ASSERT_TRUE(a.W.Doc().SaveFile(path));
    a.Type("+1");
    // New asks about the change; Discard lets the new tape come.
    a.Ask.SaveChanges = [](const QString&) { return SaveAnswer::Discard; };
    a.W.Doc().New();
    EXPECT_EQ(a.W.windowTitle(), "Quorvane");
    ASSERT_TRUE(a.W.Doc().Undo());
    EXPECT_EQ(Shown(a.W), "4\r\n*\r\n5\r\n+\r\n1");
    EXPECT_EQ(a.W.windowTitle(), "roof.quorvane[*] \u2013 Quorvane");
    EXPECT_TRUE(a.W.isWindowModified());
    a.Ask.FileName = [](FileQuestion) -> QString {
        ADD_FAILURE() << "Save asked for a name for a tape that has a file";
        return {};
    };
    Child<QAction>(a.W, "mnuSave")->trigger();
    EXPECT_EQ(ReadAll(path), "4\r\n*\r\n5\r\n+\r\n1");
    EXPECT_FALSE(a.W.isWindowModified());
}

TEST_F(DocumentWindowTest, UndoAndRedoShowTheFiveLinesAndSaveAndCopyWriteThem) {
    const std::string fiveLines = "1,500\r\n*\r\nBetween 2 and 3\r\n=\r\nLOW: 3,000\r\n"
                                  "LOW-AVG: 3,375\r\nAVG: 3,750\r\nHI-AVG: 4,125\r\nHI: 4,500";
    struct Case {
        const char* Name;
        std::function<void(Answered&)> Then; // after "1500*b2n3="
        std::string Expected;
    };
    const Case cases[] = {
        {"redo of =",
         [](Answered& a) {
             a.W.Doc().Undo();
             a.W.Doc().Redo();
         },
         fiveLines},
        {"undo of M+ after =",
         [](Answered& a) {
             a.W.RunKey(Key::MPlus);
             a.W.Doc().Undo();
         },
         fiveLines},
        {"undo of a correction",
         [](Answered& a) {
             a.Ask.Correction = [](const CalcEntry& entry, bool) -> std::optional<CalcEntry> {
                 CalcEntry corrected = entry;
                 corrected.XText = "02000";
                 return corrected;
             };
             ASSERT_TRUE(a.W.Doc().CorrectAt(0));
             EXPECT_NE(Shown(a.W).find("LOW: 4,000"), std::string::npos);
             a.W.Doc().Undo();
         },
         fiveLines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Answered a;
        a.Type("1500*b2n3=");
        ASSERT_EQ(Shown(a.W), fiveLines);
        c.Then(a);
        EXPECT_EQ(Shown(a.W), c.Expected);
        EXPECT_EQ(a.W.Doc().Text(), c.Expected);
        const QString path = a.Path("five.quorvane");
        ASSERT_TRUE(a.W.Doc().SaveFile(path));
        EXPECT_EQ(ReadAll(path).toStdString(), c.Expected);
    }
}

TEST_F(DocumentWindowTest, ExportAsPdfSuggestsTheTapesName) {
    Answered a;
    a.Type("1+2");
    a.W.ExportPdf(); // cancelled: the answer is empty
    EXPECT_EQ(a.Ask.LastStart, "Untitled.pdf");
    ASSERT_TRUE(a.W.Doc().SaveFile(a.Path("roof.v2.quorvane")));
    a.W.ExportPdf();
    EXPECT_EQ(a.Ask.LastStart, a.Path("roof.v2.pdf"));
}

TEST_F(DocumentWindowTest, UndoingBackToTheSavedTapeClearsTheMarkAndRedoBringsItBack) {
    Answered a;
    a.Type("7+");
    ASSERT_TRUE(a.W.Doc().SaveFile(a.Path("mark.quorvane")));
    a.Type("8");
    a.W.RunKey(Key::MS); // the memory is not in the file
    EXPECT_TRUE(a.W.isWindowModified());
    a.W.Doc().Undo();
    EXPECT_TRUE(a.W.isWindowModified());
    a.W.Doc().Undo();
    EXPECT_FALSE(a.W.isWindowModified());
    a.W.Doc().Undo(); // before the save: the tape differs from the file now
    EXPECT_TRUE(a.W.isWindowModified());
    a.W.Doc().Redo();
    EXPECT_FALSE(a.W.isWindowModified());
    a.W.Doc().Redo();
    EXPECT_TRUE(a.W.isWindowModified());
    EXPECT_EQ(a.W.windowTitle(), "mark.quorvane[*] \u2013 Quorvane");
}

// Saved under another name, a tape's earlier states belong to the new file too: the old file
// is never written by a Save of this document again.
TEST_F(DocumentWindowTest, SaveAsMovesTheWholeDocumentToTheNewFile) {
    Answered a;
    const QString first = a.Path("first.quorvane");
    const QString second = a.Path("second.quorvane");
    a.Type("3");
    ASSERT_TRUE(a.W.Doc().SaveFile(first));
    a.Type("+4");
    a.NextName = second;
    ASSERT_TRUE(a.W.Doc().SaveAs());
    a.W.Doc().Undo();
    a.W.Doc().Undo();
    EXPECT_EQ(a.W.windowTitle(), "second.quorvane[*] \u2013 Quorvane");
    EXPECT_TRUE(a.W.isWindowModified());
    ASSERT_TRUE(a.W.Doc().Save());
    EXPECT_EQ(ReadAll(first), "3");
    EXPECT_EQ(ReadAll(second), "3");
}

// A named pipe with nobody writing to it would hold a plain open() for good. Given on the
// command line, opened or dropped, it is refused with a message that names it, and the window
// goes on answering keys.
TEST_F(DocumentWindowTest, ANamedPipeIsRefusedAndTheWindowKeepsAnswering) {
    Answered a;
    const QString pipe = a.Path("pipe.quorvane");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString expected =
        QStringLiteral("Quorvane cannot open \"%1\": it is a named pipe, not a file.")
            .arg(QDir::toNativeSeparators(pipe));
    // Opened from the menu's dialog, and as `quorvane FILE` opens it.
    a.NextName = pipe;
    a.W.Doc().Open();
    EXPECT_FALSE(a.W.Doc().OpenFile(pipe));
    // Dropped.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(pipe)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&a.W, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&a.W, &drop);
    QUORVANE_ASSERT_EVENTUALLY(a.Told.size() == 3, 5000) << a.Told.join(" | ").toStdString();
    for (const QString& told : a.Told)
        EXPECT_EQ(told, expected);
    a.Type("9");
    EXPECT_EQ(Shown(a.W), "9");
    EXPECT_EQ(a.W.windowTitle(), "Quorvane");
}

TEST_F(DocumentWindowTest, DevicesAreRefusedWithoutReadingThem) {
    Answered a;
    for (const char* device : {"/dev/zero", "/dev/urandom", "/dev/null"}) {
        SCOPED_TRACE(device);
        a.Told.clear();
        EXPECT_FALSE(a.W.Doc().OpenFile(QString::fromLatin1(device)));
        ASSERT_EQ(a.Told.size(), 1);
        EXPECT_EQ(a.Told[0],
                  QStringLiteral("Quorvane cannot open \"%1\": it is a device, not a file.")
                      .arg(QString::fromLatin1(device)));
    }
    EXPECT_EQ(Shown(a.W), "0\r\n");
}

// The random document driver: keys, pastes, corrections, undo and redo from the key driver's
// actions, with New, Open, Save and Save As among them, checked after every action against a
// model of the history's states (the tape as shown and the document it belongs to), of each
// document's file and of what every file on disk holds.
class DocumentDriver {
public:
    explicit DocumentDriver(std::uint64_t seed) : random_(seed) {
        a_.Ask.Margin = [this](int) { return margin_; };
        a_.Ask.Told = [](const QString&) {};
        a_.Ask.SaveChanges = [this](const QString&) { return answer_; };
        a_.Ask.FileName = [this](FileQuestion) { return name_; };
        for (const char* name : {"a.quorvane", "b.quorvane", "c.quorvane"})
            files_.push_back(a_.Path(name));
        // Files of the user's own: tapes as Copy writes them, and one that cannot be read.
        WriteAll(files_[0], "42");
        WriteAll(files_[1], "Between 1 and 2\r\n*\r\n3\r\n=\r\nLOW: 3\r\nLOW-AVG: 3.75\r\n"
                            "AVG: 4.5\r\nHI-AVG: 5.25\r\nHI: 6");
        WriteAll(files_[2], "not a calculation");
        for (const QString& f : files_)
            disk_[f] = ReadAll(f).toStdString();
        states_.push_back({a_.W.Doc().Text(), 0});
        shown_ = states_[0].Tape;
        documentFiles_[0] = QString();
    }

    // Runs the actions; the first disagreement with the model, if any.
    std::optional<std::string> Run(const std::vector<quorvane::testing::Action>& actions) {
        std::size_t next = 0;
        for (std::size_t i = 0; next < actions.size(); ++i) {
            std::string what;
            switch (random_() % 24) {
            case 0:
                what = New();
                break;
            case 1:
                what = Open();
                break;
            case 2:
                what = Save(false);
                break;
            case 3:
                what = Save(true);
                break;
            default:
                what = Act(actions[next++]);
                break;
            }
            if (std::optional<std::string> problem = Check())
                return "action " + std::to_string(i) + " (" + what + "): " + *problem;
        }
        return std::nullopt;
    }

    std::size_t Opens() const { return opens_; }
    std::size_t Saves() const { return saves_; }
    std::size_t UndoneToOtherFile() const { return undoneToOtherFile_; }

private:
    struct State {
        std::string Tape; // as an undo or redo brings it back
        std::uint64_t Document;
    };

    std::string Act(const quorvane::testing::Action& action) {
        using quorvane::testing::Act;
        Document& doc = a_.W.Doc();
        const std::size_t steps = doc.Calc().Steps().UndoSteps();
        switch (action.What) {
        case Act::Press:
            margin_ =
                action.MarginOk ? std::optional<std::string>(action.MarginText) : std::nullopt;
            a_.W.RunKey(action.K);
            break;
        case Act::Undo:
        case Act::Redo: {
            const bool undo = action.What == Act::Undo;
            const bool moved = undo ? doc.Undo() : doc.Redo();
            const bool expected = undo ? at_ > 0 : at_ + 1 < states_.size();
            if (moved != expected)
                problem_ = "undo or redo answered " + std::to_string(moved);
            if (moved) {
                const std::uint64_t before = states_[at_].Document;
                states_[at_].Tape = shown_; // as it will come back
                at_ = undo ? at_ - 1 : at_ + 1;
                shown_ = states_[at_].Tape;
                undoneToOtherFile_ += states_[at_].Document != before;
            }
            return undo ? "Undo" : "Redo";
        }
        case Act::PasteCopy:
            doc.PasteText(QString::fromStdString(doc.Text()));
            break;
        case Act::PasteDamaged:
            doc.PasteText(
                QString::fromStdString(quorvane::testing::Damage(doc.Text(), action.Damage)));
            break;
        case Act::Correct:
            if (auto c = quorvane::testing::RandomCorrection(doc.State(), action.Damage)) {
                a_.Ask.Correction = [c](const CalcEntry&, bool) {
                    return std::optional<CalcEntry>(c->Replacement);
                };
                doc.CorrectAt(c->Index);
            }
            break;
        }
        Recorded(steps, states_[at_].Document);
        return quorvane::testing::Describe({action});
    }

    // After an action that may have made a step: the model's history follows.
    void Recorded(std::size_t stepsBefore, std::uint64_t document) {
        // The box's text before its first refresh is "0" and a line break; brought back by an
        // undo, the fresh tape shows as rendered.
        const std::string& text = a_.W.Doc().Text();
        if (states_[at_].Tape == "0\r\n" && text != "0\r\n")
            states_[at_].Tape = shown_ = "0";
        // What a position shows when it comes back is what it showed when it was left.
        const std::string shownBefore = shown_;
        const std::size_t steps = a_.W.Doc().Calc().Steps().UndoSteps();
        if (steps == stepsBefore) {
            // A key that changes nothing may still show a fresh solution's five lines as the
            // one line they are after their first showing; undo and redo bring back the five.
            if (text != shown_ && !(FiveLinesAtEnd(shown_) && !FiveLinesAtEnd(text) &&
                                    LineCount(text) + 4 == LineCount(shown_)))
                problem_ = "the tape changed without a step";
            shown_ = text;
            return;
        }
        states_.resize(at_ + 1);
        states_[at_].Tape = shownBefore;
        states_.push_back({text, document});
        shown_ = text;
        ++at_;
    }

    static bool FiveLinesAtEnd(const std::string& text) {
        const std::size_t low = text.rfind("\r\nLOW: ");
        return low != std::string::npos && text.find("\r\nHI: ", low) != std::string::npos;
    }
    static std::size_t LineCount(const std::string& text) {
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    }

    // Answers the unsaved-changes question at random; false when the user cancelled.
    bool Discarding() {
        answer_ = static_cast<SaveAnswer>(random_() % 3);
        if (!Modified())
            return true;
        if (answer_ == SaveAnswer::Save)
            disk_[File()] = shown_;
        return answer_ != SaveAnswer::Cancel;
    }

    std::string New() {
        const std::size_t steps = a_.W.Doc().Calc().Steps().UndoSteps();
        const bool goes = Discarding();
        a_.W.Doc().New();
        if (goes) {
            documentFiles_[++lastDocument_] = QString();
            Recorded(steps, lastDocument_);
        }
        return "New";
    }

    std::string Open() {
        const QString file = files_[random_() % files_.size()];
        const std::size_t steps = a_.W.Doc().Calc().Steps().UndoSteps();
        const bool goes = Discarding();
        a_.W.Doc().OpenFile(file);
        ++opens_;
        if (goes && ReadPastedText(disk_[file]).Kind != PasteKind::Unreadable) {
            documentFiles_[++lastDocument_] = file;
            Recorded(steps, lastDocument_);
            if (a_.W.Doc().Text() != disk_[file])
                problem_ = "the opened tape is not the file's text";
        }
        return "Open " + QFileInfo(file).fileName().toStdString();
    }

    std::string Save(bool as) {
        name_ = random_() % 5 == 0 ? QString() : files_[random_() % files_.size()];
        const bool asks = as || File().isEmpty();
        as ? a_.W.Doc().SaveAs() : a_.W.Doc().Save();
        const QString target = asks ? name_ : File();
        if (!target.isEmpty()) {
            disk_[target] = shown_;
            documentFiles_[states_[at_].Document] = target;
            ++saves_;
        }
        return (as ? "Save As " : "Save ") + QFileInfo(target).fileName().toStdString();
    }

    QString File() const { return documentFiles_.at(states_[at_].Document); }
    bool Modified() const { return !File().isEmpty() && disk_.at(File()) != shown_; }

    std::optional<std::string> Check() {
        if (!problem_.empty())
            return std::exchange(problem_, {});
        const std::string tape = Child<TapeBox>(a_.W, "txtDisplay")->ShownText();
        if (tape != shown_)
            return "the tape is\n" + tape + "\nnot\n" + shown_;
        if (a_.W.Doc().Calc().Steps().UndoSteps() != at_)
            return "the history is at another step";
        const QString file = File();
        if (a_.W.Doc().FilePath() != file)
            return "the tape belongs to " + a_.W.Doc().FilePath().toStdString() + ", not " +
                   file.toStdString();
        const QString title =
            file.isEmpty() ? QStringLiteral("Quorvane")
                           : QFileInfo(file).fileName() + QStringLiteral("[*] \u2013 Quorvane");
        if (a_.W.windowTitle() != title)
            return "the title is " + a_.W.windowTitle().toStdString();
        if (a_.W.isWindowModified() != Modified())
            return "the modified mark is " + std::to_string(a_.W.isWindowModified());
        for (const QString& f : files_)
            if (ReadAll(f).toStdString() != disk_[f])
                return QFileInfo(f).fileName().toStdString() + " holds what it should not";
        return std::nullopt;
    }

    Answered a_;
    std::mt19937_64 random_;
    std::vector<QString> files_;
    std::map<QString, std::string> disk_;
    std::vector<State> states_;
    std::size_t at_ = 0;
    std::string shown_; // the tape on the screen now
    std::map<std::uint64_t, QString> documentFiles_;
    std::uint64_t lastDocument_ = 0;
    std::optional<std::string> margin_;
    SaveAnswer answer_ = SaveAnswer::Cancel;
    QString name_;
    std::string problem_;
    std::size_t opens_ = 0;
    std::size_t saves_ = 0;
    std::size_t undoneToOtherFile_ = 0;
};

TEST_F(DocumentWindowTest, RandomSessionsAgreeWithTheModel) {
    // QUORVANE_DOCUMENT_ACTIONS runs longer sessions outside the suite.
    const char* more = std::getenv("QUORVANE_DOCUMENT_ACTIONS");
    const std::size_t count = more ? std::strtoul(more, nullptr, 10) : 1500;
    for (std::uint64_t seed : {20261213u, 7u, 99u}) {
        SCOPED_TRACE(seed);
        // Weighted towards undo and redo, so that sessions walk back over opens and saves.
        std::vector<int> weights(29, 3);
        weights.insert(weights.end(), {12, 8, 2, 2, 3});
        DocumentDriver driver(seed);
        const auto actions = quorvane::testing::RandomActions(seed, count, weights);
        const std::optional<std::string> problem = driver.Run(actions);
        EXPECT_FALSE(problem) << *problem;
        // The sessions reached what they are for.
        EXPECT_GT(driver.Opens(), count / 40);
        EXPECT_GT(driver.Saves(), count / 60);
        EXPECT_GT(driver.UndoneToOtherFile(), 0u);
    }
}

} // namespace
} // namespace quorvane::ui
