/*
 * A Document sits between the calculator and the user-facing `Questions` object. It is the
 * calculator's display: the calculator is built with `*this` and calls back into `Show`,
 * `ShowMessage` and `AskMargin`. `files_` maps each calculator document id to its file path, with
 * an empty path for an untitled tape. `fileTexts_` maps each absolute path to the tape text last
 * read from or written to that file, and `Modified` compares the current text against it. New,
 * open and recover each take a fresh id from `nextDocument_`, register it before handing the step
 * to the calculator, and emit `FileStateChanged` afterwards.
 */
#include "ui/Document.h"

#include "presentation/Messages.h"
#include "presentation/TapeReader.h"
#include "ui/QtText.h"
#include "ui/TapePrint.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <set>

namespace quorvane::ui {
namespace {

// What the tape box holds before the first refresh.
const std::string InitialText = "0\r\n";

// The gap between forgetting files no state belongs to any more.
constexpr std::size_t FilesKeptBeforeForgetting = 16;

} // namespace

Document::Document(Questions& questions, TapeWriter writer, QObject* parent)
    : QObject(parent), questions_(questions), writer_(std::move(writer)), calculator_(*this) {
    // The calculator's starting document is entered as untitled before `Load` runs, so `FilePath`
    // finds an entry for it.
    files_[calculator_.Document()] = QString();
    calculator_.Load();
}

const std::string& Document::Text() const {
    // Until a `Show` with a tape part has run, `text_` holds nothing shown, so the fixed initial
    // text stands in for it.
    return shownOnce_ ? text_.Text() : InitialText;
}

QString Document::FilePath() const {
    const auto file = files_.find(calculator_.Document());
    return file == files_.end() ? QString() : file->second;
}

QString Document::TapeName() const {
    const QString path = FilePath();
    return path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(path).fileName();
}

bool Document::Modified() const {
    const QString path = FilePath();
    if (path.isEmpty())
        return false; // an untitled tape goes silently, as it always has
    // A titled tape whose path has no recorded text counts as modified, as does one whose text
    // differs from the recorded one.
    const auto known = fileTexts_.find(path);
    return known == fileTexts_.end() || known->second != Text();
}

bool Document::NeedsJournal() const {
    if (!FilePath().isEmpty())
        return Modified();
    const std::string& text = Text();
    // An untitled tape needs a journal unless it holds only the zero, written either with or
    // without the line ending.
    return text != "0" && text != InitialText;
}

bool Document::Recover(PasteContent content, const QString& file) {
    // The path is entered before the paste and erased if the calculator refuses it, so `files_`
    // keeps no id for a document that never came to be.
    const std::uint64_t document = nextDocument_++;
    files_[document] = file;
    if (!calculator_.PasteAsDocument(std::move(content), document)) {
        files_.erase(document);
        return false;
    }
    ForgetUnreachableFiles();
    Q_EMIT FileStateChanged();
    return true;
}

void Document::Show(const CalcState& state, const ShowParts& parts) {
    if (parts.Tape) {
        // The first tape update starts at entry 0 whatever `TapeFrom` says, since nothing from
        // `text_` has been shown yet.
        text_.Update(state.Entries, shownOnce_ ? parts.TapeFrom : 0, parts.TapeOnly);
        shownOnce_ = true;
    }
    Q_EMIT Shown(parts);
    if (parts.Tape)
        Q_EMIT FileStateChanged();
}

void Document::ShowMessage(Message message) {
    // `heldMessage_` is set only while a correction's `Apply` runs, so a refusal is captured for
    // the correction dialog instead of being told in a box.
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
    calculator_.Press(key);
}

void Document::PasteText(const QString& text) {
    // Every UTF-16 unit takes a byte or more: a text this long is refused without converting it.
    if (text.size() > static_cast<qsizetype>(MaxPastedBytes)) {
        // The oversized text still reaches the calculator, as an empty `PasteContent`.
        calculator_.Paste(PasteContent{});
        return;
    }
    calculator_.Paste(ReadPastedText(text.toStdString()));
}

bool Document::CorrectAt(std::size_t index) {
    const CalcState& state = calculator_.State();
    if (!IsCorrectable(state, index))
        return false;
    CorrectionAsk ask;
    ask.Entry = state.Entries[index];
    ask.Sign = !CalcState::IsNumberSlot(static_cast<int>(index));
    const std::size_t start = text_.StartOfEntry(index);
    const std::string& text = text_.Text();
    // `Line` counts the `'\n'` characters before the entry, giving a 0-based line number, and
    // `LineText` runs up to the next `'\r'`. For example, with text `"12\r\n+3\r\n"` and the entry
    // starting at 4, `Line` is 1 and `LineText` is `"+3"`.
    ask.Line = static_cast<std::size_t>(
        std::count(text.begin(), text.begin() + static_cast<long>(start), '\n'));
    const std::size_t end = text.find('\r', start);
    ask.LineText = QString::fromUtf8(
        text.data() + start,
        static_cast<qsizetype>((end == std::string::npos ? text.size() : end) - start));
    // `Apply` runs later, from the dialog. It points `heldMessage_` at a local only for the length
    // of `Correct` and clears it before returning, so later messages go to `questions_` again. If
    // the calculator refuses without a message, a default hint is returned.
    ask.Apply = [this, index](const CalcEntry& corrected) -> std::optional<QString> {
        std::optional<QString> refused;
        heldMessage_ = &refused;
        const bool done = calculator_.Correct(index, corrected);
        heldMessage_ = nullptr;
        if (done)
            return std::nullopt;
        return refused ? *refused : QStringLiteral("Type a number, such as 1,200 or -3.5.");
    };
    return questions_.AskCorrection(ask);
}

bool Document::Undo() {
    const bool undone = calculator_.Undo();
    if (undone)
        Q_EMIT FileStateChanged();
    return undone;
}

bool Document::Redo() {
    const bool redone = calculator_.Redo();
    if (redone)
        Q_EMIT FileStateChanged();
    return redone;
}

bool Document::MayDiscard() {
    if (!Modified())
        return true;
    const QString path = FilePath();
    switch (questions_.AskSaveChanges(
        QStringLiteral("Do you want to save the changes to %1?").arg(Quoted(path)))) {
    case SaveAnswer::Save:
        // A failed save returns false, so the tape is kept rather than discarded.
        return SaveFile(path);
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
    // The C key's step, the memory kept; the new tape is a document of its own, untitled.
    const std::uint64_t document = nextDocument_++;
    files_[document] = QString();
    calculator_.PressAsDocument(Key::C, document);
    ForgetUnreachableFiles();
    Q_EMIT FileStateChanged();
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
    // A paste of the whole tape, the memory untouched, as one step that gives the tape to the
    // file.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const std::uint64_t document = nextDocument_++;
    files_[document] = absolute;
    if (!calculator_.PasteAsDocument(std::move(read.Content), document)) {
        files_.erase(document);
        return false;
    }
    // The text is recorded only after the paste has produced it, so a freshly opened file is not
    // modified.
    fileTexts_[absolute] = Text();
    ForgetUnreachableFiles();
    Q_EMIT FileStateChanged();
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
    return !chosen.isEmpty() && SaveFile(chosen);
}

bool Document::SaveFile(const QString& path) {
    const std::string& text = Text();
    const QString reason =
        WriteTapeFile(path, QByteArray(text.data(), static_cast<qsizetype>(text.size())), writer_);
    if (!reason.isEmpty()) {
        questions_.Tell(QStringLiteral("Quorvane cannot save %1: %2.").arg(Quoted(path), reason));
        return false;
    }
    // The document is now that file's, in every state of it the history holds.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // The current id is rebound, so a tape that was untitled or belonged to another file becomes
    // this file's.
    files_[calculator_.Document()] = absolute;
    fileTexts_[absolute] = text;
    Q_EMIT FileStateChanged();
    return true;
}

void Document::ExportPdf() {
    // The dialog suggests the tape's own name: "roof.pdf" for roof.quorvane, or "Untitled.pdf".
    const QString name = QFileInfo(TapeName()).completeBaseName() + QStringLiteral(".pdf");
    const QString folder = StartFolder();
    const QString path = questions_.AskFileName(
        FileQuestion::ExportPdf, folder.isEmpty() ? name : QDir(folder).filePath(name));
    if (!path.isEmpty())
        ExportPdf(path);
}

bool Document::ExportPdf(const QString& path) {
    if (WriteTapePdf(path, Text(), TapeName()))
        return true;
    questions_.Tell(QStringLiteral("Quorvane cannot write the PDF %1.").arg(Quoted(path)));
    return false;
}

void Document::Drop(const QString& file, const QString& text) {
    if (!file.isEmpty())
        OpenFile(file);
    else
        PasteText(text);
}

void Document::ForgetUnreachableFiles() {
    // Nothing is pruned below 16 entries. Pruning does not guarantee falling below 16 again, so
    // every later call may prune once more.
    if (files_.size() < FilesKeptBeforeForgetting)
        return;
    // An id is kept if it is the current document or is named by any step in the history.
    // `fileTexts_` then keeps only paths held by a kept id. The empty path of untitled documents
    // may enter `paths`, but `fileTexts_` is only ever given absolute paths.
    std::set<std::uint64_t> reachable = {calculator_.Document()};
    calculator_.Steps().ForEachDocument([&](std::uint64_t d) { reachable.insert(d); });
    std::set<QString> paths;
    for (auto it = files_.begin(); it != files_.end();) {
        if (reachable.count(it->first) == 0) {
            it = files_.erase(it);
            continue;
        }
        paths.insert(it->second);
        ++it;
    }
    for (auto it = fileTexts_.begin(); it != fileTexts_.end();)
        it = paths.count(it->first) == 0 ? fileTexts_.erase(it) : std::next(it);
}

} // namespace quorvane::ui
