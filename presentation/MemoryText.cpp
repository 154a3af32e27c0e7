/*
 * The memory indicator shows "M" while set. The tooltip is empty for an empty memory, otherwise
 * the number, in its saved form when saved.
 */
#include "presentation/MemoryText.h"

#include "presentation/TapeRender.h"

namespace quorvane {

std::string MemoryIndicatorText(const CalcState& state) {
    return state.MemoryIndicator ? "M" : "";
}

std::string MemoryTooltip(const CalcState& state) {
    std::string tip;
    if (state.MemoryTip != MemoryTipForm::Empty)
        AppendNumberText(tip, state.MemoryEntry, state.MemoryTip == MemoryTipForm::Saved);
    return tip;
}

} // namespace quorvane
