#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace quorvane::ui {

// An up-down spinner bound to a buddy text box: its arrows step the whole number the box shows,
// within Minimum and Maximum, without wrapping. An empty box counts as the minimum.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit* buddy, int minimum, int maximum, QWidget* parent = nullptr);

    void StepUp() { Step(1); }
    void StepDown() { Step(-1); }
    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Step(int delta);

    QLineEdit* buddy_;
    int minimum_;
    int maximum_;
    QToolButton* up_;
    QToolButton* down_;
};

} // namespace quorvane::ui
