#pragma once

#include <QLabel>

namespace quorvane::ui {

class Announcer;

// The status line. To assistive technology it is a status bar whose name is the sentence, so a
// screen reader's "read the status bar" command reads it at any moment. It also holds the
// announcer, through which the window tells a screen reader what to say unasked.
class StatusLabel : public QLabel {
    Q_OBJECT
public:
    explicit StatusLabel(QWidget* parent = nullptr);

    // Has a running screen reader say `text` once, without moving the focus; does nothing when
    // no assistive technology listens.
    void Announce(const QString& text);
    // What was announced last (empty before the first announcement).
    const QString& LastAnnouncement() const;

    // The sentence wraps between words, and inside a word only where the word is wider than
    // the whole line (a long number), which a label alone would let run past its edge.
    int heightForWidth(int width) const override;
    // The rows of the sentence at `width`, each as wide as it is drawn.
    QList<QRectF> Rows(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Announcer* announcer_;
};

} // namespace quorvane::ui
