// The real main window, key by key: for each tape size, the time from a key to the window
// painted (the operation, DisplayText, the tape box with its caret at the end, the status line
// and the repaint), with its percentiles. Run offscreen or under Xvfb:
// Then a full tape's paste, C and undo, and the opening of a full tape's file.
//   bench_window [--sizes 1000,10000,32767] [--keys 400] [--paste-rounds 5] [--open-rounds 5]
//                [--breakdown open|closed]
// With --breakdown the tape ends in a range solution of all but its last few entries, then
// "+ 5", and the Range Breakdown window is open or closed while the keys are measured.
#include "BenchSupport.h"
#include "ui/MainWindow.h"
#include "ui/TapeBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The correction dialog answered at once; every other question as a person would see it.
class AnsweredQuestions : public quorvane::ui::DialogQuestions {
public:
    AnsweredQuestions() : DialogQuestions(nullptr) {}
    std::function<std::optional<quorvane::CalcEntry>(const quorvane::CalcEntry&)> Correction;
    std::optional<quorvane::CalcEntry> AskCorrection(const quorvane::CalcEntry& entry,
                                                     bool sign) override {
        return Correction ? Correction(entry) : DialogQuestions::AskCorrection(entry, sign);
    }
};

// Counts the tape box's paints, to show that each measured key includes its painting.
struct PaintCounter : QObject {
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        Paints += event->type() == QEvent::Paint;
        return false;
    }
};

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * double(v.size())));
    return v[i];
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    std::vector<int> sizes = {1000, 10000, 32767};
    int keys = 400;
    int pasteRounds = 5;
    int openRounds = 5;
    std::string breakdown; // empty: the plain tape, without a solution
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--keys") == 0)
            keys = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--paste-rounds") == 0)
            pasteRounds = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--open-rounds") == 0)
            openRounds = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--breakdown") == 0)
            breakdown = argv[i + 1];
        if (std::strcmp(argv[i], "--sizes") == 0) {
            sizes.clear();
            for (const QString& s : QString::fromLatin1(argv[i + 1]).split(QLatin1Char(',')))
                sizes.push_back(s.toInt());
        }
    }
    std::printf("platform %s; %d keys a size (a digit, Back, +, CE in turn)%s\n",
                qPrintable(QGuiApplication::platformName()), keys,
                breakdown.empty()
                    ? ""
                    : (breakdown == "open" ? "; after a range solution, breakdown open"
                                           : "; after a range solution, breakdown closed"));
    std::printf("%8s %10s %10s %10s %10s %10s\n", "entries", "p50 ms", "p95 ms", "p99 ms", "max ms",
                "paints/key");
    int failures = 0;
    for (int size : sizes) {
        quorvane::ui::MainWindow window({});
        window.show();
        if (breakdown.empty()) {
            window.Doc().PasteText(QString::fromStdString(quorvane::bench::TapeTextOf(size)));
        } else {
            using quorvane::Key;
            window.Doc().PasteText(QString::fromStdString(quorvane::bench::TapeTextOf(size - 4)));
            for (Key k : {Key::Equals, Key::Plus, Key::D5})
                window.RunKey(k);
            if (breakdown == "open")
                window.ShowBreakdown();
        }
        QApplication::processEvents();
        std::vector<double> times;
        QElapsedTimer timer;
        PaintCounter counter;
        window.findChild<quorvane::ui::TapeBox*>(QStringLiteral("txtDisplay"))
            ->viewport()
            ->installEventFilter(&counter);
        for (int k = 0; k < keys; ++k) {
            using quorvane::Key;
            // A digit, Back, a sign (a new line) and CE: the tape keeps its length.
            static const Key cycle[] = {Key::D7, Key::Back, Key::Plus, Key::CE};
            timer.start();
            window.RunKey(cycle[k % 4]);
            // Deliver the update requests: the changed controls paint and go to the screen.
            QApplication::sendPostedEvents();
            QApplication::processEvents();
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        // The box must still show exactly the calculator's text.
        if (window.findChild<quorvane::ui::TapeBox*>(QStringLiteral("txtDisplay"))->ShownText() !=
                window.Doc().Text() ||
            !window.findChild<quorvane::ui::TapeBox*>(QStringLiteral("txtDisplay"))
                 ->textCursor()
                 .atEnd())
            ++failures;
        std::printf("%8d %10.3f %10.3f %10.3f %10.3f %10.2f\n", size, Percentile(times, 0.5),
                    Percentile(times, 0.95), Percentile(times, 0.99),
                    *std::max_element(times.begin(), times.end()), double(counter.Paints) / keys);
    }
    // Paste of a full tape's copy from the clipboard, then C, then its undo: each to the window
    // painted.
    if (pasteRounds > 0) {
        quorvane::ui::MainWindow window({});
        window.show();
        window.Doc().PasteText(QString::fromStdString(
            quorvane::bench::TapeTextOf(quorvane::CalcState::MaxEntries - 1)));
        window.RunKey(quorvane::Key::Plus);
        QApplication::processEvents();
        window.Copy();
        const std::string copy = window.Doc().Text();
        std::vector<double> paste, undo;
        for (int round = 0; round < pasteRounds; ++round) {
            window.RunKey(quorvane::Key::C);
            QApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            window.Paste();
            QApplication::sendPostedEvents();
            QApplication::processEvents();
            paste.push_back(double(timer.nsecsElapsed()) / 1e6);
            window.RunKey(quorvane::Key::C);
            QApplication::processEvents();
            timer.start();
            window.Doc().Undo();
            QApplication::sendPostedEvents();
            QApplication::processEvents();
            undo.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        if (window.findChild<quorvane::ui::TapeBox*>(QStringLiteral("txtDisplay"))->ShownText() !=
            copy)
            ++failures;
        std::printf("paste of a 32,768-entry tape: median %.1f ms; undo of C on it: median %.1f "
                    "ms\n",
                    Percentile(paste, 0.5), Percentile(undo, 0.5));
    }
    // Correcting the first entry of a full tape of 1,000 solutions: every solution is worked out
    // again and the tape shown anew, to the window painted.
    if (pasteRounds > 0) {
        AnsweredQuestions answers;
        quorvane::ui::MainWindow window({}, &answers);
        window.show();
        const std::string tape = quorvane::bench::SolvedTapeTextOf(
            quorvane::CalcState::MaxEntries - 1, quorvane::CalcState::MaxEntries / 1000);
        window.Doc().PasteText(QString::fromStdString(tape));
        QApplication::processEvents();
        int solutions = 0;
        for (const quorvane::CalcEntry& e : window.Doc().Calc().State().Entries)
            solutions += e.Sign == '=';
        bool toggle = false;
        answers.Correction = [&](const quorvane::CalcEntry& entry) {
            quorvane::CalcEntry corrected = entry;
            corrected.XText = toggle ? "012.5" : "013.5";
            return std::optional<quorvane::CalcEntry>(corrected);
        };
        std::vector<double> correct;
        for (int round = 0; round < 2 * pasteRounds; ++round) {
            toggle = !toggle;
            QElapsedTimer timer;
            timer.start();
            if (!window.Doc().CorrectAt(0))
                ++failures;
            QApplication::sendPostedEvents();
            QApplication::processEvents();
            correct.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        if (window.findChild<quorvane::ui::TapeBox*>(QStringLiteral("txtDisplay"))->ShownText() !=
            window.Doc().Text())
            ++failures;
        std::printf("correcting the first entry of a %zu-entry tape with %d solutions: median "
                    "%.1f ms, max %.1f ms\n",
                    window.Doc().Calc().State().Entries.size(), solutions, Percentile(correct, 0.5),
                    *std::max_element(correct.begin(), correct.end()));
    }
    // Opening a full tape's file, saved by the window itself, into a window showing a new
    // tape: from the command to the window painted. The goal is under 100 ms.
    if (openRounds > 0) {
        const std::string full = quorvane::bench::SolvedTapeTextOf(
            quorvane::CalcState::MaxEntries - 1, quorvane::CalcState::MaxEntries / 1000);
        const int solutions = static_cast<int>(std::count(full.begin(), full.end(), '='));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("full.quorvane"));
        std::string saved;
        {
            quorvane::ui::MainWindow writer({});
            writer.Doc().PasteText(QString::fromStdString(full));
            if (!writer.Doc().SaveFile(path))
                ++failures;
            saved = writer.Doc().Text();
        }
        quorvane::ui::MainWindow window({});
        window.show();
        QApplication::processEvents();
        std::vector<double> open;
        for (int round = 0; round < openRounds; ++round) {
            window.Doc().New();
            QApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            if (!window.Doc().OpenFile(path))
                ++failures;
            QApplication::sendPostedEvents();
            QApplication::processEvents();
            open.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        if (window.findChild<quorvane::ui::TapeBox*>(QStringLiteral("txtDisplay"))->ShownText() !=
                saved ||
            window.Doc().Calc().State().Entries.size() != quorvane::CalcState::MaxEntries - 1)
            ++failures;
        std::printf("open of a %zu-entry file with %d solutions (%.1f MB): median %.1f ms, max "
                    "%.1f ms (goal: under 100 ms)\n",
                    window.Doc().Calc().State().Entries.size(), solutions,
                    double(saved.size()) / 1e6, Percentile(open, 0.5),
                    *std::max_element(open.begin(), open.end()));
    }
    if (failures)
        std::printf("the tape box did not show the display text\n");
    return failures ? 1 : 0;
}
