#include "document/Document.h"

#include "document/QtText.h"
#include "document/RecoveryJournal.h"
#include "document/TapeFile.h"
#include "engine/EntryName.h"
#include "presentation/Messages.h"
#include "presentation/StatusText.h"
#include "presentation/TapeReader.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace quorvane::document {
namespace {

// What the tape box holds before the first refresh.
const std::string InitialText = "0\r\n";

bool IsNew(const std::string& text) {
    return text == "0" || text == InitialText;
}

} // namespace

// What the engine carries along with each state: the file the state belongs to (none while
// untitled) and whether it came back from a crash. Save As gives every state of the document
// the new file at once, as they share this.
class Document::DocumentFile : public DocumentTag {
public:
    std::shared_ptr<FileRecord> File;
    bool Recovered = false;
};

// One user action: what it changes is told once, when the outermost action ends, which is
// after the engine's step has closed.
class Document::Action {
public:
    explicit Action(Document& document) : document_(document) { ++document_.depth_; }
    ~Action() {
        if (--document_.depth_ == 0)
            document_.Notify();
    }
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

private:
    Document& document_;
};

Document::Document(Questions& questions, Options options, QObject* parent)
    : QObject(parent), questions_(questions), writer_(std::move(options.Writer)),
      calculator_(*this, History::DefaultBudget, std::make_shared<DocumentFile>()) {
    if (options.JournalFolder) {
        journal_ = std::make_unique<RecoveryJournal>(*options.JournalFolder);
        connect(journal_.get(), &RecoveryJournal::Failed, this, &Document::Said);
        connect(journal_.get(), &RecoveryJournal::KeptChanged, this, [this] {
            fileStateMayChange_ = true;
            Action told(*this);
        });
    }
    Action loading(*this);
    calculator_.Load();
}

Document::~Document() {
    // What the journal has still to write is read while the text is here.
    if (journal_)
        journal_->TakeSource();
}

const std::string& Document::Text() const {
    return shownOnce_ ? text_.Text() : InitialText;
}

Document::DocumentFile* Document::Current() const {
    return static_cast<DocumentFile*>(calculator_.Document().get());
}

QString Document::FilePath() const {
    const DocumentFile* current = Current();
    return current && current->File ? current->File->Path : QString();
}

QString Document::TapeName() const {
    const QString path = FilePath();
    return path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(path).fileName();
}

bool Document::NeedsJournal() const {
    if (!FilePath().isEmpty())
        return Modified();
    return !IsNew(Text());
}

Document::FileState Document::WorkOutFileState() const {
    FileState state;
    const DocumentFile* current = Current();
    state.Path = FilePath();
    // Cleared to nothing, a recovered tape has no work left to lose.
    state.Recovered = current && current->Recovered && !IsNew(Text());
    if (state.Recovered) {
        state.Modified = true;
    } else if (current && current->File) {
        const FileRecord& file = *current->File;
        state.Modified = !file.Known || file.Text != Text();
    }
    state.JournalKept = !journal_ || journal_->Kept();
    return state;
}

void Document::Show(const CalcState& state, const ShowParts& parts) {
    if (parts.Tape) {
        // What the update replaces, for the views to tell of: the text before this action from
        // its first change on. A second update in the action that reaches further back adds the
        // text between, which the first left as it was.
        const std::string& old = Text();
        const std::size_t from =
            std::min(shownOnce_ ? text_.StartOfEntry(parts.TapeFrom) : 0, old.size());
        const bool first = !pending_ || !pending_->Tape;
        if (first) {
            pendingFrom_ = from;
            pendingRemoved_.assign(old, from);
        } else if (from < pendingFrom_) {
            pendingRemoved_.insert(0, old, from, pendingFrom_ - from);
            pendingFrom_ = from;
        }
        text_.Update(state.Entries, shownOnce_ ? parts.TapeFrom : 0, parts.TapeOnly);
        shownOnce_ = true;
    }
    // The views hear of it once the action is over.
    ShowParts merged = pending_.value_or(ShowParts{});
    if (parts.Tape)
        merged.TapeFrom = merged.Tape ? std::min(merged.TapeFrom, parts.TapeFrom) : parts.TapeFrom;
    merged.Tape |= parts.Tape;
    merged.Status |= parts.Status;
    merged.Memory |= parts.Memory;
    if (parts.Corrected)
        merged.Corrected = parts.Corrected;
    merged.TapeOnly = nullptr;
    pending_ = merged;
    if (parts.Status)
        pendingStatus_ = StatusLine(state);
}

void Document::Notify() {
    const bool tape = pending_ && pending_->Tape;
    FileState now = told_;
    // The whole text is compared with the file's only when the tape or the file changed.
    if (tape || fileStateMayChange_)
        now = WorkOutFileState();
    fileStateMayChange_ = false;
    DocumentChange change;
    change.FileState = !(now == told_);
    told_ = now;
    if (pending_) {
        change.Parts = *pending_;
        change.TextFrom = change.Parts.Tape ? pendingFrom_ : 0;
        change.Removed = std::move(pendingRemoved_);
        change.CurrentFrom = text_.StartOfEntry(State().Entries.size() - 1);
        change.StatusText = std::move(pendingStatus_);
    }
    pendingStatus_.clear();
    pendingRemoved_.clear();
    pending_.reset();
    if (!change.Parts.Tape && !change.Parts.Status && !change.Parts.Memory && !change.FileState)
        return;
    if (tape || change.FileState)
        KeepJournal();
    Q_EMIT Changed(change);
}

void Document::KeepJournal() {
    if (!journal_)
        return;
    // The tape is read when the journal is written, a second after the first change.
    journal_->Changed([this] { return JournalTape{Text(), FilePath(), {}}; }, NeedsJournal());
}

void Document::ShowMessage(Message message) {
    if (heldMessage_) {
        *heldMessage_ = ToQt(MessageText(message));
        return;
    }
    questions_.Tell(ToQt(MessageText(message)));
}

std::optional<std::string> Document::AskMargin(int margin) {
    return questions_.AskMargin(margin);
}

void Document::Press(Key key) {
    Action action(*this);
    calculator_.Press(key);
}

void Document::PasteText(const QString& text) {
    Action action(*this);
    // Every UTF-16 unit takes a byte or more: a text this long is refused without converting it.
    if (text.size() > static_cast<qsizetype>(MaxPastedBytes)) {
        calculator_.Paste(PasteContent{});
        return;
    }
    calculator_.Paste(ReadPastedText(text.toStdString()));
}

bool Document::CorrectAt(std::size_t index) {
    Action action(*this);
    const CalcState& state = calculator_.State();
    if (!IsCorrectable(state, index))
        return false;
    CorrectionAsk ask;
    ask.Entry = state.Entries[index];
    ask.Sign = !CalcState::IsNumberSlot(static_cast<int>(index));
    ask.Line = LineOfEntry(index);
    ask.LineText = EntryLineText(index);
    ask.Nameable = IsNameable(state, index);
    ask.Apply = [this, index,
                 nameable = ask.Nameable](const CalcEntry& corrected) -> std::optional<QString> {
        if (nameable && !CleanName(corrected.Name))
            return QString::fromUtf8(messages::NameHint);
        std::optional<QString> refused;
        heldMessage_ = &refused;
        const bool done = nameable ? calculator_.Correct(index, corrected, corrected.Name)
                                   : calculator_.Correct(index, corrected);
        heldMessage_ = nullptr;
        if (done)
            return std::nullopt;
        return refused ? *refused : QStringLiteral("Type a number, such as 1,200 or -3.5.");
    };
    return questions_.AskCorrection(ask);
}

std::size_t Document::LineOfEntry(std::size_t index) const {
    const std::string& text = text_.Text();
    const std::size_t start = text_.StartOfEntry(index);
    return static_cast<std::size_t>(
        std::count(text.begin(), text.begin() + static_cast<long>(start), '\n'));
}

QString Document::EntryLineText(std::size_t index) const {
    // The entry's first line as the tape shows it, without the name after its tab.
    const std::string& text = text_.Text();
    const std::size_t start = text_.StartOfEntry(index);
    const std::size_t end = std::min(text.find('\r', start), text.find('\t', start));
    return QString::fromUtf8(
        text.data() + start,
        static_cast<qsizetype>((end == std::string::npos ? text.size() : end) - start));
}

std::optional<std::size_t> Document::NameableEntry(std::size_t index) const {
    const CalcState& state = calculator_.State();
    if (IsNameable(state, index))
        return index;
    // A solution goes by the name of its "=".
    if (index > 0 && index < state.Entries.size() && state.Entries[index - 1].Sign == '=' &&
        IsNameable(state, index - 1))
        return index - 1;
    return std::nullopt;
}

bool Document::NameAt(std::size_t index) {
    Action action(*this);
    const std::optional<std::size_t> entry = NameableEntry(index);
    if (!entry)
        return false;
    NameAsk ask;
    ask.Name = calculator_.State().Entries[*entry].Name;
    ask.Line = LineOfEntry(*entry);
    ask.LineText = EntryLineText(*entry);
    ask.Apply = [this, at = *entry](const std::string& name) -> std::optional<QString> {
        if (!CleanName(name) || !calculator_.Rename(at, name))
            return QString::fromUtf8(messages::NameHint);
        return std::nullopt;
    };
    return questions_.AskName(ask);
}

bool Document::Rename(std::size_t index, std::string_view name) {
    Action action(*this);
    return calculator_.Rename(index, name);
}

bool Document::Undo() {
    Action action(*this);
    fileStateMayChange_ = true;
    return calculator_.Undo();
}

bool Document::Redo() {
    Action action(*this);
    fileStateMayChange_ = true;
    return calculator_.Redo();
}

void Document::Copied() {
    DocumentFile* current = Current();
    if (!current || !current->Recovered)
        return;
    Action action(*this);
    current->Recovered = false;
    fileStateMayChange_ = true;
}

std::shared_ptr<FileRecord> Document::RecordFor(const QString& absolute) {
    std::weak_ptr<FileRecord>& known = files_[absolute];
    std::shared_ptr<FileRecord> record = known.lock();
    if (!record) {
        record = std::make_shared<FileRecord>();
        record->Path = absolute;
        known = record;
    }
    // Paths no state belongs to any more are let go of now and then.
    if (files_.size() > 16)
        std::erase_if(files_, [](const auto& file) { return file.second.expired(); });
    return record;
}

bool Document::Recover(PasteContent content, const QString& file) {
    Action action(*this);
    auto recovered = std::make_shared<DocumentFile>();
    if (!file.isEmpty())
        recovered->File = RecordFor(QFileInfo(file).absoluteFilePath());
    recovered->Recovered = true;
    fileStateMayChange_ = true;
    return calculator_.PasteAsDocument(std::move(content), std::move(recovered));
}

void Document::OfferRecovery() {
    if (!journal_)
        return;
    for (Orphan& orphan : RecoveryJournal::FindOrphans(journal_->Folder())) {
        if (!orphan.Readable()) {
            questions_.Tell(SetAsideText(orphan));
            continue;
        }
        if (questions_.AskRecover(RecoveryQuestionText(orphan)) == RecoverAnswer::Discard) {
            RecoveryJournal::Discard(orphan);
            continue;
        }
        if (Recover(std::move(orphan.Content), orphan.File))
            journal_->Adopt(orphan);
        break;
    }
}

void Document::Closed() {
    if (journal_)
        journal_->Clear();
}

bool Document::MayDiscard() {
    if (!Modified())
        return true;
    const QString path = FilePath();
    const QString question =
        path.isEmpty() ? QStringLiteral("Do you want to save the recovered tape?")
                       : QStringLiteral("Do you want to save the changes to %1?").arg(Quoted(path));
    switch (questions_.AskSaveChanges(question)) {
    case SaveAnswer::Save:
        return path.isEmpty() ? SaveAs() : SaveFile(path);
    case SaveAnswer::Discard:
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    return false;
}

void Document::New() {
    if (!MayDiscard())
        return;
    Action action(*this);
    // The C key's step, the memory kept; the new tape is a document of its own, untitled.
    fileStateMayChange_ = true;
    calculator_.PressAsDocument(Key::C, std::make_shared<DocumentFile>());
}

QString Document::StartFolder() const {
    const QString path = FilePath();
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

void Document::Open() {
    if (!MayDiscard())
        return;
    const QString path = questions_.AskFileName(FileQuestion::Open, StartFolder());
    if (!path.isEmpty())
        LoadFile(path);
}

bool Document::OpenFile(const QString& path) {
    return MayDiscard() && LoadFile(path);
}

bool Document::LoadFile(const QString& path) {
    TapeFileContent read = ReadTapeFile(path);
    if (!read.Reason.isEmpty()) {
        questions_.Tell(
            QStringLiteral("Quorvane cannot open %1: %2.").arg(Quoted(path), read.Reason));
        return false;
    }
    Action action(*this);
    // A paste of the whole tape, the memory untouched, as one step that gives the tape to the
    // file.
    auto opened = std::make_shared<DocumentFile>();
    opened->File = RecordFor(QFileInfo(path).absoluteFilePath());
    std::shared_ptr<FileRecord> record = opened->File;
    fileStateMayChange_ = true;
    if (!calculator_.PasteAsDocument(std::move(read.Content), std::move(opened)))
        return false;
    // What the file holds, as the tape shows it, before anyone is told.
    record->Known = true;
    record->Text = Text();
    record->Stamp = read.Stamp;
    record->Warned.reset();
    record->WarnedGone = false;
    return true;
}

bool Document::Save() {
    const QString path = FilePath();
    return path.isEmpty() ? SaveAs() : SaveFile(path);
}

bool Document::SaveAs() {
    const QString path = FilePath();
    const QString chosen =
        questions_.AskFileName(FileQuestion::SaveAs, path.isEmpty() ? StartFolder() : path);
    // The file dialog has asked already whether to replace a file that is there.
    return !chosen.isEmpty() && WriteFile(chosen);
}

bool Document::SaveFile(const QString& path) {
    bool saveAs = false;
    if (!MayOverwrite(path, saveAs))
        return saveAs && SaveAs();
    return WriteFile(path);
}

bool Document::MayOverwrite(const QString& path, bool& saveAs) {
    const auto known = files_.find(QFileInfo(path).absoluteFilePath());
    const std::shared_ptr<FileRecord> record =
        known == files_.end() ? nullptr : known->second.lock();
    if (!record || !record->Stamp || CheckOnDisk(*record->Stamp, path) != DiskChange::Changed)
        return true;
    switch (questions_.AskOverwrite(
        QStringLiteral("%1 has changed on disk since it was opened. Overwrite it?")
            .arg(Quoted(path)))) {
    case OverwriteAnswer::Overwrite:
        return true;
    case OverwriteAnswer::SaveAs:
        saveAs = true;
        break;
    case OverwriteAnswer::Cancel:
        break;
    }
    return false;
}

bool Document::WriteFile(const QString& path) {
    const std::string& text = Text();
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    const QString reason = WriteFileAtomically(path, bytes, {std::nullopt, writer_});
    if (!reason.isEmpty()) {
        questions_.Tell(QStringLiteral("Quorvane cannot save %1: %2.").arg(Quoted(path), reason));
        return false;
    }
    Action action(*this);
    // The document is now that file's, in every state of it the history holds.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    std::shared_ptr<FileRecord> record = RecordFor(absolute);
    record->Known = true;
    record->Text = text;
    record->Stamp = StampFile(absolute, bytes);
    record->Warned.reset();
    record->WarnedGone = false;
    DocumentFile* current = Current();
    current->File = std::move(record);
    current->Recovered = false;
    fileStateMayChange_ = true;
    return true;
}

QString Document::CheckFileOnDisk() {
    const DocumentFile* current = Current();
    if (!current || !current->File || !current->File->Stamp)
        return {};
    FileRecord& known = *current->File;
    const QString name = Quoted(TapeName());
    switch (CheckOnDisk(*known.Stamp, known.Path)) {
    case DiskChange::None:
        return {};
    case DiskChange::Gone:
        if (std::exchange(known.WarnedGone, true))
            return {};
        return QStringLiteral("%1 is no longer on disk; Save will write it again.").arg(name);
    case DiskChange::Changed: {
        known.WarnedGone = false;
        const std::optional<FileStamp> now = StampFile(known.Path, {});
        if (now && known.Warned && known.Warned->SameStat(*now))
            return {};
        known.Warned = now;
        return QStringLiteral("%1 has changed on disk since it was opened; Save will ask before "
                              "overwriting it.")
            .arg(name);
    }
    }
    return {};
}

void Document::Drop(const QString& file, const QString& text) {
    if (!file.isEmpty())
        OpenFile(file);
    else
        PasteText(text);
}

} // namespace quorvane::document
