#pragma once

namespace quorvane::ui {

// Layout values are kept in twips, as the window layout is specified; 15 twips make one pixel
// at 96 dpi, and Qt scales logical pixels on high-DPI screens.
constexpr int Px(int twips) {
    return twips / 15;
}

} // namespace quorvane::ui
