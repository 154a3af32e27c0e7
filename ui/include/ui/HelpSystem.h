#pragma once

#include <QDir>
#include <QPointer>
#include <QStringList>
#include <QTextBrowser>

#include <optional>

namespace quorvane::ui {

// A help viewer window: shows the pages of the help folder only, with no scripts and no
// network; links that lead outside the help folder do nothing.
class HelpViewer : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpViewer(const QDir& helpFolder, QWidget* parent = nullptr);
    void ShowPage(const QString& page);
    QVariant loadResource(int type, const QUrl& name) override;

private:
    bool Inside(const QUrl& url) const;
    QDir folder_;
};

// The help calls of the main window: the default topic, the topic of a context number, and
// closing every help window. The help is the folder "Quorvane Help", looked up by name in the
// given folders (the program's own folder, then its installed data folder), never in the
// current directory.
class HelpSystem {
public:
    static constexpr int GettingStartedContext = 2;
    static QString HelpFolderName() { return QStringLiteral("Quorvane Help"); }

    explicit HelpSystem(QStringList searchFolders);

    // Each returns false, after telling the user, when the help cannot be found.
    bool ShowDefaultTopic(QWidget* owner);
    bool ShowContext(QWidget* owner, int context);
    void CloseAll();

    HelpViewer* Viewer() const { return viewer_; }
    std::optional<QDir> FindHelp() const;

private:
    bool Show(QWidget* owner, const QString& page);

    QStringList searchFolders_;
    QPointer<HelpViewer> viewer_;
};

} // namespace quorvane::ui
