#pragma once

#include <QString>

#include <string>

class QBoxLayout;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvane::ui {

// The parts Correct Entry and Name Entry share.

// The line the dialog is about ("Correct line 4: Between 3 and 5"), which is also its accessible
// description, added to `column`; hidden when empty.
QLabel* AddHeading(QDialog& dialog, QBoxLayout& column, const QString& heading);
// A row "&Name:" and its box holding `name`, put into `column` at `at` (-1: at the end).
QLineEdit* AddNameRow(QDialog& dialog, QBoxLayout& column, const std::string& name, int at = -1);
// A hidden, wrapping label for why OK was refused, added to `column`.
QLabel* AddProblemLabel(QDialog& dialog, QBoxLayout& column);
// Shows `text` in the problem label; the dialog grows to show it whole and stays where it was.
void ShowProblem(QDialog& dialog, QLabel& problem, const QString& text);
// OK (the default) and Cancel, added to `column`; Cancel rejects the dialog, OK is the
// caller's to connect.
struct OkCancel {
    QPushButton* Ok;
    QPushButton* Cancel;
};
OkCancel AddOkCancel(QDialog& dialog, QBoxLayout& column);

} // namespace quorvane::ui
