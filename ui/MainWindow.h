#pragma once

#include "engine/CalcWindow.h"
#include "presentation/Calculator.h"
#include "ui/HelpSystem.h"
#include "ui/KeyCommand.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QMenuBar;
class QAction;
class QFrame;

namespace quorvane::ui {

class FlatKey;
class TapeBox;

// frmMain: the tape box, the memory indicator, the keypad of 29 flat keys, the status line and
// the menus. It owns the calculator and hands every key to it; it holds no arithmetic.
class MainWindow : public QWidget, public CalcWindow {
    Q_OBJECT
public:
    explicit MainWindow(QStringList helpFolders, QWidget* parent = nullptr);
    ~MainWindow() override;

    Calculator& Calc() { return calculator_; }
    HelpSystem& Help() { return help_; }

    // What "A&bout" opens; the application shell sets it.
    std::function<void()> OnAbout;

    void Copy();
    void ShowTopics();
    void ShowGettingStarted();
    void RunKey(KeyCommand command);

    // CalcWindow
    void SetTapeText(const std::string& text, std::size_t caret) override;
    void SetStatusText(const std::string& text) override;
    void SetMemoryText(const std::string& text) override;
    void SetMemoryTooltip(const std::string& text) override;
    MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons) override;
    std::optional<std::string> AskMargin(int margin) override;

    // Controls, by their names.
    TapeBox* txtDisplay = nullptr;
    QLineEdit* txtMemoryUsed = nullptr;
    QFrame* fraStatus = nullptr;
    QLabel* lblStatus = nullptr;
    QMenuBar* menuBar = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuTopics = nullptr;
    QAction* mnuGettingStarted = nullptr;
    QAction* mnuAbout = nullptr;
    std::vector<FlatKey*> Keys; // in the order of the keypad table

    // Hook for tests: replaces the margin dialog.
    std::function<std::optional<std::string>(int)> MarginAsker;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool HandleCharacter(const QKeyEvent& event);

    Calculator calculator_;
    HelpSystem help_;
};

} // namespace quorvane::ui
