/*
 * Maps each engine message to its words. The switch names all six messages, so the empty view
 * after it is reached only by a value outside the enum.
 */
#include "presentation/Messages.h"

namespace quorvane {

std::string_view MessageText(Message message) {
    switch (message) {
    case Message::DivisionByZero:
        return messages::DivisionByZero;
    case Message::NoDigits:
        return messages::NoDigits;
    case Message::TooLarge:
        return messages::TooLarge;
    case Message::TapeFull:
        return messages::TapeFull;
    case Message::OnlyNumberSaved:
        return messages::OnlyNumberSaved;
    case Message::NothingToPaste:
        return messages::NothingToPaste;
    }
    return {};
}

} // namespace quorvane
