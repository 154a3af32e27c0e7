#include "engine/CalcEngine.h"

#include <utility>
#include <vector>

namespace quorvane {

bool CalcEngine::Rename(std::size_t index, std::string_view name) {
    if (!IsNameable(state_, index))
        return false;
    std::optional<std::string> clean = CleanName(name);
    if (!clean)
        return false;
    if (*clean == state_.Entries[index].Name)
        return true; // nothing to do, nothing to undo
    Step step(*this, std::vector<std::size_t>{index});
    state_.Entries[index].Name = std::move(*clean);
    // The tape is shown as it was, a range solution still in its five lines if it was.
    Current().Solution = shownFresh_;
    patched_ = {index};
    RefreshDisplay();
    return true;
}

} // namespace quorvane
