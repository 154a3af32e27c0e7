// The paste reader as a libFuzzer target: each input is a clipboard text. It is pasted onto a
// calculator with a tape of its own, under every check of the key driver (a refused text
// changes nothing, an accepted one leaves a well-formed tape), and what an accepted tape shows
// must read back as the same entries.
#include "presentation/TapeReader.h"
#include "support/RandomKeys.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvane;
    using namespace quorvane::testing;
    const std::string text(reinterpret_cast<const char*>(data), size);
    KeyDriver driver;
    for (Key k : {Key::D5, Key::Plus, Key::Between, Key::D2, Key::And, Key::D9})
        if (driver.Press(Action(k)))
            std::abort();
    if (auto problem = driver.PasteText(text)) {
        std::fprintf(stderr, "paste: %s\n", problem->c_str());
        std::abort();
    }
    const PasteContent read = ReadPastedText(text);
    if (read.Kind == PasteKind::Tape) {
        const PasteContent again = ReadPastedText(driver.Window().TapeText);
        if (again.Kind != PasteKind::Tape || again.Entries != read.Entries) {
            std::fprintf(stderr, "the pasted tape does not read back the same\n");
            std::abort();
        }
    }
    return 0;
}
