/*
 * Corrects one tape entry in one of two shapes, chosen by sign. The sign shape offers the operator
 * and whether it is definitely applied. The number shape offers the number's form: exactly x,
 * approximately x within a margin in percent, or between x and y. Ask builds the dialog, stores
 * the ask's Apply callback, optionally adds a name row, places it beside the tape line and runs it
 * modally. OK runs TryAccept, which builds the entry through Entry, checks the name and lets the
 * callback refuse before the dialog accepts. Entry reads only the widgets of the chosen shape.
 */
#include "ui/dialogs/CorrectDialog.h"

#include "engine/EntryName.h"
#include "engine/Margin.h"
#include "presentation/Messages.h"
#include "presentation/NumberFormat.h"
#include "presentation/TapeReader.h"
#include "ui/dialogs/BesideLine.h"
#include "ui/dialogs/DialogParts.h"
#include "ui/dialogs/MarginDialog.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvane::ui {
namespace {

QString Shown(const std::string& text) {
    return QString::fromStdString(ShownNumber(text));
}

// Its order matches optSign, so Entry maps the checked button's index back to its operator
// character.
constexpr char Operators[4] = {'+', '-', '*', '/'};

} // namespace

CorrectDialog::CorrectDialog(const CalcEntry& entry, bool sign, QWidget* owner,
                             const QString& heading)
    : QDialog(owner), original_(entry), sign_(sign) {
    setObjectName(QStringLiteral("frmCorrect"));
    setWindowTitle(QStringLiteral("Correct Entry"));
    auto* layout = new QVBoxLayout(this);
    lblLine = AddHeading(*this, *layout, heading);

    if (sign) {
        auto* operators = new QGroupBox(QStringLiteral("Sign"), this);
        auto* row = new QHBoxLayout(operators);
        auto* group = new QButtonGroup(this);
        for (int i = 0; i < 4; ++i) {
            optSign[i] = new QRadioButton(QString(QLatin1Char(Operators[i])), operators);
            // If entry.Sign is none of the four characters, no sign button starts checked.
            optSign[i]->setChecked(entry.Sign == Operators[i]);
            group->addButton(optSign[i]);
            row->addWidget(optSign[i]);
        }
        auto* applied = new QGroupBox(QStringLiteral("Applied"), this);
        auto* column = new QVBoxLayout(applied);
        optDefinitely = new QRadioButton(QStringLiteral("&Definitely"), applied);
        optPossibly = new QRadioButton(QStringLiteral("&Possibly"), applied);
        optDefinitely->setChecked(entry.Definitely);
        optPossibly->setChecked(!entry.Definitely);
        column->addWidget(optDefinitely);
        column->addWidget(optPossibly);
        layout->addWidget(operators);
        layout->addWidget(applied);
        // The option of the sign as it is, so an arrow key changes it at once.
        for (QRadioButton* b : optSign)
            if (b->isChecked())
                b->setFocus();
    } else {
        auto* forms = new QGroupBox(QStringLiteral("This number is"), this);
        auto* form = new QFormLayout(forms);
        optExactly = new QRadioButton(QStringLiteral("&Exactly"), forms);
        optApproximately = new QRadioButton(QStringLiteral("&Approximately"), forms);
        optBetween = new QRadioButton(QStringLiteral("&Between"), forms);
        txtX = new QLineEdit(Shown(entry.XText), forms);
        txtX->setAccessibleName(QStringLiteral("x"));
        // An exact or between entry shows DefaultMargin, so choosing Approximately starts from it;
        // otherwise the entry's own margin is shown.
        txtMargin = new QLineEdit(
            QString::number(entry.Exactly || entry.Between ? DefaultMargin : entry.Margin), forms);
        txtMargin->setAccessibleName(QStringLiteral("Margin in percent"));
        txtMargin->setValidator(NewMarginValidator(txtMargin));
        txtY = new QLineEdit(entry.Between ? Shown(entry.YText) : QString(), forms);
        txtY->setAccessibleName(QStringLiteral("y"));
        auto* group = new QButtonGroup(this);
        for (QRadioButton* b : {optExactly, optApproximately, optBetween})
            group->addButton(b);
        // Between takes precedence, so an entry with both Exactly and Between set shows as
        // Between.
        optExactly->setChecked(entry.Exactly && !entry.Between);
        optApproximately->setChecked(!entry.Exactly && !entry.Between);
        optBetween->setChecked(entry.Between);
        form->addRow(QStringLiteral("&x:"), txtX);
        form->addRow(optExactly);
        auto* margin = new QHBoxLayout;
        margin->addWidget(optApproximately);
        auto* within = new QLabel(QStringLiteral("&within"), forms);
        within->setBuddy(txtMargin);
        margin->addWidget(within);
        margin->addWidget(txtMargin);
        margin->addWidget(new QLabel(QStringLiteral("%"), forms));
        form->addRow(margin);
        auto* between = new QHBoxLayout;
        between->addWidget(optBetween);
        auto* andY = new QLabel(QStringLiteral("x and &y:"), forms);
        andY->setBuddy(txtY);
        between->addWidget(andY);
        between->addWidget(txtY);
        form->addRow(between);
        layout->addWidget(forms);
        // Each toggle re-enables the boxes; the call right after sets their starting state.
        connect(group, &QButtonGroup::buttonToggled, this, [this] { UpdateBoxes(); });
        UpdateBoxes();
        // Most corrections are a mistyped number: typing replaces it at once.
        txtX->setFocus();
        txtX->selectAll();
    }

    lblProblem = AddProblemLabel(*this, *layout);
    const OkCancel buttons = AddOkCancel(*this, *layout);
    cmdOK = buttons.Ok;
    cmdCancel = buttons.Cancel;
    connect(cmdOK, &QPushButton::clicked, this, &CorrectDialog::TryAccept);
}

void CorrectDialog::AddNameBox(const std::string& name) {
    // Under the number's forms, before the problem and the buttons: one dialog corrects and
    // renames.
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Inserted at the problem label's index, so the name row sits after the forms and before the
    // problem and buttons.
    txtName = AddNameRow(*this, *column, name, column->indexOf(lblProblem));
    // In the number shape, Tab moves from the y box on to the name box.
    if (txtX)
        setTabOrder(txtY, txtName);
}

// Only the margin of the checked Approximately option and the y of Between can be typed; the other
// box is greyed out.
void CorrectDialog::UpdateBoxes() {
    txtMargin->setEnabled(optApproximately->isChecked());
    txtY->setEnabled(optBetween->isChecked());
}

// In the sign shape, everything but Sign and Definitely is kept from the original. In the number
// shape, the entry starts from FreshEntry, and only SpareFlag and Name are carried over. Exactly
// adds nothing to FreshEntry's defaults. An empty x, or an empty y under Between, gives nullopt.
std::optional<CalcEntry> CorrectDialog::Entry() const {
    CalcEntry entry = original_;
    if (sign_) {
        for (int i = 0; i < 4; ++i)
            if (optSign[i]->isChecked())
                entry.Sign = Operators[i];
        entry.Definitely = optDefinitely->isChecked();
        return entry;
    }
    // An empty box is no number: read as 0 it would only lead to a division by zero.
    const auto typed = [](const QLineEdit* box) -> std::optional<std::string> {
        const QString text = box->text().trimmed();
        if (text.isEmpty())
            return std::nullopt;
        return NumberTextFromTyped(text.toStdString());
    };
    const std::optional<std::string> x = typed(txtX);
    if (!x)
        return std::nullopt;
    entry = FreshEntry();
    entry.SpareFlag = original_.SpareFlag;
    entry.Name = txtName ? txtName->text().toStdString() : original_.Name;
    entry.XText = *x;
    if (optApproximately->isChecked()) {
        entry.Exactly = false;
        // The box's validator limits its text to at most two digits.
        entry.Margin = MarginFromText(txtMargin->text().toStdString());
    } else if (optBetween->isChecked()) {
        const std::optional<std::string> y = typed(txtY);
        if (!y)
            return std::nullopt;
        entry.Exactly = false;
        entry.Between = true;
        entry.YText = *y;
    }
    return entry;
}

void CorrectDialog::ShowProblem(const QString& text) {
    ui::ShowProblem(*this, *lblProblem, text);
}

// The checks run in a fixed order: a number first, then the name, then the Apply callback. Any
// failure shows a problem and leaves the dialog open.
void CorrectDialog::TryAccept() {
    const std::optional<CalcEntry> entry = Entry();
    if (!entry) {
        ShowProblem(QStringLiteral("Type a number, such as 1,200 or -3.5."));
        return;
    }
    if (txtName && !CleanName(entry->Name)) {
        ShowProblem(QString::fromUtf8(messages::NameHint));
        txtName->setFocus();
        return;
    }
    if (apply_) {
        // A returned text is the reason the callback refused; nullopt lets the dialog close.
        if (const std::optional<QString> refused = apply_(*entry)) {
            ShowProblem(QStringLiteral("This correction cannot be made: %1").arg(*refused));
            return;
        }
    }
    accept();
}

bool CorrectDialog::Ask(const document::CorrectionAsk& ask, QWidget* owner) {
    CorrectDialog dialog(ask.Entry, ask.Sign, owner,
                         QStringLiteral("Correct line %1: %2").arg(ask.Line + 1).arg(ask.LineText));
    dialog.apply_ = ask.Apply;
    if (ask.Nameable)
        dialog.AddNameBox(ask.Entry.Name);
    // Placement comes after the name box is added, so the size used includes that row.
    PlaceBesideTapeLine(dialog, owner, static_cast<int>(ask.Line));
    // With an Apply callback, acceptance also means the callback did not refuse.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace quorvane::ui
