/*
 * Puts clipboard content into the calculation. Unreadable or too-long content only shows a
 * message. A single number replaces the number slot under the cursor, or fills a new slot after a
 * sign. A whole tape replaces every entry and leaves the cursor on its last entry. The document
 * variants set nextDocument_ only for the length of one Paste or Press call.
 */
#include "engine/CalcEngine.h"

#include "engine/Message.h"

#include <utility>

namespace quorvane {

void CalcEngine::Paste(PasteContent content) {
    switch (content.Kind) {
    case PasteKind::Unreadable:
        View.ShowMessage(Message::NothingToPaste);
        return;
    case PasteKind::TooLong:
        View.ShowMessage(Message::TapeFull);
        return;
    case PasteKind::Number:
        // A number paste carries exactly one entry; any other count is refused.
        if (content.Entries.size() != 1) {
            View.ShowMessage(Message::NothingToPaste);
            return;
        }
        {
            // The step is created even when the tape turns out to be full, in which case nothing
            // changes inside it.
            Step step(*this);
            if (OnNumberSlot() || RoomForOneMore()) {
                if (!OnNumberSlot())
                    MoveToNewSlot();
                Current() = std::move(content.Entries.front());
                // Pasted over a solution, a number takes no name: that is its "="'s.
                if (!IsNameable(state_, static_cast<std::size_t>(state_.CurrentIndex)))
                    Current().Name.clear();
                RefreshDisplay();
            }
        }
        return;
    case PasteKind::Tape:
        // A tape must hold between one entry and MaxEntries entries.
        if (content.Entries.empty() ||
            static_cast<int>(content.Entries.size()) > CalcState::MaxEntries) {
            View.ShowMessage(content.Entries.empty() ? Message::NothingToPaste : Message::TapeFull);
            return;
        }
        Step step(*this);
        ReplaceTape(std::move(content.Entries));
        state_.CurrentIndex = static_cast<int>(state_.Entries.size()) - 1;
        // Which number of a range is typed next: as CE leaves it on stepping back there.
        state_.EditingX = !Current().Between;
        // The whole tape was replaced, so the counter starts again from zero.
        unchangedBelow_ = 0;
        RefreshDisplay();
        return;
    }
}

bool CalcEngine::PasteAsDocument(PasteContent content, DocumentHandle document) {
    // The same checks as the tape case of Paste, so nextDocument_ is set only for a paste that
    // will be taken.
    if (content.Kind != PasteKind::Tape || content.Entries.empty() ||
        static_cast<int>(content.Entries.size()) > CalcState::MaxEntries) {
        Paste(std::move(content)); // refused, with its message
        return false;
    }
    nextDocument_ = std::move(document);
    Paste(std::move(content));
    // Cleared at once so that no later paste or key press picks up this document.
    nextDocument_.reset();
    return true;
}

void CalcEngine::PressAsDocument(Key key, DocumentHandle document) {
    nextDocument_ = std::move(document);
    Press(key);
    nextDocument_.reset();
}

} // namespace quorvane
