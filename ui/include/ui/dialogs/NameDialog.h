#pragma once

#include "document/Questions.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvane::ui {

// Name Entry: one box for the name of a number or of an "=" (its solution's), opened holding
// the name it has. An empty name takes the name away.
class NameDialog : public QDialog {
    Q_OBJECT
public:
    // `heading` names the line ("Name line 4: Between 3 and 5").
    NameDialog(const std::string& name, const QString& heading, QWidget* owner);

    // Opens the dialog modally, beside the tape line it names, until OK gives the name (true)
    // or Cancel (false). A name that cannot be keeps the dialog open with what was typed and
    // the hint.
    static bool Ask(const document::NameAsk& ask, QWidget* owner);

    QLabel* lblLine = nullptr;
    QLineEdit* txtName = nullptr;
    QLabel* lblProblem = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void TryAccept();

    std::function<std::optional<QString>(const std::string&)> apply_;
};

} // namespace quorvane::ui
