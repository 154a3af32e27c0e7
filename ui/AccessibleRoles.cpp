/*
 * Hands Qt an accessibility factory that gives four widget classes their own accessible
 * interfaces. Qt calls the factory with each object's class name. The main window gets the Window
 * role and the status label the StatusBar role. The announcer gets the Notification role, each
 * named by text read from the widget. The tape box gets its own TapeAccessible. Anything else gets
 * nullptr, leaving Qt to build its default interface.
 */
#include "ui/AccessibleRoles.h"

#include "ui/Announcer.h"
#include "ui/MainWindow.h"
#include "ui/StatusLabel.h"
#include "ui/TapeAccessible.h"
#include "ui/TapeBox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace quorvane::ui {

namespace {

// A widget seen with another role, and with a name of its own where given.
class RoleAccessible : public QAccessibleWidget {
public:
    using NameOf = QString (*)(const QWidget*);
    RoleAccessible(QWidget* w, QAccessible::Role role, NameOf name = nullptr)
        : QAccessibleWidget(w, role), name_(name) {}
    // Only the Name text is replaced, and only when a name function was given; every other text
    // comes from QAccessibleWidget.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && name_)
            return name_(widget());
        return QAccessibleWidget::text(t);
    }

private:
    NameOf name_;
};

// The name Qt asks the factory with, from the class itself: a renamed class keeps its role.
template <class T> QLatin1String Named() {
    return QLatin1String(T::staticMetaObject.className());
}

QAccessibleInterface* AccessibleFor(const QString& className, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    // A non-widget object gets no role of its own.
    if (!w)
        return nullptr;
    if (className == Named<MainWindow>())
        return new RoleAccessible(w, QAccessible::Window);
    if (className == Named<StatusLabel>())
        return new RoleAccessible(w, QAccessible::StatusBar, [](const QWidget* label) {
            return static_cast<const QLabel*>(label)->text();
        });
    if (className == Named<TapeBox>())
        return new TapeAccessible(static_cast<TapeBox*>(w));
    if (className == Named<Announcer>())
        return new RoleAccessible(w, QAccessible::Notification, [](const QWidget* announcer) {
            return static_cast<const Announcer*>(announcer)->Text();
        });
    return nullptr;
}

} // namespace

void InstallAccessibleRoles() {
    // The static's initialiser runs once, so later calls never install the factory a second time.
    static const bool installed = [] {
        QAccessible::installFactory(AccessibleFor);
        return true;
    }();
    (void)installed;
}

} // namespace quorvane::ui
