#include "ui/breakdown/BreakdownWindow.h"
#include "presentation/BreakdownText.h"
#include "support/Accessibility.h"
#include "support/ModalWatch.h"
#include "support/TestQuestions.h"
#include "support/WidgetTest.h"
#include "ui/Contrast.h"
#include "ui/MainWindow.h"
#include "ui/StatusLabel.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

namespace quorvane::ui {
namespace {

using quorvane::testing::Child;
using quorvane::testing::TestQuestions;
using BreakdownWindowTest = quorvane::testing::WidgetTest;

const char* const WorkedExample =
    "Between 3 and 5\r\n*\r\nBetween 700 and 900\r\nPossibly +\r\n2,000";

// 121 uncertain numbers and possible signs: more items than are worked out at once.
QString LongTape() {
    QString tape = QStringLiteral("Between -3 and 5");
    for (int k = 0; k < 60; ++k) {
        const char* steps[] = {"\r\n+\r\nBetween 1 and 4",
                               "\r\nPossibly -\r\nApproximately 7 (+-10%)",
                               "\r\n*\r\nBetween .9 and 1.2", "\r\n/\r\nBetween 2 and 3"};
        tape += QString::fromLatin1(steps[k % 4]);
    }
    return tape;
}

// The main window, shown, with `tape` pasted and solved, and the breakdown window opened on it.
BreakdownWindow* OpenOn(MainWindow& w, const QString& tape) {
    w.show();
    w.Doc().PasteText(tape);
    w.RunKey(Key::Equals);
    w.ShowBreakdown();
    return w.Breakdown();
}

QString Cell(QTableView* table, int row, int column) {
    return table->model()->index(row, column).data().toString();
}

QStringList Row(QTableView* table, int row) {
    QStringList cells;
    for (int c = 0; c < table->model()->columnCount(); ++c)
        cells << Cell(table, row, c);
    return cells;
}

TEST_F(BreakdownWindowTest, OpensFromTheViewMenuAndFollowsKeysUndoAndPaste) {
    TestQuestions ask;
    MainWindow w({}, &ask);
    ask.Margin = [](int) { return std::optional<std::string>("20"); };
    w.show();
    ASSERT_TRUE(quorvane::testing::ActivateWindow(&w));
    w.Doc().PasteText(QString::fromLatin1(WorkedExample));
    w.RunKey(Key::Equals);

    EXPECT_EQ(w.Breakdown(), nullptr) << "nothing is made before the window is opened";
    Child<QAction>(w, "mnuBreakdown")->trigger();
    BreakdownWindow* b = w.Breakdown();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->windowTitle(), "Range Breakdown");
    EXPECT_FALSE(b->isModal());
    // The keyboard stays with the main window.
    EXPECT_EQ(QApplication::activeWindow(), &w);

    EXPECT_EQ(b->lblSolution->text(), "Line 7: Between 2,100 and 6,500");
    ASSERT_EQ(b->tblItems->model()->rowCount(), 3);
    EXPECT_EQ(Row(b->tblItems, 0),
              (QStringList{"Possibly + 2,000", "4", "3,200", "5,200", "2,000", "45.5%"}));
    EXPECT_EQ(Row(b->tblItems, 1),
              (QStringList{"Between 3 and 5", "1", "4,400", "6,000", "1,600", "36.4%"}));
    EXPECT_EQ(Row(b->tblItems, 2),
              (QStringList{"Between 700 and 900", "3", "4,800", "5,600", "800", "18.2%"}));

    // Keys after the solution continue from it: a new range solution is followed.
    w.RunKey(Key::Plus);
    w.RunKey(Key::Approx); // the margin dialog is answered by the hook
    w.RunKey(Key::D1);
    w.RunKey(Key::D0);
    w.RunKey(Key::Equals);
    EXPECT_EQ(b->lblSolution->text(), "Line 11: Between 2,108 and 6,512");
    EXPECT_EQ(b->tblItems->model()->rowCount(), 2);
    EXPECT_EQ(Cell(b->tblItems, 0, 0), "Between 2,100 and 6,500");

    // Undo goes back to the worked example, redo forward again.
    for (int i = 0; i < 5; ++i)
        w.Doc().Undo();
    EXPECT_EQ(b->lblSolution->text(), "Line 7: Between 2,100 and 6,500");
    EXPECT_EQ(b->tblItems->model()->rowCount(), 3);
    w.Doc().Undo(); // the "=" itself
    EXPECT_EQ(b->lblSolution->text().toStdString(), words::NoRangeSolution);
    EXPECT_EQ(b->tblItems->model()->rowCount(), 0);
    w.Doc().Redo();
    EXPECT_EQ(b->lblSolution->text(), "Line 7: Between 2,100 and 6,500");

    // A pasted tape replaces it; an exact solution gets the plain words.
    w.Doc().PasteText(QStringLiteral("5\r\n+\r\n3"));
    w.RunKey(Key::Equals);
    EXPECT_EQ(b->lblSolution->text().toStdString(), words::NoRangeSolution);
    EXPECT_EQ(b->tblItems->model()->rowCount(), 0);
    EXPECT_FALSE(b->picChart->Content().Marks);
}

TEST_F(BreakdownWindowTest, CtrlBOpensItAndTypesNothing) {
    MainWindow w({});
    w.show();
    ASSERT_TRUE(quorvane::testing::ActivateWindow(&w));
    w.Doc().PasteText(QString::fromLatin1(WorkedExample));
    w.RunKey(Key::Equals);
    const auto entries = w.Doc().Calc().State().Entries;
    QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
    ASSERT_NE(w.Breakdown(), nullptr);
    EXPECT_TRUE(w.Breakdown()->isVisible());
    EXPECT_EQ(w.Doc().Calc().State().Entries, entries) << "Ctrl+B is no Between";
    EXPECT_EQ(QApplication::activeWindow(), &w);
    // Typing goes on in the main window, and the breakdown follows it.
    QTest::keyClicks(&w, QStringLiteral("+b1n2="));
    EXPECT_EQ(w.Breakdown()->lblSolution->text(), "Line 11: Between 2,101 and 6,502");
}

TEST_F(BreakdownWindowTest, ClosedItFollowsNothing) {
    MainWindow w({});
    BreakdownWindow* b = OpenOn(w, QString::fromLatin1(WorkedExample));
    ASSERT_NE(b, nullptr);
    const BreakdownFigures* before = b->Breakdown();
    b->close();
    w.Doc().PasteText(QStringLiteral("Between 1 and 2\r\n+\r\n1"));
    w.RunKey(Key::Equals);
    EXPECT_EQ(b->Breakdown(), before);
    EXPECT_EQ(b->lblSolution->text(), "Line 7: Between 2,100 and 6,500");
    // Opened again, it catches up.
    w.ShowBreakdown();
    EXPECT_EQ(b->lblSolution->text(), "Line 5: Between 2 and 3");
}

// Digits typed onto the solution change its text, not the calculation: the figures stay.
TEST_F(BreakdownWindowTest, TypingOntoTheSolutionKeepsTheFigures) {
    MainWindow w({});
    BreakdownWindow* b = OpenOn(w, QString::fromLatin1(WorkedExample));
    ASSERT_NE(b, nullptr);
    const BreakdownFigures* figures = b->Breakdown();
    const QString caption = b->lblSolution->text();
    w.RunKey(Key::D7);
    EXPECT_EQ(b->Breakdown(), figures);
    EXPECT_NE(b->lblSolution->text(), caption);
    EXPECT_EQ(b->lblSolution->text().toStdString(),
              SolutionCaption(w.Doc().Calc().State().Entries, figures->Calculation()));
}

// Closed, it works out nothing more and reads nothing of the tape, which goes on changing.
TEST_F(BreakdownWindowTest, ClosedWhileWorkingItStops) {
    MainWindow w({});
    BreakdownWindow* b = OpenOn(w, LongTape());
    ASSERT_NE(b, nullptr);
    ASSERT_FALSE(b->Breakdown()->Complete());
    const std::size_t unsettled = b->Breakdown()->Unsettled();
    b->close();
    w.RunKey(Key::C);
    QTest::qWait(300);
    EXPECT_EQ(b->Breakdown()->Unsettled(), unsettled);
    // Opened again, it catches up: the tape has no range solution now.
    w.ShowBreakdown();
    EXPECT_EQ(b->Breakdown(), nullptr);
}

// Asked for again while open, it keeps what it has worked out.
TEST_F(BreakdownWindowTest, OpeningItAgainKeepsItsFigures) {
    MainWindow w({});
    BreakdownWindow* b = OpenOn(w, LongTape());
    ASSERT_NE(b, nullptr);
    b->SettleAll();
    const BreakdownFigures* worked = b->Breakdown();
    ASSERT_TRUE(worked->Complete());
    Child<QAction>(w, "mnuBreakdown")->trigger();
    EXPECT_EQ(b->Breakdown(), worked);
    EXPECT_TRUE(b->Breakdown()->Complete());
}

TEST_F(BreakdownWindowTest, TableReadsTheSameFiguresAsTheChart) {
    MainWindow w({});
    BreakdownWindow* b = OpenOn(w, LongTape());
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->Breakdown(), nullptr);
    // Only the widest are worked out at once; the rest follow while the keys rest.
    EXPECT_FALSE(b->Breakdown()->Complete());
    EXPECT_TRUE(b->Rows().back().Gain == "pending");
    QUORVANE_ASSERT_EVENTUALLY(b->Breakdown()->Complete(), 5000);
    EXPECT_NE(b->Rows().back().Gain, "pending");
    const ChartContent& chart = b->picChart->Content();
    ASSERT_TRUE(chart.Marks);
    const int rows = b->tblItems->model()->rowCount();
    ASSERT_GT(rows, static_cast<int>(BreakdownChart::MaxBars));
    ASSERT_EQ(chart.Bars.size(), BreakdownChart::MaxBars);
    EXPECT_EQ(chart.MoreItems, static_cast<std::size_t>(rows) - BreakdownChart::MaxBars);
    for (std::size_t i = 0; i < chart.Bars.size(); ++i) {
        SCOPED_TRACE(i);
        const int r = static_cast<int>(i);
        EXPECT_EQ(Cell(b->tblItems, r, 2).toStdString(), ShownValue(chart.Bars[i].Swing.Low));
        EXPECT_EQ(Cell(b->tblItems, r, 3).toStdString(), ShownValue(chart.Bars[i].Swing.High));
        const std::string label = chart.Bars[i].Label;
        EXPECT_NE(label.find(Cell(b->tblItems, r, 0).toStdString()), std::string::npos);
        EXPECT_TRUE(label.ends_with("  " + Cell(b->tblItems, r, 5).toStdString())) << label;
    }
    // Every bar names its own item: no two labels alike.
    std::set<std::string> labels;
    for (const ChartContent::Bar& bar : chart.Bars)
        labels.insert(bar.Label.substr(0, bar.Label.find("  ")));
    EXPECT_EQ(labels.size(), chart.Bars.size());
    // Widest swing first, in the chart as in the table.
    for (std::size_t i = 1; i < chart.Bars.size(); ++i)
        EXPECT_GE(chart.Bars[i - 1].Swing.High - chart.Bars[i - 1].Swing.Low,
                  chart.Bars[i].Swing.High - chart.Bars[i].Swing.Low);
}

// New figures keep the reader's place in the table.
TEST_F(BreakdownWindowTest, NewFiguresKeepTheCurrentCell) {
    MainWindow w({});
    BreakdownWindow* b = OpenOn(w, LongTape());
    ASSERT_NE(b, nullptr);
    ASSERT_FALSE(b->Breakdown()->Complete());
    const QModelIndex cell = b->tblItems->model()->index(30, 4);
    b->tblItems->setCurrentIndex(cell);
    const QString pending = Cell(b->tblItems, 30, 4);
    b->SettleAll();
    EXPECT_NE(Cell(b->tblItems, 30, 4), pending);
    EXPECT_EQ(b->tblItems->currentIndex(), cell);
}

TEST_F(BreakdownWindowTest, TableIsReachedByTabAndReadCellByCell) {
    MainWindow w({});
    BreakdownWindow* b = OpenOn(w, QString::fromLatin1(WorkedExample));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->tblItems->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(b->tblItems->tabKeyNavigation()) << "Tab leaves the table again";
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(b->tblItems);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->text(QAccessible::Name), "Items");
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 3);
    EXPECT_EQ(cells->columnCount(), 6);
    QAccessibleInterface* cell = cells->cellAt(1, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), "Between 3 and 5");
    EXPECT_EQ(cells->columnDescription(4), "Gain");
}

TEST_F(BreakdownWindowTest, CopyPutsTheTableOnTheClipboard) {
    QUORVANE_SKIP_WITHOUT_CLIPBOARD();
    MainWindow w({});
    BreakdownWindow* b = OpenOn(w, QString::fromLatin1(WorkedExample));
    ASSERT_NE(b, nullptr);
    QApplication::clipboard()->clear();
    b->cmdCopy->click();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("Range Breakdown: Between 3 and 5 * Between 700 and 900 Possibly + "
                             "2,000 = Between 2,100 and 6,500\r\n"
                             "Item\tTape line\tSwing low\tSwing high\tGain\tShare\r\n"
                             "Possibly + 2,000\t4\t3,200\t5,200\t2,000\t45.5%\r\n"
                             "Between 3 and 5\t1\t4,400\t6,000\t1,600\t36.4%\r\n"
                             "Between 700 and 900\t3\t4,800\t5,600\t800\t18.2%"));
}

TEST_F(BreakdownWindowTest, SavesTheChartAsPngAndSvg) {
    MainWindow w({});
    BreakdownWindow* b = OpenOn(w, QString::fromLatin1(WorkedExample));
    ASSERT_NE(b, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    const QString svg = dir.filePath(QStringLiteral("chart.svg"));
    ASSERT_TRUE(b->SaveChart(png));
    ASSERT_TRUE(b->SaveChart(svg));
    QImage image(png);
    ASSERT_FALSE(image.isNull());
    // Drawn at twice the size, sharp at a scale factor of 2.
    EXPECT_GE(image.width(), 2 * b->picChart->sizeHint().width());
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("<svg"));
    EXPECT_TRUE(text.contains("Possibly + 2,000"));
    EXPECT_TRUE(text.contains("LOW-AVG"));
}

TEST_F(BreakdownWindowTest, AChartThatCannotBeSavedIsSaidSo) {
    MainWindow w({});
    BreakdownWindow* b = OpenOn(w, QString::fromLatin1(WorkedExample));
    ASSERT_NE(b, nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gone/chart.png"));
    quorvane::testing::ModalWatch watch;
    QString text;
    watch.Expect(quorvane::testing::ClickButton(QStringLiteral("OK"), &text));
    EXPECT_FALSE(b->SaveChartOrSay(path));
    EXPECT_EQ(watch.Handled(), 1);
    EXPECT_EQ(text, QStringLiteral("Quorvane cannot save the chart \"%1\": No such file or "
                                   "directory.")
                        .arg(QDir::toNativeSeparators(path)));
    EXPECT_TRUE(watch.Unexpected().empty()) << watch.Report();
}

TEST_F(BreakdownWindowTest, ChartTextReadsInADarkPalette) {
    MainWindow w({});
    BreakdownWindow* b = OpenOn(w, QString::fromLatin1(WorkedExample));
    ASSERT_NE(b, nullptr);
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x24));
    dark.setColor(QPalette::WindowText, QColor(0x70, 0x70, 0x70)); // too dim as it is
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x4f, 0x8a));
    dark.setColor(QPalette::Mid, QColor(0x40, 0x40, 0x44));
    b->setPalette(dark);
    const QImage image = b->picChart->grab().toImage();
    // The lightest pixel is the text's, and it reads at 4.5:1 on the background.
    QColor lightest = Qt::black;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)).lightness() > lightest.lightness())
                lightest = QColor(image.pixel(x, y));
    EXPECT_GE(ContrastRatio(lightest, dark.color(QPalette::Window)), 4.5);
}

// What the window shows must be what a fresh breakdown of the tape as it is now gives: after
// every kind of change it follows, nothing of an older tape is read.
void ExpectFollowing(MainWindow& w, BreakdownWindow* b) {
    const auto& entries = w.Doc().Calc().State().Entries;
    const auto calc = LatestRangeCalculation(entries);
    if (!calc) {
        EXPECT_EQ(b->lblSolution->text().toStdString(), words::NoRangeSolution);
        EXPECT_EQ(b->tblItems->model()->rowCount(), 0);
        return;
    }
    b->SettleAll();
    RangeBreakdown fresh(entries, *calc);
    while (fresh.Settle(1000)) {
    }
    const std::vector<ItemRow> rows = BreakdownRows(entries, fresh);
    EXPECT_EQ(b->lblSolution->text().toStdString(), SolutionCaption(entries, *calc));
    ASSERT_EQ(b->tblItems->model()->rowCount(), static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const ItemRow& row = rows[r];
        EXPECT_EQ(Row(b->tblItems, static_cast<int>(r)),
                  (QStringList{
                      QString::fromStdString(row.Item), QString::fromStdString(row.Line),
                      QString::fromStdString(row.SwingLow), QString::fromStdString(row.SwingHigh),
                      QString::fromStdString(row.Gain), QString::fromStdString(row.Share)}))
            << r;
    }
    // The chart's labels, and the text Copy writes, are drawn from the same copy.
    ASSERT_FALSE(b->picChart->Content().Bars.empty());
    EXPECT_TRUE(b->picChart->Content().Bars[0].Label.starts_with(rows[0].Label));
    // The window paints without reading anything stale.
    b->repaint();
}

TEST_F(BreakdownWindowTest, FollowsUndoPasteCorrectionOpenAndNew) {
    TestQuestions ask;
    MainWindow w({}, &ask);
    BreakdownWindow* b = OpenOn(w, LongTape());
    ASSERT_NE(b, nullptr);
    ExpectFollowing(w, b);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("long.quorvane"));
    {
        MainWindow writer({});
        writer.Doc().PasteText(LongTape());
        writer.RunKey(Key::Equals);
        ASSERT_TRUE(writer.Doc().SaveFile(file));
    }

    // A short tape pasted over a long one while gains are still being worked out.
    w.Doc().PasteText(QString::fromLatin1(WorkedExample));
    w.RunKey(Key::Equals);
    ExpectFollowing(w, b);
    w.Doc().Undo();
    ExpectFollowing(w, b);
    w.Doc().Undo();
    ExpectFollowing(w, b);
    w.Doc().Redo();
    w.Doc().Redo();
    ExpectFollowing(w, b);

    // A correction of the first range: every figure changes, the calculation's place does not.
    ask.Correction = [](const CalcEntry& entry, bool) {
        CalcEntry corrected = entry;
        corrected.YText = "09";
        return std::optional<CalcEntry>(corrected);
    };
    ASSERT_TRUE(w.Doc().CorrectAt(0));
    EXPECT_FALSE(b->tblItems->model()
                     ->match(b->tblItems->model()->index(0, 0), Qt::DisplayRole,
                             QStringLiteral("Between 3 and 9"), 1, Qt::MatchExactly)
                     .empty());
    ExpectFollowing(w, b);
    w.Doc().Undo();
    ExpectFollowing(w, b);

    // Open of the long tape, while the window settles the short one's figures; then New.
    ASSERT_TRUE(w.Doc().OpenFile(file));
    ExpectFollowing(w, b);
    w.Doc().New();
    ExpectFollowing(w, b);
    w.Doc().Undo();
    QTest::qWait(100); // an idle turn or two on the long tape
    ExpectFollowing(w, b);
}

// The table keeps the reader's item, not the row number, when new figures reorder the rows.
TEST_F(BreakdownWindowTest, TheCurrentItemStaysCurrentAcrossAReSort) {
    MainWindow w({});
    w.Doc().PasteText(QString::fromLatin1(WorkedExample));
    w.RunKey(Key::Equals);
    const auto& entries = w.Doc().Calc().State().Entries;
    const auto calc = LatestRangeCalculation(entries);
    ASSERT_TRUE(calc);
    RangeBreakdown breakdown(entries, *calc);
    auto copy = std::make_shared<const CalculationCopy>(CopyCalculation(entries, *calc));

    BreakdownModel model(nullptr);
    QTableView table;
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.setModel(&model);
    std::vector<ItemFigures> items = breakdown.Items();
    model.Reset(copy, breakdown.Solution(), items);
    ASSERT_EQ(model.rowCount(), 3);
    const QString reading = Cell(&table, 2, 0); // "Between 700 and 900"
    table.setCurrentIndex(model.index(2, 4));   // which selects its row

    std::reverse(items.begin(), items.end());
    model.Update(items);
    EXPECT_EQ(table.currentIndex().row(), 0);
    EXPECT_EQ(table.currentIndex().column(), 4);
    EXPECT_EQ(table.currentIndex().siblingAtColumn(0).data().toString(), reading);
    const QModelIndexList selected = table.selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].data().toString(), reading);
    // The cells are written from the reordered figures.
    EXPECT_EQ(Cell(&table, 2, 0), "Possibly + 2,000");
    EXPECT_EQ(Cell(&table, 2, 4), "2,000");
}

TEST_F(BreakdownWindowTest, WithNothingToBreakDownItSaysSoOnce) {
    MainWindow w({});
    BreakdownWindow* b = OpenOn(w, QStringLiteral("5\r\n+\r\n3"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->lblSolution->text().toStdString(), words::NoRangeSolution);
    EXPECT_FALSE(b->cmdCopy->isEnabled());
    EXPECT_FALSE(b->cmdSaveChart->isEnabled());
    // The chart writes nothing: the sentence above it is the only one.
    const QImage image = b->picChart->grab().toImage();
    const QRgb background = image.pixel(0, 0);
    int other = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            other += image.pixel(x, y) != background;
    EXPECT_EQ(other, 0);
    // A range solution makes both buttons work.
    w.Doc().PasteText(QString::fromLatin1(WorkedExample));
    w.RunKey(Key::Equals);
    EXPECT_TRUE(b->cmdCopy->isEnabled());
    EXPECT_TRUE(b->cmdSaveChart->isEnabled());
}

// 15-digit bounds: the marks' names and values that are written fit in the chart whole, none
// over another, LOW and HI always among them, and the table's columns hold the whole figures;
// the tooltip and the screen reader have every cell whole.
TEST_F(BreakdownWindowTest, LongNumbersAreNeverCutOrOverlapping) {
    MainWindow w({});
    BreakdownWindow* b =
        OpenOn(w, QStringLiteral("Between -123,456,789,012.345 and 987,654,321,098.765\r\n+\r\n"
                                 "Between .00012345678901 and 876,543,210,987.654\r\nPossibly -\r\n"
                                 "Approximately 555,555,555,555.555 (+-20%)"));
    ASSERT_NE(b, nullptr);
    b->SettleAll();
    for (int width : {420, 680, 1000}) {
        SCOPED_TRACE(width);
        const QSize size(width, b->picChart->heightForWidth(width));
        const std::vector<QRect> rects = b->picChart->MarkTextRects(size);
        ASSERT_GE(rects.size(), 4u);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(rects[i])) << i;
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(rects[i].intersects(rects[j])) << i << " " << j;
        }
        const ChartLayout layout = b->picChart->Layout(width);
        EXPECT_TRUE(layout.MarkShown[0] && layout.MarkShown[4]);
        const QFontMetrics metrics(b->picChart->font());
        for (const ChartText& text : layout.Texts)
            if (text.What == ChartText::Kind::MarkValue) {
                EXPECT_EQ(
                    text.Shown.toStdString(),
                    b->picChart->Content().Marks->Texts[static_cast<std::size_t>(text.Index)]);
                EXPECT_GE(text.Rect.width(), metrics.horizontalAdvance(text.Shown));
            }
    }
    QTableView* table = b->tblItems;
    const QFontMetrics metrics(table->font());
    for (int r = 0; r < table->model()->rowCount(); ++r)
        for (int c = 0; c < table->model()->columnCount(); ++c) {
            const QModelIndex cell = table->model()->index(r, c);
            const QString text = cell.data().toString();
            // Figures whole; an item's words may be cut short on screen.
            if (c > 0) {
                EXPECT_GT(table->columnWidth(c), metrics.horizontalAdvance(text)) << r << " " << c;
            }
            EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), text);
            EXPECT_EQ(cell.data(Qt::AccessibleTextRole).toString(), text);
        }
}

TEST_F(BreakdownWindowTest, OpensBesideTheMainWindowOnItsScreen) {
    if (quorvane::testing::CompositorPlacesAndFocusesWindows())
        GTEST_SKIP() << "Wayland leaves where a window opens to the compositor";
    MainWindow w({});
    w.show();
    const QRect area = w.screen()->availableGeometry();
    w.move(area.topLeft());
    BreakdownWindow* b = OpenOn(w, QString::fromLatin1(WorkedExample));
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->frameGeometry().intersects(w.frameGeometry()))
        << "main " << w.frameGeometry().x() << "," << w.frameGeometry().width() << " breakdown "
        << b->frameGeometry().x() << "," << b->frameGeometry().width() << " screen " << area.width()
        << " min " << b->minimumSizeHint().width();
    EXPECT_TRUE(area.contains(b->frameGeometry()));
    EXPECT_EQ(b->screen(), w.screen());
}

TEST_F(BreakdownWindowTest, SavedChartsCarryTheCalculationAsTitle) {
    MainWindow w({});
    BreakdownWindow* b = OpenOn(w, QString::fromLatin1(WorkedExample));
    ASSERT_NE(b, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString svg = dir.filePath(QStringLiteral("chart.svg"));
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    ASSERT_TRUE(b->SaveChart(svg));
    ASSERT_TRUE(b->SaveChart(png));
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QString title = QStringLiteral(
        "Between 3 and 5 * Between 700 and 900 Possibly + 2,000 = Between 2,100 and 6,500");
    EXPECT_TRUE(text.contains(QStringLiteral("<title>Range Breakdown: ") + title + "</title>"));
    EXPECT_TRUE(text.contains(QStringLiteral(">") + title + "<")) << "drawn over the chart";
    // The PNG has the title's band above the chart.
    const QImage image(png);
    EXPECT_GT(image.height(), 2 * b->picChart->sizeHint().height());
}

TEST_F(BreakdownWindowTest, CtrlCInTheTableCopiesWhatCopyCopies) {
    QUORVANE_SKIP_WITHOUT_CLIPBOARD();
    MainWindow w({});
    BreakdownWindow* b = OpenOn(w, QString::fromLatin1(WorkedExample));
    ASSERT_NE(b, nullptr);
    QApplication::clipboard()->clear();
    b->cmdCopy->click();
    const QString copied = QApplication::clipboard()->text();
    ASSERT_TRUE(copied.contains(QStringLiteral("\r\nItem\tTape line")));
    QApplication::clipboard()->clear();
    ASSERT_TRUE(quorvane::testing::ActivateWindow(b));
    b->tblItems->setFocus();
    b->tblItems->setCurrentIndex(b->tblItems->model()->index(1, 2));
    QTest::keyClick(b->tblItems, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), copied);
}

// Opening is announced once, with the widest item; Ctrl+B again puts the keyboard in the table;
// Escape there goes back to the calculator and leaves the window open; a minimized window comes
// back when asked for.
TEST_F(BreakdownWindowTest, ReachableByEar) {
    MainWindow w({});
    w.show();
    ASSERT_TRUE(quorvane::testing::ActivateWindow(&w));
    w.Doc().PasteText(QString::fromLatin1(WorkedExample));
    w.RunKey(Key::Equals);
    QObject* announcer =
        Child<StatusLabel>(w, "lblStatus")->findChild<QWidget*>(QStringLiteral("announcer"));
    ASSERT_NE(announcer, nullptr);
    QStringList announced;
    quorvane::testing::AccessibilityOn on([&](QAccessibleEvent* event) {
        if (event->object() == announcer && event->type() == QAccessible::ObjectShow)
            announced << QAccessible::queryAccessibleInterface(announcer)->text(QAccessible::Name);
    });
    QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
    BreakdownWindow* b = w.Breakdown();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(announced,
              QStringList{QStringLiteral(
                  "Range Breakdown: 3 items; widest Possibly + 2,000, gain 2,000, 45.5%")});
    EXPECT_EQ(QApplication::activeWindow(), &w);
    if (quorvane::testing::CompositorPlacesAndFocusesWindows())
        GTEST_SKIP() << "Wayland gives the keyboard to another window only on real input";

    QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
    QUORVANE_ASSERT_EVENTUALLY(QApplication::focusWidget() == b->tblItems, 2000);
    EXPECT_EQ(announced.size(), 1) << "announced once";
    // On the first row, for a screen reader to read.
    EXPECT_EQ(b->tblItems->currentIndex().row(), 0);

    QTest::keyClick(b->tblItems, Qt::Key_Escape);
    QUORVANE_ASSERT_EVENTUALLY(QApplication::activeWindow() == &w, 2000);
    EXPECT_TRUE(b->isVisible());

    b->showMinimized();
    ASSERT_TRUE(b->isMinimized());
    QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(b->isMinimized());
    EXPECT_TRUE(b->isVisible());
}

// A chart of `items` bars over a solution from 2,100 to 6,500, its labels as the window writes
// them: short ones, long ones that a column beside the bars cannot hold, or some longer than any
// line.
enum class Labels { Short, Long, LongerThanAnyLine };
ChartContent ChartOf(std::size_t items, Labels labels) {
    CalcEntry solution = FreshEntry();
    solution.Exactly = false;
    solution.Between = true;
    solution.XText = "02100";
    solution.YText = "06500";
    ChartContent content;
    content.Marks = MarksOf(solution);
    for (std::size_t i = 0; i < items; ++i) {
        ChartContent::Bar bar;
        const std::string line = "line " + std::to_string(2 * i + 1) + ": ";
        switch (labels) {
        case Labels::Short:
            bar.Label = line + "Between 3 and 5  36.4%";
            break;
        case Labels::Long:
            bar.Label = line + "Between 123,456,789,012.345 and 987,654,321,098.765  45.5%";
            break;
        case Labels::LongerThanAnyLine:
            bar.Label = line + (i % 2 ? "Possibly + " : "") +
                        "Approximately 123,456,789,012,345 (+-20%) between 1,234,567,890.12345 "
                        "and 9,876,543,210.98765 and 1,111,111,111,111.11 and more  12.5%";
            break;
        }
        const double low = 2100 + 100.0 * static_cast<double>(i % 7);
        bar.Swing = {low, low + 4400.0 / static_cast<double>(i + 1)};
        bar.Unbounded = i == 3;
        content.Bars.push_back(std::move(bar));
    }
    content.MoreItems = items == 40 ? 19620 : 0;
    return content;
}

int Bottom(const ChartLayout& layout) {
    int bottom = 0;
    for (const ChartText& text : layout.Texts)
        bottom = std::max(bottom, text.Rect.bottom());
    for (const QRect& band : layout.Bands)
        bottom = std::max(bottom, band.bottom());
    return bottom;
}

// The chart lays itself out for the width it has, at the scale the process runs at (ctest runs
// these once at scale 1 and once with QT_SCALE_FACTOR=2): its texts never overlap or leave it,
// one row of mark names and one of values, LOW, AVG and HI before the averages, a label cut only
// where a line of its own cannot hold it, and a height that follows the items with no empty band.
TEST_F(BreakdownWindowTest, ChartLayoutFitsEveryWidth) {
    QWidget owner;
    BreakdownChart chart(&owner);
    const QFontMetrics metrics(chart.font());
    const qreal scale = owner.devicePixelRatioF();
    for (Labels labels : {Labels::Short, Labels::Long, Labels::LongerThanAnyLine}) {
        for (int width : {300, 400, 600, 900}) {
            int lastHeight = 0;
            for (std::size_t items : {1u, 4u, 40u}) {
                SCOPED_TRACE(::testing::Message()
                             << "scale " << scale << " labels " << static_cast<int>(labels)
                             << " width " << width << " items " << items);
                chart.SetContent(ChartOf(items, labels));
                const ChartLayout layout = chart.Layout(width);
                const QRect inside(0, 0, width, layout.Height);
                ASSERT_GE(layout.Texts.size(), items + 2);
                for (std::size_t i = 0; i < layout.Texts.size(); ++i) {
                    const ChartText& a = layout.Texts[i];
                    EXPECT_TRUE(inside.contains(a.Rect)) << a.Shown.toStdString();
                    EXPECT_GE(a.Rect.width(), metrics.horizontalAdvance(a.Shown));
                    for (std::size_t j = i + 1; j < layout.Texts.size(); ++j)
                        EXPECT_FALSE(a.Rect.intersects(layout.Texts[j].Rect))
                            << a.Shown.toStdString() << " / "
                            << layout.Texts[j].Shown.toStdString();
                }
                // Names in one row, values in one row.
                std::set<int> nameRows;
                std::set<int> valueRows;
                for (const ChartText& t : layout.Texts) {
                    if (t.What == ChartText::Kind::MarkName)
                        nameRows.insert(t.Rect.top());
                    if (t.What == ChartText::Kind::MarkValue)
                        valueRows.insert(t.Rect.top());
                }
                EXPECT_EQ(nameRows.size(), 1u);
                EXPECT_EQ(valueRows.size(), 1u);
                EXPECT_TRUE(layout.MarkShown[0] && layout.MarkShown[2] && layout.MarkShown[4]);
                // Labels: whole unless even a line across the chart cannot hold them; over their
                // bars when they are on lines of their own.
                EXPECT_GE(layout.LineWidth, width - 30);
                ASSERT_EQ(layout.Bands.size(), items);
                for (const ChartText& t : layout.Texts) {
                    if (t.What != ChartText::Kind::Label)
                        continue;
                    const auto bar = static_cast<std::size_t>(t.Index);
                    if (t.Shown != t.Whole) {
                        EXPECT_TRUE(layout.LabelsAbove);
                        EXPECT_GT(metrics.horizontalAdvance(t.Whole), layout.LineWidth);
                        EXPECT_LE(t.Rect.width(), layout.LineWidth + 1);
                    }
                    if (layout.LabelsAbove) {
                        EXPECT_LT(t.Rect.bottom(), layout.Bands[bar].top());
                        if (bar > 0) {
                            EXPECT_GT(t.Rect.top(), layout.Bands[bar - 1].bottom());
                        }
                    } else {
                        EXPECT_EQ(t.Shown, t.Whole);
                        EXPECT_LT(t.Rect.right(), layout.PlotLeft);
                    }
                }
                if (labels == Labels::LongerThanAnyLine && width <= 600) {
                    EXPECT_TRUE(layout.LabelsAbove);
                }
                if (labels == Labels::Short && width >= 600) {
                    EXPECT_FALSE(layout.LabelsAbove) << "short labels stay beside their bars";
                }
                // As tall as what it holds.
                EXPECT_GT(layout.Height, lastHeight);
                EXPECT_LE(layout.Height - Bottom(layout), 12);
                EXPECT_EQ(chart.heightForWidth(width), layout.Height);
                lastHeight = layout.Height;
            }
        }
    }
}

// Opened on a small screen, in the window as it opens: the chart's area is no taller than the
// chart, and the table shows the gain and share columns whole beside the item's words, which give
// way first and are whole in the tooltip and for the screen reader.
TEST_F(BreakdownWindowTest, AtItsDefaultSizeTheGainAndShareShowWhole) {
    const QString tapes[] = {
        QString::fromLatin1(WorkedExample),
        LongTape(),
        QStringLiteral("Between -123,456,789,012.345 and 987,654,321,098.765\r\n+\r\n"
                       "Between .00012345678901 and 876,543,210,987.654\r\nPossibly -\r\n"
                       "Approximately 555,555,555,555.555 (+-20%)"),
        QStringLiteral("Between 1E+20 and 9.87654321098765E+21\r\nPossibly *\r\n"
                       "Between 123,456,789,012,345 and 987,654,321,098,765"),
    };
    for (const QString& tape : tapes) {
        SCOPED_TRACE(tape.left(60).toStdString());
        MainWindow w({});
        BreakdownWindow* b = OpenOn(w, tape);
        ASSERT_NE(b, nullptr);
        b->SettleAll();
        QApplication::processEvents();
        QTableView* table = b->tblItems;
        const QFontMetrics metrics(table->font());
        const int view = table->viewport()->width();
        for (auto column : {BreakdownColumn::Gain, BreakdownColumn::Share}) {
            const int c = static_cast<int>(column);
            SCOPED_TRACE(c);
            EXPECT_LE(table->columnViewportPosition(c) + table->columnWidth(c), view)
                << "window " << b->width() << " table " << table->width();
            EXPECT_GE(table->columnViewportPosition(c), 0);
            for (int r = 0; r < std::min(table->model()->rowCount(), 40); ++r)
                EXPECT_GT(table->columnWidth(c), metrics.horizontalAdvance(Cell(table, r, c)));
        }
        const QModelIndex item = table->model()->index(0, 0);
        EXPECT_EQ(item.data(Qt::ToolTipRole), item.data());
        EXPECT_EQ(item.data(Qt::AccessibleTextRole), item.data());
        // Made as narrow as it goes, the item's words give way and every figure stays whole.
        b->resize(b->minimumSizeHint().width(), b->height());
        QApplication::processEvents();
        const int narrow = table->viewport()->width();
        for (int c = 1; c < table->model()->columnCount(); ++c) {
            SCOPED_TRACE(c);
            EXPECT_LE(table->columnViewportPosition(c) + table->columnWidth(c), narrow);
            for (int r = 0; r < std::min(table->model()->rowCount(), 40); ++r)
                EXPECT_GT(table->columnWidth(c), metrics.horizontalAdvance(Cell(table, r, c)));
        }
        EXPECT_GE(table->columnWidth(0), 5 * metrics.averageCharWidth());
        // The chart is shown at its own height, with no band below it.
        const int chartHeight = b->picChart->heightForWidth(b->picChart->width());
        EXPECT_EQ(b->picChart->height(), chartHeight);
        EXPECT_TRUE(b->picChart->visibleRegion().boundingRect().height() <= chartHeight);
        auto* area = qobject_cast<QWidget*>(b->picChart->parentWidget()->parentWidget());
        ASSERT_NE(area, nullptr);
        EXPECT_LE(area->height(), chartHeight + 2 * 2 + 2);
    }
}

// A saved picture is as tall as its title and chart, dark on white whatever the desktop's colours.
TEST_F(BreakdownWindowTest, ASavedChartHasNoEmptyBandAndAPaperBackground) {
    MainWindow w({});
    BreakdownWindow* b = OpenOn(w, QString::fromLatin1(WorkedExample));
    ASSERT_NE(b, nullptr);
    QPalette grey = b->palette();
    grey.setColor(QPalette::Window, QColor(0xd0, 0xd0, 0xd0));
    b->setPalette(grey);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    ASSERT_TRUE(b->SaveChart(png));
    const QImage image = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(image.width() - 1, image.height() - 1)), QColor(Qt::white));
    // The last row of ink is near the bottom: at most the chart's margin below it (twice the
    // pixels at scale factor 2).
    int lastInk = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != QColor(Qt::white).rgb())
                lastInk = y;
    EXPECT_GE(lastInk, image.height() - 2 * 16) << image.height();
}

TEST_F(BreakdownWindowTest, SaveChartSuggestsTheTapesNameOrUntitled) {
    MainWindow w({});
    BreakdownWindow* b = OpenOn(w, QString::fromLatin1(WorkedExample));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->SuggestedChartPath(), QStringLiteral("Untitled-breakdown.png"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& name : {QStringLiteral("Kitchen refit.quorvane"),
                                QStringLiteral("quote.v2.txt"), QStringLiteral("estimate")}) {
        SCOPED_TRACE(name.toStdString());
        const QString file = dir.filePath(name);
        ASSERT_TRUE(w.Doc().SaveFile(file));
        const QString base =
            name.left(name.lastIndexOf('.') < 0 ? name.size() : name.lastIndexOf('.'));
        EXPECT_EQ(b->SuggestedChartPath(), dir.filePath(base + QStringLiteral("-breakdown.png")));
    }
}

// Ctrl+B into the table: after the table's own name, the screen reader is told of the cell the
// keyboard lands on, so it reads that row without a move up and down.
TEST_F(BreakdownWindowTest, CtrlBIntoTheTableSaysTheRowItLandsOn) {
    if (quorvane::testing::CompositorPlacesAndFocusesWindows())
        GTEST_SKIP() << "Wayland gives the keyboard to another window only on real input";
    MainWindow w({});
    w.show();
    ASSERT_TRUE(quorvane::testing::ActivateWindow(&w));
    w.Doc().PasteText(QString::fromLatin1(WorkedExample));
    w.RunKey(Key::Equals);
    QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
    BreakdownWindow* b = w.Breakdown();
    ASSERT_NE(b, nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QStringList heard;
        quorvane::testing::AccessibilityOn on([&](QAccessibleEvent* event) {
            if (event->type() != QAccessible::Focus || event->object() != b->tblItems)
                return;
            QAccessibleInterface* table = QAccessible::queryAccessibleInterface(b->tblItems);
            QAccessibleInterface* child =
                event->child() >= 0 ? table->child(event->child()) : nullptr;
            heard << (child ? child->text(QAccessible::Name) : QStringLiteral("(table)"));
        });
        QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
        const QString row = QStringLiteral("Possibly + 2,000");
        QUORVANE_ASSERT_EVENTUALLY(heard.size() >= 2 && heard.back() == row, 2000);
        // Nothing after it takes the reader back to the table's name alone.
        QTest::qWait(100);
        EXPECT_EQ(heard.back(), row) << heard.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(heard.contains(QStringLiteral("(table)")));
        // Back to the calculator for the next round.
        QTest::keyClick(b->tblItems, Qt::Key_Escape);
        QUORVANE_ASSERT_EVENTUALLY(QApplication::activeWindow() == &w, 2000);
    }
}

// Beside the calculator on the side that has the room for its content; where neither side has,
// at the screen's edge on the side with more room, at a readable width, never narrower than its
// content's least, and inside the screen.
TEST_F(BreakdownWindowTest, OpensWhereItFitsTheScreen) {
    if (quorvane::testing::CompositorPlacesAndFocusesWindows())
        GTEST_SKIP() << "Wayland leaves where a window opens to the compositor";
    enum class Place { Left, Centre, Right };
    std::set<std::string> seen;
    for (Place place : {Place::Left, Place::Centre, Place::Right}) {
        SCOPED_TRACE(static_cast<int>(place));
        MainWindow w({});
        w.show();
        const QRect area = w.screen()->availableGeometry();
        const int free = area.width() - w.frameGeometry().width();
        w.move(area.left() + (place == Place::Left     ? 0
                              : place == Place::Centre ? free / 2
                                                       : free),
               area.top());
        BreakdownWindow* b = OpenOn(w, QString::fromLatin1(WorkedExample));
        ASSERT_NE(b, nullptr);
        const QRect main = w.frameGeometry();
        const QRect opened = b->frameGeometry();
        EXPECT_TRUE(area.contains(opened));
        const int least = b->minimumSizeHint().width();
        EXPECT_GE(b->width(), least);
        const bool roomRight = area.right() - main.right() - 8 >= least;
        const bool roomLeft = main.left() - area.left() - 8 >= least;
        if (roomRight) {
            seen.insert("right");
            EXPECT_GT(opened.left(), main.right());
        } else if (roomLeft) {
            seen.insert("left");
            EXPECT_LT(opened.right(), main.left());
        } else {
            seen.insert("over");
            EXPECT_EQ(b->width(), std::min(720, area.width()));
            const bool moreRight = area.right() - main.right() >= main.left() - area.left();
            EXPECT_EQ(moreRight ? opened.right() : opened.left(),
                      moreRight ? area.right() : area.left());
        }
        b->close();
    }
    // The offscreen screen, 800 by 600, has each case.
    if (QGuiApplication::platformName() == QStringLiteral("offscreen")) {
        EXPECT_EQ(seen, (std::set<std::string>{"left", "over", "right"}));
    }
}

// Wide, chart and table stand side by side, the table as wide as its columns; narrowed again,
// the chart is over the table. Either way the chart is as tall as it is at its width.
TEST_F(BreakdownWindowTest, WideItPutsChartAndTableSideBySide) {
    MainWindow w({});
    BreakdownWindow* b = OpenOn(w, QString::fromLatin1(WorkedExample));
    ASSERT_NE(b, nullptr);
    b->SettleAll();
    QWidget* area = b->picChart->parentWidget()->parentWidget();
    for (int width : {1600, 720, 1600}) {
        SCOPED_TRACE(width);
        b->resize(width, 560);
        QApplication::processEvents();
        const QRect chart = area->geometry();
        const QRect table = b->tblItems->geometry();
        if (width == 1600) {
            EXPECT_LT(chart.right(), table.left());
            EXPECT_EQ(chart.top(), table.top());
            EXPECT_GT(chart.width(), BreakdownChart::PreferredWidth);
        } else {
            EXPECT_LT(chart.bottom(), table.top());
        }
        const int last = b->tblItems->model()->columnCount() - 1;
        EXPECT_LE(b->tblItems->columnViewportPosition(last) + b->tblItems->columnWidth(last),
                  b->tblItems->viewport()->width());
        EXPECT_EQ(b->picChart->height(), b->picChart->heightForWidth(b->picChart->width()));
    }
}

} // namespace
} // namespace quorvane::ui
