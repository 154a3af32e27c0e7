#pragma once

#include "document/Questions.h"
#include "document/SafeWrite.h"
#include "engine/CalcEngine.h"
#include "engine/CalcView.h"
#include "engine/Key.h"
#include "engine/Pasted.h"
#include "presentation/TapeText.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quorvane::document {

class RecoveryJournal;

// What one user action changed, told once the engine's step has closed.
struct DocumentChange {
    ShowParts Parts;
    // The first byte of Text() that may differ from the text told before (with Parts.Tape).
    std::size_t TextFrom = 0;
    // What stood in the text from TextFrom on before the action (with Parts.Tape), for views
    // that tell of the change; as long as what changed, a key's entry or a replaced tape.
    std::string Removed;
    // Where the current (last) entry's text starts in Text().
    std::size_t CurrentFrom = 0;
    // The status line as the state stood when it was shown (with Parts.Status): a fresh
    // solution's mark is cleared right after its first showing.
    std::string StatusText;
    // The file, the modified mark, the recovered mark or whether a journal is kept changed.
    bool FileState = false;
};

// What the document knows of a file: the text this session last read from it or wrote to it,
// and what the file was on disk then. One record a path, shared by every state of the history
// that belongs to that file; it goes when none does.
struct FileRecord {
    QString Path;
    bool Known = false; // Text and Stamp hold what was last read or written
    std::string Text;
    std::optional<FileStamp> Stamp;
    // The change on disk last told of, so the status line says a change once.
    std::optional<FileStamp> Warned;
    bool WarnedGone = false;
};

// The estimate: the calculation, the file it belongs to (or none), whether it differs from
// that file, and the crash journal that keeps it meanwhile. Every change goes through it, and
// every view (the tape box, the title, the breakdown, the announcer, the printout) reads it
// after `Changed`, which comes once for each action, after the engine's step has closed.
//
// Undo and redo bring the whole of it back as it was shown: the tape, a fresh solution's five
// lines included, the memory and the file. The engine carries a handle of the document along
// with each state; "differs from the file" compares the tape's text with what this session
// last read from or wrote to that file, so undoing back to a save clears the mark and redoing
// brings it back.
class Document : public QObject, private CalcView {
    Q_OBJECT
public:
    struct Options {
        // Where the crash journal is kept; none without one (most tests).
        std::optional<QString> JournalFolder;
        // Stands in for the plain write of a save in tests.
        TapeWriter Writer;
    };

    explicit Document(Questions& questions, Options options = {}, QObject* parent = nullptr);
    ~Document() override;

    const CalcEngine& Calc() const { return calculator_; }
    const CalcState& State() const { return calculator_.State(); }
    // The tape's text as shown, CR LF between lines: what Copy, Save and the printout take.
    const std::string& Text() const;
    // The entry that holds line `line` of the text.
    std::size_t EntryOfLine(std::size_t line) const { return text_.EntryOfLine(line); }
    // The byte of the text where the entry at `index` begins.
    std::size_t StartOfEntry(std::size_t index) const { return text_.StartOfEntry(index); }

    // The file the tape belongs to, absolute; empty for an untitled tape.
    QString FilePath() const;
    // Its name on paper and in the title: the file's name, or "Untitled".
    QString TapeName() const;
    // The tape belongs to a file and differs from what the file holds, or it was recovered
    // from a crash and has not been saved, copied or discarded since. Worked out once per
    // change.
    bool Modified() const { return told_.Modified; }
    // The tape came back from a crash and is not yet saved, copied or discarded.
    bool Recovered() const { return told_.Recovered; }
    // Work that a crash would lose: a modified tape, or an untitled one that is not new.
    bool NeedsJournal() const;
    // The crash journal, when the document keeps one.
    const RecoveryJournal* Journal() const { return journal_.get(); }
    // Whether the crash journal is being kept (true without one).
    bool JournalKept() const { return told_.JournalKept; }

    void Press(Key key);
    // Reads a text as Paste reads the clipboard's: a number or a whole tape.
    void PasteText(const QString& text);
    // Asks for the correction of the entry at `index` and puts it in place. False for an "="
    // or a solution, which are results, on Cancel, and when the correction is refused.
    bool CorrectAt(std::size_t index);
    // Gives the entry at `index` a name, or takes it away with an empty one, as one step; the
    // name is part of the tape's text, so of its file and its journal. False when the entry
    // takes no name (a sign other than "=", a solution) or the name is refused.
    bool Rename(std::size_t index, std::string_view name);
    // Asks for the name of the entry at `index`, or of the "=" whose solution that is, and
    // gives it. False when the entry takes no name, and on Cancel.
    bool NameAt(std::size_t index);
    // The entry that names the one at `index`: itself, or the "=" of a solution; none for a
    // sign other than "=".
    std::optional<std::size_t> NameableEntry(std::size_t index) const;
    bool Undo();
    bool Redo();
    // Copy took the tape: recovered work is no longer only here.
    void Copied();

    // Files. New, Open and a dropped file first ask about unsaved changes; New and Open are one
    // step of the history each. A file's errors are told with the file's name and the reason.
    void New();
    void Open(); // asks for the file
    bool OpenFile(const QString& path);
    bool Save(); // Save As for an untitled tape
    bool SaveAs();
    bool SaveFile(const QString& path);
    // A file dropped on the window opens; a dropped text is pasted.
    void Drop(const QString& file, const QString& text);
    // Asks about unsaved changes before the tape goes: false to keep it (Cancel, or a save
    // that failed).
    bool MayDiscard();
    // The folder a file dialog opens at.
    QString StartFolder() const;
    // Once per change someone else made: a sentence saying the tape's file has changed on disk,
    // or is gone, since this session read or wrote it; empty otherwise.
    QString CheckFileOnDisk();

    // A tape saved from a crash, put in place as one step: it belongs to `file` again (none
    // when empty) and counts as unsaved work until it is saved, copied or discarded.
    bool Recover(PasteContent content, const QString& file);
    // Offers the tapes of instances that ended without closing, newest first, one question
    // each; the first one recovered ends the round, the rest wait for the next start.
    void OfferRecovery();
    // A normal close: nothing is left for a crash to recover.
    void Closed();

Q_SIGNALS:
    // Once per action, after the step: the views bring what changed up to date.
    void Changed(const quorvane::document::DocumentChange& change);
    // A sentence for the status line (the journal cannot be kept, say).
    void Said(const QString& sentence);

private:
    class Action;
    class DocumentFile;

    // CalcView
    void Show(const CalcState& state, const ShowParts& parts) override;
    void ShowMessage(Message message) override;
    std::optional<std::string> AskMargin(int margin) override;

    DocumentFile* Current() const;
    // The tape line an entry starts on, from 0, and that line's text without its name.
    std::size_t LineOfEntry(std::size_t index) const;
    QString EntryLineText(std::size_t index) const;
    std::shared_ptr<FileRecord> RecordFor(const QString& absolute);
    bool LoadFile(const QString& path);
    // Before a save over `path`: true to go on; false when someone else changed the file and
    // the person chose Cancel, or Save As (which `saveAs` then holds).
    bool MayOverwrite(const QString& path, bool& saveAs);
    bool WriteFile(const QString& path);
    // After an action: works out the file state once and tells the views, and the journal.
    void Notify();
    void KeepJournal();

    struct FileState {
        QString Path;
        bool Modified = false;
        bool Recovered = false;
        bool JournalKept = true;
        bool operator==(const FileState&) const = default;
    };
    FileState WorkOutFileState() const;

    Questions& questions_;
    // While a correction is tried from its dialog, a message the engine gives lands here, to
    // be shown in the dialog, instead of in a box of its own.
    std::optional<QString>* heldMessage_ = nullptr;
    TapeWriter writer_;
    TapeText text_;
    bool shownOnce_ = false;
    // The records of the files that some state still belongs to, by path.
    std::map<QString, std::weak_ptr<FileRecord>> files_;
    // What happened during the action under way, told when it ends.
    int depth_ = 0;
    std::optional<ShowParts> pending_;
    std::string pendingStatus_;
    // The text the action replaced, from byte pendingFrom_ on.
    std::size_t pendingFrom_ = 0;
    std::string pendingRemoved_;
    bool fileStateMayChange_ = false;
    FileState told_;
    CalcEngine calculator_; // it shows itself through the members above
    // Last: it goes first, and reads the text still in place for what it has left to write.
    std::unique_ptr<RecoveryJournal> journal_;
};

} // namespace quorvane::document
