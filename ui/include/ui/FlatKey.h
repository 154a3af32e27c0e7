#pragma once

#include <QAbstractButton>
#include <QColor>

namespace quorvane::ui {

// A flat push button: caption in a fixed colour on the window's background (a lighter tint of it
// on a dark background); while the mouse is over it, the button face with a raised edge (sunken
// while pressed). A click never takes the focus; Tab does, and then a focus frame shows and
// Space presses the key.
class FlatKey : public QAbstractButton {
    Q_OBJECT
public:
    FlatKey(const QString& caption, const QColor& textColor, QWidget* parent = nullptr);

    QColor TextColor() const { return textColor_; }
    // The caption's colour as painted on the key's present background.
    QColor ShownTextColor() const;
    // Whether the mouse brings up the button face and edge (the About window's Close does not).
    void SetHoverEdge(bool on) { hoverEdge_ = on; }
    bool ShowsRaisedEdge() const { return hoverEdge_ && (hovered_ || isDown()); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor textColor_;
    bool hovered_ = false;
    bool hoverEdge_ = true;
};

// The keys' font: MS Sans Serif 8.25 pt where it exists, the desktop's sans serif elsewhere.
QFont KeyFont();

} // namespace quorvane::ui
