/*
 * Drives a shown main window the way a user would, then checks what it writes, reads, prints and
 * asks. Each test builds a MainWindow, types keys with Type or pastes text through its document,
 * and then calls the document's file methods or triggers the menu actions. ModalWatch answers each
 * message box in the order it is expected. TestQuestions supplies the file names the window asks
 * for. Files live in a QTemporaryDir that is removed at scope end. PDFs are turned back into text
 * by pdftotext and searched line by line in order with FindLine and Spaced, and the tests that
 * need pdftotext skip where it is not installed.
 */
#include "document/TapeFile.h"
#include "engine/Breakdown.h"
#include "presentation/TapeCsv.h"
#include "presentation/TapeReader.h"
#include "presentation/TapeRender.h"
#include "support/ModalWatch.h"
#include "support/TestQuestions.h"
#include "support/WidgetTest.h"
#include "ui/MainWindow.h"
#include "ui/TapeBox.h"
#include "ui/TapePrint.h"
#include "ui/breakdown/BreakdownWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quorvane::ui {
namespace {

using document::FileQuestion;

using quorvane::testing::Child;
using quorvane::testing::TestQuestions;
using FileTest = quorvane::testing::WidgetTest;
using quorvane::testing::ClickButton;
using quorvane::testing::ModalWatch;

// Copies exactly `text.size()` bytes, so a zero byte inside the string survives. The result
// compares directly with ReadAll's bytes.
QByteArray Bytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// A file that cannot be opened reads as the marker "<unreadable>", not as an empty array, so a
// missing file never equals an expected empty content.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Truncate is needed so that a file that was longer before keeps no tail. A failed ASSERT here
// ends only this helper; the calling test goes on with a failure recorded.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The words of a PDF as pdftotext gives them (with `option`, such as "-layout"); nothing where
// poppler-utils is not installed.
std::optional<QString> PdfText(const QString& pdf, const QString& option = QString()) {
    // Looked up on the PATH at each call. With nullopt, callers fall back to an empty text through
    // value_or, and their searches then fail instead of reading a missing process.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return std::nullopt;
    // The output name "-" sends the text to standard output, which is read below. The option goes
    // first because pdftotext takes its options before the file names.
    QStringList arguments{pdf, QStringLiteral("-")};
    if (!option.isEmpty())
        arguments.prepend(option);
    QProcess run;
    run.start(pdftotext, arguments);
    // On a 30-second timeout a failure is recorded, but whatever output came so far is still
    // returned.
    EXPECT_TRUE(run.waitForFinished(30000));
    return QString::fromUtf8(run.readAllStandardOutput());
}

// What Print paints, on a PDF printer at `pdf`: no printer needs to be installed.
bool PrintToPdf(const QString& pdf, const std::string& tape, const QString& name) {
    // A PDF output format with a file name makes QPrinter write the pages to that file, so the
    // same painting code runs without a real printer.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // A fixed date keeps the header predictable: the header test looks for this date in the
    // locale's long format.
    return PaintTape(printer, tape, name, QDate(2026, 12, 13));
}

// The first line from `from` on that `pattern` matches as a whole, or -1.
qsizetype FindLine(const QStringList& lines, const QString& pattern, qsizetype from = 0) {
    // The pattern is anchored to the whole line, with optional blanks either side. "Range
    // Breakdown" matches "   Range Breakdown  " but not "Range Breakdown of 3". `pattern` is a
    // regular expression, so callers escape literal text or build it with Spaced.
    const QRegularExpression whole(QStringLiteral("^\\s*") + pattern + QStringLiteral("\\s*$"));
    // A negative `from` starts at 0. Callers check the result against their own start, since -1
    // means no line matched.
    for (qsizetype i = std::max<qsizetype>(0, from); i < lines.size(); ++i)
        if (whole.match(lines[i]).hasMatch())
            return i;
    return -1;
}

// A printed row of words as a pattern: each word as it stands, blanks of any width between.
QString Spaced(const QStringList& words) {
    // Every character but letters, digits and underscore is escaped, blanks included. A blank
    // inside one word must therefore be a single blank, and only the gaps between words may widen.
    // For {"Anfahrt", "1,250"} the pattern is the escaped "Anfahrt", then `\s+`, then the escaped
    // "1,250".
    QStringList escaped;
    for (const QString& word : words)
        escaped << QRegularExpression::escape(word);
    return escaped.join(QStringLiteral("\\s+"));
}

// The if has no braces, so GTEST_SKIP is its only statement; placed first in a test, it returns
// before anything is built.
#define QUORVANE_SKIP_WITHOUT_PDFTOTEXT()                                                          \
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())                     \
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed"

// What a user can see and take back: the tape, the title and the undo steps.
struct Looks {
    // A snapshot compared with the defaulted ==, so one check proves a refused action left the
    // display, the title, the modified flag and both step counts as they were.
    std::string Tape;
    QString Title;
    bool Modified;
    std::size_t Undoable;
    std::size_t Steps;
    bool operator==(const Looks&) const = default;
};
// Reads the display through the TapeBox named "txtDisplay", and the undo counts through the
// calculator's step history.
Looks LooksOf(const MainWindow& w) {
    return {Child<TapeBox>(w, "txtDisplay")->ShownText(), w.windowTitle(), w.isWindowModified(),
            w.Doc().Calc().Steps().UndoSteps(), w.Doc().Calc().Steps().Steps()};
}

// Sends each character as a key click to the window. The tests rely on the window taking them as
// calculator keys, so "12.5+" enters 12.5 and then the operator.
void Type(MainWindow& w, const QString& keys) {
    QTest::keyClicks(&w, keys);
}

// Checks that Save writes exactly what the display shows, that Copy gives the same bytes, and that
// a second window opening the file saves identical bytes.
TEST_F(FileTest, SaveThenOpenRoundTripsByteForByteAndTheBytesAreCopys) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("house.quorvane"));
    MainWindow w({});
    w.show();
    // Exact, approximate and range numbers, a possible sign and a range solution.
    Type(w, QStringLiteral("12.5+"));
    // Range wording such as "Between 1 and 2" is pasted, not typed.
    w.Doc().PasteText(QStringLiteral("Between 1 and 2"));
    Type(w, QStringLiteral("*3="));
    ASSERT_TRUE(w.Doc().SaveFile(path));
    const std::string shown = Child<TapeBox>(w, "txtDisplay")->ShownText();
    // The file is the display text, byte for byte, CRLF line ends included, as the next check
    // confirms.
    EXPECT_EQ(ReadAll(path), Bytes(shown));
    EXPECT_NE(shown.find("\r\n"), std::string::npos);
    // Qt replaces "[*]" in the title with a mark only while the window is modified; right after a
    // save, nothing is shown there.
    EXPECT_EQ(w.windowTitle(), "house.quorvane[*] \u2013 Quorvane");
    EXPECT_FALSE(w.isWindowModified());

    // Where there is no clipboard, the rest is skipped, but the save checks above still count.
    QUORVANE_SKIP_WITHOUT_CLIPBOARD();
    w.Copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toUtf8(), ReadAll(path));

    // A fresh window proves the tape is rebuilt from the file alone, not from anything the first
    // window holds.
    MainWindow other({});
    other.show();
    ASSERT_TRUE(other.Doc().OpenFile(path));
    EXPECT_EQ(Child<TapeBox>(other, "txtDisplay")->ShownText(), shown);
    const QString again = dir.filePath(QStringLiteral("again.quorvane"));
    ASSERT_TRUE(other.Doc().SaveFile(again));
    // Saving the opened tape again must give the first file's bytes, so opening and saving change
    // nothing.
    EXPECT_EQ(ReadAll(again), ReadAll(path));
}

TEST_F(FileTest, OpenIsOneUndoStepAndKeepsTheMemory) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    // The file has bare LF line ends, yet the display below shows CRLF, so reading accepts either
    // line end.
    WriteAll(path, "5\n+\n3\n"); // any text the paste reader reads, LF lines too
    MainWindow w({});
    w.show();
    Type(w, QStringLiteral("7"));
    // MS stores the current value in memory; the "M" in txtMemoryUsed afterwards shows that
    // opening kept it.
    w.RunKey(Key::MS);
    const std::string before = Child<TapeBox>(w, "txtDisplay")->ShownText();
    const std::size_t steps = w.Doc().Calc().Steps().UndoSteps();
    ASSERT_TRUE(w.Doc().OpenFile(path));
    EXPECT_EQ(Child<TapeBox>(w, "txtDisplay")->ShownText(), "5\r\n+\r\n3");
    // Exactly one step more, so a single Undo takes back the whole open, however many entries the
    // file had.
    EXPECT_EQ(w.Doc().Calc().Steps().UndoSteps(), steps + 1);
    EXPECT_EQ(Child<QLineEdit>(w, "txtMemoryUsed")->text(), "M");
    EXPECT_FALSE(w.isWindowModified());
    // Undone, the tape is the untitled one it was before, and nothing ties it to the file.
    w.Doc().Undo();
    // After the Undo the window is again untitled and unmodified, with an empty file path. The
    // Redo gives back the file's name without marking a change, since the redone tape equals the
    // file.
    EXPECT_EQ(Child<TapeBox>(w, "txtDisplay")->ShownText(), before);
    EXPECT_EQ(w.windowTitle(), "Quorvane");
    EXPECT_EQ(w.Doc().FilePath(), "");
    EXPECT_FALSE(w.isWindowModified());
    w.Doc().Redo();
    EXPECT_EQ(w.windowTitle(), "t.txt[*] \u2013 Quorvane");
    EXPECT_FALSE(w.isWindowModified());
}

TEST_F(FileTest, OneNumberOpensAsATapeOfThatNumber) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("n.quorvane"));
    // The trailing CRLF does not make an extra empty entry: the display holds the one line, and
    // the typed "1+4" is gone.
    WriteAll(path, "Approximately 2 (+-10%)\r\n");
    MainWindow w({});
    w.show();
    Type(w, QStringLiteral("1+4"));
    ASSERT_TRUE(w.Doc().OpenFile(path));
    EXPECT_EQ(Child<TapeBox>(w, "txtDisplay")->ShownText(), "Approximately 2 (+-10%)");
}

TEST_F(FileTest, NewIsOneStepKeepsTheMemoryAndMakesTheTapeUntitled) {
    QTemporaryDir dir;
    MainWindow w({});
    w.show();
    Type(w, QStringLiteral("4+5"));
    w.RunKey(Key::MS);
    // The tape is saved first, so that New must also drop the file's name from the title and the
    // path.
    ASSERT_TRUE(w.Doc().SaveFile(dir.filePath(QStringLiteral("a.quorvane"))));
    const std::size_t steps = w.Doc().Calc().Steps().UndoSteps();
    w.Doc().New();
    // New leaves a tape showing "0", keeps the memory, and adds one undo step. Undoing brings back
    // the "4+5" tape it replaced.
    EXPECT_EQ(Child<TapeBox>(w, "txtDisplay")->ShownText(), "0");
    EXPECT_EQ(w.windowTitle(), "Quorvane");
    EXPECT_EQ(w.Doc().FilePath(), "");
    EXPECT_EQ(Child<QLineEdit>(w, "txtMemoryUsed")->text(), "M");
    EXPECT_EQ(w.Doc().Calc().Steps().UndoSteps(), steps + 1);
    w.Doc().Undo();
    EXPECT_EQ(Child<TapeBox>(w, "txtDisplay")->ShownText(), "4\r\n+\r\n5");
}

// For each bad path, checks that opening is refused with the one reason expected and that nothing
// the user sees changes.
TEST_F(FileTest, BadFilesAreRefusedWithTheReasonAndChangeNothing) {
    QTemporaryDir dir;
    // Writes the bytes into the temporary folder and returns the path, so a case's file exists
    // before the cases are listed.
    const auto file = [&dir](const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        WriteAll(path, bytes);
        return path;
    };
    // A tape with one entry more than the tape holds.
    std::string tooLong = "1\r\n";
    // The loop adds a "+" and a "1" each time, MaxEntries / 2 times. Were MaxEntries 100, that
    // gives 1 + 100 = 101 entries.
    for (int i = 1; i < CalcState::MaxEntries / 2 + 1; ++i)
        tooLong += "+\r\n1\r\n";
    struct Case {
        QString Path;
        QString Reason;
    };
    // The binary case gives its length, 10, so the zero byte is kept, where a C string would stop
    // at it. The latin1 case holds 0xE9 followed by "t", which is not valid UTF-8. The huge case
    // is one byte over MaxPastedBytes. The /proc/self/mem case depends on the system, so only the
    // start of its message is checked.
    const Case cases[] = {
        {dir.filePath(QStringLiteral("missing.quorvane")), "the file does not exist"},
        {dir.path(), "it is a folder, not a file"},
        {file("binary.quorvane", QByteArray("5\r\n+\0\r\n3\r\n", 10)), "it is not a text file"},
        {file("latin1.quorvane", QByteArray("5 \xe9t\xe9\r\n")), "it is not a text file"},
        {file("huge.quorvane", QByteArray(qsizetype(MaxPastedBytes) + 1, '1')),
         "it is larger than 4 MiB, more than a tape can hold"},
        {file("words.quorvane", "twelve\r\n"),
         "it holds no number or calculation that Quorvane can read"},
        {file("empty.quorvane", ""), "it holds no number or calculation that Quorvane can read"},
        {file("long.quorvane", Bytes(tooLong)),
         "its calculation has more entries than the tape can hold"},
        {"/proc/self/mem", "it is not a text file"},
    };
    MainWindow w({});
    w.show();
    // After the save, the extra "1" leaves the tape modified, so every open below first meets the
    // unsaved-changes question.
    Type(w, QStringLiteral("8-2"));
    ASSERT_TRUE(w.Doc().SaveFile(dir.filePath(QStringLiteral("good.quorvane"))));
    Type(w, QStringLiteral("1"));
    const Looks before = LooksOf(w);
    ASSERT_TRUE(before.Modified);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        // A fresh watch for each case keeps Handled and Unexpected counting that case alone.
        ModalWatch watch;
        QString text, title;
        // The unsaved-changes question comes first: Discard lets the open go on.
        watch.Expect(ClickButton(QStringLiteral("Discard")));
        // The second box is the refusal; its text and title are captured for the checks.
        watch.Expect(ClickButton(QStringLiteral("OK"), &text, &title));
        EXPECT_FALSE(w.Doc().OpenFile(c.Path));
        // Two boxes: the question answered Discard, then the refusal.
        EXPECT_EQ(watch.Handled(), 2);
        EXPECT_EQ(title, "Quorvane");
        EXPECT_TRUE(text.startsWith(
            QStringLiteral("Quorvane cannot open \"%1\": ").arg(QDir::toNativeSeparators(c.Path))))
            << text.toStdString();
        // For every other case, the whole message is the native path followed by the reason and a
        // full stop.
        if (c.Path != "/proc/self/mem") {
            EXPECT_EQ(text, QStringLiteral("Quorvane cannot open \"%1\": %2.")
                                .arg(QDir::toNativeSeparators(c.Path), c.Reason));
        }
        // Even after Discard, a refused open changes nothing: the modified tape and its undo steps
        // stay.
        EXPECT_TRUE(LooksOf(w) == before);
        EXPECT_TRUE(watch.Unexpected().empty()) << watch.Report();
    }
}

// Checks that a file that exists but cannot be read is refused, and that the message starts with
// the path.
TEST_F(FileTest, UnreadableFileIsRefusedWithTheSystemsReason) {
    // Root reads whatever the permissions say; a file that cannot be read at all is a write-only
    // device's file under /proc.
    const QString path = QStringLiteral("/proc/self/clear_refs");
    if (!QFileInfo::exists(path))
        GTEST_SKIP() << "no " << path.toStdString();
    MainWindow w({});
    w.show();
    // The window is untitled and unchanged, so the refusal is the only box, without a question
    // first.
    const Looks before = LooksOf(w);
    ModalWatch watch;
    QString text;
    watch.Expect(ClickButton(QStringLiteral("OK"), &text));
    EXPECT_FALSE(w.Doc().OpenFile(path));
    // The reason comes from the system, so only the start of the message is checked.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Quorvane cannot open \"/proc/self/clear_refs\": ")))
        << text.toStdString();
    EXPECT_TRUE(LooksOf(w) == before);
}

// Checks that each failed save leaves the old file's bytes untouched, leaves no stray file, and
// keeps the tape, its title and its file path.
TEST_F(FileTest, AFailedSaveLeavesTheOldFileWholeAndTheTapeAsItWas) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.quorvane"));
    // Each case's writer stands in for the plain write; none is the plain write itself.
    document::TapeWriter writer;
    // The lambda captures `writer` by reference, so each case's assignment below takes effect on
    // the next save. An empty writer falls back to a plain write that succeeds only when every
    // byte went out.
    MainWindow w({}, nullptr, WithJournal([&writer](QIODevice& device, const QByteArray& bytes) {
                     return writer ? writer(device, bytes)
                                   : device.write(bytes) == static_cast<qint64>(bytes.size());
                 }));
    w.show();
    Type(w, QStringLiteral("100+20"));
    // The saved bytes of "100+20" are the reference `old`. The "*3" typed after them gives each
    // save below a different text to write.
    ASSERT_TRUE(w.Doc().SaveFile(path));
    const QByteArray old = ReadAll(path);
    Type(w, QStringLiteral("*3"));
    // This file is used as a parent folder below. It is also one of the two files counted at the
    // end.
    WriteAll(dir.filePath(QStringLiteral("plain")), "a file, not a folder");

    struct Case {
        const char* What;
        QString Path;
        document::TapeWriter Writer;
        QString Watched; // the file that must stay whole
    };
    // The first three paths cannot be created. The full-disk case writes to the existing file
    // itself, and its watched file is that same file.
    const Case cases[] = {
        {"a folder that is gone", dir.filePath(QStringLiteral("gone/t.quorvane")), {}, path},
        {"a parent that is a file", dir.filePath(QStringLiteral("plain/t.quorvane")), {}, path},
        {"a place under /proc", QStringLiteral("/proc/self/t.quorvane"), {}, path},
        // A full disk: half the text goes out, then the write fails.
        {"a full disk", path,
         [](QIODevice& device, const QByteArray& bytes) {
             // Half the bytes reach the device before the failure is reported, so the old file
             // staying whole means the save must not leave the target half written.
             device.write(bytes.left(bytes.size() / 2));
             return false;
         },
         path},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        writer = c.Writer;
        const Looks before = LooksOf(w);
        ModalWatch watch;
        QString text, title;
        watch.Expect(ClickButton(QStringLiteral("OK"), &text, &title));
        EXPECT_FALSE(w.Doc().SaveFile(c.Path));
        // A failed save asks nothing, since it has a path; the only box is the error.
        EXPECT_EQ(watch.Handled(), 1);
        EXPECT_EQ(title, "Quorvane");
        EXPECT_TRUE(text.startsWith(
            QStringLiteral("Quorvane cannot save \"%1\": ").arg(QDir::toNativeSeparators(c.Path))))
            << text.toStdString();
        // The message must be longer than the prefix and a full stop alone, so some reason follows
        // the colon.
        EXPECT_GT(text.size(), QStringLiteral("Quorvane cannot save \"%1\": .").arg(c.Path).size());
        EXPECT_EQ(ReadAll(c.Watched), old);
        // No file may appear at a failed new path. The full-disk case is exempt, since its path is
        // the kept file.
        EXPECT_FALSE(QFileInfo::exists(c.Path) && c.Path != path);
        EXPECT_TRUE(LooksOf(w) == before);
        // A failed save elsewhere does not move the tape to the new path. The two files counted
        // below are kept.quorvane and plain.
        EXPECT_EQ(w.Doc().FilePath(), QFileInfo(path).absoluteFilePath());
        // No temporary file is left beside the old one.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }
}

// Checks the title for an untitled tape, a saved one, and one with changes, and which changes
// count.
TEST_F(FileTest, TheTitleNamesTheFileAndMarksUnsavedChanges) {
    QTemporaryDir dir;
    MainWindow w({});
    w.show();
    EXPECT_EQ(w.windowTitle(), "Quorvane");
    Type(w, QStringLiteral("3"));
    // An untitled tape is never marked modified, even after typing.
    EXPECT_EQ(w.windowTitle(), "Quorvane");
    EXPECT_FALSE(w.isWindowModified());
    ASSERT_TRUE(w.Doc().SaveFile(dir.filePath(QStringLiteral("roof.quorvane"))));
    EXPECT_EQ(w.windowTitle(), "roof.quorvane[*] \u2013 Quorvane");
    EXPECT_FALSE(w.isWindowModified());
    Type(w, QStringLiteral("+"));
    EXPECT_TRUE(w.isWindowModified());
    // Back to the saved tape: nothing left to save.
    w.Doc().Undo();
    // Undo back to the saved state clears the mark, so modification is judged against the saved
    // tape, not by counting edits.
    EXPECT_FALSE(w.isWindowModified());
    // The memory is not in the file.
    w.RunKey(Key::MS);
    // A memory store leaves the mark off. TapeName is the file name alone, without its folder.
    EXPECT_FALSE(w.isWindowModified());
    EXPECT_EQ(w.Doc().TapeName(), "roof.quorvane");
}

// A file's tape with a change, for the unsaved-changes question.
struct ChangedFile {
    // Dir is declared first, so it is built before Path and Other, which take their paths from it.
    // The constructor writes Other as a single "9", saves "2+2" to Path, then types "*3" so the
    // tape differs from its file.
    QTemporaryDir Dir;
    QString Path = Dir.filePath(QStringLiteral("wall.quorvane"));
    QString Other = Dir.filePath(QStringLiteral("other.quorvane"));
    ChangedFile(MainWindow& w) {
        WriteAll(Other, "9\r\n");
        Type(w, QStringLiteral("2+2"));
        EXPECT_TRUE(w.Doc().SaveFile(Path));
        Type(w, QStringLiteral("*3"));
    }
};

// Runs each of Close, New and Open against each answer: Save, Discard and Cancel. It checks the
// question's text, whether the action went ahead, and what the file holds after.
TEST_F(FileTest, TheUnsavedChangesQuestionWithEachAnswer) {
    enum class Action { Close, New, Open };
    for (Action action : {Action::Close, Action::New, Action::Open}) {
        for (const char* answer : {"Save", "Discard", "Cancel"}) {
            // The trace gives the action as its number: 0 for Close, 1 for New, 2 for Open.
            SCOPED_TRACE(std::string(answer) + " on " + std::to_string(int(action)));
            // Each pass gets a fresh window, so one answer's outcome never carries into the next.
            auto w = std::make_unique<MainWindow>(QStringList{});
            w->show();
            ChangedFile f(*w);
            const QByteArray saved = ReadAll(f.Path);
            const std::string changed = Child<TapeBox>(*w, "txtDisplay")->ShownText();
            ModalWatch watch;
            QString text;
            watch.Expect(ClickButton(QString::fromLatin1(answer), &text));
            // Going ahead means different things for each action: close() returns false when
            // refused, New is judged by the cleared file path, and Open by its result.
            bool went = false;
            switch (action) {
            case Action::Close:
                went = w->close();
                break;
            case Action::New:
                w->Doc().New();
                went = w->Doc().FilePath().isEmpty();
                break;
            case Action::Open:
                went = w->Doc().OpenFile(f.Other);
                break;
            }
            EXPECT_EQ(watch.Handled(), 1);
            EXPECT_EQ(text, QStringLiteral("Do you want to save the changes to \"%1\"?")
                                .arg(QDir::toNativeSeparators(f.Path)));
            const bool cancel = std::string(answer) == "Cancel";
            EXPECT_EQ(went, !cancel);
            // Only Save writes the changed tape; Discard and Cancel leave the bytes saved by
            // ChangedFile.
            EXPECT_EQ(ReadAll(f.Path), std::string(answer) == "Save" ? Bytes(changed) : saved);
            if (cancel) {
                EXPECT_EQ(Child<TapeBox>(*w, "txtDisplay")->ShownText(), changed);
                EXPECT_TRUE(w->isVisible());
                EXPECT_TRUE(w->isWindowModified());
            }
            // After Save or Discard, the open goes on and shows the other file's single "9".
            if (action == Action::Open && !cancel) {
                EXPECT_EQ(Child<TapeBox>(*w, "txtDisplay")->ShownText(), "9");
            }
            EXPECT_TRUE(watch.Unexpected().empty()) << watch.Report();
        }
    }
}

// Checks that a tape with no file, or one that matches its file, goes away without the
// unsaved-changes question.
TEST_F(FileTest, AnUntitledOrUnchangedTapeGoesWithoutAQuestion) {
    QTemporaryDir dir;
    // Declared before both windows, so any box they raise, the closing ones included, lands in
    // Unexpected.
    ModalWatch watch; // no handler: any question fails the test
    {
        MainWindow w({});
        w.show();
        Type(w, QStringLiteral("5+6"));
        // New here and close below meet an untitled tape, changed or not.
        w.Doc().New();
        Type(w, QStringLiteral("7"));
        EXPECT_TRUE(w.close());
    }
    {
        MainWindow w({});
        w.show();
        Type(w, QStringLiteral("5+6"));
        ASSERT_TRUE(w.Doc().SaveFile(dir.filePath(QStringLiteral("s.quorvane"))));
        // Right after the save the tape is unchanged, so New asks nothing; the empty tape it
        // leaves is untitled, so close asks nothing either.
        w.Doc().New();
        EXPECT_TRUE(w.close());
    }
    EXPECT_TRUE(watch.Unexpected().empty()) << watch.Report();
}

TEST_F(FileTest, SaveOpenAndSaveAsAskForTheFileAndCancelDoesNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("asked.quorvane"));
    TestQuestions ask;
    MainWindow w({}, &ask);
    w.show();
    QString answer;
    std::vector<FileQuestion> asked;
    // Records each file question and answers with `answer`. An empty answer acts as a cancelled
    // dialog.
    ask.FileName = [&](FileQuestion question) {
        asked.push_back(question);
        return answer;
    };
    Type(w, QStringLiteral("6*7"));
    // The answer is still empty here: nothing is written and the title stays untitled.
    Child<QAction>(w, "mnuSave")->trigger(); // untitled: Save is Save As, and the user cancels
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(w.windowTitle(), "Quorvane");
    answer = path;
    Child<QAction>(w, "mnuSave")->trigger();
    // The file has no trailing line break after the last entry.
    EXPECT_EQ(ReadAll(path), "6\r\n*\r\n7");
    Type(w, QStringLiteral("="));
    Child<QAction>(w, "mnuSave")->trigger(); // titled: no question
    EXPECT_EQ(ReadAll(path), Bytes(Child<TapeBox>(w, "txtDisplay")->ShownText()));
    // The saved tape is unchanged, so New asks nothing. Open then asks for a file, and `answer`
    // still names the saved one.
    Child<QAction>(w, "mnuNew")->trigger();
    Child<QAction>(w, "mnuOpen")->trigger();
    EXPECT_EQ(ReadAll(path), Bytes(Child<TapeBox>(w, "txtDisplay")->ShownText()));
    // Three questions in all: two Save As for the untitled Save, one Open. The titled Save asked
    // none.
    EXPECT_EQ(asked, (std::vector<FileQuestion>{FileQuestion::SaveAs, FileQuestion::SaveAs,
                                                FileQuestion::Open}));
}

// Checks that dropping a file on the window opens it, and that dropping text pastes it.
TEST_F(FileTest, DroppingAFileOpensItAndDroppingTextPastesIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dropped.quorvane"));
    WriteAll(path, "1\r\n-\r\n2.5");
    MainWindow w({});
    w.show();
    // Sends the enter and then the drop to the window, at the centre of the target's rectangle.
    // Both must be accepted, or the drop would be ignored.
    const auto drop = [&w](QMimeData& data, QWidget* target) {
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &dropped);
        EXPECT_TRUE(dropped.isAccepted());
    };
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(path)});
    // The same drop also carries text, so opening the file shows that a URL takes precedence over
    // text.
    file.setText(QStringLiteral("ignored, the file wins"));
    drop(file, &w);
    // Waits up to 5000 ms for the display, since the open need not finish inside the event call.
    QUORVANE_ASSERT_EVENTUALLY(Child<TapeBox>(w, "txtDisplay")->ShownText() == "1\r\n-\r\n2.5",
                               5000);
    EXPECT_EQ(w.Doc().FilePath(), QFileInfo(path).absoluteFilePath());

    QMimeData text;
    text.setText(QStringLiteral("Between 3 and 4"));
    // The pasted range takes the place of the last entry, 2.5; the "-" before it stays. The tape
    // now differs from the file, so it is modified.
    drop(text, &w);
    QUORVANE_ASSERT_EVENTUALLY(
        Child<TapeBox>(w, "txtDisplay")->ShownText() == "1\r\n-\r\nBetween 3 and 4", 5000);
    EXPECT_TRUE(w.isWindowModified());

    // The tape box sends drops on to the window rather than taking them itself.
    EXPECT_FALSE(Child<TapeBox>(w, "txtDisplay")->viewport()->acceptDrops());
    // Only the window accepts drops, so a drop anywhere over it reaches the same handler.
    EXPECT_TRUE(w.acceptDrops());
}

// Checks that an exported PDF holds every tape line in order, with the file's name and page
// numbers.
TEST_F(FileTest, ExportAsPdfHoldsEveryTapeLineInOrder) {
    QUORVANE_SKIP_WITHOUT_PDFTOTEXT();
    QTemporaryDir dir;
    TestQuestions ask;
    MainWindow w({}, &ask);
    w.show();
    // A tape of several pages, with range solutions in five lines.
    std::string text;
    // Each round pastes a range, adds 7 and solves it, so the tape grows to well over 200 lines.
    for (int i = 0; i < 60; ++i) {
        w.Doc().PasteText(QStringLiteral("Between %1 and %2").arg(i + 1).arg(i + 3));
        Type(w, QStringLiteral("+7="));
    }
    // The tape is saved first, so the export dialog can suggest a name beside the file.
    ASSERT_TRUE(w.Doc().SaveFile(dir.filePath(QStringLiteral("pages.quorvane"))));
    const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
    ask.FileName = [&](FileQuestion question) {
        EXPECT_EQ(question, FileQuestion::ExportPdf);
        return pdf;
    };
    Child<QAction>(w, "mnuExportPdf")->trigger();
    // The dialog suggested the tape's own name beside its file.
    EXPECT_EQ(ask.LastStart, dir.filePath(QStringLiteral("pages.pdf")));
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString got = PdfText(pdf, QStringLiteral("-layout")).value_or(QString());
    QStringList lines =
        QString::fromStdString(Child<TapeBox>(w, "txtDisplay")->ShownText()).split("\r\n");
    ASSERT_GT(lines.size(), 200);
    qsizetype at = 0;
    for (const QString& line : lines) {
        // Each line is searched for after the end of the previous match, so lines must come in
        // tape order. Trimming ignores the blanks that layout puts around them.
        const qsizetype found = got.indexOf(line.trimmed(), at);
        ASSERT_GE(found, 0) << "missing after " << at << ": " << line.toStdString();
        at = found + line.trimmed().size();
    }
    EXPECT_TRUE(got.contains(QStringLiteral("pages.quorvane")));
    // "Page 1 of " must be there, but not followed by a 1 and a line end, so the PDF has more than
    // one page.
    EXPECT_TRUE(got.contains(QStringLiteral("Page 1 of ")));
    EXPECT_FALSE(got.contains(QStringLiteral("Page 1 of 1\n")));

    // A PDF that cannot be written is refused with a message.
    ModalWatch watch;
    // The folder "gone" does not exist, so the PDF cannot be written, and the refusal box's text
    // is captured.
    QString message;
    watch.Expect(ClickButton(QStringLiteral("OK"), &message));
    EXPECT_FALSE(w.ExportPdf(dir.filePath(QStringLiteral("gone/x.pdf"))));
    EXPECT_TRUE(message.startsWith(QStringLiteral("Quorvane cannot write the PDF")));
}

// A named estimate as a spreadsheet, through the menu: the file is the tape's CSV form, and
// Python's csv module reads back each row's name, kind and bounds, the names that start like
// a formula guarded.
TEST_F(FileTest, ExportAsSpreadsheetWritesTheEntriesThatPythonReadsBack) {
    // Builds a tape of 13 entries, names several of them, and checks the CSV written from the
    // menu.
    QTemporaryDir dir;
    TestQuestions ask;
    MainWindow w({}, &ask);
    w.show();
    Type(w, QStringLiteral("5-8=*"));
    w.Doc().PasteText(QStringLiteral("Between 1,200 and 1,500"));
    Type(w, QStringLiteral("+"));
    w.Doc().PasteText(QStringLiteral("-2.5E+20"));
    Type(w, QStringLiteral("=*"));
    w.Doc().PasteText(QStringLiteral("Between -3 and .25"));
    // Indices are entries of the tape. Several names start with "=", "@" or "+", characters that a
    // spreadsheet reads as the start of a formula.
    const std::pair<std::size_t, const char*> names[] = {
        {0, "Fliesen, \"Eiche\""}, {2, "=SUM(A1:A9)"}, {3, "@Zwischensumme"}, {6, "-Skonto"},
        {8, "+49 Zuschlag"},       {9, "Summe ✓"},     {12, "Größe"}};
    for (const auto& [index, name] : names)
        ASSERT_TRUE(w.Doc().Rename(index, name)) << index;
    const std::vector<CalcEntry> entries = w.Doc().State().Entries;
    ASSERT_EQ(entries.size(), 13u);

    QString csv;
    ask.FileName = [&](FileQuestion question) {
        EXPECT_EQ(question, FileQuestion::ExportCsv);
        return csv;
    };
    // Untitled, the dialog suggests "Untitled.csv"; cancelled, nothing is written.
    Child<QAction>(w, "mnuExportCsv")->trigger();
    // With an empty answer the export is cancelled and no file appears.
    EXPECT_EQ(ask.LastStart, QStringLiteral("Untitled.csv"));
    ASSERT_TRUE(w.Doc().SaveFile(dir.filePath(QStringLiteral("bath.v2.quorvane"))));
    csv = dir.filePath(QStringLiteral("chosen.csv"));
    Child<QAction>(w, "mnuExportCsv")->trigger();
    // Only the last suffix is replaced: "bath.v2.quorvane" becomes "bath.v2.csv" in the same
    // folder.
    EXPECT_EQ(ask.LastStart, dir.filePath(QStringLiteral("bath.v2.csv")));
    // The written file is exactly what TapeCsv gives for these entries.
    EXPECT_EQ(ReadAll(csv), Bytes(TapeCsv(entries)));
    // Guarded names, a solution under its "="'s, and negative numbers that stay numbers.
    for (const char* row :
         {"\r\n3,'=SUM(A1:A9),number,8,8,8\r\n", "\r\n5,'@Zwischensumme,solution,-3,-3,-3\r\n",
          "\r\n9,'+49 Zuschlag,number,-2.5E+20,-2.5e+20,-2.5e+20\r\n",
          "\r\n13,Größe,number,Between -3 and .25,-3,0.25\r\n"})
        EXPECT_TRUE(ReadAll(csv).contains(row)) << row;
    // Exporting changes nothing of the tape or its file.
    EXPECT_FALSE(w.isWindowModified());
    // Each row above is searched for with CRLF on both sides, so it must be a whole row. The named
    // ones carry a leading apostrophe, and "-2.5E+20" keeps its own text, then appears twice as
    // "-2.5e+20".
    EXPECT_EQ(w.Doc().State().Entries.size(), entries.size());

    // QUORVANE_PYTHON3 is a build definition; when it is empty, the read-back is skipped.
    if (QStringLiteral(QUORVANE_PYTHON3).isEmpty())
        GTEST_SKIP() << "no python3 to read the file back";
    const QString tape = dir.filePath(QStringLiteral("tape.txt"));
    // The script gets the CSV and the tape's display text, and must report exactly 13 rows with
    // exit code 0.
    WriteAll(tape, Bytes(BuildDisplayText(entries)));
    QProcess python;
    python.start(QStringLiteral(QUORVANE_PYTHON3),
                 {QStringLiteral(QUORVANE_CSV_READBACK), QStringLiteral("--files"), csv, tape});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(python.readAllStandardOutput(), "13 rows read back\n");
}

// Checks that Print opens Qt's print dialog, and that rejecting it leaves the window as it was.
TEST_F(FileTest, PrintAsksWithQtsPrintDialogAndCancelPrintsNothing) {
    MainWindow w({});
    w.show();
    Type(w, QStringLiteral("2+2"));
    const Looks before = LooksOf(w);
    ModalWatch watch;
    bool printDialog = false;
    // The handler notes whether the box is a QPrintDialog, then rejects it, as Cancel would.
    watch.Expect([&](QWidget* modal) {
        printDialog = qobject_cast<QPrintDialog*>(modal) != nullptr;
        static_cast<QDialog*>(modal)->reject();
    });
    Child<QAction>(w, "mnuPrint")->trigger();
    EXPECT_EQ(watch.Handled(), 1);
    EXPECT_TRUE(printDialog);
    EXPECT_TRUE(LooksOf(w) == before);
    EXPECT_TRUE(watch.Unexpected().empty()) << watch.Report();
}

TEST_F(FileTest, APrintoutHasAHeaderAndEveryLineOnNumberedPages) {
    // What Print paints, on a PDF printer: no printer needs to be installed.
    QUORVANE_SKIP_WITHOUT_PDFTOTEXT();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    // The tape is the numbers 1 to 150, joined by "+" lines, long enough for several pages.
    std::string tape = "1";
    for (int i = 2; i <= 150; ++i)
        tape += "\r\n+\r\n" + std::to_string(i);
    ASSERT_TRUE(PrintToPdf(pdf, tape, QStringLiteral("Untitled")));
    const QString got = PdfText(pdf, QStringLiteral("-layout")).value_or(QString());
    EXPECT_TRUE(got.contains(QStringLiteral("Untitled")));
    // The header's date is the one PrintToPdf passes, in the current locale's long format.
    EXPECT_TRUE(got.contains(QLocale().toString(QDate(2026, 12, 13), QLocale::LongFormat)));
    // pdftotext ends each page with a form feed, so their count is the number of pages, and each
    // page must carry its own PageFooter.
    const int pages = int(got.count(QLatin1Char('\f')));
    ASSERT_GT(pages, 1);
    for (int p = 1; p <= pages; ++p)
        EXPECT_TRUE(got.contains(PageFooter(p, pages))) << p;
    qsizetype at = 0;
    for (int i = 1; i <= 150; ++i) {
        // The match starts at the line start, so "15" never matches inside "115". `^` anchors only
        // to the start of the whole text even with an offset, hence the `(^|\n)`. `at` then points
        // back at the ending newline, so the next line can start its match there.
        const QRegularExpression line(QStringLiteral("(^|\\n)\\s*%1\\s*\\n").arg(i));
        const QRegularExpressionMatch found = line.match(got, at);
        ASSERT_TRUE(found.hasMatch()) << i;
        at = found.capturedEnd() - 1;
    }
}

// Checks that a printout ends every tape line in one column, the way the tape box shows them, and
// that the header's page number ends there too.
TEST_F(FileTest, APrintoutAlignsTheLinesAsTheTapeBoxDoes) {
    QUORVANE_SKIP_WITHOUT_PDFTOTEXT();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    const QStringList tape{
        "1", "+", "Approximately 1,500 (10%)", "=", "1,501", "*", "-2.5", "=", "LOW: -3,750"};
    ASSERT_TRUE(PrintToPdf(pdf, tape.join(QStringLiteral("\r\n")).toStdString(),
                           QStringLiteral("Untitled")));
    const QStringList got = PdfText(pdf, QStringLiteral("-layout")).value_or(QString()).split('\n');
    // The column where each tape line ends, and where the widest begins, in the text laid out.
    std::vector<qsizetype> ends;
    // Each tape line must be found alone on a row, after the previous one's row. Its end column is
    // where it starts on that row plus its length.
    qsizetype widestStart = -1;
    qsizetype at = 0;
    for (const QString& line : tape) {
        const QRegularExpression alone(
            QStringLiteral("^\\s*%1\\s*$").arg(QRegularExpression::escape(line)));
        while (at < got.size() && !alone.match(got[at]).hasMatch())
            ++at;
        ASSERT_LT(at, got.size()) << "missing: " << line.toStdString();
        ends.push_back(got[at].indexOf(line) + line.size());
        if (line.startsWith(QStringLiteral("Approximately")))
            widestStart = got[at].indexOf(line);
        ++at;
    }
    // Every line's end must equal the first line's, so the column is right-aligned.
    for (std::size_t i = 1; i < ends.size(); ++i)
        EXPECT_EQ(ends[i], ends[0]) << tape[qsizetype(i)].toStdString();
    // The column stands under the header, whose page number ends where the lines end.
    const qsizetype header = got.indexOf(QRegularExpression(QStringLiteral("\\s*Untitled.*")));
    ASSERT_GE(header, 0);
    // The widest line must start no further left than the header's name, so the header sits over
    // the column.
    EXPECT_GE(widestStart, got[header].indexOf(QStringLiteral("Untitled")));
    const QString page = PageFooter(1, 1);
    EXPECT_EQ(got[header].indexOf(page) + page.size(), ends[0]);
}

// A PDF holds the tape in a readable column centred on the page, under a header over the same
// column: the name, "Page N of M" and the date. Measured on the words' boxes in the PDF.
TEST_F(FileTest, APdfHoldsTheTapeInACentredColumnUnderItsHeader) {
    // Checks, from each word's box in the PDF, that the header and the tape share one column
    // centred on the page.
    QUORVANE_SKIP_WITHOUT_PDFTOTEXT();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("column.pdf"));
    // WriteTapePdf returns an empty string on success; anything else would be its error.
    ASSERT_EQ(WriteTapePdf(pdf, "12\r\n+\r\nBetween 3 and 5\r\n=\r\nBetween 15 and 17",
                           QStringLiteral("costs.quorvane")),
              QString());
    // With -bbox, pdftotext writes HTML with one `<word>` per word and its box. yMin grows down
    // the page, so a larger Top is lower.
    const QString html = PdfText(pdf, QStringLiteral("-bbox")).value_or(QString());
    struct Word {
        double Left, Top, Right;
        QString Text;
    };
    std::vector<Word> words;
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"[0-9.]+\">([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4)});
    }
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("<page width=\"([0-9.]+)\"")).match(html);
    ASSERT_TRUE(size.hasMatch());
    const double pageWidth = size.captured(1).toDouble();
    // A missing word records a failure and comes back as an all-zero Word, so the later checks
    // fail instead of reading past the end.
    const auto find = [&](const QString& text) {
        const auto it =
            std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.Text == text; });
        EXPECT_NE(it, words.end()) << text.toStdString();
        return it == words.end() ? Word{} : *it;
    };
    const Word name = find(QStringLiteral("costs.quorvane"));
    const Word pageWord = find(QStringLiteral("Page"));
    const Word year = find(QString::number(QDate::currentDate().year()));
    // "Page 1 of 1" ends the header's first row, over the column's right edge.
    double right = 0;
    // Words whose tops lie within 1 point of "Page" share its row. The rightmost edge of that row
    // is the column's right edge.
    for (const Word& w : words)
        if (std::abs(w.Top - pageWord.Top) < 1)
            right = std::max(right, w.Right);
    EXPECT_LT(std::abs(name.Top - pageWord.Top), 1.0);
    EXPECT_GT(year.Top, name.Top); // the date on the row below
    // Centred, and a readable width, not a narrow strip.
    EXPECT_NEAR(name.Left, pageWidth - right, 2.0);
    EXPECT_GT(right - name.Left, pageWidth / 3);
    // Every tape line ends at the column's right edge.
    for (const QString& last : {QStringLiteral("12"), QStringLiteral("+"), QStringLiteral("=")}) {
        const Word w = find(last);
        EXPECT_NEAR(w.Right, right, 1.0) << last.toStdString();
        // The tape lines lie below the date row.
        EXPECT_GT(w.Top, year.Top);
    }
    int fives = 0, seventeens = 0;
    // Only whole words are counted, so "15" is not a "5". One "5" ends the range line and one "17"
    // ends the solution, both at the right edge.
    for (const Word& w : words) {
        fives += w.Text == QStringLiteral("5") && std::abs(w.Right - right) < 1.0;
        seventeens += w.Text == QStringLiteral("17") && std::abs(w.Right - right) < 1.0;
    }
    EXPECT_EQ(fives, 1);
    EXPECT_EQ(seventeens, 1);
}

// A named estimate exported through the window: the header, then each name on its entry's line
// at the column's left, its entry right-aligned with the others, then the solution's five lines.
TEST_F(FileTest, ANamedEstimatesPdfHasEachNameOnItsEntrysLine) {
    // Checks a named estimate's PDF: each name on its entry's line, starting at the column's left,
    // and every entry ending at the column's right.
    QUORVANE_SKIP_WITHOUT_PDFTOTEXT();
    QTemporaryDir dir;
    TestQuestions ask;
    MainWindow w({}, &ask);
    w.show();
    w.Doc().PasteText(QStringLiteral("Between 300 and 500"));
    Type(w, QStringLiteral("*12+"));
    w.Doc().PasteText(QStringLiteral("1,250"));
    Type(w, QStringLiteral("+"));
    w.Doc().PasteText(QStringLiteral("Approximately 800 (+-10%)"));
    const std::pair<std::size_t, const char*> names[] = {
        {0, "Fliesen"}, {2, "Fläche m²"}, {4, "Anfahrt"}, {6, "Material, lose"}};
    for (const auto& [index, name] : names)
        ASSERT_TRUE(w.Doc().Rename(index, name)) << index;
    Type(w, QStringLiteral("="));
    ASSERT_TRUE(w.Doc().Rename(7, "Angebot"));
    ASSERT_TRUE(w.Doc().SaveFile(dir.filePath(QStringLiteral("bath.quorvane"))));
    const QStringList tape =
        QString::fromStdString(w.Doc().Text()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(tape.size(), 13) << w.Doc().Text(); // eight lines and the five of the solution
    ASSERT_TRUE(tape[8].startsWith(QStringLiteral("LOW: ")));
    ASSERT_TRUE(tape[12].startsWith(QStringLiteral("HI: ")));

    // Without the breakdown: the tape alone.
    Child<QMenu>(w, "mnuFile")->aboutToShow();
    Child<QAction>(w, "mnuIncludeBreakdown")->trigger();
    ASSERT_FALSE(w.IncludesBreakdown());
    const QString pdf = dir.filePath(QStringLiteral("bath.pdf"));
    ASSERT_TRUE(w.ExportPdf(pdf));
    const QString text = PdfText(pdf, QStringLiteral("-layout")).value_or(QString());
    EXPECT_FALSE(text.contains(QStringLiteral("Range Breakdown")));
    const QStringList got = text.split('\n');
    // The header row is the file name, then the page footer, on one row; the date row comes after
    // it.
    const qsizetype header =
        FindLine(got, Spaced({QStringLiteral("bath.quorvane"), PageFooter(1, 1)}));
    ASSERT_GE(header, 0) << text.toStdString();
    const qsizetype date = FindLine(
        got,
        QRegularExpression::escape(QLocale().toString(QDate::currentDate(), QLocale::LongFormat)),
        header + 1);
    ASSERT_GT(date, header);
    qsizetype at = date + 1;
    std::vector<qsizetype> ends;
    for (const QString& line : tape) {
        const qsizetype mark = line.indexOf(QLatin1Char('\t'));
        const QString entry = mark < 0 ? line : line.left(mark);
        // "1,250\tAnfahrt" splits at the tab into the entry "1,250" and the name "Anfahrt". The
        // printed row is searched for as the name, blanks, then the entry.
        const QStringList words =
            mark < 0 ? QStringList{entry} : QStringList{line.mid(mark + 1), entry};
        const qsizetype found = FindLine(got, Spaced(words), at);
        ASSERT_GE(found, at) << "missing in order: " << line.toStdString() << "\n"
                             << text.toStdString();
        // lastIndexOf is used because the entry is the last thing on its row, after any name.
        ends.push_back(got[found].lastIndexOf(entry) + entry.size());
        // A name starts at the column's left edge, under the file's name.
        if (mark >= 0) {
            // A name begins in the same column as the file name in the header.
            EXPECT_EQ(got[found].indexOf(line.mid(mark + 1)),
                      got[header].indexOf(QStringLiteral("bath.quorvane")))
                << line.toStdString();
        }
        at = found + 1;
    }
    for (std::size_t i = 0; i < ends.size(); ++i)
        EXPECT_EQ(ends[i], ends[0]) << tape[qsizetype(i)].toStdString();
    // The page footer ends in the same column as every entry.
    EXPECT_EQ(got[header].indexOf(PageFooter(1, 1)) + PageFooter(1, 1).size(), ends[0]);
}

// A long named tape goes over pages, each numbered; a name too long for the room its entry
// leaves is cut short with "…", and the entry never is.
TEST_F(FileTest, ANamedTapeOverSeveralPagesCutsALongNameNeverTheNumber) {
    // Checks that a long named tape goes over numbered pages, that a name is cut with "…" when it
    // does not fit, and that no entry is ever cut.
    QUORVANE_SKIP_WITHOUT_PDFTOTEXT();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    const QString longName =
        QStringLiteral("Außenanlage mit Pflaster, Randsteinen, Rinnen und Entwässerung");
    const QString wide = QStringLiteral("Between 1,234,567,890.25 and 9,876,543,210.75");
    std::string tape;
    for (int i = 1; i <= 150; ++i) {
        if (i > 1)
            tape += "\r\n+\r\n";
        // Entry 75 is a very wide range with a long name; every other entry is "i" named "Posten
        // i".
        tape += i == 75 ? wide.toStdString() + "\t" + longName.toStdString()
                        : std::to_string(i) + "\tPosten " + std::to_string(i);
    }
    ASSERT_TRUE(PrintToPdf(pdf, tape, QStringLiteral("Untitled")));
    const QString text = PdfText(pdf, QStringLiteral("-layout")).value_or(QString());
    const int pages = int(text.count(QLatin1Char('\f')));
    ASSERT_GT(pages, 1);
    for (int p = 1; p <= pages; ++p)
        EXPECT_TRUE(text.contains(PageFooter(p, pages))) << p;
    const QStringList got = text.split('\n');
    qsizetype at = 0;
    for (int i = 1; i <= 150; ++i) {
        // For entry 75, the row must start with the name's first 12 characters, "Außenanlage "
        // with its blank, then run to a "…", blanks, and the whole wide entry.
        const QString row = i == 75
                                ? QRegularExpression::escape(longName.left(12)) +
                                      QStringLiteral("[^\\n]*…\\s+") + Spaced({wide})
                                : Spaced({QStringLiteral("Posten %1").arg(i), QString::number(i)});
        const qsizetype found = FindLine(got, row, at);
        ASSERT_GE(found, 0) << "missing in order: " << i;
        if (i == 75) {
            // The full name must not be on the row, so it really was shortened.
            EXPECT_FALSE(got[found].contains(longName)) << got[found].toStdString();
        }
        at = found + 1;
    }
}

// With File > Include the Range Breakdown (on while the latest range solution has items), the
// PDF goes on after the tape with the breakdown: its title, the solution it breaks down, the
// chart and the table, whose rows are the window's once it has worked every figure out, each
// item by its name. A longer one goes on over numbered pages, the table's header on each.
// Turned off, the PDF holds the tape alone, and the option stays off.
TEST_F(FileTest, TheRangeBreakdownFollowsTheTapeAsTheWindowShowsIt) {
    // For a three-item estimate and for 90 ranges, checks the breakdown option in the File menu
    // and the PDF pages that follow the tape.
    QUORVANE_SKIP_WITHOUT_PDFTOTEXT();
    struct Case {
        const char* What;
        std::size_t Items;
    };
    const Case cases[] = {{"a named estimate", 3}, {"ninety ranges", 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        QTemporaryDir dir;
        TestQuestions ask;
        MainWindow w({}, &ask);
        w.show();
        QMenu* file = Child<QMenu>(w, "mnuFile");
        QAction* include = Child<QAction>(w, "mnuIncludeBreakdown");
        // An exact solution has nothing to break down: the option is off and cannot be chosen.
        Type(w, QStringLiteral("2+2="));
        // Each call refreshes the option's enabled and checked state from the latest solution, as
        // opening the menu would.
        file->aboutToShow();
        EXPECT_FALSE(include->isEnabled());
        EXPECT_FALSE(include->isChecked());
        const QString exact = dir.filePath(QStringLiteral("exact.pdf"));
        ASSERT_TRUE(w.ExportPdf(exact));
        EXPECT_FALSE(PdfText(exact).value_or(QString()).contains(QStringLiteral("Breakdown")));

        w.Doc().New();
        QStringList names;
        // Only "tiles" and "area" are looked for among the rows' items.
        if (c.Items == 3) {
            w.Doc().PasteText(QStringLiteral("Between 300 and 500"));
            Type(w, QStringLiteral("*"));
            w.Doc().PasteText(QStringLiteral("Between 10 and 12"));
            Type(w, QStringLiteral("+p2000"));
            ASSERT_TRUE(w.Doc().Rename(0, "tiles"));
            ASSERT_TRUE(w.Doc().Rename(2, "area"));
            ASSERT_TRUE(w.Doc().Rename(4, "labour"));
            names << QStringLiteral("tiles") << QStringLiteral("area");
        } else {
            QString tape;
            for (std::size_t i = 1; i <= c.Items; ++i) {
                // Builds "Between i and 2i+3" named "part i", joined by "+" lines; for i = 2 that
                // adds "\r\n+\r\nBetween 2 and 7\tpart 2". The whole tape is pasted at once.
                tape += QStringLiteral("%1Between %2 and %3\tpart %4")
                            .arg(i > 1 ? QStringLiteral("\r\n+\r\n") : QString())
                            .arg(i)
                            .arg(2 * i + 3)
                            .arg(i);
                names << QStringLiteral("part %1").arg(i);
            }
            w.Doc().PasteText(tape);
        }
        Type(w, QStringLiteral("="));
        file->aboutToShow();
        EXPECT_TRUE(include->isEnabled());
        EXPECT_TRUE(include->isChecked());
        // Solving a range tape turns the option on by itself.
        EXPECT_TRUE(w.IncludesBreakdown());

        w.ShowBreakdown();
        BreakdownWindow* window = w.Breakdown();
        ASSERT_NE(window, nullptr);
        // SettleAll works out every figure, so the rows are final before they are compared with
        // the PDF.
        window->SettleAll();
        const std::vector<ItemRow> rows = window->Rows();
        ASSERT_EQ(rows.size(), c.Items);
        QStringList items;
        for (const ItemRow& row : rows)
            items << QString::fromStdString(row.Item);
        for (const QString& name : names)
            EXPECT_TRUE(items.contains(name)) << name.toStdString();

        const QString pdf = dir.filePath(QStringLiteral("estimate.pdf"));
        ASSERT_TRUE(w.ExportPdf(pdf));
        const QString text = PdfText(pdf, QStringLiteral("-layout")).value_or(QString());
        const int pages = int(text.count(QLatin1Char('\f')));
        for (int p = 1; p <= pages; ++p)
            EXPECT_TRUE(text.contains(PageFooter(p, pages))) << p;
        // Only the 90-item case runs past one page.
        EXPECT_EQ(pages > 1, c.Items > 3) << pages;
        const QStringList got = text.split('\n');
        // The page a line of the text is on, from 1.
        const auto pageOf = [&](qsizetype line) {
            // Counts the form feeds in every row up to and including `line`. A row that begins
            // with "\f" belongs to the new page, so it counts toward its own page.
            int page = 1;
            for (qsizetype i = 0; i <= line; ++i)
                page += int(got[i].count(QLatin1Char('\f')));
            return page;
        };
        const QStringList tape = QString::fromStdString(w.Doc().Text())
                                     .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_TRUE(tape.back().startsWith(QStringLiteral("HI: ")));
        // Order in the PDF: the solution's last "HI: " line, then the "Range Breakdown" title,
        // then the window's caption for the solution.
        qsizetype at = FindLine(got, QRegularExpression::escape(tape.back()));
        ASSERT_GE(at, 0) << text.toStdString();
        at = FindLine(got, QStringLiteral("Range Breakdown"), at + 1);
        ASSERT_GE(at, 0) << text.toStdString();
        const QString caption = window->lblSolution->text();
        at = FindLine(got, QRegularExpression::escape(caption), at + 1);
        ASSERT_GE(at, 0) << caption.toStdString() << "\n" << text.toStdString();
        // The chart's bars, each labelled as the window labels it, before the table.
        const QString header = Spaced({QStringLiteral("Item"), QStringLiteral("Tape line"),
                                       QStringLiteral("Swing low"), QStringLiteral("Swing high"),
                                       QStringLiteral("Gain"), QStringLiteral("Share")});
        // The chart lies between the caption and the first table header.
        const qsizetype table = FindLine(got, header, at + 1);
        ASSERT_GT(table, at) << text.toStdString();
        // (pdftotext gives each run of blanks between words as one.)
        const QString chart = got.mid(at + 1, table - at - 1).join('\n').simplified();
        for (const ChartContent::Bar& bar : window->picChart->Content().Bars)
            EXPECT_TRUE(chart.contains(QString::fromStdString(bar.Label).simplified()))
                << bar.Label;
        std::vector<qsizetype> headers;
        for (qsizetype i = FindLine(got, header, 0); i >= 0; i = FindLine(got, header, i + 1))
            headers.push_back(i);
        // A table longer than a page has its header again on the next.
        EXPECT_EQ(headers.size() > 1, c.Items > 3) << headers.size();
        // Every row of the window's table follows in order, each a whole printed row of its six
        // columns.
        at = table + 1;
        for (const ItemRow& row : rows) {
            const qsizetype found = FindLine(
                got,
                Spaced({QString::fromStdString(row.Item), QString::fromStdString(row.Line),
                        QString::fromStdString(row.SwingLow), QString::fromStdString(row.SwingHigh),
                        QString::fromStdString(row.Gain), QString::fromStdString(row.Share)}),
                at);
            ASSERT_GE(found, at) << "missing in order: " << row.Item << "\n" << text.toStdString();
            // Under the table's header on the same page.
            EXPECT_TRUE(std::any_of(headers.begin(), headers.end(), [&](qsizetype h) {
                return h < found && pageOf(h) == pageOf(found);
            })) << row.Item;
            at = found + 1;
        }

        // Turned off, the PDF holds the tape alone, and the option stays off.
        include->trigger();
        // Turned off, the option stays enabled but unchecked after a refresh, and the next PDF
        // ends with the tape's last line.
        EXPECT_FALSE(w.IncludesBreakdown());
        file->aboutToShow();
        EXPECT_TRUE(include->isEnabled());
        EXPECT_FALSE(include->isChecked());
        ASSERT_TRUE(w.ExportPdf(pdf));
        const QString alone = PdfText(pdf, QStringLiteral("-layout")).value_or(QString());
        EXPECT_FALSE(alone.contains(QStringLiteral("Range Breakdown")));
        EXPECT_TRUE(alone.contains(tape.back()));
    }
}

TEST_F(FileTest, APrintedLineTooLongForThePageGoesOnTheNextLine) {
    QUORVANE_SKIP_WITHOUT_PDFTOTEXT();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    std::string digits;
    // The digits run 1 to 9 and repeat, 400 in all, one unbroken number too wide for a printed
    // line.
    for (int i = 0; i < 400; ++i)
        digits += char('1' + i % 9);
    const std::string tape = "Between 1 and " + digits + "\r\n+\r\n2";
    ASSERT_TRUE(PrintToPdf(pdf, tape, QStringLiteral("Untitled")));
    QString got = PdfText(pdf).value_or(QString());
    // Removing every blank and line end joins the wrapped pieces again, so the whole number must
    // appear, followed by "+2".
    got.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(got.contains(QStringLiteral("Between1and") + QString::fromStdString(digits) +
                             QStringLiteral("+2")))
        << got.toStdString();
}

// Checks the File and Edit menus, their texts, their order and their keys, and that Ctrl+Q closes
// the window.
TEST_F(FileTest, TheMenusCarryTheFileAndEditCommandsWithTheirKeys) {
    MainWindow w({});
    QStringList entries;
    // A separator is listed as "-", and each action as its text, "|" and its shortcut; an action
    // with no shortcut ends in "|".
    for (QAction* a : Child<QMenu>(w, "mnuFile")->actions())
        entries << (a->isSeparator() ? QStringLiteral("-")
                                     : a->text() + QLatin1Char('|') + a->shortcut().toString());
    EXPECT_EQ(entries, (QStringList{"&New|Ctrl+N", "&Open\u2026|Ctrl+O", "&Save|Ctrl+S",
                                    "Save &As\u2026|Ctrl+Shift+S", "&Print\u2026|Ctrl+P",
                                    "&Export as PDF\u2026|", "&Include the Range Breakdown|",
                                    "Export as Spreadsheet (&CSV)\u2026|", "-", "&Quit|Ctrl+Q"}));
    entries.clear();
    for (QAction* a : Child<QMenu>(w, "mnuEdit")->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    // The Edit menu is compared by object names, not texts.
    EXPECT_EQ(entries, (QStringList{"actUndo", "actRedo", "-", "mnuCorrectEntry", "mnuNameEntry"}));
    EXPECT_EQ(Child<QAction>(w, "mnuNameEntry")->text(), "&Name Entry\u2026");
    EXPECT_EQ(Child<QAction>(w, "mnuNameEntry")->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(Child<QAction>(w, "mnuCorrectEntry")->text(), "&Correct Entry\u2026");
    EXPECT_EQ(Child<QAction>(w, "mnuCorrectEntry")->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(Child<QAction>(w, "actRedo")->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                   QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    w.show();
    // The window must be active for Ctrl+Q to reach its shortcut. The tape is untitled and
    // unchanged, so quitting asks nothing.
    ASSERT_TRUE(quorvane::testing::ActivateWindow(&w));
    QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(w.isVisible());
}

// The unsaved-changes question's buttons carry access letters, one each, so that Alt and a
// letter answers it (tried on the real program by menu_keys.sh).
TEST_F(FileTest, TheUnsavedChangesQuestionHasAnAccessLetterOnEachButton) {
    // Checks that each button of the unsaved-changes question has its own access key.
    auto w = std::make_unique<MainWindow>(QStringList{});
    w->show();
    ChangedFile f(*w);
    ModalWatch watch;
    QStringList captions;
    QList<QKeySequence> keys;
    // Collects every button's caption and shortcut, then answers Cancel, so New leaves the tape
    // alone.
    watch.Expect([&](QWidget* modal) {
        for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
            captions << button->text();
            keys << button->shortcut();
        }
        ClickButton(QStringLiteral("Cancel"))(modal);
    });
    w->Doc().New();
    EXPECT_EQ(watch.Handled(), 1);
    captions.sort();
    // Each caption carries an "&" before its access letter.
    EXPECT_EQ(captions, (QStringList{"&Cancel", "&Discard", "&Save"}));
    for (const QKeySequence& key : keys)
        EXPECT_EQ(keys.count(key), 1) << key.toString().toStdString();
    // Each key must be unique, and none may be empty.
    EXPECT_FALSE(keys.contains(QKeySequence()));
}

// The printout works out the breakdown's figures for a bounded time, so that a calculation of
// many thousands of items cannot hold the window: what is not worked out by then reads
// "pending", as in the window; given the time, every figure is the window's.
TEST_F(FileTest, ThePrintedBreakdownWorksOutItsFiguresWithinItsTime) {
    // Checks that the printed breakdown leaves figures "pending" when given no time, and matches
    // the window's figures when given the default time.
    MainWindow w({});
    QString tape;
    // The tape is 60 ranges joined by "+", pasted at once and solved with "=".
    constexpr int Items = 60;
    for (int i = 1; i <= Items; ++i)
        tape += QStringLiteral("%1Between %2 and %3")
                    .arg(i > 1 ? QStringLiteral("\r\n+\r\n") : QString())
                    .arg(i)
                    .arg(2 * i + 3);
    w.Doc().PasteText(tape);
    Type(w, QStringLiteral("="));
    const std::vector<CalcEntry>& entries = w.Doc().State().Entries;
    // Without time, only what the breakdown works out as it opens: the widest few.
    const std::optional<PrintedBreakdown> none =
        BreakdownForPrint(entries, std::chrono::milliseconds(0));
    // Even with zero milliseconds there is a breakdown, with one row for each item.
    ASSERT_TRUE(none);
    ASSERT_EQ(none->Rows.size(), std::size_t{Items});
    const auto pending = std::count_if(none->Rows.begin(), none->Rows.end(),
                                       [](const ItemRow& row) { return row.Gain == "pending"; });
    // With no time, only SettledAtOnce items are worked out; the rest read "pending".
    EXPECT_EQ(pending, Items - static_cast<int>(RangeBreakdown::SettledAtOnce));

    // With the default time, every row equals the window's settled row in item, gain and share,
    // and none is pending.
    const std::optional<PrintedBreakdown> all = BreakdownForPrint(entries);
    ASSERT_TRUE(all);
    w.ShowBreakdown();
    w.Breakdown()->SettleAll();
    const std::vector<ItemRow> shown = w.Breakdown()->Rows();
    ASSERT_EQ(all->Rows.size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(all->Rows[i].Item, shown[i].Item);
        EXPECT_EQ(all->Rows[i].Gain, shown[i].Gain);
        EXPECT_EQ(all->Rows[i].Share, shown[i].Share);
        EXPECT_NE(all->Rows[i].Gain, "pending");
    }
}

} // namespace
} // namespace quorvane::ui
