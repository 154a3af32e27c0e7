/*
 * Asks for a margin in percent in a fixed-size dialog whose controls sit at set positions given
 * through Px. It closes only through its buttons: Escape is swallowed, and a close from the title
 * bar is ignored unless a button set closingByButton_. Ask shows it modally and returns the typed
 * text, or nullopt on Cancel. NewMarginValidator is also used by the correction dialog's margin
 * box.
 */
#include "ui/dialogs/MarginDialog.h"

#include "ui/Twips.h"
#include "ui/dialogs/UpDown.h"
#include "ui/dialogs/WindowFrame.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace quorvane::ui {

// Allows zero to two digits, so 0 to 99 or an empty box; Ask can return that empty text.
QValidator* NewMarginValidator(QObject* parent) {
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")),
                                           parent);
}

MarginDialog::MarginDialog(int margin, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmWithin"));
    setWindowTitle(QStringLiteral("Quorvane"));
    setFixedSize(Px(2535), Px(1635));

    auto* lblWithin =
        new QLabel(QStringLiteral("This number is within the following margin:"), this);
    lblWithin->setObjectName(QStringLiteral("lblWithin"));
    lblWithin->setWordWrap(true);
    lblWithin->setGeometry(Px(120), Px(120), Px(2295), Px(435));

    txtWithin = new QLineEdit(QString::number(margin), this);
    txtWithin->setObjectName(QStringLiteral("txtWithin"));
    txtWithin->setGeometry(Px(900), Px(660), Px(480), Px(375));
    txtWithin->setValidator(NewMarginValidator(this));
    txtWithin->setAccessibleName(QStringLiteral("Margin in percent"));

    // Its range 0 to 99 matches what the two-digit validator admits.
    updWithin = new UpDown(txtWithin, 0, 99, this);
    updWithin->setObjectName(QStringLiteral("updWithin"));
    updWithin->setGeometry(Px(1380), Px(660), Px(255), Px(375));

    auto* lblPercent = new QLabel(QStringLiteral("%"), this);
    lblPercent->setObjectName(QStringLiteral("lblPercent"));
    lblPercent->setGeometry(Px(1680), Px(720), Px(165), Px(255));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(Px(120), Px(1140), Px(1095), Px(375));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);

    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(Px(1320), Px(1140), Px(1095), Px(375));
    // Cancel is never auto-default, so Enter in the box still presses OK.
    cmdCancel->setAutoDefault(false);

    setTabOrder(txtWithin, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    txtWithin->setFocus();

    connect(cmdOK, &QPushButton::clicked, this, [this] {
        closingByButton_ = true;
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        closingByButton_ = true;
        reject();
    });
}

void MarginDialog::keyPressEvent(QKeyEvent* event) {
    // Escape is consumed here, so QDialog's default handling never rejects the dialog.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MarginDialog::closeEvent(QCloseEvent* event) {
    // Closes from the title bar or the system arrive here without the flag and are refused.
    if (closingByButton_)
        event->accept();
    else
        event->ignore();
}

std::optional<QString> MarginDialog::Ask(int margin, QWidget* owner) {
    MarginDialog dialog(margin, owner);
    // The window is made before it is shown, so that the manager frames it so from the start.
    dialog.winId();
    AskForNoControlBox(dialog);
    if (dialog.exec() == QDialog::Accepted)
        return dialog.txtWithin->text();
    return std::nullopt;
}

} // namespace quorvane::ui
