#pragma once

#include "support/KeyScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::testing {

// A key sequence and what the user then sees. Empty expectations are not checked.
struct Scenario {
    const char* Keys;
    std::vector<std::string> Tape;
    std::string Status = {};
    std::vector<std::string> Messages = {};
};

inline void Check(const Scenario& s) {
    SCOPED_TRACE(s.Keys);
    Rig rig;
    rig.Type(s.Keys);
    EXPECT_EQ(rig.Window.TapeLines(), s.Tape);
    if (!s.Status.empty()) {
        EXPECT_EQ(rig.Window.StatusText, s.Status);
    }
    std::vector<std::string> messages;
    for (const auto& m : rig.Window.Messages)
        messages.push_back(m.Text);
    EXPECT_EQ(messages, s.Messages);
    // The tape box always ends at its last character, and the tape ends at the current entry.
    EXPECT_EQ(rig.Window.Caret, rig.Window.TapeText.size());
    EXPECT_EQ(static_cast<int>(rig.State().Entries.size()) - 1, rig.State().CurrentIndex);
}

} // namespace quorvane::testing
