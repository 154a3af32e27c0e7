#pragma once

#include "document/TapeFile.h"
#include "engine/Pasted.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimeZone>
#include <QTimer>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLockFile;

namespace quorvane::document {

// The folder of the recovery journals: $XDG_STATE_HOME/quorvane/recovery, where an unset or
// relative XDG_STATE_HOME stands for ~/.local/state.
QString DefaultRecoveryFolder();

// What a journal holds, and how its text reads: a header of CR LF lines ("Quorvane recovery 1",
// "File: PATH" for a tape that belongs to a file, "Time: ISO 8601 UTC", an empty line), then
// the tape exactly as Copy writes it.
struct JournalTape {
    std::string Text;
    QString File;
    QDateTime Time;
};
QByteArray JournalBytes(const JournalTape& tape);

// A journal left behind by an instance that is gone. While the Orphan lives it holds that
// instance's lock, so no other instance offers the same journal.
struct Orphan {
    QString Path;         // the journal; for one that cannot be read, where it was set aside
    QDateTime Time;       // when its tape last changed (UTC); invalid when it cannot be read
    QString File;         // the file the tape belongs to; empty for an untitled tape
    PasteContent Content; // the tape, read as Open reads a file
    QString Reason;       // why it cannot be read; empty when it can
    std::shared_ptr<QLockFile> Claim;

    bool Readable() const { return Reason.isEmpty(); }
    std::size_t Entries() const { return Content.Entries.size(); }
};

// Reads one journal with the limits of opening a file (at most MaxPastedBytes of tape, UTF-8
// without NUL, a tape the paste reader reads); the Orphan's Reason says why it cannot.
Orphan ReadJournal(const QString& path);

// The journal of one running instance. It is written within a second after the first change
// since the last write, atomically and off the interface thread, while the tape needs one; it is
// deleted when the tape no longer does, and by Clear. The journal survives this object: only Clear
// (or a change that needs no journal) removes it, so a window that closes normally must call Clear.
// Destroyed with a change not yet written, it writes that change before it goes.
class RecoveryJournal : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds DefaultDelay{1000};

    // `writer` stands in for the plain write in tests; it runs on the journal's own thread.
    explicit RecoveryJournal(QString folder = DefaultRecoveryFolder(), TapeWriter writer = {},
                             std::chrono::milliseconds delay = DefaultDelay,
                             QObject* parent = nullptr);
    ~RecoveryJournal() override; // finishes the writes; keeps the journal

    RecoveryJournal(const RecoveryJournal&) = delete;
    RecoveryJournal& operator=(const RecoveryJournal&) = delete;

    // After every change of the tape. `needsJournal`: the tape differs from what is saved, or
    // is untitled and not empty. Then the journal is written `delay` after the first change
    // not yet written, however the changes go on; otherwise it is deleted. The tape and its
    // file are read from `source` only when the journal is written, so a key costs the
    // interface thread a look at a timer, not a copy of the tape. The source must live until
    // the write, or until TakeSource.
    using TapeSource = std::function<JournalTape()>;
    void Changed(TapeSource source, bool needsJournal);
    // Reads a source not yet read, before what it reads from goes.
    void TakeSource();

    // A normal close, or a save to the tape's file: the journal goes, and a change not yet
    // written is dropped.
    void Clear();

    // Recover: the orphan's journal becomes this instance's journal at once (renamed, so the
    // recovered tape is never without a journal), and the orphan's lock goes. False, with
    // Failed, when it cannot be moved; the orphan is left as it was.
    bool Adopt(Orphan& orphan);

    // Waits until nothing is written or deleted any more (the tests and benchmarks).
    void WaitForIdle();

    const QString& Folder() const { return folder_; }
    // This instance's journal; it exists only while the tape needs it.
    QString JournalPath() const;
    bool WritePending() const { return timer_.isActive(); }
    // Whether the journal is being kept: false from a failure until a write succeeds again.
    bool Kept() const { return !failed_; }

    // The journals in `folder` whose instance is gone, newest first. A journal whose lock a
    // running instance holds is never among them. One that cannot be read is renamed aside
    // (".bad"), returned with its Reason and no Claim, and is not offered again.
    static std::vector<Orphan> FindOrphans(const QString& folder = DefaultRecoveryFolder());

    // Discard: deletes the orphan's journal and lock.
    static void Discard(Orphan& orphan);

Q_SIGNALS:
    // The first failure to keep the journal, as one sentence for the status line. Once until a
    // write succeeds again: the failures in between are silent, and the calculator goes on.
    void Failed(const QString& sentence);
    // The journal stopped being kept (false, with Failed), or is kept again (true).
    void KeptChanged(bool kept);
    // A journal write finished and committed.
    void Written();

private:
    class Worker;
    void Fire();
    void Post(bool write);
    // `failure`: why the journal could not be kept.
    void ReportFailure(const QString& failure);
    void ReportWritten();
    void StartTimer();

    QString folder_;
    QString journalPath_;
    // The journal's own thread, and the worker that writes there.
    QThread thread_;
    Worker* worker_;
    QTimer timer_;
    JournalTape pending_;
    TapeSource source_; // where pending_ is read from when it is written
    bool failed_ = false;
    bool journalMayExist_ = false; // so that a change needing none deletes nothing twice
};

// The recovery question: "Quorvane closed before this tape was saved. Recover it?", then the
// time of the last change in `zone`, the number of entries, and the file, if any.
QString RecoveryQuestionText(const Orphan& orphan,
                             const QTimeZone& zone = QTimeZone::systemTimeZone());

// The one message for a journal that could not be read and was set aside.
QString SetAsideText(const Orphan& orphan);

} // namespace quorvane::document
