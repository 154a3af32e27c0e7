#pragma once

#include <QWidget>

namespace quorvane::ui {

// A notification inside the status bar: a screen reader speaks one when it becomes showing,
// and, since it is part of a status bar, without naming its role first. It is shown for that
// moment only, so that reading the status bar never reads an old announcement with it.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent);
    void Say(const QString& text);
    const QString& Text() const { return text_; }

private:
    QString text_;
};

} // namespace quorvane::ui
