// The long randomized run: random_keys --keys N --seed S
// Presses N random keys in episodes of 10,000 on fresh calculators, checks every rule after
// every key, and on a failure prints the seed, the episode and its shortest failing sequence.
#include "support/RandomKeys.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Arguments are read in pairs. A trailing flag with no value is ignored, and unknown flags are
// skipped. strtoull gives 0 for non-numeric text, and with --keys 0 no episode runs.
int main(int argc, char** argv) {
    std::uint64_t keys = 10'000'000;
    std::uint64_t seed = 20261212;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--keys") == 0)
            keys = std::strtoull(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    // Each episode runs on a fresh driver. The last one is shorter: 25,000 keys give 10,000,
    // 10,000 and 5,000.
    constexpr std::uint64_t episode = 10'000;
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t done = 0;
    std::uint64_t solutions = 0;
    std::uint64_t messages = 0;
    std::size_t longest = 0;
    std::uint64_t undos = 0;
    std::uint64_t pastes = 0;
    for (std::uint64_t e = 0; done < keys; ++e) {
        const std::uint64_t count = std::min(episode, keys - done);
        // Derives a distinct seed for each episode from the run seed, so a failing episode can be
        // rerun alone from the printed episode seed. Unsigned overflow wraps.
        const std::uint64_t episodeSeed = seed * 1'000'003 + e;
        auto actions = quorvane::testing::RandomActions(episodeSeed, count);
        quorvane::testing::KeyDriver driver;
        // The failure pairs the index of the failing key with its message. Shrink then searches
        // for a shorter sequence that still fails.
        if (auto failure = driver.Run(actions)) {
            auto shrunk = quorvane::testing::Shrink(actions);
            std::printf("FAILED: seed %llu, episode %llu (episode seed %llu), key %zu: %s\n"
                        "shortest sequence: %s\n",
                        static_cast<unsigned long long>(seed), static_cast<unsigned long long>(e),
                        static_cast<unsigned long long>(episodeSeed), failure->first,
                        failure->second.c_str(), quorvane::testing::Describe(shrunk).c_str());
            // Stops at the first failure with exit status 1.
            return 1;
        }
        done += count;
        // Totals are summed over episodes, except the longest tape, which is the maximum of any
        // episode.
        solutions += driver.Solutions();
        messages += driver.Messages();
        longest = std::max(longest, driver.LongestTape());
        undos += driver.Undos();
        pastes += driver.Pastes();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("random keys: seed %llu, %llu actions, %.1f s, no failure (%llu solutions, %llu "
                "messages, %llu undos, %llu pastes, longest tape %zu entries)\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(done),
                seconds, static_cast<unsigned long long>(solutions),
                static_cast<unsigned long long>(messages), static_cast<unsigned long long>(undos),
                static_cast<unsigned long long>(pastes), longest);
    return 0;
}
