#pragma once

namespace quorvane::ui {

// Places and sizes are written in twips (1/1440 inch), a unit fine enough for every control to
// sit on whole values and independent of the screen; 15 twips make one pixel at 96 dpi, and
// Qt scales logical pixels on high-DPI screens.
constexpr int Px(int twips) {
    return twips / 15;
}

} // namespace quorvane::ui
