#include "app/AboutSplash.h"

#include "ui/FlatKey.h"
#include "ui/Twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>

// The pictures live in the shell's static library, whose resources must be registered by hand.
static void InitShellResources() {
    Q_INIT_RESOURCE(resources);
}

namespace quorvane {

using ui::Px;

namespace {
constexpr int Border = 1; // the fixed thin border around the inner area
}

AboutSplash::AboutSplash(bool splashMode, int splashInterval, QWidget* owner)
    : QDialog(owner, splashMode ? Qt::SplashScreen | Qt::FramelessWindowHint
                                : Qt::Dialog | Qt::FramelessWindowHint),
      splashMode_(splashMode) {
    InitShellResources();
    setObjectName(QStringLiteral("frmAboutSplash"));
    setWindowTitle(QStringLiteral("About Quorvane"));
    setFixedSize(Px(6615) + 2 * Border, Px(2775) + 2 * Border);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setModal(!splashMode);

    auto place = [](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(Border + Px(left), Border + Px(top), Px(width), Px(height));
    };

    picQuorvane = new QLabel(this);
    picQuorvane->setObjectName(QStringLiteral("picQuorvane"));
    picQuorvane->setPixmap(QPixmap(QStringLiteral(":/quorvane/quorvane-logo.png")));
    picQuorvane->setAccessibleName(QStringLiteral("Quorvane"));
    place(picQuorvane, 240, 240, 6150, 690);

    lblVersion = new QLabel(QStringLiteral("Version " QUORVANE_VERSION), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    place(lblVersion, 240, 1080, 975, 255);

    picTollvik = new QLabel(this);
    picTollvik->setObjectName(QStringLiteral("picTollvik"));
    picTollvik->setPixmap(QPixmap(QStringLiteral(":/quorvane/tollvik-logo.png")));
    picTollvik->setAccessibleName(QStringLiteral("Tollvik"));
    place(picTollvik, 240, 2040, 1830, 435);

    lblNotice =
        new QLabel(QStringLiteral("Quorvane, Tollvik and their logos are trademarks of Tollvik. "
                                  "Quorvane is free software; see its licence for your rights."),
                   this);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblNotice->setWordWrap(true);
    QFont small = lblNotice->font();
    small.setPointSizeF(6);
    lblNotice->setFont(small);
    lblNotice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(lblNotice, 2280, 2040, 4095, 495);

    cmdClose =
        new ui::FlatKey(QStringLiteral("Close"), palette().color(QPalette::WindowText), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->SetHoverEdge(false);
    cmdClose->setAccessibleName(QStringLiteral("Close"));
    cmdClose->setAccessibleDescription(QStringLiteral("Closes the About window"));
    place(cmdClose, 6120, 2520, 495, 255);
    connect(cmdClose, &ui::FlatKey::clicked, this, &QDialog::accept);

    tmrUnload = new QTimer(this);
    tmrUnload->setObjectName(QStringLiteral("tmrUnload"));
    tmrUnload->setSingleShot(true);
    connect(tmrUnload, &QTimer::timeout, this, [this] {
        elapsed_ = true;
        Q_EMIT Elapsed();
    });

    if (splashMode_) {
        cmdClose->hide();
        tmrUnload->setInterval(splashInterval);
        tmrUnload->start();
    } else {
        tmrUnload->setInterval(0);
        cmdClose->show();
        // Without a mouse: the focus starts on Close, and Space presses it.
        cmdClose->setFocus(Qt::OtherFocusReason);
    }
}

void AboutSplash::keyPressEvent(QKeyEvent* event) {
    // Escape would end the dialog by itself: the splash must run its time and then bring the
    // main window, and About is left by its Close button alone.
    if (event->key() == Qt::Key_Escape || splashMode_) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AboutSplash::closeEvent(QCloseEvent* event) {
    // A splash closed before its time (a window manager's close) goes on to the main window
    // at once rather than leaving the program without a window.
    if (splashMode_ && !elapsed_) {
        elapsed_ = true;
        tmrUnload->stop();
        Q_EMIT Elapsed();
    }
    QDialog::closeEvent(event);
}

void AboutSplash::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace quorvane
