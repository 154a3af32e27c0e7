/*
 * Keeps the tape's text in text_, with ends_[i] as the offset just past entry i, so a change
 * rebuilds only from `from` on. UpdateOnly re-renders the listed entries and the last one, and
 * copies the rest from the old text.
 */
#include "presentation/TapeText.h"

#include "presentation/TapeRender.h"

#include <algorithm>

namespace quorvane {

void TapeText::Update(const std::vector<CalcEntry>& entries, std::size_t from,
                      const std::vector<std::size_t>* only) {
    // The selective path reuses every old offset, so it needs the entry count unchanged.
    if (only && ends_.size() == entries.size() && from < entries.size()) {
        UpdateOnly(entries, from, *only);
        return;
    }
    from = std::min({from, ends_.size(), entries.size()});
    ends_.resize(from);
    // Cutting at ends_[from - 1] drops the line break before entry `from`, which the loop adds
    // back.
    text_.resize(from == 0 ? 0 : ends_.back());
    for (std::size_t i = from; i < entries.size(); ++i) {
        if (i > 0)
            text_ += LineBreak;
        AppendEntryText(text_, entries[i], static_cast<int>(i));
        ends_.push_back(text_.size());
    }
}

void TapeText::UpdateOnly(const std::vector<CalcEntry>& entries, std::size_t from,
                          const std::vector<std::size_t>& only) {
    // The text is built anew from `from` on, copying each unchanged entry's text as it stands.
    std::string text(text_, 0, from == 0 ? 0 : ends_[from - 1]);
    text.reserve(text_.size() + 64 * (only.size() + 1));
    // `only` must be sorted ascending, both for lower_bound and for the walk with `next`.
    auto next = std::lower_bound(only.begin(), only.end(), from);
    const std::size_t lastEntry = entries.size() - 1;
    std::size_t oldEnd = from == 0 ? 0 : ends_[from - 1]; // in the old text, of entry i - 1
    for (std::size_t i = from; i < entries.size(); ++i) {
        const std::size_t oldStart = i == 0 ? 0 : oldEnd + LineBreak.size();
        // The old end is read before ends_[i] is overwritten below, since the next entry's old
        // start comes from it.
        oldEnd = ends_[i];
        if (i > 0)
            text += LineBreak;
        const bool listed = next != only.end() && *next == i;
        if (listed)
            ++next;
        if (listed || i == lastEntry)
            AppendEntryText(text, entries[i], static_cast<int>(i));
        else
            text.append(text_, oldStart, oldEnd - oldStart);
        ends_[i] = text.size();
    }
    text_.swap(text);
}

std::size_t TapeText::StartOfEntry(std::size_t index) const {
    if (index >= ends_.size())
        return text_.size();
    return index == 0 ? 0 : ends_[index - 1] + LineBreak.size();
}

std::size_t TapeText::EntryOfLine(std::size_t line) const {
    std::size_t start = 0;
    for (std::size_t i = 0; i < ends_.size(); ++i) {
        const auto breaks =
            static_cast<std::size_t>(std::count(text_.begin() + static_cast<long>(start),
                                                text_.begin() + static_cast<long>(ends_[i]), '\n'));
        if (line <= breaks)
            return i;
        line -= breaks + 1;
        start = ends_[i] + LineBreak.size();
    }
    // A line past the end gives the last entry, and an empty tape gives 0.
    return ends_.empty() ? 0 : ends_.size() - 1;
}

} // namespace quorvane
