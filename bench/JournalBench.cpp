// The recovery journal at a full tape: what it costs the interface thread, where a key waits.
//   bench_journal [--entries 32767] [--changes 400] [--rounds 20]
// 1. Changed() after a key: the caller's copy of the tape text, and the call itself.
// 2. The write: the longest single pass of the interface thread's event loop while the timer
//    fires and the journal is written on its own thread (wall time, and the interface thread's
//    own CPU time, which a busy machine does not inflate), against the same loop left idle;
//    and the time to the write committed.
// Each for a full tape of plain entries and one with a range solution every 32 entries.
// 3. For comparison, the same write made on the interface thread.
// 4. At start-up: finding one orphan of that size and reading it back.
#include "BenchSupport.h"
#include "document/RecoveryJournal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * double(v.size())));
    return v[i];
}

double Max(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

double Ms(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// The CPU time of the calling thread alone.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Spins the event loop until `done` or 10 s; the longest pass in wall and thread CPU time.
template <typename Done> std::pair<double, double> LongestPass(Done done) {
    QElapsedTimer total;
    total.start();
    double wall = 0;
    double cpu = 0;
    while (!done() && total.elapsed() < 10000) {
        QElapsedTimer pass;
        pass.start();
        const double cpuStart = ThreadCpuMs();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        cpu = std::max(cpu, ThreadCpuMs() - cpuStart);
        wall = std::max(wall, Ms(pass));
    }
    return {wall, cpu};
}

void Row(const char* what, const std::vector<double>& ms) {
    std::printf("%-46s %9.3f %9.3f %9.3f\n", what, Percentile(ms, 0.5), Percentile(ms, 0.95),
                Max(ms));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    int entries = 32767;
    int changes = 400;
    int rounds = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--entries") == 0)
            entries = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--changes") == 0)
            changes = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::atoi(argv[i + 1]);
    }
    using quorvane::document::JournalTape;
    using quorvane::document::RecoveryJournal;
    const QString file = QStringLiteral("/home/estimator/house.quorvane");
    QTemporaryDir dir;
    int failures = 0;
    const std::pair<const char*, std::string> tapes[] = {
        {"plain", quorvane::bench::TapeTextOf(entries)},
        {"solved", quorvane::bench::SolvedTapeTextOf(entries, 32)},
    };
    for (const auto& [kind, text] : tapes) {
        const std::size_t count = quorvane::ReadPastedText(text).Entries.size();
        std::printf("\na %s tape of %zu entries, %zu bytes of text\n", kind, count, text.size());
        std::printf("%-46s %9s %9s %9s\n", "on the interface thread", "p50 ms", "p95 ms", "max ms");

        // 1. After every key: the text handed over, the timer restarted; nothing is written.
        {
            RecoveryJournal journal(dir.filePath(QStringLiteral("changed")));
            std::vector<double> copy, changed;
            for (int i = 0; i < changes; ++i) {
                QElapsedTimer timer;
                timer.start();
                std::string tape = text;
                copy.push_back(Ms(timer));
                timer.start();
                journal.Changed(
                    [tape = std::move(tape), file] {
                        return JournalTape{tape, file, {}};
                    },
                    true);
                changed.push_back(Ms(timer));
            }
            Row("the caller's copy of the tape text", copy);
            Row("Changed()", changed);
            journal.Clear();
        }

        // 2. The write, off the interface thread: the event loop runs on while it goes.
        std::vector<double> idleWall, idleCpu, wall, cpu, committed;
        {
            RecoveryJournal journal(dir.filePath(QStringLiteral("written")), {},
                                    std::chrono::milliseconds(0));
            int written = 0;
            QObject::connect(&journal, &RecoveryJournal::Written, &app, [&] { ++written; });
            for (int round = 0; round < rounds; ++round) {
                const int before = written;
                QElapsedTimer total;
                total.start();
                journal.Changed([&] { return JournalTape{text, file, {}}; }, true);
                const auto [w, c] = LongestPass([&] { return written != before; });
                committed.push_back(Ms(total));
                failures += written == before;
                wall.push_back(w);
                cpu.push_back(c);
                // The same loop for as long, with nothing to write.
                QElapsedTimer idle;
                idle.start();
                const double span = committed.back();
                const auto [iw, ic] = LongestPass([&] { return Ms(idle) >= span; });
                idleWall.push_back(iw);
                idleCpu.push_back(ic);
            }
            if (quorvane::document::ReadJournal(journal.JournalPath()).Entries() != count)
                ++failures;
            journal.Clear();
        }
        Row("longest event-loop pass while writing, wall", wall);
        Row("  the same loop idle, wall", idleWall);
        Row("longest event-loop pass while writing, CPU", cpu);
        Row("  the same loop idle, CPU", idleCpu);

        // 3. The same write made where a key waits.
        {
            const QString path = dir.filePath(QStringLiteral("inline.journal"));
            std::vector<double> inlineWrite;
            for (int round = 0; round < rounds; ++round) {
                QElapsedTimer timer;
                timer.start();
                const QByteArray bytes =
                    quorvane::document::JournalBytes({text, file, QDateTime::currentDateTimeUtc()});
                failures += !quorvane::document::WriteFileAtomically(path, bytes).isEmpty();
                inlineWrite.push_back(Ms(timer));
            }
            Row("the same write made on the interface thread", inlineWrite);
        }
        std::printf("%-46s\n", "off the interface thread");
        Row("Changed() to the journal committed", committed);

        // 4. Start-up: an orphan of a full tape found, read back and discarded.
        {
            const QString folder = dir.filePath(QStringLiteral("orphans"));
            std::vector<double> find;
            for (int round = 0; round < std::max(1, rounds / 4); ++round) {
                {
                    RecoveryJournal gone(folder, {}, std::chrono::milliseconds(0));
                    gone.Changed([&] { return JournalTape{text, file, {}}; }, true);
                    while (gone.WritePending())
                        QCoreApplication::processEvents();
                    gone.WaitForIdle();
                }
                QElapsedTimer timer;
                timer.start();
                std::vector<quorvane::document::Orphan> orphans =
                    RecoveryJournal::FindOrphans(folder);
                find.push_back(Ms(timer));
                if (orphans.size() != 1 || orphans[0].Entries() != count)
                    ++failures;
                for (quorvane::document::Orphan& orphan : orphans)
                    RecoveryJournal::Discard(orphan);
            }
            Row("start-up: FindOrphans with one such journal", find);
        }
    }
    if (failures > 0)
        std::printf("%d checks failed\n", failures);
    return failures > 0 ? 1 : 0;
}
