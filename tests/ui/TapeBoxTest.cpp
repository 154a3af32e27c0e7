#include "ui/TapeBox.h"
#include "support/WidgetTest.h"

#include <QTextBlock>
#include <gtest/gtest.h>

#include <random>

namespace quorvane::ui {
namespace {

using TapeBoxTest = quorvane::testing::WidgetTest;

QString Expected(const std::string& text) {
    return QString::fromStdString(text).remove(QLatin1Char('\r'));
}

// The box changes only the lines that differ; whatever the change, it must end up showing
// exactly the new text with the caret at its end.
TEST_F(TapeBoxTest, ShowsEveryTextExactlyWhateverChanged) {
    TapeBox box;
    box.ShowText("0\r\n", 0);
    EXPECT_EQ(box.toPlainText(), "0\n");
    std::mt19937 random(7);
    std::vector<std::string> lines = {"0"};
    auto join = [&] {
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i)
            text += (i ? "\r\n" : "") + lines[i];
        return text;
    };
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
        const std::string text = join();
        box.ShowText(text, text.size());
        ASSERT_EQ(box.toPlainText(), Expected(text)) << "step " << step;
        ASSERT_EQ(box.ShownText(), text);
        ASSERT_TRUE(box.textCursor().atEnd());
        ASSERT_EQ(box.document()->blockCount(), static_cast<int>(lines.size()));
    }
}

TEST_F(TapeBoxTest, CaretStandsWhereItIsPut) {
    TapeBox box;
    box.ShowText("12\r\n+\r\n3", 5);
    EXPECT_EQ(box.textCursor().position(), 4);
    box.ShowText("12\r\n+\r\n3", 8);
    EXPECT_TRUE(box.textCursor().atEnd());
}

} // namespace
} // namespace quorvane::ui
