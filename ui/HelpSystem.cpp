#include "ui/HelpSystem.h"

#include "ui/MessageBox.h"

#include <QFileInfo>
#include <QUrl>

namespace quorvane::ui {
namespace {

QString PageOfContext(int context) {
    if (context == HelpSystem::GettingStartedContext)
        return QStringLiteral("getting-started.html");
    return QStringLiteral("index.html");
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
