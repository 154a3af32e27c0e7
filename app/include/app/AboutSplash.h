#pragma once

#include <QDialog>

class QLabel;
class QTimer;

namespace quorvane::ui {
class FlatKey;
}

namespace quorvane {

// frmAboutSplash: the splash at start-up (no title bar, no Close button, a timer) and, opened
// modally from the Help menu, the About window (Close button at the lower right, no timer).
class AboutSplash : public QDialog {
    Q_OBJECT
public:
    // In splash mode the timer fires once after `splashInterval` ms.
    AboutSplash(bool splashMode, int splashInterval, QWidget* owner = nullptr);

    QLabel* picQuorvane = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* picTollvik = nullptr;
    QLabel* lblNotice = nullptr;
    ui::FlatKey* cmdClose = nullptr;
    QTimer* tmrUnload = nullptr;

    bool SplashMode() const { return splashMode_; }

Q_SIGNALS:
    // The splash's time is up (or the splash was closed before it).
    void Elapsed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool splashMode_;
    bool elapsed_ = false;
};

} // namespace quorvane
