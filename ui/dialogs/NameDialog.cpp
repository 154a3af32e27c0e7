#include "ui/dialogs/NameDialog.h"

#include "ui/dialogs/BesideLine.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvane::ui {

NameDialog::NameDialog(const std::string& name, const QString& heading, QWidget* owner)
    : QDialog(owner) {
    setObjectName(QStringLiteral("frmName"));
    setWindowTitle(QStringLiteral("Name Entry"));
    auto* layout = new QVBoxLayout(this);
    lblLine = new QLabel(heading, this);
    lblLine->setObjectName(QStringLiteral("lblLine"));
    lblLine->setTextFormat(Qt::PlainText);
    lblLine->setWordWrap(true);
    setAccessibleDescription(heading);
    layout->addWidget(lblLine);

    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Name:"), this);
    txtName = new QLineEdit(QString::fromStdString(name), this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setAccessibleName(QStringLiteral("Name"));
    txtName->setPlaceholderText(QStringLiteral("none"));
    // Wide enough for a usual item's name at a glance.
    txtName->setMinimumWidth(txtName->fontMetrics().averageCharWidth() * 30);
    label->setBuddy(txtName);
    row->addWidget(label);
    row->addWidget(txtName);
    layout->addLayout(row);

    lblProblem = new QLabel(this);
    lblProblem->setObjectName(QStringLiteral("lblProblem"));
    lblProblem->setWordWrap(true);
    lblProblem->hide();
    layout->addWidget(lblProblem);

    auto* buttons = new QDialogButtonBox(this);
    cmdOK = buttons->addButton(QDialogButtonBox::Ok);
    cmdCancel = buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &NameDialog::TryAccept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    cmdOK->setDefault(true);
    // Typing replaces the name at once; the arrows keep it.
    txtName->setFocus();
    txtName->selectAll();
}

void NameDialog::TryAccept() {
    if (apply_) {
        if (const std::optional<QString> refused = apply_(txtName->text().toStdString())) {
            lblProblem->setText(*refused);
            lblProblem->show();
            // Grown to show the hint whole, the dialog stays where it was put.
            const QPoint at = pos();
            adjustSize();
            move(at);
            txtName->setFocus();
            return;
        }
    }
    accept();
}

bool NameDialog::Ask(const document::NameAsk& ask, QWidget* owner) {
    NameDialog dialog(
        ask.Name, QStringLiteral("Name line %1: %2").arg(ask.Line + 1).arg(ask.LineText), owner);
    dialog.apply_ = ask.Apply;
    PlaceBesideTapeLine(dialog, owner, static_cast<int>(ask.Line));
    return dialog.exec() == QDialog::Accepted;
}

} // namespace quorvane::ui
