#include "ui/TapeBox.h"
#include "support/WidgetTest.h"
#include "ui/Contrast.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <random>

namespace quorvane::ui {
namespace {

using TapeBoxTest = quorvane::testing::WidgetTest;

QString Expected(const std::string& text) {
    return QString::fromStdString(text).remove(QLatin1Char('\r'));
}

// The box's lines joined by LF, as it shows them.
QString ShownLines(const TapeBox& box) {
    QStringList lines;
    for (int i = 0; i < box.LineCount(); ++i)
        lines << box.LineText(i);
    return lines.join(QLatin1Char('\n'));
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\r\n" : "") + lines[i];
    return text;
}

// The box's caret row, counted over the wrapped rows of the whole text.
int CaretRow(const TapeBox& box) {
    const QRect caret = box.CharacterRect(box.CaretOffset());
    return (caret.top() + box.verticalScrollBar()->value() - 4) / box.RowHeight();
}

// The box's changes touch only the lines that differ; whatever the change, it must end up
// showing exactly the new text with the caret at its end.
TEST_F(TapeBoxTest, ShowsEveryTextExactlyWhateverChanged) {
    TapeBox box;
    box.ShowText("0\r\n", 0);
    EXPECT_EQ(ShownLines(box), "0\n");
    std::mt19937 random(7);
    std::vector<std::string> lines = {"0"};
    for (int step = 0; step < 3000; ++step) {
        switch (random() % 5) {
        case 0:
            lines.push_back(std::to_string(random() % 1000));
            break;
        case 1:
            if (lines.size() > 1)
                lines.pop_back();
            break;
        case 2:
            lines.back() += std::to_string(random() % 10);
            break;
        case 3:
            if (!lines.back().empty())
                lines.back().pop_back();
            break;
        default:
            lines[random() % lines.size()] = "changed " + std::to_string(step);
            break;
        }
        const std::string text = Join(lines);
        box.ShowText(text, text.size());
        ASSERT_EQ(ShownLines(box), Expected(text)) << "step " << step;
        ASSERT_EQ(box.ShownText(), text);
        ASSERT_EQ(box.CaretOffset(), box.CharacterCount());
        ASSERT_EQ(box.CharacterCount(), QString::fromStdString(text).size());
        ASSERT_EQ(box.LineCount(), static_cast<int>(lines.size()));
    }
}

TEST_F(TapeBoxTest, CaretStandsWhereItIsPut) {
    TapeBox box;
    box.ShowText("12\r\n+\r\n3", 5);
    EXPECT_EQ(box.CaretLine(), 1);
    EXPECT_EQ(box.CaretColumn(), 1);
    EXPECT_EQ(box.CaretOffset(), 5);
    box.ShowText("12\r\n+\r\n3", 8);
    EXPECT_EQ(box.CaretOffset(), box.CharacterCount());
    EXPECT_EQ(box.CaretLine(), 2);
    // A caret inside a line break stands at the end of its line.
    box.ShowText("12\r\n+\r\n3", 3);
    EXPECT_EQ(box.CaretLine(), 0);
    EXPECT_EQ(box.CaretColumn(), 2);
}

// Offsets count UTF-16 units of the text Copy gives, whatever characters the lines hold.
TEST_F(TapeBoxTest, OffsetsAreThoseOfTheCopiedTextForAnyCharacters) {
    TapeBox box;
    std::mt19937 random(5);
    // ASCII, two- and three-byte characters, one beyond the BMP, a lone CR inside a line.
    const std::vector<std::string> pieces = {
        "7", "Between ", "\xC2\xB1", "\xE2\x80\x93", "\xF0\x9F\x98\x80", "\r", " "};
    for (int tape = 0; tape < 200; ++tape) {
        std::vector<std::string> lines(1 + random() % 8);
        for (std::string& line : lines)
            for (std::size_t i = random() % 6; i > 0; --i)
                line += pieces[random() % pieces.size()];
        const std::string text = Join(lines);
        box.ShowText(text, text.size());
        const QString copied = QString::fromStdString(text);
        ASSERT_EQ(box.CharacterCount(), copied.size()) << tape;
        ASSERT_EQ(box.TextRange(0, box.CharacterCount()), copied) << tape;
        int expectedStart = 0;
        for (int i = 0; i < box.LineCount(); ++i) {
            ASSERT_EQ(box.LineStartOffset(i), expectedStart) << tape << " line " << i;
            ASSERT_EQ(box.LineText(i), QString::fromStdString(lines[static_cast<std::size_t>(i)]));
            ASSERT_EQ(box.LineEndOffset(i) - box.LineStartOffset(i), box.LineText(i).size());
            ASSERT_EQ(box.LineOfOffset(box.LineStartOffset(i)), i);
            expectedStart = box.LineEndOffset(i) + 2;
        }
        for (int probe = 0; probe < 20; ++probe) {
            const int a = static_cast<int>(random() % (copied.size() + 1));
            const int b = static_cast<int>(random() % (copied.size() + 1));
            // Halves of a surrogate pair are not asked for; whole characters are.
            if ((a < copied.size() && copied.at(a).isLowSurrogate()) ||
                (b < copied.size() && copied.at(b).isLowSurrogate()))
                continue;
            EXPECT_EQ(box.TextRange(std::min(a, b), std::max(a, b)),
                      copied.mid(std::min(a, b), std::abs(a - b)))
                << tape;
        }
        EXPECT_EQ(box.CaretOffset(), copied.size());
    }
}

// The rows of one line as the box's wrapping rule gives them, measured afresh: the index, which
// settles most lines by adding up advances, must agree.
int PlainRows(const TapeBox& box, const QString& line) {
    return static_cast<int>(
        TapeBox::RowLengths(line, QFontMetricsF(box.font(), box.viewport()), box.WrapWidth())
            .size());
}

void ExpectIndexAsPlainLayout(const TapeBox& box, const std::string& why) {
    ASSERT_GT(box.WrapWidth(), 0) << why;
    int rows = 0;
    for (int i = 0; i < box.LineCount(); ++i) {
        const int plain = PlainRows(box, box.LineText(i));
        ASSERT_EQ(box.RowsOfLine(i), plain)
            << why << ", line " << i << ": " << box.LineText(i).toStdString();
        rows += plain;
    }
    EXPECT_EQ(box.RowCount(), rows) << why;
    // The scroll bar spans the wrapped rows.
    EXPECT_EQ(box.verticalScrollBar()->maximum(),
              std::max(0, rows * box.RowHeight() + 8 - box.viewport()->height()))
        << why;
}

// A tape line of the kinds the tape shows, some near any box's width and some far wider.
std::string RandomLine(std::mt19937& random) {
    static const char* const words[] = {"Approximately ", "Between ", " and ",    " (+-", "%)",
                                        "Possibly ",      "LOW: ",    "HI-AVG: ", ",",    "."};
    std::string line;
    switch (random() % 4) {
    case 0:
        return std::string(1, "+-*/="[random() % 5]);
    case 1: {
        const std::size_t digits = 1 + random() % 200;
        for (std::size_t i = 0; i < digits; ++i)
            line += static_cast<char>('0' + random() % 10);
        return line;
    }
    default: {
        const std::size_t parts = 1 + random() % 12;
        for (std::size_t i = 0; i < parts; ++i) {
            line += words[random() % std::size(words)];
            line += std::to_string(random() % 100000);
        }
        return line;
    }
    }
}

TEST_F(TapeBoxTest, LineIndexIsAPlainLayoutOfEveryLineAtAnyWidth) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new TapeBox(&window);
    layout->addWidget(box);
    std::mt19937 random(11);
    window.resize(360, 200);
    for (int tape = 0; tape < 12; ++tape) {
        std::vector<std::string> lines;
        const std::size_t count = 1 + random() % 300;
        for (std::size_t i = 0; i < count; ++i)
            lines.push_back(RandomLine(random));
        std::string text = Join(lines);
        box->ShowText(text, text.size());
        if (!window.isVisible()) {
            // Hidden, the box wraps nothing; shown, it wraps at its width.
            EXPECT_EQ(box->RowCount(), box->LineCount());
            window.show();
            QApplication::processEvents();
            ExpectIndexAsPlainLayout(*box, "shown");
        }
        // A wider or narrower box wraps anew.
        window.resize(120 + static_cast<int>(random() % 500),
                      120 + static_cast<int>(random() % 300));
        QApplication::processEvents();
        ExpectIndexAsPlainLayout(*box, "tape " + std::to_string(tape));
        // Changes at the end, as keys make them, and in the middle, as a correction does.
        for (int change = 0; change < 20; ++change) {
            if (random() % 3 == 0 && lines.size() > 1)
                lines.pop_back();
            else if (random() % 2 == 0)
                lines.push_back(RandomLine(random));
            else
                lines[random() % lines.size()] = RandomLine(random);
            text = Join(lines);
            box->ShowText(text, text.size());
            ExpectIndexAsPlainLayout(*box, "tape " + std::to_string(tape) + ", change " +
                                               std::to_string(change));
            if (HasFatalFailure())
                return;
        }
        // The change scrolled to the end.
        EXPECT_EQ(box->verticalScrollBar()->value(), box->verticalScrollBar()->maximum());
    }
}

// A focused tape with a long wrapped line between short ones.
struct WrappedTape {
    QWidget Window;
    TapeBox* Box = new TapeBox(&Window);
    std::vector<std::string> Lines;
    WrappedTape() {
        Box->setGeometry(0, 0, 300, 160);
        Window.resize(300, 160);
        for (int i = 0; i < 30; ++i)
            Lines.push_back(std::to_string(i));
        Lines[20] = std::string(300, '7');
        const std::string text = Join(Lines);
        Window.show();
        EXPECT_TRUE(quorvane::testing::ActivateWindow(&Window));
        Box->setFocus(Qt::TabFocusReason);
        Box->ShowText(text, text.size());
        QApplication::processEvents();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(Box, key, modifiers);
    }
    // The caret is on screen.
    bool CaretVisible() const {
        return Box->viewport()->rect().contains(Box->CharacterRect(Box->CaretOffset()));
    }
};

TEST_F(TapeBoxTest, CaretKeysMoveOverWrappedRows) {
    WrappedTape t;
    TapeBox& box = *t.Box;
    const int longRows = box.RowsOfLine(20);
    ASSERT_GT(longRows, 3);
    EXPECT_EQ(box.CaretLine(), 29);
    // Up goes row by row: through the short lines and then each row of the long line.
    for (int line = 28; line >= 21; --line) {
        t.Key(Qt::Key_Up);
        EXPECT_EQ(box.CaretLine(), line);
        EXPECT_EQ(box.LineText(box.CaretLine()), QString::number(line));
    }
    for (int row = 0; row < longRows; ++row) {
        t.Key(Qt::Key_Up);
        EXPECT_EQ(box.CaretLine(), 20) << row;
        EXPECT_EQ(CaretRow(box), box.RowCount() - 10 - row) << row;
        EXPECT_TRUE(t.CaretVisible());
    }
    t.Key(Qt::Key_Up);
    EXPECT_EQ(box.CaretLine(), 19);
    t.Key(Qt::Key_Down);
    EXPECT_EQ(box.CaretLine(), 20);
    EXPECT_EQ(CaretRow(box), 20);
    // Home and End go to the ends of the caret's tape line, however many rows it takes.
    t.Key(Qt::Key_End);
    EXPECT_EQ(box.CaretLine(), 20);
    EXPECT_EQ(box.CaretColumn(), 300);
    EXPECT_EQ(CaretRow(box), 20 + longRows - 1);
    t.Key(Qt::Key_Home);
    EXPECT_EQ(box.CaretColumn(), 0);
    EXPECT_EQ(CaretRow(box), 20);
    // Page Down and Page Up move a page of rows, less one, and keep the caret on screen.
    const int page = box.viewport()->height() / box.RowHeight() - 1;
    ASSERT_GT(page, 1);
    t.Key(Qt::Key_PageDown);
    EXPECT_EQ(CaretRow(box), 20 + page);
    EXPECT_TRUE(t.CaretVisible());
    t.Key(Qt::Key_PageUp);
    EXPECT_EQ(CaretRow(box), 20);
    t.Key(Qt::Key_PageUp);
    EXPECT_EQ(CaretRow(box), 20 - page);
    EXPECT_TRUE(t.CaretVisible());
    // Ctrl+Home and Ctrl+End: the start and the end of the whole tape.
    t.Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(box.CaretOffset(), 0);
    EXPECT_EQ(box.verticalScrollBar()->value(), 0);
    t.Key(Qt::Key_Up);
    EXPECT_EQ(box.CaretOffset(), 0);
    t.Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(box.CaretOffset(), box.CharacterCount());
    EXPECT_EQ(box.verticalScrollBar()->value(), box.verticalScrollBar()->maximum());
    t.Key(Qt::Key_Down);
    EXPECT_EQ(box.CaretOffset(), box.CharacterCount());
    // The keys change nothing.
    EXPECT_EQ(box.ShownText(), Join(t.Lines));
}

TEST_F(TapeBoxTest, LeftAndRightStepOverALineBreakAsOneCharacter) {
    WrappedTape t;
    TapeBox& box = *t.Box;
    t.Key(Qt::Key_Home);
    ASSERT_EQ(box.CaretLine(), 29);
    const int start = box.CaretOffset();
    t.Key(Qt::Key_Left);
    EXPECT_EQ(box.CaretLine(), 28);
    EXPECT_EQ(box.CaretColumn(), 2);
    EXPECT_EQ(box.CaretOffset(), start - 2);
    t.Key(Qt::Key_Left);
    EXPECT_EQ(box.CaretColumn(), 1);
    t.Key(Qt::Key_Right);
    t.Key(Qt::Key_Right);
    EXPECT_EQ(box.CaretOffset(), start);
    t.Key(Qt::Key_Right);
    t.Key(Qt::Key_Right);
    t.Key(Qt::Key_Right);
    EXPECT_EQ(box.CaretOffset(), box.CharacterCount());
    t.Key(Qt::Key_Home, Qt::ControlModifier);
    t.Key(Qt::Key_Left);
    EXPECT_EQ(box.CaretOffset(), 0);
}

TEST_F(TapeBoxTest, ADoubleClickActivatesTheLineUnderTheMouseAndAClickTakesNoFocus) {
    WrappedTape t;
    TapeBox& box = *t.Box;
    box.clearFocus();
    std::vector<int> activated;
    QObject::connect(&box, &TapeBox::LineActivated, &box,
                     [&](int line) { activated.push_back(line); });
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, box.LineRect(25).center());
    EXPECT_FALSE(box.hasFocus());
    EXPECT_EQ(box.CaretLine(), 25);
    for (int line : {29, 25, 27})
        QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, box.LineRect(line).center());
    EXPECT_EQ(activated, (std::vector<int>{29, 25, 27}));
    EXPECT_EQ(box.LineAt(box.LineRect(27).bottomLeft()), 27);
    EXPECT_EQ(box.LineAt(box.LineRect(27).bottomLeft() + QPoint(0, 1)), 28);
}

QPalette DarkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 45));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    return p;
}

TEST_F(TapeBoxTest, TheCaretLineIsHighlightedWhileFocusedInLightAndDarkPalettes) {
    for (const bool dark : {false, true}) {
        WrappedTape t;
        TapeBox& box = *t.Box;
        if (dark)
            t.Window.setPalette(DarkPalette());
        t.Key(Qt::Key_Up);
        ASSERT_TRUE(box.hasFocus());
        const QColor base = box.palette().color(QPalette::Base);
        const QColor line = box.CaretLineColor();
        EXPECT_NE(line, base) << dark;
        EXPECT_GE(ContrastRatio(box.palette().color(QPalette::Text), line), 4.5) << dark;
        // At the left edge, where right-aligned short lines have no ink; in device pixels, as
        // at a scale factor of 2.
        const auto pixelAt = [&](int tapeLine) {
            const QImage image = box.viewport()->grab().toImage();
            const qreal scale = image.devicePixelRatio();
            return image.pixelColor(1, qRound(box.LineRect(tapeLine).center().y() * scale));
        };
        EXPECT_EQ(pixelAt(28), line) << dark;
        EXPECT_EQ(pixelAt(27), base) << dark;
        box.clearFocus();
        EXPECT_EQ(pixelAt(28), base) << dark;
    }
}

TEST_F(TapeBoxTest, ShortLinesAreRightAligned) {
    WrappedTape t;
    TapeBox& box = *t.Box;
    const QImage image = box.viewport()->grab().toImage();
    const QColor base = box.palette().color(QPalette::Base);
    const qreal scale = image.devicePixelRatio();
    const QRect line = box.LineRect(27);
    int leftmostInk = image.width();
    for (int y = qRound(line.top() * scale); y < qRound((line.bottom() + 1) * scale); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != base) {
                leftmostInk = std::min(leftmostInk, x);
                break;
            }
    EXPECT_GT(leftmostInk, image.width() * 3 / 4);
    EXPECT_LT(leftmostInk, image.width());
}

// A number stays whole on its row wherever it fits on one: the row breaks at the space before it.
// Only a number wider than the whole box is broken, each row as full as it can be, after a
// group comma.
TEST_F(TapeBoxTest, NumbersWrapOnlyWhereAWholeNumberCannotFitOnItsRow) {
    TapeBox box;
    box.resize(220, 200);
    box.show();
    const QFontMetricsF metrics(box.font(), box.viewport());
    const qreal width = box.WrapWidth();
    ASSERT_GT(width, 0);
    const auto rowsOf = [&](const QString& line) {
        QStringList rows;
        int at = 0;
        for (int length : TapeBox::RowLengths(line, metrics, width)) {
            rows << line.mid(at, length);
            at += length;
        }
        EXPECT_EQ(at, line.size());
        return rows;
    };
    QString long1 = QStringLiteral("1");
    for (int i = 0; i < 12; ++i)
        long1 += QStringLiteral(",234");
    const QString cases[] = {
        QStringLiteral("Between 123,456,789 and 987,654,321"),
        QStringLiteral("Approximately 987,654,321,098 (+-10%)"),
        long1,
        QStringLiteral("Between 5 and ") + long1,
        QStringLiteral("HI: 12345678901234567890123456789012345678901234567890"),
    };
    for (const QString& line : cases) {
        SCOPED_TRACE(line.toStdString());
        const QStringList rows = rowsOf(line);
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const QString row = rows[r].trimmed();
            EXPECT_LE(metrics.horizontalAdvance(row), width) << row.toStdString();
            if (r + 1 == rows.size())
                break;
            const QString next = rows[r + 1];
            const bool breaksAWord = !rows[r].endsWith(QLatin1Char(' '));
            if (breaksAWord) {
                // Only a word that no row could hold, and its row holds as much as fits.
                const QString word =
                    (row.section(QLatin1Char(' '), -1) + next).section(QLatin1Char(' '), 0, 0);
                EXPECT_GT(metrics.horizontalAdvance(word), width) << word.toStdString();
                // Cut after a group comma wherever the row holds one.
                if (row.section(QLatin1Char(' '), -1).contains(QLatin1Char(','))) {
                    EXPECT_TRUE(row.endsWith(QLatin1Char(','))) << row.toStdString();
                }
            } else {
                // The next word did not fit after it.
                const QString word = next.section(QLatin1Char(' '), 0, 0);
                EXPECT_GT(metrics.horizontalAdvance(rows[r] + word), width);
            }
        }
    }
    EXPECT_EQ(rowsOf(cases[0]).size(), 2);
    EXPECT_EQ(rowsOf(cases[0]).last(), "987,654,321");
}

} // namespace
} // namespace quorvane::ui
