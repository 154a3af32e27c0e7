// The real main window, key by key: for each tape size, the time from a key to the window
// painted (the operation, DisplayText, the tape box with its caret at the end, the status line
// and the repaint), with its percentiles. Run offscreen or under Xvfb:
// Then a full tape's paste, C and undo, and the opening of a full tape's file.
//   bench_window [--sizes 1000,10000,32767] [--keys 400] [--paste-rounds 5] [--open-rounds 5]
//                [--breakdown open|closed]
// With --breakdown the tape ends in a range solution of all but its last few entries, then
// "+ 5", and the Range Breakdown window is open or closed while the keys are measured.
//   bench_window --settle-keys 300 [--breakdown closed]
// Keys while the Range Breakdown window settles the gains of a calculation of about 20,000
// items: each key arrives at a random moment, as typing does, and is timed from its arrival to
// the window painted, its wait behind the window's work included.
#include "BenchSupport.h"
#include "ui/MainWindow.h"
#include "ui/TapeBox.h"

#include "ui/BreakdownWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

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

using Clock = std::chrono::steady_clock;

// A key that arrived at `Arrived`, posted from the typist's thread.
struct KeyArrival : QEvent {
    static inline const QEvent::Type Kind = static_cast<QEvent::Type>(QEvent::registerEventType());
    KeyArrival(quorvane::Key key, Clock::time_point arrived)
        : QEvent(Kind), Key(key), Arrived(arrived) {}
    quorvane::Key Key;
    Clock::time_point Arrived;
};

// Runs each arriving key on the window and paints it; records the time from its arrival.
struct KeyReceiver : QObject {
    quorvane::ui::MainWindow* Window = nullptr;
    std::vector<double> Waits; // from arrival to painted
    std::vector<double> Held;  // from arrival to the key's handling: the window's work before it
    std::vector<bool> Pending; // the key arrived while gains were still being worked out
    bool event(QEvent* event) override {
        if (event->type() != KeyArrival::Kind)
            return QObject::event(event);
        const auto* arrival = static_cast<KeyArrival*>(event);
        Held.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - arrival->Arrived).count());
        const quorvane::ui::BreakdownWindow* b = Window->Breakdown();
        Pending.push_back(b && b->isVisible() && b->Breakdown() && !b->Breakdown()->Complete());
        Window->RunKey(arrival->Key);
        QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        Waits.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - arrival->Arrived).count());
        return true;
    }
};

// A calculation of `entries` entries in which every number is uncertain and about one sign in
// five possible: about 20,000 items on a full tape.
std::string ManyItemsTapeText(int entries) {
    std::vector<quorvane::CalcEntry> tape(static_cast<std::size_t>(entries),
                                          quorvane::FreshEntry());
    for (int i = 0; i < entries; ++i) {
        quorvane::CalcEntry& e = tape[static_cast<std::size_t>(i)];
        if (i % 2 == 1) {
            e.Sign = (i / 2) % 2 == 0 ? '+' : '-';
            e.Definitely = (i / 2) % 9 != 2 && (i / 2) % 9 != 6;
            continue;
        }
        e.Exactly = false;
        if ((i / 2) % 2 == 0) {
            e.Margin = 10;
            e.XText = "0" + std::to_string(1 + i % 13) + ".5";
        } else {
            e.Between = true;
            e.XText = "01";
            e.YText = "0" + std::to_string(2 + i % 5) + ".25";
        }
    }
    return quorvane::BuildDisplayText(tape);
}

// Keys at random moments while the breakdown works out its gains; returns the failures.
int MeasureKeysWhileSettling(int keys, bool open) {
    using quorvane::Key;
    quorvane::ui::MainWindow window({});
    window.show();
    window.PasteText(
        QString::fromStdString(ManyItemsTapeText(quorvane::CalcState::MaxEntries - 4)));
    for (Key k : {Key::Equals, Key::Plus, Key::D5})
        window.RunKey(k);
    // Closed, the same keys show what the machine itself adds.
    window.ShowBreakdown();
    QApplication::processEvents();
    const std::size_t items = window.Breakdown()->Breakdown()->Items().size();
    if (!open)
        window.Breakdown()->close();
    KeyReceiver receiver;
    receiver.Window = &window;
    std::atomic<bool> stop = false;
    // The typist: a key every 10 to 250 ms, so the window sometimes works between two keys and
    // sometimes not.
    std::thread typist([&] {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> pause(10, 250);
        static const Key cycle[] = {Key::D7, Key::Back, Key::Plus, Key::CE};
        for (int k = 0; k < keys && !stop; ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
            QCoreApplication::postEvent(&receiver, new KeyArrival(cycle[k % 4], Clock::now()));
        }
    });
    while (static_cast<int>(receiver.Waits.size()) < keys)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    stop = true;
    typist.join();
    auto report = [&](const char* what, const std::vector<double>& all, bool pendingOnly) {
        std::vector<double> v;
        for (std::size_t k = 0; k < all.size(); ++k)
            if (!pendingOnly || receiver.Pending[k])
                v.push_back(all[k]);
        if (v.empty())
            return;
        std::printf("  %-34s %4zu keys: p50 %.3f ms, p95 %.3f ms, p99 %.3f ms, max %.3f ms\n", what,
                    v.size(), Percentile(v, 0.5), Percentile(v, 0.95), Percentile(v, 0.99),
                    *std::max_element(v.begin(), v.end()));
    };
    std::printf("%zu items, breakdown %s, %d keys\n", items, open ? "open" : "closed", keys);
    report("held up before the key runs", receiver.Held, false);
    report("  of those while gains pending", receiver.Held, true);
    report("arrival to painted", receiver.Waits, false);
    report("  of those while gains pending", receiver.Waits, true);
    return window.txtDisplay->ShownText() == window.DisplayText() ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    std::vector<int> sizes = {1000, 10000, 32767};
    int keys = 400;
    int pasteRounds = 5;
    int openRounds = 5;
    int settleKeys = 0;
    std::string breakdown; // empty: the plain tape, without a solution
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--keys") == 0)
            keys = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--paste-rounds") == 0)
            pasteRounds = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--open-rounds") == 0)
            openRounds = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--settle-keys") == 0)
            settleKeys = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--breakdown") == 0)
            breakdown = argv[i + 1];
        if (std::strcmp(argv[i], "--sizes") == 0) {
            sizes.clear();
            for (const QString& s : QString::fromLatin1(argv[i + 1]).split(QLatin1Char(',')))
                sizes.push_back(s.toInt());
        }
    }
    if (settleKeys > 0) {
        std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
        return MeasureKeysWhileSettling(settleKeys, breakdown != "closed");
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
            window.PasteText(QString::fromStdString(quorvane::bench::TapeTextOf(size)));
        } else {
            using quorvane::Key;
            window.PasteText(QString::fromStdString(quorvane::bench::TapeTextOf(size - 4)));
            for (Key k : {Key::Equals, Key::Plus, Key::D5})
                window.RunKey(k);
            if (breakdown == "open")
                window.ShowBreakdown();
        }
        QApplication::processEvents();
        std::vector<double> times;
        QElapsedTimer timer;
        PaintCounter counter;
        window.txtDisplay->viewport()->installEventFilter(&counter);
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
        if (window.txtDisplay->ShownText() != window.DisplayText() ||
            !window.txtDisplay->textCursor().atEnd())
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
        window.PasteText(QString::fromStdString(
            quorvane::bench::TapeTextOf(quorvane::CalcState::MaxEntries - 1)));
        window.RunKey(quorvane::Key::Plus);
        QApplication::processEvents();
        window.Copy();
        const std::string copy = window.DisplayText();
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
            window.Undo();
            QApplication::sendPostedEvents();
            QApplication::processEvents();
            undo.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        if (window.txtDisplay->ShownText() != copy)
            ++failures;
        std::printf("paste of a 32,768-entry tape: median %.1f ms; undo of C on it: median %.1f "
                    "ms\n",
                    Percentile(paste, 0.5), Percentile(undo, 0.5));
    }
    // Correcting the first entry of a full tape of 1,000 solutions: every solution is worked out
    // again and the tape shown anew, to the window painted.
    if (pasteRounds > 0) {
        quorvane::ui::MainWindow window({});
        window.show();
        const std::string tape = quorvane::bench::SolvedTapeTextOf(
            quorvane::CalcState::MaxEntries - 1, quorvane::CalcState::MaxEntries / 1000);
        window.PasteText(QString::fromStdString(tape));
        QApplication::processEvents();
        int solutions = 0;
        for (const quorvane::CalcEntry& e : window.Calc().State().Entries)
            solutions += e.Sign == '=';
        bool toggle = false;
        window.CorrectionAsker = [&](const quorvane::CalcEntry& entry, bool) {
            quorvane::CalcEntry corrected = entry;
            corrected.XText = toggle ? "012.5" : "013.5";
            return std::optional<quorvane::CalcEntry>(corrected);
        };
        std::vector<double> correct;
        for (int round = 0; round < 2 * pasteRounds; ++round) {
            toggle = !toggle;
            QElapsedTimer timer;
            timer.start();
            if (!window.CorrectEntryAt(0))
                ++failures;
            QApplication::sendPostedEvents();
            QApplication::processEvents();
            correct.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        if (window.txtDisplay->ShownText() != window.DisplayText())
            ++failures;
        std::printf("correcting the first entry of a %zu-entry tape with %d solutions: median "
                    "%.1f ms, max %.1f ms\n",
                    window.Calc().State().Entries.size(), solutions, Percentile(correct, 0.5),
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
            writer.PasteText(QString::fromStdString(full));
            if (!writer.SaveFile(path))
                ++failures;
            saved = writer.txtDisplay->ShownText();
        }
        quorvane::ui::MainWindow window({});
        window.show();
        QApplication::processEvents();
        std::vector<double> open;
        for (int round = 0; round < openRounds; ++round) {
            window.New();
            QApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            if (!window.OpenFile(path))
                ++failures;
            QApplication::sendPostedEvents();
            QApplication::processEvents();
            open.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        if (window.txtDisplay->ShownText() != saved ||
            window.Calc().State().Entries.size() != quorvane::CalcState::MaxEntries - 1)
            ++failures;
        std::printf("open of a %zu-entry file with %d solutions (%.1f MB): median %.1f ms, max "
                    "%.1f ms (goal: under 100 ms)\n",
                    window.Calc().State().Entries.size(), solutions, double(saved.size()) / 1e6,
                    Percentile(open, 0.5), *std::max_element(open.begin(), open.end()));
    }
    if (failures)
        std::printf("the tape box did not show the display text\n");
    return failures ? 1 : 0;
}
