/*
 * Builds the parts shared by column-laid dialogs: a heading, a name row, a hidden problem label
 * and an OK/Cancel bar. Each part is parented to the dialog and placed in the given box layout.
 * ShowProblem reveals the problem text and refits the dialog without letting it move.
 */
#include "ui/dialogs/DialogParts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quorvane::ui {

QLabel* AddHeading(QDialog& dialog, QBoxLayout& column, const QString& heading) {
    auto* label = new QLabel(heading, &dialog);
    label->setObjectName(QStringLiteral("lblLine"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // An empty heading is hidden but still set as the dialog's accessible description.
    label->setVisible(!heading.isEmpty());
    dialog.setAccessibleDescription(heading);
    column.addWidget(label);
    return label;
}

QLineEdit* AddNameRow(QDialog& dialog, QBoxLayout& column, const std::string& name, int at) {
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Name:"), &dialog);
    auto* box = new QLineEdit(QString::fromStdString(name), &dialog);
    box->setObjectName(QStringLiteral("txtName"));
    box->setAccessibleName(QStringLiteral("Name"));
    box->setPlaceholderText(QStringLiteral("none"));
    label->setBuddy(box);
    row->addWidget(label);
    row->addWidget(box);
    // at is an index in the column, so callers can place the row before parts already added.
    column.insertLayout(at, row);
    return box;
}

QLabel* AddProblemLabel(QDialog& dialog, QBoxLayout& column) {
    auto* problem = new QLabel(&dialog);
    problem->setObjectName(QStringLiteral("lblProblem"));
    problem->setWordWrap(true);
    problem->hide();
    column.addWidget(problem);
    return problem;
}

void ShowProblem(QDialog& dialog, QLabel& problem, const QString& text) {
    problem.setText(text);
    problem.show();
    // Position is saved and restored around adjustSize, so growing for the text keeps the dialog
    // where it was placed.
    const QPoint at = dialog.pos();
    dialog.adjustSize();
    dialog.move(at);
}

OkCancel AddOkCancel(QDialog& dialog, QBoxLayout& column) {
    auto* buttons = new QDialogButtonBox(&dialog);
    OkCancel made{buttons->addButton(QDialogButtonBox::Ok),
                  buttons->addButton(QDialogButtonBox::Cancel)};
    column.addWidget(buttons);
    // Only Cancel is wired to close. OK is left to the caller, so it can validate before
    // accepting.
    QObject::connect(made.Cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    made.Ok->setDefault(true);
    return made;
}

} // namespace quorvane::ui
