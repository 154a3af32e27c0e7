#pragma once

#include "engine/CalcEntry.h"
#include "engine/CalcState.h"
#include "engine/CalcView.h"
#include "engine/EntryName.h"
#include "engine/History.h"
#include "engine/Key.h"
#include "engine/Pasted.h"
#include "engine/RangeArithmetic.h"

#include <optional>
#include <string_view>

namespace quorvane {

// Whether the entry at `index` is one the user typed (a number or a sign other than "="), which
// Correct can replace; "=" and solutions are results.
bool IsCorrectable(const CalcState& state, std::size_t index);

// The calculator's state and every change to it. The state is the engine's own: it changes
// only through the operations below, each of which then asks the view to show what changed;
// nothing is rendered here.
class CalcEngine {
public:
    // `document`: the one the first state belongs to.
    explicit CalcEngine(CalcView& view, std::size_t historyBudget = History::DefaultBudget,
                        DocumentHandle document = {});
    CalcEngine(const CalcEngine&) = delete;
    CalcEngine& operator=(const CalcEngine&) = delete;

    const CalcState& State() const { return state_; }
    const History& Steps() const { return history_; }

    // What the main window runs when it loads: a new tape, the initial memory, the first
    // status line. The tape box keeps its initial text until the first refresh.
    void Load();

    // Runs the key's operation, exactly as a click on it does, as one step of the history.
    void Press(Key key);

    // A number becomes the current number, as MR puts one there; a tape replaces the tape.
    // Anything else is refused with a message and changes nothing.
    void Paste(PasteContent content);

    // Puts `replacement` in place of the entry at `index`, a number or sign the user typed,
    // and works out every later solution again: the tape becomes what typing the corrected
    // calculation anew would give, as one step of the history. A solution that can then no
    // longer be worked out refuses the correction with its message, changing nothing. False
    // when refused or when the entry cannot be corrected.
    // The entry keeps its name; with `name`, it takes that name instead, as Rename gives it, in
    // the same step (refused as Rename refuses it).
    bool Correct(std::size_t index, CalcEntry replacement,
                 std::optional<std::string_view> name = std::nullopt);

    // Gives the entry at `index` (a number other than a solution, or an "=", which names its
    // solution) the name `name` as CleanName leaves it, an empty one taking the name away, as
    // one step of the history. False, changing nothing, when the entry cannot be named or the
    // name is refused; true when the entry has that name now.
    bool Rename(std::size_t index, std::string_view name);

    // Puts back what the last step changed, or what the last undo put back, as the screen
    // showed it then (a range solution in its five lines included); false when there is
    // nothing to undo or redo.
    bool Undo();
    bool Redo();

    // The document the state belongs to (none at first). The engine does not read it: its
    // owner makes one for each document (a file opened, a new tape), and undo and redo carry
    // it along with the tape, so that a tape brought back belongs to the document it did.
    const DocumentHandle& Document() const { return document_; }
    // As Paste of a whole tape, or as Press of C, and the state then belongs to `document`:
    // one step, which undo takes back with its document. False when the paste was refused.
    bool PasteAsDocument(PasteContent content, DocumentHandle document);
    void PressAsDocument(Key key, DocumentHandle document);

private:
    CalcEntry& Current() { return state_.Entries[static_cast<std::size_t>(state_.CurrentIndex)]; }
    const CalcEntry& Current() const { return state_.Current(); }
    bool OnNumberSlot() const { return CalcState::IsNumberSlot(state_.CurrentIndex); }

    void InitEntry(int index);
    void NewTape();
    // Index of the first entry of the calculation that holds `index`.
    int CalculationStart(int index) const;
    // Tells the user and answers false when the tape cannot take one more entry.
    bool RoomForOneMore();
    // Appends a defaulted entry and makes it current.
    void MoveToNewSlot();
    // Takes the current (last) entry off; the one before it becomes current.
    void RemoveLastEntry();
    void PutCurrentInOrder();

    void RunKey(Key key);
    void SignKey(Key key);
    void NumberKey(Key key);
    void Backspace();
    void ClearCurrent();
    void ClearCalculation();
    void MemorySave();
    void MemoryReturn();
    void MemoryAdd();
    void MemoryClear();
    // The effect of the margin dialog's buttons on the current number.
    void MarginOk(std::string_view typed);
    void MarginCancel();

    // Range arithmetic with its report: on a failure the user is told why, CalcError is set,
    // and the returned entry must be discarded.
    CalcEntry CombineEntries(const CalcEntry& accumulator, const CalcEntry& sign,
                             const CalcEntry& operand);
    void SolveCalculation();
    void ReportFailure(CombineFailure failure);

    // Shows the tape and the status line; the status line ends a fresh solution's first
    // showing by clearing its mark.
    void RefreshDisplay();
    // Shows the status line alone, with the same end to a fresh solution.
    void UpdateStatus();
    void ShowMemory();
    // The tape and the status line, with the memory indicator too when asked.
    void ShowTape(bool memoryToo);
    void ClearSolutionMark() { Current().Solution = false; }

    // One step of the history, open while it lives: what the state was from entry `from` on
    // is kept, and when it ends the step is recorded if anything changed.
    class Step {
    public:
        explicit Step(CalcEngine& engine);
        Step(CalcEngine& engine, std::size_t from);
        // A step that changes the entries at `slots` (ascending) alone.
        Step(CalcEngine& engine, std::vector<std::size_t> slots);
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
        ~Step();

    private:
        CalcEngine& engine_;
    };
    void BeginStep(std::size_t from);
    void BeginStep(std::vector<std::size_t> slots);
    void EndStep();
    // Puts `entries` in place of the tape, keeping the old one for the open step.
    void ReplaceTape(std::vector<CalcEntry>&& entries);
    // Exchanges the state with the other side kept in the step.
    void Exchange(HistoryStep& step);

    CalcView& View;
    CalcState state_;
    // Entries below this index are as the view last showed them: the keys only change the
    // current (last) entry, append after it or take it off.
    std::size_t unchangedBelow_ = 0;
    // Entries changed where the rest of the tape was not, for the next showing of the tape.
    std::vector<std::size_t> patched_;
    History history_;
    std::optional<HistoryStep> pending_;
    // The tape on the screen ends with a fresh solution shown as such.
    bool shownFresh_ = false;
    DocumentHandle document_;
    // The document the open step hands the state to when it ends.
    std::optional<DocumentHandle> nextDocument_;
};

} // namespace quorvane
