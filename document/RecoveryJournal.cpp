#include "document/RecoveryJournal.h"

#include "document/FileName.h"
#include "document/SafeWrite.h"
#include "presentation/NumberFormat.h"
#include "presentation/TapeReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::document {
namespace {

constexpr const char* FirstLine = "Quorvane recovery 1";
constexpr const char* FileTag = "File: ";
constexpr const char* TimeTag = "Time: ";
const QString JournalSuffix = QStringLiteral(".journal");
const QString LockSuffix = QStringLiteral(".lock");
const QString BadSuffix = QStringLiteral(".bad");
// Room for the header: a path of PATH_MAX bytes with every byte escaped, and the rest.
constexpr qsizetype MaxHeaderBytes = 16 * 1024;

QString ErrnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A path may hold any byte but NUL; CR and LF would end the header's line.
QByteArray EscapedPath(const QString& path) {
    QByteArray bytes = FilePathBytes(path);
    bytes.replace("%", "%25").replace("\r", "%0D").replace("\n", "%0A");
    return bytes;
}

QString UnescapedPath(QByteArrayView escaped) {
    return FilePathFromBytes(QByteArray::fromPercentEncoding(escaped.toByteArray()));
}

// Why a journal folder that is there already cannot be trusted, or an empty text. It must be
// this user's and closed to others. One that others may only read or enter (made by hand,
// say) is closed now: nobody else can have put anything in it.
QString CheckPrivateFolder(const QString& folder) {
    struct stat st {};
    const QByteArray path = FilePathBytes(folder);
    if (::stat(path.constData(), &st) != 0)
        return ErrnoText(errno);
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("%1 is a file, not a folder").arg(QDir::toNativeSeparators(folder));
    if (st.st_uid != ::geteuid())
        return QStringLiteral("the folder belongs to another user");
    if ((st.st_mode & 022) != 0)
        return QStringLiteral("others may write in the folder");
    if ((st.st_mode & 07777) != 0700 && ::chmod(path.constData(), 0700) != 0)
        return ErrnoText(errno);
    return {};
}

// A journal another user could have written is never read, let alone offered.
bool TrustedJournal(const QString& path) {
    struct stat st {};
    return ::lstat(FilePathBytes(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 022) == 0;
}

// Makes every missing folder of `folder` with mode 0700 (none is ever open to others, not even
// for a moment); the last one, made now or before, must be private (CheckPrivateFolder).
QString MakePrivateFolder(const QString& folder) {
    QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QStringList missing;
    while (!QFileInfo::exists(path)) {
        missing.prepend(path);
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
    if (QFileInfo::exists(path) && !QFileInfo(path).isDir())
        return QStringLiteral("%1 is a file, not a folder").arg(QDir::toNativeSeparators(path));
    for (const QString& m : missing) {
        if (!QDir().mkdir(m, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
            !QFileInfo(m).isDir())
            return QStringLiteral("%1 cannot be made").arg(QDir::toNativeSeparators(m));
    }
    return CheckPrivateFolder(folder);
}

QString LockFailure(const QLockFile& lock) {
    switch (lock.error()) {
    case QLockFile::PermissionError:
        return QStringLiteral("the folder cannot be written");
    case QLockFile::LockFailedError:
        return QStringLiteral("another instance holds its lock");
    default:
        return QStringLiteral("its lock cannot be taken");
    }
}

std::shared_ptr<QLockFile> NewLock(const QString& path) {
    auto lock = std::make_shared<QLockFile>(path);
    // A lock is stale only when its process is gone, never because of its age: an instance may
    // run for days.
    lock->setStaleLockTime(0);
    return lock;
}

// What a line of the header is after its tag, or nothing when it does not start with it.
std::optional<QByteArrayView> After(QByteArrayView line, const char* tag) {
    if (!line.startsWith(QByteArrayView(tag)))
        return std::nullopt;
    return line.sliced(qsizetype(std::strlen(tag)));
}

QString SetAside(const QString& path) {
    const QString aside = path + BadSuffix;
    QFile::remove(aside);
    return QFile::rename(path, aside) ? aside : path;
}

} // namespace

QString DefaultRecoveryFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/quorvane/recovery");
}

QByteArray JournalBytes(const JournalTape& tape) {
    QByteArray bytes;
    bytes.reserve(qsizetype(tape.Text.size()) + 256);
    bytes += FirstLine;
    bytes += "\r\n";
    if (!tape.File.isEmpty()) {
        bytes += FileTag;
        bytes += EscapedPath(tape.File);
        bytes += "\r\n";
    }
    bytes += TimeTag;
    bytes += tape.Time.toUTC().toString(Qt::ISODateWithMs).toLatin1();
    bytes += "\r\n\r\n";
    bytes.append(tape.Text.data(), qsizetype(tape.Text.size()));
    return bytes;
}

Orphan ReadJournal(const QString& path) {
    Orphan read;
    read.Path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.Reason = file.errorString();
        return read;
    }
    TextBytes text = ReadTextBytes(file, qint64(MaxPastedBytes) + MaxHeaderBytes);
    if (!text.Reason.isEmpty()) {
        read.Reason = std::move(text.Reason);
        return read;
    }
    const QByteArray& bytes = text.Bytes;
    // The header, a line at a time, LF or CR LF.
    qsizetype at = 0;
    const auto nextLine = [&]() -> std::optional<QByteArrayView> {
        const qsizetype end = bytes.indexOf('\n', at);
        if (end < 0 || end > MaxHeaderBytes)
            return std::nullopt;
        QByteArrayView line(bytes.constData() + at, end - at);
        if (line.endsWith('\r'))
            line.chop(1);
        at = end + 1;
        return line;
    };
    const auto damaged = [&] {
        read.Reason = QStringLiteral("it is not a whole Quorvane recovery journal");
    };
    std::optional<QByteArrayView> line = nextLine();
    if (!line || *line != QByteArrayView(FirstLine)) {
        damaged();
        return read;
    }
    line = nextLine();
    if (!line) {
        damaged();
        return read;
    }
    if (const auto file = After(*line, FileTag)) {
        read.File = UnescapedPath(*file);
        line = nextLine();
    }
    const auto time = line ? After(*line, TimeTag) : std::nullopt;
    if (time)
        read.Time = QDateTime::fromString(QString::fromLatin1(*time), Qt::ISODateWithMs);
    if (!time || !read.Time.isValid() || read.Time.timeSpec() != Qt::UTC) {
        read.Time = {};
        damaged();
        return read;
    }
    line = nextLine();
    if (!line || !line->isEmpty()) {
        damaged();
        return read;
    }
    const std::string_view tape(bytes.constData() + at, std::size_t(bytes.size() - at));
    if (tape.size() > MaxPastedBytes) {
        read.Reason = TooLargeReason();
        return read;
    }
    TapeFileContent content = ReadTapeText(tape); // as Open reads a file
    read.Content = std::move(content.Content);
    read.Reason = std::move(content.Reason);
    if (!read.Readable())
        read.Time = {};
    return read;
}

// What the journal's own thread works with. It lives on that thread, and only work handed to
// it there touches it: each write or removal, and Adopt, run there one after another.
class RecoveryJournal::Worker : public QObject {
public:
    QString Folder;
    QString Name;
    TapeWriter Writer;
    // Taken at the first write, and held until the instance ends.
    std::shared_ptr<QLockFile> Lock;

    QString Journal() const { return Folder + QLatin1Char('/') + Name + JournalSuffix; }

    QString Prepare() {
        if (Lock && QFileInfo::exists(Folder))
            return {};
        Lock.reset(); // the folder was taken away while the instance ran: make it again
        QString failure = MakePrivateFolder(Folder);
        if (!failure.isEmpty())
            return failure;
        auto lock = NewLock(Folder + QLatin1Char('/') + Name + LockSuffix);
        if (!lock->tryLock(0))
            return LockFailure(*lock);
        Lock = std::move(lock);
        return {};
    }

    QString Write(const JournalTape& tape) {
        QString failure = Prepare();
        if (failure.isEmpty())
            failure = WriteFileAtomically(Journal(), JournalBytes(tape), {mode_t(0600), Writer});
        return failure;
    }

    QString Remove() {
        QFile journal(Journal());
        if (journal.exists() && !journal.remove())
            return journal.errorString();
        return {};
    }

    QString MoveHere(const QString& orphan) {
        QString failure = Prepare();
        if (failure.isEmpty() &&
            ::rename(FilePathBytes(orphan).constData(), FilePathBytes(Journal()).constData()) != 0)
            failure = ErrnoText(errno);
        return failure;
    }
};

RecoveryJournal::RecoveryJournal(QString folder, TapeWriter writer, std::chrono::milliseconds delay,
                                 QObject* parent)
    : QObject(parent), folder_(std::move(folder)), worker_(new Worker) {
    worker_->Folder = folder_;
    worker_->Name = QUuid::createUuid().toString(QUuid::WithoutBraces);
    worker_->Writer = std::move(writer);
    journalPath_ = worker_->Journal();
    worker_->moveToThread(&thread_);
    thread_.start();
    timer_.setSingleShot(true);
    timer_.setInterval(delay);
    connect(&timer_, &QTimer::timeout, this, &RecoveryJournal::Fire);
}

RecoveryJournal::~RecoveryJournal() {
    // Going without Clear is no normal close: the last change is kept too.
    if (timer_.isActive()) {
        timer_.stop();
        TakeSource();
        Post(true);
    }
    WaitForIdle();
    // The instance is gone: its journal, if any, is now an orphan.
    QMetaObject::invokeMethod(
        worker_, [worker = worker_] { delete worker; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

QString RecoveryJournal::JournalPath() const {
    return journalPath_;
}

void RecoveryJournal::StartTimer() {
    // Counted from the first change since the last write, not restarted by each: steady typing
    // never pauses for long, and a journal that waited for a pause would never be written.
    if (!timer_.isActive())
        timer_.start();
}

void RecoveryJournal::Changed(TapeSource source, bool needsJournal) {
    if (!needsJournal) {
        Clear();
        return;
    }
    source_ = std::move(source);
    pending_.Time = QDateTime::currentDateTimeUtc();
    StartTimer();
}

void RecoveryJournal::TakeSource() {
    if (!source_)
        return;
    const QDateTime time = pending_.Time;
    pending_ = std::exchange(source_, {})();
    pending_.Time = time;
}

void RecoveryJournal::Clear() {
    const bool wasPending = timer_.isActive();
    timer_.stop();
    pending_ = {};
    source_ = {};
    if (wasPending || journalMayExist_)
        Post(false);
}

void RecoveryJournal::Fire() {
    TakeSource();
    Post(true);
}

void RecoveryJournal::Post(bool write) {
    journalMayExist_ = write;
    JournalTape tape = write ? std::exchange(pending_, JournalTape{}) : JournalTape{};
    pending_ = {};
    QMetaObject::invokeMethod(
        worker_,
        [this, worker = worker_, write, tape = std::move(tape)] {
            const QString failure = write ? worker->Write(tape) : worker->Remove();
            // Back on the interface thread, where this object lives.
            QMetaObject::invokeMethod(
                this,
                [this, write, failure] {
                    if (!failure.isEmpty())
                        ReportFailure(failure);
                    else if (write)
                        ReportWritten();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void RecoveryJournal::WaitForIdle() {
    // Every operation handed over before this one is done once it has run.
    QMetaObject::invokeMethod(
        worker_, [] {}, Qt::BlockingQueuedConnection);
}

bool RecoveryJournal::Adopt(Orphan& orphan) {
    if (!orphan.Readable() || !orphan.Claim)
        return false;
    QString failure;
    QMetaObject::invokeMethod(
        worker_,
        [&failure, worker = worker_, path = orphan.Path] { failure = worker->MoveHere(path); },
        Qt::BlockingQueuedConnection);
    if (!failure.isEmpty()) {
        ReportFailure(failure);
        return false;
    }
    journalMayExist_ = true;
    orphan.Path = JournalPath();
    orphan.Claim.reset();
    return true;
}

void RecoveryJournal::ReportFailure(const QString& failure) {
    if (std::exchange(failed_, true))
        return;
    Q_EMIT Failed(QStringLiteral("No recovery journal can be kept in %1: %2.")
                      .arg(QDir::toNativeSeparators(folder_), failure));
    Q_EMIT KeptChanged(false);
}

void RecoveryJournal::ReportWritten() {
    if (std::exchange(failed_, false))
        Q_EMIT KeptChanged(true);
    Q_EMIT Written();
}

std::vector<Orphan> RecoveryJournal::FindOrphans(const QString& folder) {
    std::vector<Orphan> found;
    QDir dir(folder);
    if (!dir.exists() || !CheckPrivateFolder(folder).isEmpty())
        return found; // a folder others could write in may hold anyone's journal
    const QStringList journals =
        dir.entryList({QLatin1Char('*') + JournalSuffix}, QDir::Files | QDir::Hidden);
    for (const QString& name : journals) {
        const QString base = name.chopped(JournalSuffix.size());
        if (!TrustedJournal(dir.filePath(name)))
            continue;
        auto lock = NewLock(dir.filePath(base + LockSuffix));
        if (!lock->tryLock(0))
            continue; // its instance is running, or the lock cannot be had: not ours to offer
        // A write the instance never finished leaves its temporary file behind.
        for (const QString& left :
             dir.entryList({name + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden))
            if (!left.endsWith(BadSuffix))
                dir.remove(left);
        Orphan orphan = ReadJournal(dir.filePath(name));
        if (orphan.Readable()) {
            orphan.Claim = std::move(lock);
        } else {
            orphan.Path = SetAside(orphan.Path);
            lock->unlock();
        }
        found.push_back(std::move(orphan));
    }
    // Locks left by instances that ended before they wrote a journal.
    for (const QString& name :
         dir.entryList({QLatin1Char('*') + LockSuffix}, QDir::Files | QDir::Hidden)) {
        const QString base = name.chopped(LockSuffix.size());
        if (dir.exists(base + JournalSuffix))
            continue;
        auto lock = NewLock(dir.filePath(name));
        if (lock->tryLock(0))
            lock->unlock();
    }
    // Those that cannot be read first, so their messages come before any question.
    std::stable_sort(found.begin(), found.end(), [](const Orphan& a, const Orphan& b) {
        if (a.Readable() != b.Readable())
            return !a.Readable();
        return a.Time > b.Time;
    });
    return found;
}

void RecoveryJournal::Discard(Orphan& orphan) {
    if (!orphan.Readable() || !orphan.Claim)
        return;
    QFile::remove(orphan.Path);
    orphan.Claim.reset();
}

QString RecoveryQuestionText(const Orphan& orphan, const QTimeZone& zone) {
    const std::size_t entries = orphan.Entries();
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, entries).ptr;
    const std::string count = FormatNumberText(std::string_view(digits, std::size_t(end - digits)));
    QString text =
        QStringLiteral("Quorvane closed before this tape was saved. Recover it?\r\n\r\n");
    text += QStringLiteral("Last changed: %1\r\n")
                .arg(orphan.Time.toTimeZone(zone).toString(QStringLiteral("d MMMM yyyy, HH:mm")));
    text += QStringLiteral("Entries: %1").arg(QString::fromStdString(count));
    if (!orphan.File.isEmpty()) {
        text += QStringLiteral("\r\nFile: %1").arg(QDir::toNativeSeparators(orphan.File));
        struct stat st {};
        if (::stat(FilePathBytes(orphan.File).constData(), &st) == 0 &&
            QDateTime::fromMSecsSinceEpoch(
                qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000, Qt::UTC) >
                orphan.Time)
            text += QStringLiteral("\r\nThe file has changed on disk since this tape was kept.");
    }
    return text;
}

QString SetAsideText(const Orphan& orphan) {
    return QStringLiteral("A recovery journal cannot be read, because %1. It was set aside as "
                          "%2.")
        .arg(orphan.Reason, QDir::toNativeSeparators(orphan.Path));
}

} // namespace quorvane::document
