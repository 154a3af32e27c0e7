#pragma once

#include "engine/CalcEngine.h"
#include "engine/CalcView.h"
#include "engine/Key.h"
#include "presentation/TapeRender.h"
#include "ui/Questions.h"
#include "ui/TapeFile.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <map>
#include <string>

namespace quorvane::ui {

// The estimate: the calculation, the file it belongs to (or none), and whether it differs from
// that file. Every change goes through it, and every view (the tape box, the title, the
// breakdown, the announcer, the printout) reads it after `Shown`.
//
// Undo and redo bring the whole of it back as it was shown: the tape, a fresh solution's five
// lines included, the memory and the file. The engine carries a number for the file along with
// each step; this class keeps what each number stands for. "Differs from the file" compares the
// tape's text with what this session last read from or wrote to that file, so undoing back to
// the point of a save clears the mark and redoing brings it back.
class Document : public QObject, private CalcView {
    Q_OBJECT
public:
    // `writer` stands in for the plain write of a save in tests.
    explicit Document(Questions& questions, TapeWriter writer = {}, QObject* parent = nullptr);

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
    // The tape belongs to a file and differs from what the file holds.
    bool Modified() const;
    // Work that a crash would lose: a modified tape, or an untitled one that is not new.
    bool NeedsJournal() const;

    void Press(Key key);
    // Reads a text as Paste reads the clipboard's: a number or a whole tape.
    void PasteText(const QString& text);
    // Asks for the correction of the entry at `index` and puts it in place. False for an "="
    // or a solution, which are results, on Cancel, and when the correction is refused.
    bool CorrectAt(std::size_t index);
    bool Undo();
    bool Redo();

    // Files. New, Open and a dropped file first ask about unsaved changes; New and Open are one
    // step of the history each. A file's errors are told with the file's name and the reason.
    void New();
    void Open(); // asks for the file
    bool OpenFile(const QString& path);
    bool Save(); // Save As for an untitled tape
    bool SaveAs();
    bool SaveFile(const QString& path);
    void ExportPdf(); // asks for the file
    bool ExportPdf(const QString& path);
    // A file dropped on the window opens; a dropped text is pasted.
    void Drop(const QString& file, const QString& text);
    // Asks about unsaved changes before the tape goes: false to keep it (Cancel, or a save
    // that failed).
    bool MayDiscard();
    // A tape saved from a crash, put in place as one step: it belongs to `file` again (none
    // when empty) and is modified, for nobody knows whether the file still holds it.
    bool Recover(PasteContent content, const QString& file);

Q_SIGNALS:
    // The state changed and the text is rendered: the views bring `parts` up to date.
    void Shown(const quorvane::ShowParts& parts);
    // The file or the modified mark may have changed.
    void FileStateChanged();

private:
    // CalcView
    void Show(const CalcState& state, const ShowParts& parts) override;
    void ShowMessage(Message message) override;
    std::optional<std::string> AskMargin(int margin) override;

    bool LoadFile(const QString& path);
    // The folder a file dialog opens at.
    QString StartFolder() const;
    // Gives up what no state of the history belongs to any more.
    void ForgetUnreachableFiles();

    Questions& questions_;
    // While a correction is tried from its dialog, a message the engine gives lands here, to
    // be shown in the dialog, instead of in a box of its own.
    std::optional<QString>* heldMessage_ = nullptr;
    TapeWriter writer_;
    TapeText text_;
    bool shownOnce_ = false;
    // What each document number of the engine stands for: its file, or none.
    std::map<std::uint64_t, QString> files_;
    // What this session last read from or wrote to each file.
    std::map<QString, std::string> fileTexts_;
    std::uint64_t nextDocument_ = 1;
    CalcEngine calculator_; // last: it shows itself through the members above
};

} // namespace quorvane::ui
