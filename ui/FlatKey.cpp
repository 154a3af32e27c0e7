/*
 * A flat keypad button that draws itself. It draws a raised or sunken panel when `ShowsRaisedEdge`
 * holds, a two-pixel focus frame when focused, and a caption whose colour `ReadableOn` adjusts
 * against the colour actually behind it. Enter and leave events record `hovered_` and request a
 * repaint, so the drawing can follow the pointer. `KeyFont` gives a small sans-serif font with
 * fallback families.
 */
#include "ui/FlatKey.h"

#include "ui/Contrast.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <qdrawutil.h>

namespace quorvane::ui {

QFont KeyFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    return font;
}

FlatKey::FlatKey(const QString& caption, const QColor& textColor, QWidget* parent)
    : QAbstractButton(parent), textColor_(textColor) {
    setText(caption);
    setFont(KeyFont());
    // Tab focus only: clicking a key does not take keyboard focus from where it is.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
}

QSize FlatKey::sizeHint() const {
    return {57, 25};
}

void FlatKey::enterEvent(QEnterEvent* event) {
    // `update` schedules a repaint so the drawing reflects the new hover state.
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void FlatKey::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

QColor FlatKey::ShownTextColor() const {
    // The background is the one `paintEvent` leaves behind the text: the Button colour when the
    // panel is filled, otherwise the Window colour showing through.
    const QColor background =
        ShowsRaisedEdge() ? palette().color(QPalette::Button) : palette().color(QPalette::Window);
    return ReadableOn(textColor_, background);
}

void FlatKey::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (ShowsRaisedEdge()) {
        painter.fillRect(rect(), palette().button());
        qDrawShadePanel(&painter, rect(), palette(), isDown(), 1);
    }
    if (hasFocus()) {
        // Two pixels of the highlight colour just inside the edge, in light and dark palettes.
        QPen pen(
            ReadableOn(palette().color(QPalette::Highlight), palette().color(QPalette::Window)));
        pen.setWidth(2);
        painter.setPen(pen);
        painter.drawRect(QRectF(rect()).adjusted(2, 2, -2, -2));
    }
    painter.setPen(ShownTextColor());
    painter.setFont(font());
    // While pressed, the caption moves one pixel right and down along with the sunken panel.
    const QRect inner = isDown() ? rect().translated(1, 1) : rect();
    painter.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace quorvane::ui
