#pragma once

#include <QColor>

namespace quorvane::ui {

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double RelativeLuminance(const QColor& color);
double ContrastRatio(const QColor& a, const QColor& b);

// A background nearer to black than to white, as a dark desktop palette's.
bool IsDarkBackground(const QColor& background);

// The caption colour to paint on `background`: `wanted` itself where it reads at 4.5:1 or
// better, else the nearest shade of the same hue that does: lighter on a dark background,
// darker on a light one.
QColor ReadableOn(const QColor& wanted, const QColor& background);

} // namespace quorvane::ui
