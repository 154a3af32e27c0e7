#pragma once

#include "engine/Key.h"
#include "ui/Document.h"
#include "ui/HelpSystem.h"
#include "ui/Questions.h"
#include "ui/TapeFile.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;

namespace quorvane::ui {

class BreakdownWindow;
class RecoveryJournal;
class StatusLine;
class TapeBox;

// frmMain: the tape box, the memory indicator, the keypad of 29 flat keys, the status line and
// the menus. It lays them out and wires them to the estimate (`Document`), which holds the
// calculation and its file; the window shows what the document says and holds no arithmetic
// and no file logic. Its controls carry their design names as object names.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // `questions` answers what the estimate asks (dialogs over this window when null); `writer`
    // stands in for the plain write of a save.
    explicit MainWindow(QStringList helpFolders, Questions* questions = nullptr,
                        TapeWriter writer = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    Document& Doc() { return *document_; }
    const Document& Doc() const { return *document_; }
    HelpSystem& Help() { return help_; }
    // The Range Breakdown window once it has been opened.
    BreakdownWindow* Breakdown() const { return breakdown_; }

    // A key, as its click runs it.
    void RunKey(Key key);
    // The tape, exactly as shown, on the clipboard; and the clipboard's text read back.
    void Copy();
    void Paste();
    // Correct Entry for the tape line the caret is on.
    void CorrectEntry();
    // Correct Entry for a line of the tape; for a result's line, the status line says why not.
    void CorrectLine(int line);
    void Print();
    void ShowTopics();
    void ShowGettingStarted();
    // Opens the Range Breakdown window, or brings it up, leaving the keyboard here.
    void ShowBreakdown();
    // Offers the tapes of instances that ended without closing, newest first, one question
    // each; the first one recovered ends the round, the rest wait for the next start.
    void OfferRecovery();

Q_SIGNALS:
    // "A&bout" was chosen; the application shell shows its window.
    void AboutRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Gives typing back to the calculator once no menu or dialog holds it: the control that
    // last had the focus here, or the window.
    void ReclaimKeys();
    void ReclaimKeysLater();
    // In an open menu, a letter that is no item's access letter picks the one item it begins.
    static bool PickByFirstLetter(QMenu& menu, const QKeyEvent& event);
    QMenuBar* BuildMenus();
    void BuildBoxes(QWidget* client);
    void BuildKeypad(QWidget* client);
    bool HandleCharacter(const QKeyEvent& event);
    // The views of the document after it changed.
    void ShowDocument(const ShowParts& parts);
    void ShowFileState();
    void KeepJournal();
    // A sentence in the status line, which a screen reader hears, until the next status.
    void Say(const QString& sentence);
    static QSize DesignClientSize();
    // The controls at the client's size: see the design's rects below.
    void LayOutClient();
    void FitStatusLine();
    // After the tape changed: has a screen reader say the new current entry.
    void SpeakCurrentEntry(const ShowParts& parts);
    void ApplyIndicatorPalette();

    std::unique_ptr<Questions> ownQuestions_;
    std::unique_ptr<Document> document_;
    // The tape as a crash would lose it, kept until a normal close.
    RecoveryJournal* journal_ = nullptr;
    HelpSystem help_;
    QWidget* client_ = nullptr;
    // Each control of the client where the design puts it at the design's size.
    std::vector<std::pair<QWidget*, QRect>> designRects_;
    TapeBox* txtDisplay_ = nullptr;
    QLineEdit* txtMemoryUsed_ = nullptr;
    StatusLine* lblStatus_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    // The control of this window that last had the focus, where typing goes back to.
    QPointer<QWidget> keyHome_;
    // Made on first opening; while it is hidden nothing is computed for it.
    BreakdownWindow* breakdown_ = nullptr;
    // The key a typed character is running, which the screen reader has just echoed itself.
    std::optional<Key> typedKey_;
    // The tape's length and current entry as last spoken or shown, to tell whether it changed.
    std::size_t spokenCount_ = 0;
    std::string spokenEntry_;
};

} // namespace quorvane::ui
