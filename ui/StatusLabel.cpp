/*
 * Provides a QLabel that speaks status text through an Announcer, but only while a Qt
 * accessibility client is active. For word-wrapped plain text it lays the sentence out itself with
 * QTextLayout, breaking at words or anywhere inside an over-long word. heightForWidth and
 * paintEvent share LayOutSentence, so the reported height is the height of the rows actually
 * painted. Rich text, and text that does not wrap, are left to QLabel.
 */
#include "ui/StatusLabel.h"

#include "ui/Announcer.h"

#include <QAccessible>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace quorvane::ui {

StatusLabel::StatusLabel(QWidget* parent) : QLabel(parent) {
    // The Announcer has the label as its Qt parent, so it is deleted with the label.
    announcer_ = new Announcer(this);
}

void StatusLabel::Announce(const QString& text) {
    // Without an active accessibility client nothing is passed to the Announcer.
    if (QAccessible::isActive())
        announcer_->Say(text);
}

const QString& StatusLabel::LastAnnouncement() const {
    return announcer_->Text();
}

namespace {

// Lays the sentence out in rows of `width`, as it is painted.
void LayOutSentence(QTextLayout& layout, Qt::Alignment alignment, qreal width) {
    QTextOption option(alignment);
    // Breaking anywhere lets a word wider than the label, such as a long number, be split instead
    // of running past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal top = 0;
    // createLine returns an invalid line once all the text is placed; each row is put directly
    // below the one before it.
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        row.setLineWidth(width);
        row.setPosition(QPointF(0, top));
        top += row.height();
    }
    layout.endLayout();
}

} // namespace

QList<QRectF> StatusLabel::Rows(int width) const {
    QTextLayout layout(text(), font());
    LayOutSentence(layout, alignment(), width);
    QList<QRectF> rows;
    for (int i = 0; i < layout.lineCount(); ++i)
        rows << layout.lineAt(i).naturalTextRect();
    return rows;
}

int StatusLabel::heightForWidth(int width) const {
    if (!wordWrap() || textFormat() != Qt::PlainText)
        return QLabel::heightForWidth(width);
    const QMargins margins = contentsMargins();
    // The rows are laid out in the width inside the margins, the same width paintEvent gets from
    // contentsRect.
    const QList<QRectF> rows = Rows(width - margins.left() - margins.right());
    // Empty text gives no rows and a height of only the margins.
    const qreal bottom = rows.isEmpty() ? 0 : rows.back().bottom();
    return static_cast<int>(std::ceil(bottom)) + margins.top() + margins.bottom();
}

void StatusLabel::paintEvent(QPaintEvent* event) {
    if (!wordWrap() || textFormat() != Qt::PlainText) {
        QLabel::paintEvent(event);
        return;
    }
    const QRect inside = contentsRect();
    QTextLayout layout(text(), font());
    LayOutSentence(layout, alignment(), inside.width());
    QPainter painter(this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    layout.draw(&painter, inside.topLeft());
}

} // namespace quorvane::ui
