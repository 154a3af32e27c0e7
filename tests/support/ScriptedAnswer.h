#pragma once

#include "document/Questions.h"

#include <optional>

namespace quorvane::testing {

// A scripted answer to a Correct Entry or Name Entry question, given as the person would: none
// (they cancelled) changes nothing; one the document refuses is told as a message, where the
// dialog would show it beside the boxes.
template <class Ask, class Value>
bool GiveScriptedAnswer(const Ask& ask, const std::optional<Value>& answer,
                        document::Questions& questions) {
    if (!answer)
        return false;
    if (const std::optional<QString> refused = ask.Apply(*answer)) {
        questions.Tell(*refused);
        return false;
    }
    return true;
}

} // namespace quorvane::testing
