#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QValidator;

namespace quorvane::ui {

class UpDown;

// The margin's rule as typed: one or two digits, typed or pasted; anything else is refused
// whole, never converted.
QValidator* NewMarginValidator(QObject* parent);

// frmWithin: asks for the whole-percent margin of an approximate number. Only OK and Cancel
// close it; Escape and the window manager's close do nothing.
class MarginDialog : public QDialog {
    Q_OBJECT
public:
    MarginDialog(int margin, QWidget* owner);

    // Opens the dialog modally over `owner`: the typed text on OK, nothing on Cancel.
    static std::optional<QString> Ask(int margin, QWidget* owner);

    QLineEdit* txtWithin = nullptr;
    UpDown* updWithin = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool closingByButton_ = false;
};

} // namespace quorvane::ui
