#pragma once

#include "engine/CalcEntry.h"
#include "ui/dialogs/Questions.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvane::ui {

// Correct Entry: a number's three forms (Exactly x; Approximately x within a whole-percent
// margin; Between x and y), or a sign's operator and whether it surely applies. Opens showing
// the entry as it is on the tape.
class CorrectDialog : public QDialog {
    Q_OBJECT
public:
    // `heading` names the line corrected ("Correct line 4: Between 3 and 5").
    CorrectDialog(const CalcEntry& entry, bool sign, QWidget* owner,
                  const QString& heading = QString());

    // Opens the dialog modally, beside the tape line it corrects, until OK puts the correction
    // in place (true) or Cancel (false). A correction that cannot be made keeps the dialog
    // open with what was typed and says why.
    static bool Ask(const document::CorrectionAsk& ask, QWidget* owner);
    // The entry the dialog's boxes describe, or nothing while a number box holds no number.
    // With a name box, it carries the typed name as it stands.
    std::optional<CalcEntry> Entry() const;
    // A box for the entry's name, holding `name`: the correction renames the entry too.
    void AddNameBox(const std::string& name);

    // A number's controls.
    QRadioButton* optExactly = nullptr;
    QRadioButton* optApproximately = nullptr;
    QRadioButton* optBetween = nullptr;
    QLineEdit* txtX = nullptr;
    QLineEdit* txtMargin = nullptr;
    QLineEdit* txtY = nullptr;
    QLineEdit* txtName = nullptr; // a nameable entry's name
    // A sign's controls: + - * / and Definitely / Possibly.
    QRadioButton* optSign[4] = {};
    QRadioButton* optDefinitely = nullptr;
    QRadioButton* optPossibly = nullptr;
    QLabel* lblLine = nullptr;
    QLabel* lblProblem = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void UpdateBoxes();
    void TryAccept();
    void ShowProblem(const QString& text);

    CalcEntry original_;
    std::function<std::optional<QString>(const CalcEntry&)> apply_;
    bool sign_;
};

} // namespace quorvane::ui
