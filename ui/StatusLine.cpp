/*
 * A QLabel whose Announce passes text to its Announcer only while a Qt accessibility client is
 * active; LastAnnouncement reads the Announcer's text.
 */
#include "ui/StatusLine.h"

#include "ui/Announcer.h"

#include <QAccessible>

namespace quorvane::ui {

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
    announcer_ = new Announcer(this);
}

void StatusLine::Announce(const QString& text) {
    if (QAccessible::isActive())
        announcer_->Say(text);
}

const QString& StatusLine::LastAnnouncement() const {
    return announcer_->Text();
}

} // namespace quorvane::ui
