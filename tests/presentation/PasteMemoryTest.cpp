// The paste reader's memory, counted by replacing the global allocation functions: this file is
// a test program of its own so that nothing else shares the count.
#include "engine/CalcState.h"
#include "presentation/TapeReader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {

std::atomic<std::size_t> current{0};
std::atomic<std::size_t> peak{0};

void* Allocate(std::size_t size) {
    // The size sits in front of the block so that delete can count it off again.
    void* block = std::malloc(size + alignof(std::max_align_t));
    if (!block)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    const std::size_t now = current += size;
    std::size_t seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
    return static_cast<char*>(block) + alignof(std::max_align_t);
}

void Free(void* p) {
    if (!p)
        return;
    void* block = static_cast<char*>(p) - alignof(std::max_align_t);
    current -= *static_cast<std::size_t*>(block);
    std::free(block);
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    Free(p);
}
void operator delete[](void* p) noexcept {
    Free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Free(p);
}

namespace quorvane {
namespace {

// The most the reader holds at once beyond what was allocated before it started.
std::size_t PeakWhileReading(const std::string& text, PasteKind expected) {
    const std::size_t before = current.load();
    peak = before;
    const PasteKind kind = ReadPastedText(text).Kind;
    EXPECT_EQ(kind, expected);
    return peak.load() - before;
}

std::string Repeat(const std::string& piece, std::size_t bytes) {
    std::string text;
    text.reserve(bytes);
    while (text.size() + piece.size() <= bytes)
        text += piece;
    return text;
}

// The text itself is the caller's; the reader adds at most a small multiple of it, and never
// more entries than a tape holds.
TEST(PasteMemory, StaysWithinASmallMultipleOfTheText) {
    const std::size_t limit = MaxPastedBytes;
    struct Case {
        const char* Name;
        std::string Text;
        PasteKind Kind;
    };
    std::string fullTape = "1";
    for (int i = 1; i < CalcState::MaxEntries - 1; i += 2)
        fullTape += "\r\n+\r\n1";
    const Case cases[] = {
        {"line feeds", std::string(limit, '\n'), PasteKind::Unreadable},
        {"line breaks", Repeat("\r\n", limit), PasteKind::Unreadable},
        {"blank lines after a number", "5" + std::string(limit - 1, '\n'), PasteKind::Unreadable},
        {"a full tape", fullTape, PasteKind::Tape},
        {"a tape over the limit", Repeat("1\r\n+\r\n", limit - 1) + "1", PasteKind::TooLong},
        {"ranges over the limit", Repeat("Between 1 and 2\r\n*\r\n", limit - 15) + "1",
         PasteKind::TooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::size_t held = PeakWhileReading(c.Text, c.Kind);
        EXPECT_LE(held, 2 * c.Text.size() + 2 * CalcState::MaxEntries * sizeof(CalcEntry))
            << held << " bytes for " << c.Text.size();
    }
}

} // namespace
} // namespace quorvane
