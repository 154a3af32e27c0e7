#include "ui/HelpSystem.h"

#include "ui/dialogs/MessageBox.h"

#include <QFileInfo>
#include <QScreen>
#include <QUrl>

#include <algorithm>

namespace quorvane::ui {
namespace {

QString PageOfContext(int context) {
    if (context == HelpSystem::GettingStartedContext)
        return QStringLiteral("getting-started.html");
    return QStringLiteral("index.html");
}

// Beside the calculator, so that the two can be read side by side: to the right where the
// screen has room, else to the left, as narrow as it must be to fit there; over the calculator
// only where the screen is too small.
void PlaceBeside(QWidget& viewer, const QWidget& owner) {
    const QWidget& main = *owner.window();
    const QRect area = main.screen()->availableGeometry();
    const QRect outer = main.frameGeometry();
    // Not shown yet, the viewer has no frame of its own: it will have one like the calculator's.
    const int frameWidth = outer.width() - main.geometry().width();
    const int frameHeight = outer.height() - main.geometry().height();
    constexpr int Gap = 8;
    const int roomRight = area.right() - outer.right() - Gap;
    const int roomLeft = outer.left() - area.left() - Gap;
    const bool right = roomRight >= viewer.width() + frameWidth || roomRight >= roomLeft;
    const int room = right ? roomRight : roomLeft;
    const int narrowest = 320;
    const int w = std::clamp(room - frameWidth, narrowest, std::max(narrowest, viewer.width()));
    const int h = std::min(viewer.height(), area.height() - frameHeight);
    int x = right ? outer.right() + 1 + Gap : outer.left() - Gap - (w + frameWidth);
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - (w + frameWidth)));
    const int y = std::clamp(outer.top(), area.top(),
                             std::max(area.top(), area.bottom() + 1 - (h + frameHeight)));
    viewer.resize(w, h);
    viewer.move(x, y);
}

} // namespace

HelpViewer::HelpViewer(const QDir& helpFolder, QWidget* parent)
    : QTextBrowser(parent), folder_(helpFolder) {
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("helpViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quorvane Help"));
    setOpenExternalLinks(false);
    setOpenLinks(false);
    setSearchPaths({folder_.absolutePath()});
    resize(640, 560);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        const QUrl resolved = source().resolved(url);
        if (Inside(resolved))
            setSource(resolved);
    });
}

bool HelpViewer::Inside(const QUrl& url) const {
    if (!url.isLocalFile())
        return false;
    const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
    const QString root = folder_.canonicalPath();
    // A help folder gone from disk has no canonical path, and an empty root would make every
    // absolute path look inside it.
    if (root.isEmpty() || path.isEmpty())
        return false;
    return path.startsWith(root + QLatin1Char('/'));
}

QVariant HelpViewer::loadResource(int type, const QUrl& name) {
    // Pictures and style sheets come from the help folder only; its pages all sit in it, so a
    // relative name is resolved there (the page being loaded may not be the source yet).
    const QUrl base = QUrl::fromLocalFile(folder_.absolutePath() + QLatin1Char('/'));
    const QUrl resolved = name.isRelative() ? base.resolved(name) : name;
    if (!Inside(resolved))
        return {};
    return QTextBrowser::loadResource(type, resolved);
}

void HelpViewer::ShowPage(const QString& page) {
    setSource(QUrl::fromLocalFile(folder_.absoluteFilePath(page)));
}

HelpSystem::HelpSystem(QStringList searchFolders) : searchFolders_(std::move(searchFolders)) {}

std::optional<QDir> HelpSystem::FindHelp() const {
    for (const QString& folder : searchFolders_) {
        if (folder.isEmpty())
            continue;
        QDir dir(QDir(folder).absoluteFilePath(HelpFolderName()));
        if (QFileInfo(dir.absoluteFilePath(QStringLiteral("index.html"))).isFile())
            return dir;
    }
    return std::nullopt;
}

bool HelpSystem::Show(QWidget* owner, const QString& page) {
    std::optional<QDir> folder = FindHelp();
    if (!folder) {
        ShowMessageBox(owner, QStringLiteral("The help file \"Quorvane Help\" could not be found. "
                                             "Reinstall Quorvane to get it back."));
        return false;
    }
    if (!viewer_)
        viewer_ = new HelpViewer(*folder);
    viewer_->ShowPage(page);
    if (!viewer_->isVisible() && owner)
        PlaceBeside(*viewer_, *owner);
    // Asked for again, a minimized viewer comes back as it was before (maximized or not):
    // raising a minimized window alone leaves it out of sight.
    viewer_->setWindowState(viewer_->windowState() & ~Qt::WindowMinimized);
    viewer_->show();
    viewer_->raise();
    viewer_->activateWindow();
    return true;
}

bool HelpSystem::ShowDefaultTopic(QWidget* owner) {
    return Show(owner, PageOfContext(0));
}

bool HelpSystem::ShowContext(QWidget* owner, int context) {
    return Show(owner, PageOfContext(context));
}

void HelpSystem::CloseAll() {
    if (viewer_)
        viewer_->close();
}

} // namespace quorvane::ui
