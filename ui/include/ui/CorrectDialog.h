#pragma once

#include "engine/CalcEntry.h"

#include <QDialog>

#include <optional>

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
    CorrectDialog(const CalcEntry& entry, bool sign, QWidget* owner);

    // Opens the dialog modally over `owner`: the corrected entry on OK, nothing on Cancel.
    static std::optional<CalcEntry> Ask(const CalcEntry& entry, bool sign, QWidget* owner);
    // The entry the dialog's boxes describe, or nothing while a number box holds no number.
    std::optional<CalcEntry> Entry() const;

    // A number's controls.
    QRadioButton* optExactly = nullptr;
    QRadioButton* optApproximately = nullptr;
    QRadioButton* optBetween = nullptr;
    QLineEdit* txtX = nullptr;
    QLineEdit* txtMargin = nullptr;
    QLineEdit* txtY = nullptr;
    // A sign's controls: + - * / and Definitely / Possibly.
    QRadioButton* optSign[4] = {};
    QRadioButton* optDefinitely = nullptr;
    QRadioButton* optPossibly = nullptr;
    QLabel* lblProblem = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void UpdateBoxes();
    void TryAccept();

    CalcEntry original_;
    bool sign_;
};

} // namespace quorvane::ui
