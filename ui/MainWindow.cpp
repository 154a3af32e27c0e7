#include "ui/MainWindow.h"

#include "document/FileName.h"
#include "document/QtText.h"
#include "document/RecoveryJournal.h"
#include "presentation/KeyTable.h"
#include "presentation/MemoryText.h"
#include "presentation/StatusText.h"
#include "presentation/TapeCsv.h"
#include "presentation/TapeRender.h"
#include "ui/Announcer.h"
#include "ui/FlatKey.h"
#include "ui/StatusLabel.h"
#include "ui/TapeBox.h"
#include "ui/TapePrint.h"
#include "ui/Twips.h"
#include "ui/breakdown/BreakdownWindow.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/dialogs/Questions.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace quorvane::ui {
namespace {

// The first local file among a drop's addresses, if any.
QString DroppedFile(const QMimeData& data) {
    if (!data.hasUrls())
        return {};
    // From the address's own bytes: a name that is no valid UTF-8 still reaches its file.
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            return document::FilePathFromBytes(
                QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    return {};
}

// A drop the window takes: a file to open, or text to paste.
bool Droppable(const QMimeData* data) {
    return data && (!DroppedFile(*data).isEmpty() || data->hasText());
}

// A menu item with its object name and keys, run by `run` on the window.
template <class Run>
QAction* AddItem(QMenu* menu, QWidget* window, const char* text, const char* name,
                 QList<QKeySequence> keys, Run run) {
    QAction* action = menu->addAction(QString::fromUtf8(text));
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    QObject::connect(action, &QAction::triggered, window, run);
    return action;
}

} // namespace

document::Document::Options WithJournal(document::TapeWriter writer) {
    return {document::DefaultRecoveryFolder(), std::move(writer)};
}

MainWindow::MainWindow(QStringList helpFolders, document::Questions* questions,
                       document::Document::Options options, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      help_(std::move(helpFolders)) {
    if (!questions) {
        ownQuestions_ = std::make_unique<DialogQuestions>(this);
        questions = ownQuestions_.get();
    }
    questions_ = questions;
    document_ = std::make_unique<document::Document>(*questions, std::move(options));
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quorvane"));
    setFocusPolicy(Qt::StrongFocus);
    // A file dropped anywhere is opened, a text pasted; the tape box takes no drop itself.
    setAcceptDrops(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(BuildMenus());

    // The design's size is the window's first and smallest; the tape takes any room beyond it.
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    client_->setMinimumSize(DesignClientSize());
    layout->addWidget(client_);
    BuildBoxes(client_);
    BuildKeypad(client_);
    for (QWidget* control : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        designRects_.emplace_back(control, control->geometry());
    client_->installEventFilter(this);

    connect(document_.get(), &document::Document::Said, this, &MainWindow::Say);
    connect(document_.get(), &document::Document::Changed, this, &MainWindow::ShowDocument);
    // The document showed its first status line before the window was there to take it.
    lblStatus_->setText(ToQt(quorvane::StatusLine(document_->State())));
    FitStatusLine();
}

QMenuBar* MainWindow::BuildMenus() {
    auto* bar = new QMenuBar(this);
    menuBar_ = bar;
    bar->setObjectName(QStringLiteral("menuBar"));
    bar->setNativeMenuBar(false);
    document::Document* doc = document_.get();

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    AddItem(file, this, "&New", "mnuNew", {QKeySequence::New}, [doc] { doc->New(); });
    AddItem(file, this, "&Open\u2026", "mnuOpen", {QKeySequence::Open}, [doc] { doc->Open(); });
    AddItem(file, this, "&Save", "mnuSave", {QKeySequence::Save}, [doc] { doc->Save(); });
    AddItem(file, this, "Save &As\u2026", "mnuSaveAs",
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, [doc] { doc->SaveAs(); });
    AddItem(file, this, "&Print\u2026", "mnuPrint", {QKeySequence::Print}, [this] { Print(); });
    AddItem(file, this, "&Export as PDF\u2026", "mnuExportPdf", {}, [this] { ExportPdf(); });
    // Print and the PDF take the breakdown along while this is checked; it is on until the
    // user turns it off, and can be only while the latest range solution has items.
    includeBreakdown_ = AddItem(file, this, "&Include the Range Breakdown", "mnuIncludeBreakdown",
                                {}, [this](bool checked) { breakdownWanted_ = checked; });
    includeBreakdown_->setCheckable(true);
    includeBreakdown_->setEnabled(false);
    connect(file, &QMenu::aboutToShow, this, &MainWindow::ShowBreakdownOption);
    AddItem(file, this, "Export as Spreadsheet (&CSV)\u2026", "mnuExportCsv", {},
            [this] { ExportCsv(); });
    file->addSeparator()->setObjectName(QStringLiteral("mnuFileSeparator"));
    AddItem(file, this, "&Quit", "mnuQuit", {QKeySequence(Qt::CTRL | Qt::Key_Q)},
            [this] { close(); });

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    // On the window too, so the chords work wherever the focus is.
    addAction(AddItem(edit, this, "&Undo", "actUndo", {QKeySequence(Qt::CTRL | Qt::Key_Z)},
                      [doc] { doc->Undo(); }));
    addAction(AddItem(
        edit, this, "&Redo", "actRedo",
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
        [doc] { doc->Redo(); }));
    edit->addSeparator()->setObjectName(QStringLiteral("mnuEditSeparator"));
    AddItem(edit, this, "&Correct Entry\u2026", "mnuCorrectEntry", {QKeySequence(Qt::Key_F2)},
            [this] { CorrectEntry(); });
    AddItem(edit, this, "&Name Entry\u2026", "mnuNameEntry", {QKeySequence(Qt::Key_F3)},
            [this] { NameEntry(); });

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    addAction(AddItem(view, this, "Range &Breakdown", "mnuBreakdown",
                      {QKeySequence(Qt::CTRL | Qt::Key_B)}, [this] { ShowBreakdown(); }));
    QAction* numbers = AddItem(view, this, "&Line Numbers", "mnuLineNumbers", {},
                               [this](bool on) { txtDisplay_->SetLineNumbers(on); });
    numbers->setCheckable(true);

    // Copy and Paste stand on the menu bar itself; their keys are the usual ones.
    QAction* copy = bar->addAction(QStringLiteral("&Copy"));
    copy->setObjectName(QStringLiteral("mnuCopy"));
    copy->setShortcut(QKeySequence::Copy);
    connect(copy, &QAction::triggered, this, &MainWindow::Copy);
    addAction(copy);
    QAction* paste = bar->addAction(QStringLiteral("&Paste"));
    paste->setObjectName(QStringLiteral("mnuPaste"));
    paste->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});
    connect(paste, &QAction::triggered, this, &MainWindow::Paste);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    addAction(AddItem(help, this, "&Topics", "mnuTopics", {QKeySequence::HelpContents},
                      [this] { ShowTopics(); }));
    AddItem(help, this, "&Getting Started", "mnuGettingStarted", {},
            [this] { ShowGettingStarted(); });
    help->addSeparator()->setObjectName(QStringLiteral("mnuSeparator2"));
    AddItem(help, this, "A&bout", "mnuAbout", {}, [this] { Q_EMIT AboutRequested(); });

    // A menu left by Escape or a click elsewhere, or a command that ran, hands the keyboard back
    // to the calculator: Qt keeps the bar in keyboard mode, taking letters the key map needs.
    for (QMenu* menu : bar->findChildren<QMenu*>()) {
        menu->installEventFilter(this);
        connect(menu, &QMenu::aboutToHide, this, &MainWindow::ReclaimKeysLater);
    }
    connect(bar, &QMenuBar::triggered, this, &MainWindow::ReclaimKeysLater);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now != menuBar_ && now->window() == this)
            keyHome_ = now;
    });
    return bar;
}

void MainWindow::BuildBoxes(QWidget* client) {
    txtDisplay_ = new TapeBox(client);
    txtDisplay_->setObjectName(QStringLiteral("txtDisplay"));
    txtDisplay_->setGeometry(Px(120), Px(120), Px(5475), Px(2295));
    // Reached by Tab, after the keys, and read line by line with the caret; a click leaves the
    // focus where it was.
    txtDisplay_->setFocusPolicy(Qt::TabFocus);
    txtDisplay_->setAccessibleName(QStringLiteral("Tape"));
    txtDisplay_->setAccessibleDescription(
        QStringLiteral("The whole calculation, one entry a line"));
    // The box reads the document's text itself, from the changed line on; it keeps no copy.
    txtDisplay_->SetSource([doc = document_.get()]() -> const std::string& { return doc->Text(); });
    NumberTapeLines();
    txtDisplay_->setAcceptDrops(false);
    txtDisplay_->viewport()->setAcceptDrops(false);

    txtMemoryUsed_ = new QLineEdit(client);
    txtMemoryUsed_->setObjectName(QStringLiteral("txtMemoryUsed"));
    txtMemoryUsed_->setGeometry(Px(120), Px(2520), Px(855), Px(375));
    txtMemoryUsed_->setReadOnly(true);
    txtMemoryUsed_->setAlignment(Qt::AlignCenter);
    txtMemoryUsed_->setFocusPolicy(Qt::NoFocus);
    txtMemoryUsed_->setContextMenuPolicy(Qt::NoContextMenu);
    ApplyIndicatorPalette();
    txtMemoryUsed_->setAccessibleName(QStringLiteral("Memory"));
    txtMemoryUsed_->setAccessibleDescription(QStringLiteral("Empty"));

    auto* fraStatus = new QFrame(client);
    fraStatus->setObjectName(QStringLiteral("fraStatus"));
    fraStatus->setGeometry(0, Px(4680), Px(5715), Px(135));
    fraStatus->setFrameShape(QFrame::HLine);
    fraStatus->setFrameShadow(QFrame::Sunken);

    lblStatus_ = new StatusLabel(client);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    lblStatus_->setGeometry(Px(120), Px(4920), Px(5475), Px(495));
    lblStatus_->setWordWrap(true);
    lblStatus_->setTextFormat(Qt::PlainText);
    lblStatus_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The sentence is its accessible name, and a screen reader hears of each change.
    lblStatus_->setAccessibleDescription(QStringLiteral("Status line"));

    // The memory box never keeps the focus, and characters typed at either box still reach the
    // map.
    txtDisplay_->installEventFilter(this);
    txtMemoryUsed_->installEventFilter(this);
    // A double-click corrects the line under the mouse.
    connect(txtDisplay_, &TapeBox::LineActivated, this, &MainWindow::CorrectLine);
}

void MainWindow::BuildKeypad(QWidget* client) {
    std::vector<FlatKey*> keys; // in the order of the keypad table
    for (const KeyInfo& info : KeyTable) {
        const QColor color =
            info.Colour == KeyColour::Number ? QColor(0, 0, 255) : QColor(255, 0, 0);
        auto* key = new FlatKey(ToQt(info.Caption), color, client);
        key->setObjectName(ToQt(info.Name));
        key->setGeometry(Px(info.Left), Px(info.Top), Px(KeyWidth), Px(KeyHeight));
        key->setToolTip(ToQt(info.Tooltip));
        key->setAccessibleName(ToQt(info.Caption));
        key->setAccessibleDescription(ToQt(info.Description));
        const Key k = info.K;
        connect(key, &FlatKey::clicked, this, [this, k] { RunKey(k); });
        // Characters typed while a key has the focus still go to the keyboard map first.
        key->installEventFilter(this);
        keys.push_back(key);
    }
    // Tab and Shift+Tab go over the keys row by row, left to right.
    QWidget* previous = nullptr;
    for (Key k : ReadingOrder()) {
        FlatKey* key = keys[static_cast<std::size_t>(&InfoOf(k) - KeyTable.data())];
        if (previous)
            setTabOrder(previous, key);
        previous = key;
    }
    setTabOrder(previous, txtDisplay_);
}

MainWindow::~MainWindow() {
    help_.CloseAll();
}

void MainWindow::RunKey(Key key) {
    document_->Press(key);
}

bool MainWindow::HandleCharacter(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.size() != 1)
        return false;
    std::optional<Key> key = MapCharacter(text.at(0).unicode());
    if (!key)
        return false;
    typedKey_ = key;
    RunKey(*key);
    typedKey_.reset();
    return true;
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // An open menu passes on the letters it has no item for; they are the menu's, not typing.
    if (QApplication::activePopupWidget()) {
        event->accept();
        return;
    }
    if (HandleCharacter(*event))
        return;
    // The arrows that the focused control leaves alone point at the tape's lines.
    if (txtDisplay_->MoveByKey(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::ReclaimKeysLater() {
    // After Qt has finished closing the menu, or the dialog a command opened has gone.
    QTimer::singleShot(0, this, &MainWindow::ReclaimKeys);
}

void MainWindow::ReclaimKeys() {
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget() || !isActiveWindow())
        return;
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused != menuBar_ && focused->window() == this)
        return;
    QWidget* home = keyHome_ && keyHome_->isVisible() && keyHome_->isEnabled()
                        ? static_cast<QWidget*>(keyHome_)
                        : this;
    home->setFocus(Qt::OtherFocusReason);
}

bool MainWindow::PickByFirstLetter(QMenu& menu, const QKeyEvent& event) {
    // An item whose first letter is typed, where no item of the menu has it as its access letter
    // and no other item starts with it (About, typed as its first letter).
    if (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier) || event.text().size() != 1 ||
        !event.text().at(0).isLetter())
        return false;
    const QChar letter = event.text().at(0).toUpper();
    QAction* only = nullptr;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
        if (!mnemonic.isEmpty() && (mnemonic[0].toCombined() & 0xffff) == letter.unicode())
            return false;
        QString plain = action->text();
        plain.remove(QLatin1Char('&'));
        if (!plain.isEmpty() && plain.at(0).toUpper() == letter) {
            if (only)
                return false;
            only = action;
        }
    }
    if (!only || !only->isEnabled())
        return false;
    menu.setActiveAction(only);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&menu, &enter);
    return true;
}

QSize MainWindow::DesignClientSize() {
    return {Px(5715), Px(5535)};
}

void MainWindow::LayOutClient() {
    // Larger than the design, the window keeps its composition: the keypad and status line stay
    // one column of the design's width, centred, under a tape of that same column, which takes
    // the height; only the separator spans the window. A status sentence too long for the room
    // under the separator takes the height it needs there first.
    const QRect design =
        std::find_if(designRects_.begin(), designRects_.end(), [this](const auto& c) {
            return c.first == lblStatus_;
        })->second;
    const int needed = lblStatus_->heightForWidth(design.width());
    const int designRoom = DesignClientSize().height() - (Px(4680) + Px(135));
    // Grown for the sentence, the window keeps a little room under it, as at any other size.
    const int statusGrowth = needed > designRoom ? needed + Px(60) - designRoom : 0;
    client_->setMinimumHeight(DesignClientSize().height() + statusGrowth);

    const QSize extra = client_->size() - DesignClientSize();
    const int shift = std::max(0, extra.width()) / 2;
    const int down = std::max(0, extra.height() - statusGrowth); // the tape's share
    for (const auto& [control, rect] : designRects_) {
        if (control == txtDisplay_)
            control->setGeometry(rect.translated(shift, 0).adjusted(0, 0, 0, down));
        else if (rect.left() == 0) // the separator spans the window
            control->setGeometry(rect.translated(0, down).adjusted(0, 0, extra.width(), 0));
        else if (control != lblStatus_)
            control->setGeometry(rect.translated(shift, down));
    }

    // The sentence in the room between the separator and the window's edge, its rows centred
    // there so that none touches either.
    const int roomTop = Px(4680) + Px(135) + down;
    const int roomBottom = client_->height();
    QRect rect = design.translated(shift, down);
    if (needed > rect.height()) {
        rect.setHeight(needed);
        rect.moveTop(
            std::max(roomTop, std::min(rect.top(), roomTop + (roomBottom - roomTop - needed) / 2)));
    }
    lblStatus_->setGeometry(rect);
}

void MainWindow::FitStatusLine() {
    LayOutClient();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) {
        LayOutClient();
        return false;
    }
    if (auto* menu = qobject_cast<QMenu*>(watched); menu && event->type() == QEvent::KeyPress)
        return PickByFirstLetter(*menu, *static_cast<QKeyEvent*>(event));
    if (watched == txtMemoryUsed_ && event->type() == QEvent::FocusIn) {
        setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        // Mapped characters are handled here and go no further: the boxes are locked, letting
        // them propagate would bring them to the window a second time, and Enter at a focused
        // key is "=" alone, not also a press of that key.
        return HandleCharacter(*static_cast<QKeyEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::ApplyIndicatorPalette() {
    // The indicator wears the button face of whatever palette is in force.
    QPalette palette = txtMemoryUsed_->palette();
    palette.setBrush(QPalette::Base, this->palette().button());
    palette.setBrush(QPalette::Text, this->palette().buttonText());
    txtMemoryUsed_->setPalette(palette);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange && txtMemoryUsed_)
        ApplyIndicatorPalette();
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // Back from a dialog, the help or another program, typing is the calculator's again.
        ReclaimKeysLater();
        // A file someone else changed meanwhile is told of once, as editors do; it is not read
        // again by itself.
        const QString changed = document_ ? document_->CheckFileOnDisk() : QString();
        if (!changed.isEmpty())
            Say(changed);
    }
    QWidget::changeEvent(event);
}

bool MainWindow::focusNextPrevChild(bool next) {
    // The window itself holds the focus to take typing, but it shows no focus: Tab passes it by.
    const bool moved = QWidget::focusNextPrevChild(next);
    if (moved && QApplication::focusWidget() == this)
        return QWidget::focusNextPrevChild(next);
    return moved;
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setFocus(Qt::ActiveWindowFocusReason);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!document_->MayDiscard()) {
        event->ignore();
        return;
    }
    // A normal close leaves nothing behind.
    document_->Closed();
    help_.CloseAll();
    QWidget::closeEvent(event);
}

void MainWindow::Copy() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // Plain text only, exactly as the box shows it, lines joined by CR LF.
    auto* data = new QMimeData;
    data->setText(ToQt(document_->Text()));
    clipboard->setMimeData(data);
    document_->Copied();
}

void MainWindow::Paste() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    document_->PasteText(data && data->hasText() ? data->text() : QString());
}

void MainWindow::CorrectEntry() {
    CorrectLine(txtDisplay_->CaretLine());
}

void MainWindow::CorrectLine(int line) {
    const std::size_t index = document_->EntryOfLine(static_cast<std::size_t>(line));
    // Asked for a result, it says why nothing opens.
    if (!IsCorrectable(document_->State(), index)) {
        Say(QStringLiteral("\"=\" and its solution are results and cannot be corrected; correct "
                           "a number or a sign before them."));
        return;
    }
    document_->CorrectAt(index);
}

void MainWindow::NameEntry() {
    NameLine(txtDisplay_->CaretLine());
}

void MainWindow::NameLine(int line) {
    const std::size_t index = document_->EntryOfLine(static_cast<std::size_t>(line));
    // Asked for a sign, it says why nothing opens.
    if (!document_->NameableEntry(index)) {
        Say(QStringLiteral("A sign cannot be named; name the number after it, or \"=\" to name "
                           "its solution."));
        return;
    }
    document_->NameAt(index);
}

void MainWindow::Print() {
    if (!PrintTapeWithDialog(this, document_->Text(), document_->TapeName(),
                             [this] { return PrintedSection(); }))
        ShowMessageBox(this, QStringLiteral("Quorvane cannot print the tape."));
}

void MainWindow::ShowBreakdownOption() {
    // Worked out as the menu opens, not at every key.
    const bool items = HasBreakdownItems(document_->State().Entries);
    includeBreakdown_->setEnabled(items);
    includeBreakdown_->setChecked(items && breakdownWanted_);
}

std::optional<PrintedBreakdown> MainWindow::PrintedSection() const {
    return breakdownWanted_ ? BreakdownForPrint(document_->State().Entries) : std::nullopt;
}

QString MainWindow::SuggestedExportPath(const QString& suffix) const {
    // The tape's own name: "roof.pdf" for roof.quorvane, or "Untitled.pdf", in its folder.
    const QString name = QFileInfo(document_->TapeName()).completeBaseName() + suffix;
    const QString folder = document_->StartFolder();
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

void MainWindow::ExportPdf() {
    const QString path = questions_->AskFileName(document::FileQuestion::ExportPdf,
                                                 SuggestedExportPath(QStringLiteral(".pdf")));
    if (!path.isEmpty())
        ExportPdf(path);
}

bool MainWindow::ExportPdf(const QString& path) {
    const std::optional<PrintedBreakdown> section = PrintedSection();
    const QString reason =
        WriteTapePdf(path, document_->Text(), document_->TapeName(), section ? &*section : nullptr);
    if (reason.isEmpty())
        return true;
    questions_->Tell(
        QStringLiteral("Quorvane cannot write the PDF %1: %2.").arg(Quoted(path), reason));
    return false;
}

void MainWindow::ExportCsv() {
    const QString path = questions_->AskFileName(document::FileQuestion::ExportCsv,
                                                 SuggestedExportPath(QStringLiteral(".csv")));
    if (!path.isEmpty())
        ExportCsv(path);
}

bool MainWindow::ExportCsv(const QString& path) {
    const std::string csv = TapeCsv(document_->State().Entries);
    const QString reason = document::WriteFileAtomically(
        path, QByteArray(csv.data(), static_cast<qsizetype>(csv.size())));
    if (reason.isEmpty())
        return true;
    questions_->Tell(
        QStringLiteral("Quorvane cannot write the spreadsheet %1: %2.").arg(Quoted(path), reason));
    return false;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (Droppable(event->mimeData()))
        event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (Droppable(event->mimeData()))
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    if (!data)
        return;
    const QString file = DroppedFile(*data);
    const QString text = file.isEmpty() && data->hasText() ? data->text() : QString();
    event->acceptProposedAction();
    // After the drop has ended: a question or a message must not hold up the program the
    // drag came from.
    QMetaObject::invokeMethod(
        this, [this, file, text] { document_->Drop(file, text); }, Qt::QueuedConnection);
}

void MainWindow::ShowTopics() {
    help_.ShowDefaultTopic(this);
}

void MainWindow::ShowGettingStarted() {
    help_.ShowContext(this, HelpSystem::GettingStartedContext);
}

void MainWindow::ShowBreakdown() {
    if (!breakdown_)
        breakdown_ = new BreakdownWindow(this, [this] { return document_->FilePath(); });
    // Shown, it is up to date already and may have figures worked out that are worth keeping.
    if (!breakdown_->isVisible())
        breakdown_->Follow(document_->State(), 0);
    if (breakdown_->Present()) {
        activateWindow();
        lblStatus_->Announce(breakdown_->OpeningAnnouncement());
    }
}

void MainWindow::ShowDocument(const document::DocumentChange& change) {
    const quorvane::ShowParts& parts = change.Parts;
    const CalcState& state = document_->State();
    if (parts.Tape && breakdown_ && breakdown_->isVisible())
        breakdown_->Follow(state, parts.TapeFrom);
    if (parts.Tape) {
        const std::string& text = document_->Text();
        // A correction keeps the user's place on the line corrected; anything else goes on at
        // the end of the tape.
        if (parts.Corrected) {
            txtDisplay_->ShowChange(change.TextFrom, change.Removed,
                                    document_->StartOfEntry(*parts.Corrected));
            txtDisplay_->SetPointed(true);
        } else {
            txtDisplay_->ShowChange(change.TextFrom, change.Removed, text.size());
            txtDisplay_->SetPointed(false);
        }
        NumberTapeLines();
        SpeakCurrentEntry(change);
    }
    if (parts.Status) {
        lblStatus_->setText(ToQt(change.StatusText));
        FitStatusLine();
    }
    if (parts.Memory)
        ShowMemory();
    if (change.FileState)
        ShowFileState();
}

void MainWindow::NumberTapeLines() {
    // The lines of a range solution after its first are that one entry's: unnumbered.
    const std::size_t entries = document_->State().Entries.size();
    txtDisplay_->SetNumberedLines(
        entries == 0 ? txtDisplay_->LineCount()
                     : txtDisplay_->LineOfByte(document_->StartOfEntry(entries - 1)) + 1);
}

void MainWindow::ShowMemory() {
    const CalcState& state = document_->State();
    txtMemoryUsed_->setText(ToQt(MemoryIndicatorText(state)));
    const QString tip = ToQt(MemoryTooltip(state));
    txtMemoryUsed_->setToolTip(tip);
    txtMemoryUsed_->setAccessibleDescription(tip.isEmpty() ? QStringLiteral("Empty") : tip);
}

void MainWindow::ShowFileState() {
    // Built here, not with setWindowFilePath: the title's words are the program's own ("NAME –
    // Quorvane", "Recovered – Quorvane"), where Qt's would add the application's name after
    // a dash of the platform's choosing. The mark is still Qt's, through "[*]".
    QString title = QStringLiteral("Quorvane");
    if (!document_->FilePath().isEmpty())
        title = document_->TapeName() + QStringLiteral("[*] \u2013 Quorvane");
    else if (document_->Recovered())
        title = QStringLiteral("Recovered[*] \u2013 Quorvane");
    // As long as nothing is kept for a crash, the title says so.
    if (!document_->JournalKept())
        title += QStringLiteral(" (no recovery journal)");
    setWindowTitle(title);
    setWindowModified(document_->Modified());
}

void MainWindow::Say(const QString& sentence) {
    lblStatus_->setText(sentence);
    FitStatusLine();
    lblStatus_->Announce(sentence);
}

void MainWindow::SpeakCurrentEntry(const document::DocumentChange& change) {
    // Nothing to do, and nothing to render, while no assistive technology listens.
    if (!QAccessible::isActive())
        return;
    const std::vector<CalcEntry>& entries = document_->State().Entries;
    // The current entry as the tape shows it, which the state alone no longer tells: a fresh
    // solution's five lines are shown once.
    const std::string& text = document_->Text();
    std::string spoken = SpokenForm(text.substr(std::min(change.CurrentFrom, text.size())));
    const bool changed = change.Parts.TapeFrom + 1 < entries.size() ||
                         entries.size() != spokenCount_ || spoken != spokenEntry_;
    spokenCount_ = entries.size();
    spokenEntry_ = spoken;
    if (!changed)
        return;
    // A lone digit or sign just typed is what the screen reader's own key echo said.
    if (typedKey_ && spoken == InfoOf(*typedKey_).Caption)
        return;
    lblStatus_->Announce(ToQt(spoken));
}

} // namespace quorvane::ui
