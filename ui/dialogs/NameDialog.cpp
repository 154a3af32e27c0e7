/*
 * A modal dialog asks for an entry's name: a heading naming the tape line, a name box, a problem
 * label, and OK and Cancel. OK runs TryAccept, which hands the typed text to the apply_ callback
 * that Ask installs. A returned message keeps the dialog open and shows why. No message, or no
 * callback at all, accepts. Ask shows the line number counted from 1 and places the dialog beside
 * that tape line.
 */
#include "ui/dialogs/NameDialog.h"

#include "ui/dialogs/BesideLine.h"
#include "ui/dialogs/DialogParts.h"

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
    lblLine = AddHeading(*this, *layout, heading);

    txtName = AddNameRow(*this, *layout, name);
    // Wide enough for a usual item's name at a glance.
    txtName->setMinimumWidth(txtName->fontMetrics().averageCharWidth() * 30);
    lblProblem = AddProblemLabel(*this, *layout);
    const OkCancel buttons = AddOkCancel(*this, *layout);
    cmdOK = buttons.Ok;
    cmdCancel = buttons.Cancel;
    // OK goes through TryAccept rather than accepting directly, so a refused name can keep the
    // dialog open with what was typed.
    connect(cmdOK, &QPushButton::clicked, this, &NameDialog::TryAccept);
    // Typing replaces the name at once; the arrows keep it.
    txtName->setFocus();
    txtName->selectAll();
}

void NameDialog::TryAccept() {
    if (apply_) {
        // An empty optional from apply_ means the name is in place; a value is the reason it was
        // refused.
        if (const std::optional<QString> refused = apply_(txtName->text().toStdString())) {
            ShowProblem(*this, *lblProblem, *refused);
            // Focus returns to the name box so the person can retype at once.
            txtName->setFocus();
            return;
        }
    }
    accept();
}

bool NameDialog::Ask(const document::NameAsk& ask, QWidget* owner) {
    NameDialog dialog(
        ask.Name, QStringLiteral("Name line %1: %2").arg(ask.Line + 1).arg(ask.LineText), owner);
    // Set after construction and before exec, so the first OK already uses it.
    dialog.apply_ = ask.Apply;
    PlaceBesideTapeLine(dialog, owner, static_cast<int>(ask.Line));
    return dialog.exec() == QDialog::Accepted;
}

} // namespace quorvane::ui
