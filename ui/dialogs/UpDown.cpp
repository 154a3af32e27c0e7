/*
 * UpDown is a pair of auto-repeating arrow buttons that step an integer held as text in a buddy
 * line edit. Each step reads the text, adds the delta and clamps the result to [minimum_,
 * maximum_]. The buttons split the widget's height between them on each resize.
 */
#include "ui/dialogs/UpDown.h"

#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace quorvane::ui {

UpDown::UpDown(QLineEdit* buddy, int minimum, int maximum, QWidget* parent)
    : QWidget(parent), buddy_(buddy), minimum_(minimum), maximum_(maximum),
      up_(new QToolButton(this)), down_(new QToolButton(this)) {
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        // With NoFocus, clicking an arrow leaves the keyboard focus in the buddy box.
        b->setFocusPolicy(Qt::NoFocus);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setAccessibleName(tr("Up"));
    down_->setAccessibleName(tr("Down"));
    connect(up_, &QToolButton::clicked, this, &UpDown::StepUp);
    connect(down_, &QToolButton::clicked, this, &UpDown::StepDown);
}

void UpDown::resizeEvent(QResizeEvent*) {
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    // The down button takes the remainder, so an odd height is fully covered: height 21 gives 10
    // for up and 11 for down.
    down_->setGeometry(0, half, width(), height() - half);
}

void UpDown::Step(int delta) {
    bool ok = false;
    int value = buddy_->text().toInt(&ok);
    // Text that is not a number counts as minimum_. With a range of 1 to 99, "abc" stepped up
    // becomes 2, and "120" stepped down becomes 99.
    if (!ok)
        value = minimum_;
    value = std::clamp(value + delta, minimum_, maximum_);
    buddy_->setText(QString::number(value));
}

} // namespace quorvane::ui
