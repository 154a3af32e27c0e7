#include "ui/Contrast.h"

#include <cmath>

namespace quorvane::ui {
namespace {

constexpr double MinimumContrast = 4.5;

double Linear(double channel) {
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QColor Mix(const QColor& from, const QColor& to, double t) {
    auto channel = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

} // namespace

double RelativeLuminance(const QColor& c) {
    return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    double la = RelativeLuminance(a);
    double lb = RelativeLuminance(b);
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

bool IsDarkBackground(const QColor& background) {
    return ContrastRatio(background, Qt::black) < ContrastRatio(background, Qt::white);
}

QColor ReadableOn(const QColor& wanted, const QColor& background) {
    if (ContrastRatio(wanted, background) >= MinimumContrast)
        return wanted;
    // Towards white on a dark background, towards black on a light one, in small steps, so the
    // hue stays and the colour changes no more than it must.
    const QColor end = IsDarkBackground(background) ? QColor(Qt::white) : QColor(Qt::black);
    for (int step = 1; step <= 40; ++step) {
        const QColor tint = Mix(wanted, end, step / 40.0);
        if (ContrastRatio(tint, background) >= MinimumContrast)
            return tint;
    }
    return end;
}

} // namespace quorvane::ui
