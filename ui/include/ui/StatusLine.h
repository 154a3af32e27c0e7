#pragma once

#include <QLabel>

namespace quorvane::ui {

class Announcer;

// The status line. To assistive technology it is a status bar whose name is the sentence, so a
// screen reader's "read the status bar" command reads it at any moment. It also holds the
// announcer, through which the window tells a screen reader what to say unasked.
class StatusLine : public QLabel {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent = nullptr);

    // Has a running screen reader say `text` once, without moving the focus; does nothing when
    // no assistive technology listens.
    void Announce(const QString& text);
    // What was announced last (empty before the first announcement).
    const QString& LastAnnouncement() const;

private:
    Announcer* announcer_;
};

} // namespace quorvane::ui
