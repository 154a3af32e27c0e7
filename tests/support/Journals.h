#pragma once

#include "document/RecoveryJournal.h"

#include <QString>

#include <string>
#include <utility>

namespace quorvane::testing {

// Tells `journal` of a change as the document does, with the tape's text and file given now.
inline void KeepTape(document::RecoveryJournal& journal, std::string text, QString file,
                     bool needsJournal) {
    journal.Changed(
        [text = std::move(text), file = std::move(file)] {
            return document::JournalTape{text, file, {}};
        },
        needsJournal);
}

} // namespace quorvane::testing
