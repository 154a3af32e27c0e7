// The real main window, key by key: for each tape size, the time from a key to the window
// painted (the operation, DisplayText, the tape box with its caret at the end, the status line
// and the repaint), with its percentiles. Run offscreen or under Xvfb:
// Then, on a full tape (32,767 entries with 1,023 solutions): its paste, New (the C key's
// step), the undo of C, the correction of its first entry and the opening of its file, each
// with its median and 95th percentile; and first of all the resident memory of the window with
// that tape against the empty window.
//   bench_window [--sizes 1000,10000,32767] [--keys 400] [--paste-rounds 10] [--open-rounds 10]
//                [--breakdown open|closed] [--memory-only 1] [--named 1]
// With --breakdown the tape ends in a range solution of all but its last few entries, then
// "+ 5", and the Range Breakdown window is open or closed while the keys are measured. With
// --named every number of the measured tapes carries a name.
//   bench_window --journal-keys 2000
// Key to paint at a full tape with the recovery journal kept and without it, in turns.
//   bench_window --settle-keys 300 [--breakdown closed]
// Keys while the Range Breakdown window settles the gains of a calculation of about 20,000
// items: each key arrives at a random moment, as typing does, and is timed from its arrival to
// the window painted, its wait behind the window's work included.
#include "BenchSupport.h"
#include "ui/MainWindow.h"
#include "ui/TapeBox.h"
#include "ui/dialogs/Questions.h"

#include "ui/breakdown/BreakdownWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

quorvane::ui::TapeBox* TapeOf(QWidget& window) {
    return window.findChild<quorvane::ui::TapeBox*>(QStringLiteral("txtDisplay"));
}

// The correction dialog answered at once; every other question as a person would see it.
class AnsweredQuestions : public quorvane::ui::DialogQuestions {
public:
    AnsweredQuestions() : DialogQuestions(nullptr) {}
    std::function<std::optional<quorvane::CalcEntry>(const quorvane::CalcEntry&)> Correction;
    bool AskCorrection(const quorvane::document::CorrectionAsk& ask) override {
        if (!Correction)
            return DialogQuestions::AskCorrection(ask);
        const std::optional<quorvane::CalcEntry> corrected = Correction(ask.Entry);
        return corrected && !ask.Apply(*corrected);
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

// The process's resident memory in KiB, from /proc/self/status; 0 where there is none. Freed
// heap goes back to the system first, so that only memory in use counts.
long ResidentKiB() {
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray all = status.readAll();
    const qsizetype at = all.indexOf("VmRSS:");
    if (at < 0)
        return 0;
    const char* p = all.constData() + at + 6;
    const char* end = all.constData() + all.size();
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    long kib = 0;
    std::from_chars(p, end, kib);
    return kib;
}

// The full tape of the measurements: 32,767 entries with 1,023 solutions.
std::string FullTape() {
    return quorvane::bench::SolvedTapeTextOf(quorvane::CalcState::MaxEntries - 1,
                                             quorvane::CalcState::MaxEntries / 1000);
}

// The same tape with every number named ("item 1", "item 2", ...), as an estimate of named
// items: each number's line gains a tab and its name.
std::string NamedTape(const std::string& text) {
    std::string named;
    named.reserve(text.size() * 2);
    std::size_t start = 0;
    for (std::size_t line = 0; start <= text.size(); ++line) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        named.append(text, start, end - start);
        if (line % 2 == 0)
            named += "\titem " + std::to_string(line / 2 + 1);
        if (end == text.size())
            break;
        named += "\r\n";
        start = end + 2;
    }
    return named;
}

void Report(const char* what, const std::vector<double>& times) {
    std::printf("%-52s median %8.2f ms  p95 %8.2f ms  max %8.2f ms\n", what, Percentile(times, 0.5),
                Percentile(times, 0.95), *std::max_element(times.begin(), times.end()));
}

// Runs the posted events: the changed controls paint and go to the screen.
void Paint() {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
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
    window.Doc().PasteText(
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
    return TapeOf(window)->ShownText() == window.Doc().Text() ? 0 : 1;
}

} // namespace

// Key to paint at a full tape with the recovery journal kept and without it, in turns of 100
// keys so that both see the same machine: two windows, one of whose documents keeps no
// journal.
void MeasureJournal(int keys) {
    using quorvane::Key;
    std::vector<double> times[2];
    std::unique_ptr<quorvane::ui::MainWindow> windows[2];
    for (int i = 0; i < 2; ++i) {
        windows[i] = std::make_unique<quorvane::ui::MainWindow>(
            QStringList{}, nullptr,
            i == 0 ? quorvane::ui::WithJournal() : quorvane::document::Document::Options{});
        windows[i]->show();
        windows[i]->Doc().PasteText(QString::fromStdString(
            quorvane::bench::TapeTextOf(quorvane::CalcState::MaxEntries - 1)));
    }
    Paint();
    static const Key cycle[] = {Key::D7, Key::Back, Key::Plus, Key::CE};
    QElapsedTimer timer;
    for (int k = 0; k < 2 * keys; ++k) {
        const int which = (k / 100) % 2;
        timer.start();
        windows[which]->RunKey(cycle[k % 4]);
        Paint();
        times[which].push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    for (int i = 0; i < 2; ++i)
        std::printf("key to paint at 32,767 entries, recovery journal %s: p50 %.3f ms, p95 %.3f "
                    "ms, p99 %.3f ms\n",
                    i == 0 ? "on " : "off", Percentile(times[i], 0.5), Percentile(times[i], 0.95),
                    Percentile(times[i], 0.99));
}

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Its windows are not the user's: their crash journals go to a folder of their own.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    std::vector<int> sizes = {1000, 10000, 32767};
    int keys = 400;
    int pasteRounds = 10;
    int openRounds = 10;
    int settleKeys = 0;
    int journalKeys = 0;
    std::string breakdown; // empty: the plain tape, without a solution
    bool memoryOnly = false;
    bool named = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--keys") == 0)
            keys = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--paste-rounds") == 0)
            pasteRounds = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--open-rounds") == 0)
            openRounds = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--named") == 0)
            named = std::strcmp(argv[i + 1], "0") != 0;
        if (std::strcmp(argv[i], "--memory-only") == 0)
            memoryOnly = std::strcmp(argv[i + 1], "0") != 0;
        if (std::strcmp(argv[i], "--settle-keys") == 0)
            settleKeys = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--journal-keys") == 0)
            journalKeys = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--breakdown") == 0)
            breakdown = argv[i + 1];
        if (std::strcmp(argv[i], "--sizes") == 0) {
            sizes.clear();
            for (const QString& s : QString::fromLatin1(argv[i + 1]).split(QLatin1Char(',')))
                sizes.push_back(s.toInt());
        }
    }
    if (journalKeys > 0) {
        MeasureJournal(journalKeys);
        return 0;
    }
    if (settleKeys > 0) {
        std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
        return MeasureKeysWhileSettling(settleKeys, breakdown != "closed");
    }
    const std::string full = FullTape();
    {
        // Memory first, in a fresh heap: the empty window, then the same with the full tape.
        quorvane::ui::MainWindow window({});
        window.show();
        Paint();
        const long empty = ResidentKiB();
        window.Doc().PasteText(QString::fromStdString(full));
        Paint();
        const long loaded = ResidentKiB();
        std::printf("resident memory: empty window %.1f MiB, with the full tape %.1f MiB "
                    "(%.2fx)\n",
                    double(empty) / 1024, double(loaded) / 1024,
                    empty ? double(loaded) / double(empty) : 0.0);
    }
    {
        // Then, in a window of its own, a range calculation of 16,000 numbers with its Range
        // Breakdown open and settled.
        quorvane::ui::MainWindow window({});
        window.show();
        Paint();
        const long empty = ResidentKiB();
        window.Doc().PasteText(
            QString::fromStdString(ManyItemsTapeText(quorvane::CalcState::MaxEntries - 4)));
        window.RunKey(quorvane::Key::Equals);
        window.ShowBreakdown();
        window.Breakdown()->SettleAll();
        Paint();
        const long breakdown = ResidentKiB();
        std::printf("resident memory with the breakdown of %zu items open: %.1f MiB (%.2fx)\n",
                    window.Breakdown()->Breakdown()->Items().size(), double(breakdown) / 1024,
                    empty ? double(breakdown) / double(empty) : 0.0);
    }
    if (memoryOnly)
        return 0;
    std::printf(
        "platform %s; %d keys a size (a digit, Back, +, CE in turn)%s%s\n",
        qPrintable(QGuiApplication::platformName()), keys, named ? "; every number named" : "",
        breakdown.empty() ? ""
                          : (breakdown == "open" ? "; after a range solution, breakdown open"
                                                 : "; after a range solution, breakdown closed"));
    std::printf("%8s %10s %10s %10s %10s %10s\n", "entries", "p50 ms", "p95 ms", "p99 ms", "max ms",
                "paints/key");
    int failures = 0;
    for (int size : sizes) {
        quorvane::ui::MainWindow window({});
        window.show();
        if (breakdown.empty()) {
            const std::string tape = quorvane::bench::TapeTextOf(size);
            window.Doc().PasteText(QString::fromStdString(named ? NamedTape(tape) : tape));
            if (named && window.Doc().State().Entries.front().Name != "item 1")
                ++failures;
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
        TapeOf(window)->viewport()->installEventFilter(&counter);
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
        if (TapeOf(window)->ShownText() != window.Doc().Text() ||
            TapeOf(window)->CaretOffset() != TapeOf(window)->CharacterCount())
            ++failures;
        std::printf("%8d %10.3f %10.3f %10.3f %10.3f %10.2f\n", size, Percentile(times, 0.5),
                    Percentile(times, 0.95), Percentile(times, 0.99),
                    *std::max_element(times.begin(), times.end()), double(counter.Paints) / keys);
    }
    // Paste of a full tape's copy from the clipboard, New (the C key's step) and the undo of C:
    // each to the window painted.
    if (pasteRounds > 0) {
        quorvane::ui::MainWindow window({});
        window.show();
        window.Doc().PasteText(QString::fromStdString(full));
        Paint();
        window.Copy();
        const std::string copy = window.Doc().Text();
        std::vector<double> paste, fresh, undo;
        for (int round = 0; round < pasteRounds; ++round) {
            QElapsedTimer timer;
            timer.start();
            window.Doc().New();
            Paint();
            fresh.push_back(double(timer.nsecsElapsed()) / 1e6);
            timer.start();
            window.Paste();
            Paint();
            paste.push_back(double(timer.nsecsElapsed()) / 1e6);
            window.RunKey(quorvane::Key::C);
            Paint();
            timer.start();
            window.Doc().Undo();
            Paint();
            undo.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        if (TapeOf(window)->ShownText() != copy)
            ++failures;
        Report("paste of the full tape:", paste);
        Report("New (C) on the full tape:", fresh);
        Report("undo of C on the full tape:", undo);
    }
    // Correcting the first entry of a full tape of 1,000 solutions: every solution is worked out
    // again and the tape shown anew, to the window painted.
    if (pasteRounds > 0) {
        AnsweredQuestions answers;
        quorvane::ui::MainWindow window({}, &answers);
        window.show();
        window.Doc().PasteText(QString::fromStdString(full));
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
        std::vector<double> correct, undo;
        for (int round = 0; round < 2 * pasteRounds; ++round) {
            toggle = !toggle;
            QElapsedTimer timer;
            timer.start();
            if (!window.Doc().CorrectAt(0))
                ++failures;
            Paint();
            correct.push_back(double(timer.nsecsElapsed()) / 1e6);
            // Every other round the correction is taken back with Ctrl+Z, and put again.
            if (round % 2 == 1) {
                timer.start();
                if (!window.Doc().Undo())
                    ++failures;
                Paint();
                undo.push_back(double(timer.nsecsElapsed()) / 1e6);
                window.Doc().Redo();
                Paint();
            }
        }
        if (TapeOf(window)->ShownText() != window.Doc().Text())
            ++failures;
        std::printf("full tape: %zu entries, %d solutions\n",
                    window.Doc().Calc().State().Entries.size(), solutions);
        Report("correcting the first entry of the full tape:", correct);
        Report("Ctrl+Z of that correction:", undo);
    }
    // Opening a full tape's file, saved by the window itself, into a window showing a new
    // tape: from the command to the window painted. The goal is under 100 ms.
    if (openRounds > 0) {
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
            Paint();
            open.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        if (TapeOf(window)->ShownText() != saved ||
            window.Doc().Calc().State().Entries.size() != quorvane::CalcState::MaxEntries - 1)
            ++failures;
        std::printf("file of %zu entries with %d solutions, %.1f MB\n",
                    window.Doc().Calc().State().Entries.size(), solutions,
                    double(saved.size()) / 1e6);
        Report("open of the full tape's file:", open);
    }
    // The tape box's own share of those commands: the full tape shown in place of a new one
    // and back, and the first line changed, each to the box painted.
    if (pasteRounds > 0) {
        quorvane::ui::MainWindow reference({});
        quorvane::ui::TapeBox box;
        box.resize(TapeOf(reference)->size());
        box.show();
        Paint();
        std::string changed = full;
        changed[0] = changed[0] == '9' ? '8' : '9';
        std::vector<double> whole, fresh, first;
        for (int round = 0; round < 2 * pasteRounds; ++round) {
            QElapsedTimer timer;
            timer.start();
            box.ShowText(full, full.size());
            Paint();
            whole.push_back(double(timer.nsecsElapsed()) / 1e6);
            timer.start();
            box.ShowText(changed, changed.size());
            Paint();
            first.push_back(double(timer.nsecsElapsed()) / 1e6);
            timer.start();
            box.ShowText("0", 1);
            Paint();
            fresh.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        Report("tape box alone: the full tape after a new one:", whole);
        Report("tape box alone: its first line changed:", first);
        Report("tape box alone: a new tape after the full one:", fresh);
    }
    if (failures)
        std::printf("the tape box did not show the display text\n");
    return failures ? 1 : 0;
}
