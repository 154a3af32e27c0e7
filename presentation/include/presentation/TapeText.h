#pragma once

#include "engine/CalcEntry.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quorvane {

// Keeps the display text of a tape and rebuilds only from the first entry that may have
// changed: the keys change the tape only at its end, and a 32,768-entry tape must still
// answer a key within a frame. The text is always what BuildDisplayText gives.
class TapeText {
public:
    // Renders the tape anew from entry `from` on; earlier entries must be unchanged since the
    // last call. With `only`, of the entries from `from` on only those (ascending) and the last
    // one changed, and the tape's length did not: the text of every other entry is kept as it
    // was, without rendering it again.
    void Update(const std::vector<CalcEntry>& entries, std::size_t from,
                const std::vector<std::size_t>* only = nullptr);
    const std::string& Text() const { return text_; }
    // Where the text of the entry at `index` begins, in bytes; the text's end past the last.
    std::size_t StartOfEntry(std::size_t index) const;
    // The entry whose text holds line `line` (counted from 0), or the last entry past the end.
    std::size_t EntryOfLine(std::size_t line) const;

private:
    void UpdateOnly(const std::vector<CalcEntry>& entries, std::size_t from,
                    const std::vector<std::size_t>& only);

    std::string text_;
    std::vector<std::size_t> ends_; // end offset in text_ of each entry's text
};

} // namespace quorvane
