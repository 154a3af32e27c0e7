#pragma once

#include "document/Document.h"
#include "document/Questions.h"
#include "document/SafeWrite.h"
#include "engine/Key.h"
#include "ui/HelpSystem.h"
#include "ui/TapePrint.h"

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
class StatusLabel;

// The document's options with the crash journal in its usual folder.
document::Document::Options WithJournal(document::TapeWriter writer = {});
class TapeBox;

// frmMain: the tape box, the memory indicator, the keypad of 29 flat keys, the status line and
// the menus. It lays them out and wires them to the estimate (`Document`), which holds the
// calculation and its file; the window shows what the document says and holds no arithmetic
// and no file logic. Its controls carry their design names as object names.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // `questions` answers what the estimate asks (dialogs over this window when null);
    // `options` say where the crash journal is kept and may stand in for the plain write.
    explicit MainWindow(QStringList helpFolders, document::Questions* questions = nullptr,
                        document::Document::Options options = WithJournal(),
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    document::Document& Doc() { return *document_; }
    const document::Document& Doc() const { return *document_; }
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
    // Name Entry for the tape line the caret is on, or any line: a number's, or an "="'s or its
    // solution's, which name the solution; for a sign's, the status line says why not.
    void NameEntry();
    void NameLine(int line);
    void Print();
    // Whether Print and the PDF take the Range Breakdown along (File > Include the Range
    // Breakdown), when the latest range solution has items.
    bool IncludesBreakdown() const { return breakdownWanted_; }
    // The printout as a PDF: asks for the file, suggesting the tape's name.
    void ExportPdf();
    bool ExportPdf(const QString& path);
    // The tape's entries as a spreadsheet (CSV): asks for the file, suggesting the tape's name.
    void ExportCsv();
    bool ExportCsv(const QString& path);
    void ShowTopics();
    void ShowGettingStarted();
    // Opens the Range Breakdown window, or brings it up, leaving the keyboard here.
    void ShowBreakdown();
    // Offers the tapes of instances that ended without closing (the document asks).
    void OfferRecovery() { document_->OfferRecovery(); }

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
    void ShowDocument(const document::DocumentChange& change);
    void ShowMemory();
    void NumberTapeLines();
    void ShowFileState();
    // A sentence in the status line, which a screen reader hears, until the next status.
    void Say(const QString& sentence);
    static QSize DesignClientSize();
    // The controls at the client's size: see the design's rects below.
    void LayOutClient();
    void FitStatusLine();
    // After the tape changed: has a screen reader say the new current entry.
    void SpeakCurrentEntry(const document::DocumentChange& change);
    void ApplyIndicatorPalette();
    // File > Include the Range Breakdown as the menu opens: enabled while the latest range
    // solution has items, and checked then unless the user turned it off.
    void ShowBreakdownOption();
    // The breakdown's section for Print and the PDF, if it is to be included and has items.
    std::optional<PrintedBreakdown> PrintedSection() const;
    // Where an export's file dialog starts: the tape's name with `suffix`, in its folder.
    QString SuggestedExportPath(const QString& suffix) const;

    std::unique_ptr<document::Questions> ownQuestions_;
    document::Questions* questions_ = nullptr;
    std::unique_ptr<document::Document> document_;
    HelpSystem help_;
    QWidget* client_ = nullptr;
    // Each control of the client where the design puts it at the design's size.
    std::vector<std::pair<QWidget*, QRect>> designRects_;
    TapeBox* txtDisplay_ = nullptr;
    QLineEdit* txtMemoryUsed_ = nullptr;
    StatusLabel* lblStatus_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QAction* includeBreakdown_ = nullptr;
    bool breakdownWanted_ = true;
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
