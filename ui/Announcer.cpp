/*
 * A hidden one-pixel widget that takes no mouse or focus; Say stores the text, then shows and
 * hides it at once.
 */
#include "ui/Announcer.h"

namespace quorvane::ui {

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("announcer"));
    setGeometry(0, 0, 1, 1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void Announcer::Say(const QString& text) {
    text_ = text;
    show();
    hide();
}

} // namespace quorvane::ui
