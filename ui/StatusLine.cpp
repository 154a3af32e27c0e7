#include "ui/StatusLine.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace quorvane::ui {

// A notification inside the status bar: a screen reader speaks one when it becomes showing,
// and, being part of a status bar, without naming its role first. It is shown for that moment
// only, so that reading the status bar never reads an old announcement with it.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("announcer"));
        setGeometry(0, 0, 1, 1);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }
    void Say(const QString& text) {
        Text = text;
        show();
        hide();
    }
    QString Text;
};

namespace {

class StatusLineAccessible : public QAccessibleWidget {
public:
    explicit StatusLineAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::StatusBar) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<const Announcer*>(widget())->Text;
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* AccessibleFor(const QString& className, QObject* object) {
    if (className == QLatin1String("quorvane::ui::StatusLine"))
        return new StatusLineAccessible(static_cast<QWidget*>(object));
    if (className == QLatin1String("quorvane::ui::Announcer"))
        return new AnnouncerAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(AccessibleFor);
        return true;
    }();
    (void)installed;
    announcer_ = new Announcer(this);
}

void StatusLine::Announce(const QString& text) {
    if (QAccessible::isActive())
        announcer_->Say(text);
}

const QString& StatusLine::LastAnnouncement() const {
    return announcer_->Text;
}

} // namespace quorvane::ui

#include "StatusLine.moc"
