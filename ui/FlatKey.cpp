#include "ui/FlatKey.h"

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
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

QSize FlatKey::sizeHint() const {
    return {57, 25};
}

void FlatKey::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void FlatKey::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void FlatKey::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (ShowsRaisedEdge()) {
        painter.fillRect(rect(), palette().button());
        qDrawShadePanel(&painter, rect(), palette(), isDown(), 1);
    }
    painter.setPen(textColor_);
    painter.setFont(font());
    const QRect inner = isDown() ? rect().translated(1, 1) : rect();
    painter.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace quorvane::ui
