/*
 * Checks entry names: CleanName trims spaces and rejects control characters, malformed UTF-8 and
 * names over MaxNameCharacters code points. IsNameable tells which tape entries may carry a name.
 */
#include "engine/EntryName.h"

namespace quorvane {
namespace {

// The length of the UTF-8 sequence that starts with `lead`, or 0 when it cannot start one.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    // Leads 0x80 to 0xC1 and 0xF5 and above cannot start a sequence: they are continuation bytes,
    // overlong two-byte forms, or values beyond U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Counts the code points of well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF); nothing when `text` is not.
std::optional<std::size_t> CodePoints(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = SequenceLength(lead);
        if (length == 0 || i + length > text.size())
            return std::nullopt;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return std::nullopt;
        if (length > 1) {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            // These second-byte limits reject overlong three- and four-byte forms, surrogates
            // (0xED 0xA0 and above) and values past U+10FFFF (0xF4 0x90 and above).
            if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
                (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
                return std::nullopt;
        }
        i += length;
    }
    return count;
}

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

} // namespace

std::optional<std::string> CleanName(std::string_view typed) {
    // Only the space character is trimmed. "  Rent " gives "Rent", and an empty or all-space text
    // gives an empty name rather than nothing.
    const std::size_t first = typed.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::string();
    typed = typed.substr(first, typed.find_last_not_of(' ') - first + 1);
    for (char c : typed)
        if (IsControl(static_cast<unsigned char>(c)))
            return std::nullopt;
    // The length is counted in code points, not bytes. Control bytes are checked first; they
    // cannot occur inside a multibyte sequence.
    const std::optional<std::size_t> characters = CodePoints(typed);
    if (!characters || *characters > MaxNameCharacters)
        return std::nullopt;
    return std::string(typed);
}

bool IsNameable(const CalcState& state, std::size_t index) {
    if (index >= state.Entries.size())
        return false;
    if (!CalcState::IsNumberSlot(static_cast<int>(index)))
        return state.Entries[index].Sign == '=';
    // A sign slot is nameable only when it is "=". A number slot is nameable unless it is a
    // solution, that is, unless it follows "=".
    return index == 0 || state.Entries[index - 1].Sign != '=';
}

} // namespace quorvane
