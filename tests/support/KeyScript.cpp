/*
 * Turns blank-separated key scripts into calculator actions. Type types digit tokens character by
 * character through the keyboard map and handles margin answers, undo and redo, pastes and
 * corrections itself. Any other token goes through KeyOfToken. TokenOf writes a key back as a
 * token, so scripts built from it replay through Type.
 */
#include "support/KeyScript.h"

#include "presentation/KeyTable.h"
#include "presentation/TapeReader.h"
#include "support/RandomKeys.h"

#include <stdexcept>

namespace quorvane::testing {

// When a key's typed form is two characters ending in a capital letter, the token is that capital.
// Any other key uses its caption.
std::string TokenOf(Key key) {
    const KeyInfo& info = InfoOf(key);
    // A modifier goes by the capital letter that types it, as in "12 + A:10 5 =".
    if (info.Typed.size() == 2 && info.Typed[1] >= 'A' && info.Typed[1] <= 'Z')
        return std::string(1, info.Typed[1]);
    return std::string(info.Caption);
}

namespace {

// Captions are tried first, so multi-character tokens such as "CE" or "M+" match. Only a single
// character with no matching caption falls back to MapCharacter, which may return nullopt.
std::optional<Key> KeyOfToken(std::string_view token) {
    for (const KeyInfo& info : KeyTable)
        if (info.Caption == token)
            return info.K;
    if (token.size() == 1)
        return MapCharacter(static_cast<unsigned char>(token[0]));
    return std::nullopt;
}

} // namespace

void Type(CalcEngine& calculator, FakeWindow& window, std::string_view script) {
    std::size_t pos = 0;
    while (pos < script.size()) {
        // Runs of blanks give empty tokens, which are skipped below.
        std::size_t end = script.find(' ', pos);
        if (end == std::string_view::npos)
            end = script.size();
        std::string_view token = script.substr(pos, end - pos);
        pos = end + 1;
        if (token.empty())
            continue;
        // Checked before captions, so "12" presses 1 and then 2 instead of looking for a caption
        // "12". The map result is dereferenced without a check, so digits and '.' must be mapped.
        if (token.find_first_not_of("0123456789.") == std::string_view::npos) {
            for (char c : token)
                Press(calculator, *MapCharacter(static_cast<unsigned char>(c)));
            continue;
        }
        // The answer is queued before Approx is pressed, so the dialog finds it. "A:" queues an
        // empty text.
        if (token.starts_with("A:")) {
            std::string_view answer = token.substr(2);
            if (answer == "cancel")
                window.MarginAnswers.push_back(std::nullopt);
            else
                window.MarginAnswers.push_back(std::string(answer));
            Press(calculator, Key::Approx);
            continue;
        }
        if (token == "Undo" || token == "Redo") {
            token == "Undo" ? calculator.Undo() : calculator.Redo();
            continue;
        }
        if (token.starts_with("Paste")) {
            // The tape's own copy, damaged by the seed after "~" if one is given.
            std::string text = window.TapeText;
            // The seed starts after the six characters of "Paste~". std::stoul throws when no
            // number follows.
            if (token.starts_with("Paste~"))
                text = Damage(text,
                              static_cast<std::uint32_t>(std::stoul(std::string(token.substr(6)))));
            calculator.Paste(ReadPastedText(text));
            continue;
        }
        if (token.starts_with("Correct~")) {
            const auto seed = static_cast<std::uint32_t>(std::stoul(std::string(token.substr(8))));
            if (std::optional<Correction> c = RandomCorrection(calculator.State(), seed))
                calculator.Correct(c->Index, c->Replacement);
            continue;
        }
        std::optional<Key> key = KeyOfToken(token);
        // An unknown token throws, so a misspelled script fails instead of silently skipping a
        // key.
        if (!key)
            throw std::invalid_argument("unknown key in script: " + std::string(token));
        Press(calculator, *key);
    }
}

void Rig::Paste(std::string_view text) {
    Calc.Paste(ReadPastedText(text));
}

} // namespace quorvane::testing
