#include "ui/MainWindow.h"

#include "presentation/KeyTable.h"
#include "presentation/MemoryText.h"
#include "presentation/Messages.h"
#include "presentation/StatusText.h"
#include "presentation/TapeReader.h"
#include "ui/Announcer.h"
#include "ui/BreakdownWindow.h"
#include "ui/CorrectDialog.h"
#include "ui/FlatKey.h"
#include "ui/MarginDialog.h"
#include "ui/MessageBox.h"
#include "ui/StatusLine.h"
#include "ui/TapeBox.h"
#include "ui/Twips.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace quorvane::ui {
namespace {

QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

MainWindow::MainWindow(QStringList helpFolders, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      calculator_(*this), help_(std::move(helpFolders)) {
    InstallAccessibleRoles();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quorvane"));
    setFocusPolicy(Qt::StrongFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setMenuBar(BuildMenus());

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(Px(5715), Px(5535));
    layout->addWidget(client);
    BuildBoxes(client);
    BuildKeypad(client);

    calculator_.Load();
}

QMenuBar* MainWindow::BuildMenus() {
    menuBar = new QMenuBar(this);
    menuBar->setNativeMenuBar(false);
    QMenu* mnuView = menuBar->addMenu(QStringLiteral("&View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuBreakdown = mnuView->addAction(QStringLiteral("Range &Breakdown"));
    mnuBreakdown->setObjectName(QStringLiteral("mnuBreakdown"));
    mnuBreakdown->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    addAction(mnuBreakdown);
    mnuCopy = menuBar->addAction(QStringLiteral("&Copy"));
    mnuCopy->setObjectName(QStringLiteral("mnuCopy"));
    mnuPaste = menuBar->addAction(QStringLiteral("&Paste"));
    mnuPaste->setObjectName(QStringLiteral("mnuPaste"));
    mnuPaste->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});
    actUndo = new QAction(QStringLiteral("Undo"), this);
    actUndo->setObjectName(QStringLiteral("actUndo"));
    actUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    addAction(actUndo);
    actRedo = new QAction(QStringLiteral("Redo"), this);
    actRedo->setObjectName(QStringLiteral("actRedo"));
    actRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    addAction(actRedo);
    mnuCorrectEntry = new QAction(QStringLiteral("Correct Entry…"), this);
    mnuCorrectEntry->setObjectName(QStringLiteral("mnuCorrectEntry"));
    mnuCorrectEntry->setShortcut(QKeySequence(Qt::Key_F2));
    addAction(mnuCorrectEntry);
    QMenu* mnuHelp = menuBar->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuTopics = mnuHelp->addAction(QStringLiteral("Topics"));
    mnuTopics->setObjectName(QStringLiteral("mnuTopics"));
    mnuGettingStarted = mnuHelp->addAction(QStringLiteral("Getting Started"));
    mnuGettingStarted->setObjectName(QStringLiteral("mnuGettingStarted"));
    mnuHelp->addSeparator()->setObjectName(QStringLiteral("mnuSeparator2"));
    mnuAbout = mnuHelp->addAction(QStringLiteral("A&bout"));
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));

    connect(mnuBreakdown, &QAction::triggered, this, &MainWindow::ShowBreakdown);
    connect(mnuCopy, &QAction::triggered, this, &MainWindow::Copy);
    connect(mnuPaste, &QAction::triggered, this, &MainWindow::Paste);
    connect(actUndo, &QAction::triggered, this, &MainWindow::Undo);
    connect(actRedo, &QAction::triggered, this, &MainWindow::Redo);
    connect(mnuCorrectEntry, &QAction::triggered, this, &MainWindow::CorrectEntry);
    connect(mnuTopics, &QAction::triggered, this, &MainWindow::ShowTopics);
    connect(mnuGettingStarted, &QAction::triggered, this, &MainWindow::ShowGettingStarted);
    connect(mnuAbout, &QAction::triggered, this, [this] {
        if (OnAbout)
            OnAbout();
    });
    return menuBar;
}

void MainWindow::BuildBoxes(QWidget* client) {
    txtDisplay = new TapeBox(client);
    txtDisplay->setObjectName(QStringLiteral("txtDisplay"));
    txtDisplay->setGeometry(Px(120), Px(120), Px(5475), Px(2295));
    // Reached by Tab, after the keys, and read line by line with the caret; a click leaves the
    // focus where it was.
    txtDisplay->setFocusPolicy(Qt::TabFocus);
    txtDisplay->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    txtDisplay->setAccessibleName(QStringLiteral("Tape"));
    txtDisplay->setAccessibleDescription(QStringLiteral("The whole calculation, one entry a line"));
    txtDisplay->ShowText("0\r\n", 0);

    txtMemoryUsed = new QLineEdit(client);
    txtMemoryUsed->setObjectName(QStringLiteral("txtMemoryUsed"));
    txtMemoryUsed->setGeometry(Px(120), Px(2520), Px(855), Px(375));
    txtMemoryUsed->setReadOnly(true);
    txtMemoryUsed->setAlignment(Qt::AlignCenter);
    txtMemoryUsed->setFocusPolicy(Qt::NoFocus);
    txtMemoryUsed->setContextMenuPolicy(Qt::NoContextMenu);
    ApplyIndicatorPalette();
    txtMemoryUsed->setAccessibleName(QStringLiteral("Memory"));
    txtMemoryUsed->setAccessibleDescription(QStringLiteral("Empty"));

    fraStatus = new QFrame(client);
    fraStatus->setObjectName(QStringLiteral("fraStatus"));
    fraStatus->setGeometry(0, Px(4680), Px(5715), Px(135));
    fraStatus->setFrameShape(QFrame::HLine);
    fraStatus->setFrameShadow(QFrame::Sunken);

    lblStatus = new StatusLine(client);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setGeometry(Px(120), Px(4920), Px(5475), Px(495));
    lblStatus->setWordWrap(true);
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The sentence is its accessible name, and a screen reader hears of each change.
    lblStatus->setAccessibleDescription(QStringLiteral("Status line"));

    // The memory box never keeps the focus, and characters typed at either box still reach the
    // map.
    txtDisplay->installEventFilter(this);
    txtDisplay->viewport()->installEventFilter(this);
    txtMemoryUsed->installEventFilter(this);
}

void MainWindow::BuildKeypad(QWidget* client) {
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
        Keys.push_back(key);
    }
    // Tab and Shift+Tab go over the keys row by row, left to right.
    QWidget* previous = nullptr;
    for (Key k : ReadingOrder()) {
        FlatKey* key = Keys[static_cast<std::size_t>(&InfoOf(k) - KeyTable.data())];
        if (previous)
            setTabOrder(previous, key);
        previous = key;
    }
    setTabOrder(previous, txtDisplay);
}

MainWindow::~MainWindow() {
    help_.CloseAll();
}

void MainWindow::RunKey(Key key) {
    calculator_.Press(key);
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
    if (!HandleCharacter(*event))
        QWidget::keyPressEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtMemoryUsed && event->type() == QEvent::FocusIn) {
        setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (watched == txtDisplay->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // A double-click corrects the line under the mouse instead of selecting a word.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int line = txtDisplay->cursorForPosition(mouse->position().toPoint()).blockNumber();
        CorrectEntryAt(tapeText_.EntryOfLine(static_cast<std::size_t>(line)));
        return true;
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
    QPalette palette = txtMemoryUsed->palette();
    palette.setBrush(QPalette::Base, this->palette().button());
    palette.setBrush(QPalette::Text, this->palette().buttonText());
    txtMemoryUsed->setPalette(palette);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange && txtMemoryUsed)
        ApplyIndicatorPalette();
    QWidget::changeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setFocus(Qt::ActiveWindowFocusReason);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    help_.CloseAll();
    QWidget::closeEvent(event);
}

void MainWindow::Copy() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // Plain text only, exactly as the box shows it, lines joined by CR LF.
    auto* data = new QMimeData;
    data->setText(ToQt(txtDisplay->ShownText()));
    clipboard->setMimeData(data);
}

void MainWindow::Paste() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    PasteText(data && data->hasText() ? data->text() : QString());
}

void MainWindow::PasteText(const QString& text) {
    // Every UTF-16 unit takes a byte or more: a text this long is refused without converting it.
    if (text.size() > static_cast<qsizetype>(MaxPastedBytes)) {
        calculator_.Paste(PasteContent{});
        return;
    }
    calculator_.Paste(ReadPastedText(text.toStdString()));
}

void MainWindow::Undo() {
    calculator_.Undo();
}

void MainWindow::Redo() {
    calculator_.Redo();
}

void MainWindow::CorrectEntry() {
    const int line = txtDisplay->textCursor().blockNumber();
    CorrectEntryAt(tapeText_.EntryOfLine(static_cast<std::size_t>(line)));
}

bool MainWindow::CorrectEntryAt(std::size_t index) {
    const CalcState& state = calculator_.State();
    if (!IsCorrectable(state, index))
        return false;
    const CalcEntry& entry = state.Entries[index];
    const bool sign = !CalcState::IsNumberSlot(static_cast<int>(index));
    const std::optional<CalcEntry> corrected =
        CorrectionAsker ? CorrectionAsker(entry, sign) : CorrectDialog::Ask(entry, sign, this);
    if (!corrected)
        return false;
    return calculator_.Correct(index, *corrected);
}

void MainWindow::ShowTopics() {
    help_.ShowDefaultTopic(this);
}

void MainWindow::ShowGettingStarted() {
    help_.ShowContext(this, HelpSystem::GettingStartedContext);
}

void MainWindow::ShowBreakdown() {
    if (!breakdown_)
        breakdown_ = new BreakdownWindow(this);
    breakdown_->Follow(calculator_.State(), 0);
    breakdown_->show();
    breakdown_->raise();
    activateWindow();
}

void MainWindow::Show(const CalcState& state, const ShowParts& parts) {
    if (parts.Tape && breakdown_ && breakdown_->isVisible())
        breakdown_->Follow(state, parts.TapeFrom);
    if (parts.Tape) {
        tapeText_.Update(state.Entries, parts.TapeFrom);
        txtDisplay->ShowText(tapeText_.Text(), tapeText_.Text().size());
        SpeakCurrentEntry(state, parts);
    }
    if (parts.Status)
        lblStatus->setText(ToQt(quorvane::StatusLine(state)));
    if (parts.Memory) {
        txtMemoryUsed->setText(ToQt(MemoryIndicatorText(state)));
        const QString tip = ToQt(MemoryTooltip(state));
        txtMemoryUsed->setToolTip(tip);
        txtMemoryUsed->setAccessibleDescription(tip.isEmpty() ? QStringLiteral("Empty") : tip);
    }
}

void MainWindow::SpeakCurrentEntry(const CalcState& state, const ShowParts& parts) {
    // Nothing to do, and nothing to render, while no assistive technology listens.
    if (!QAccessible::isActive())
        return;
    std::string spoken = SpokenEntry(state.Entries);
    const bool changed = parts.TapeFrom + 1 < state.Entries.size() ||
                         state.Entries.size() != spokenCount_ || spoken != spokenEntry_;
    spokenCount_ = state.Entries.size();
    spokenEntry_ = spoken;
    if (!changed)
        return;
    // A lone digit or sign just typed is what the screen reader's own key echo said.
    if (typedKey_ && spoken == InfoOf(*typedKey_).Caption)
        return;
    lblStatus->Announce(ToQt(spoken));
}

void MainWindow::ShowMessage(Message message) {
    ShowMessageBox(this, ToQt(MessageText(message)));
}

std::optional<std::string> MainWindow::AskMargin(int margin) {
    if (MarginAsker)
        return MarginAsker(margin);
    std::optional<QString> typed = MarginDialog::Ask(margin, this);
    if (!typed)
        return std::nullopt;
    return typed->toStdString();
}

} // namespace quorvane::ui
