#pragma once

#include "engine/CalcEngine.h"
#include "engine/CalcView.h"
#include "engine/Key.h"
#include "presentation/TapeRender.h"
#include "ui/HelpSystem.h"
#include "ui/StatusLine.h"
#include "ui/TapeFile.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QMenu;
class QLineEdit;
class QMenuBar;
class QAction;
class QFrame;

namespace quorvane::ui {

class FlatKey;
class TapeBox;
class BreakdownWindow;

// frmMain: the tape box, the memory indicator, the keypad of 29 flat keys, the status line and
// the menus. It owns the calculator, hands every key to it and shows what presentation makes
// of its state; it holds no arithmetic.
class MainWindow : public QWidget, public CalcView {
    Q_OBJECT
public:
    explicit MainWindow(QStringList helpFolders, QWidget* parent = nullptr);
    ~MainWindow() override;

    const CalcEngine& Calc() const { return calculator_; }
    // The tape text as last shown.
    const std::string& DisplayText() const { return tapeText_.Text(); }
    HelpSystem& Help() { return help_; }

    // What "A&bout" opens; the application shell sets it.
    std::function<void()> OnAbout;

    void Copy();
    // Reads the clipboard's plain text as a number or a whole tape.
    void Paste();
    // Reads a text as Paste reads the clipboard's.
    void PasteText(const QString& text);
    void Undo();
    void Redo();
    // Opens Correct Entry for the tape line the caret is on.
    void CorrectEntry();
    // Opens Correct Entry for the entry at `index`; false for an "=" or a solution, which are
    // results, and on Cancel.
    bool CorrectEntryAt(std::size_t index);
    // Files. New, Open and a drop of a file first ask about unsaved changes to a tape that has
    // a file, and each is one step of the history; a file's errors are shown in a message
    // box that names the file and the reason.
    void New();
    void Open(); // asks for the file
    bool OpenFile(const QString& path);
    bool Save(); // Save As for an untitled tape
    bool SaveAs();
    bool SaveFile(const QString& path);
    void Print();
    void ExportAsPdf(); // asks for the file
    bool ExportPdf(const QString& path);
    // The file the tape came from or went to; empty for an untitled tape.
    const QString& FilePath() const { return filePath_; }
    // The tape's name on paper: its file's, or "Untitled".
    QString TapeName() const;

    void ShowTopics();
    void ShowGettingStarted();
    // Opens the Range Breakdown window, or brings it up, leaving the keyboard here.
    void ShowBreakdown();
    // The Range Breakdown window once it has been opened.
    BreakdownWindow* Breakdown() const { return breakdown_; }
    void RunKey(Key key);

    // CalcView
    void Show(const CalcState& state, const ShowParts& parts) override;
    void ShowMessage(Message message) override;
    std::optional<std::string> AskMargin(int margin) override;

    // Controls, by their names.
    TapeBox* txtDisplay = nullptr;
    QLineEdit* txtMemoryUsed = nullptr;
    QFrame* fraStatus = nullptr;
    StatusLine* lblStatus = nullptr;
    QMenuBar* menuBar = nullptr;
    QAction* mnuBreakdown = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuNew = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuExportPdf = nullptr;
    QAction* mnuQuit = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuPaste = nullptr;
    QAction* actUndo = nullptr; // on the Edit menu
    QAction* actRedo = nullptr;
    QAction* mnuCorrectEntry = nullptr;
    QAction* mnuTopics = nullptr;
    QAction* mnuGettingStarted = nullptr;
    QAction* mnuAbout = nullptr;
    std::vector<FlatKey*> Keys; // in the order of the keypad table

    // Hook for tests: replaces the margin dialog.
    std::function<std::optional<std::string>(int)> MarginAsker;
    // Hook for tests: replaces the correction dialog (the entry, whether it is a sign).
    std::function<std::optional<CalcEntry>(const CalcEntry&, bool)> CorrectionAsker;
    // Hooks for tests: replace the file dialogs (an empty answer cancels) and the plain write
    // of a save.
    enum class FileQuestion { Open, SaveAs, ExportPdf };
    std::function<QString(FileQuestion)> FileAsker;
    TapeWriter FileWriter;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QMenuBar* BuildMenus();
    void BuildBoxes(QWidget* client);
    void BuildKeypad(QWidget* client);
    bool HandleCharacter(const QKeyEvent& event);
    // After the tape changed: has a screen reader say the new current entry.
    void SpeakCurrentEntry(const CalcState& state, const ShowParts& parts);
    void ApplyIndicatorPalette();
    QString AskFile(FileQuestion question);
    // Whatever the user chose about unsaved changes; false to stop (Cancel, or a failed save).
    bool MaybeSave();
    bool LoadFile(const QString& path);
    // A file is open and the tape differs from what was last saved or opened.
    bool Unsaved() const;
    // The title, with the file's name and its mark of unsaved changes.
    void ShowFileState();

    CalcEngine calculator_;
    // The key a typed character is running, which the screen reader has just echoed itself.
    std::optional<Key> typedKey_;
    // The tape's length and current entry as last spoken or shown, to tell whether it changed.
    std::size_t spokenCount_ = 0;
    std::string spokenEntry_;
    TapeText tapeText_;
    HelpSystem help_;
    // Made on first opening; while it is hidden nothing is computed for it.
    BreakdownWindow* breakdown_ = nullptr;
    QString filePath_;
    // The text of the file as last opened or saved, to tell whether the tape has changed since.
    std::string savedText_;
};

} // namespace quorvane::ui
