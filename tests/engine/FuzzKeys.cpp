// The key driver as a libFuzzer target: each input byte presses one of the 29 keys or undoes,
// redoes, pastes the tape's own copy or a damaged copy (the next byte seeds the damage); for
// Approx. the next byte answers the margin dialog (Cancel, or OK with zero to two digits).
#include "support/RandomKeys.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvane::testing;
    std::vector<Action> actions;
    for (std::size_t i = 0; i < size; ++i) {
        const int pick = data[i] % (KeyCount + 4);
        if (pick >= KeyCount) {
            const std::uint32_t damage = i + 1 < size ? data[++i] : 0;
            actions.push_back(Action::Other(static_cast<Act>(pick - KeyCount + 1), damage));
            continue;
        }
        Action action(static_cast<Key>(pick));
        if (action.K == Key::Approx && i + 1 < size) {
            const std::uint8_t answer = data[++i];
            action.MarginOk = answer % 4 != 0;
            for (int d = 0; d < (answer >> 2) % 3; ++d)
                action.MarginText += static_cast<char>('0' + (answer >> (4 + d)) % 10);
        }
        actions.push_back(std::move(action));
    }
    KeyDriver driver;
    if (auto failure = driver.Run(actions)) {
        std::fprintf(stderr, "key %zu: %s\nshortest sequence: %s\n", failure->first,
                     failure->second.c_str(), Describe(Shrink(actions)).c_str());
        std::abort();
    }
    return 0;
}
