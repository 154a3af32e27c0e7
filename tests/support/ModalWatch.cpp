/*
 * Implements ModalWatch by polling the active modal widget every 20 ms. Each newly seen modal goes
 * to the next queued handler, and one left open afterwards is closed and reported. With no handler
 * left, the modal is recorded as unexpected and closed. The file-level innermost pointer, chained
 * through outer_, forms a stack of watches, so only the newest one acts. ClickButton builds a
 * handler that clicks a button by its caption.
 */
#include "support/ModalWatch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <gtest/gtest.h>

namespace quorvane::testing {
namespace {

// The newest live watch. Each watch saves the previous value in outer_ and restores it when
// destroyed.
ModalWatch* innermost = nullptr;

QString Describe(QWidget* modal) {
    QString what = modal->objectName() + QStringLiteral(": ") + modal->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        what += QStringLiteral(": ") + box->text();
    return what;
}

// A QDialog is ended with done(0), so its exec() returns. Any other widget is only closed.
void Close(QWidget* modal) {
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->done(0);
    else
        modal->close();
}

} // namespace

// The destructor puts outer_ back directly, so watches must be destroyed in the reverse order of
// creation.
ModalWatch::ModalWatch() : outer_(innermost) {
    innermost = this;
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Poll(); });
    timer_.start();
}

ModalWatch::~ModalWatch() {
    timer_.stop();
    innermost = outer_;
}

void ModalWatch::Poll() {
    if (innermost != this)
        return;
    QWidget* modal = QApplication::activeModalWidget();
    // last_ is a QPointer, so it clears when its window is deleted and a new window at the same
    // address is still seen as new. A window already handled is not handed out again while it
    // stays open.
    if (!modal || modal == last_.data())
        return;
    last_ = modal;
    if (handled_ < static_cast<int>(handlers_.size())) {
        // The description and a guarded pointer are taken before the handler runs, since the
        // handler may delete the window.
        const QString what = Describe(modal);
        const QPointer<QWidget> window = modal;
        // handled_ is incremented before the call, so the failure message numbers handlers from 1.
        handlers_[static_cast<std::size_t>(handled_++)](modal);
        // A handler that failed half-way (a failed ASSERT returns from it) leaves the window
        // open, and the test would wait on it until its time-out: close it, and fail.
        if (window && window->isVisible()) {
            ADD_FAILURE() << "modal window handler " << handled_
                          << " left the window open: " << what.toStdString();
            Close(window);
        }
        return;
    }
    unexpected_.push_back(Describe(modal));
    Close(modal);
}

std::string ModalWatch::Report() const {
    std::string report;
    for (const QString& u : unexpected_)
        report += u.toStdString() + "\n";
    return report;
}

ModalWatch::Handler ClickButton(const QString& text, QString* seenText, QString* seenTitle) {
    return [=](QWidget* modal) {
        if (seenTitle)
            *seenTitle = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (seenText)
                *seenText = box->text();
        }
        // The '&' mnemonic markers are removed from each caption, so "&OK" matches "OK".
        for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
            QString caption = button->text();
            caption.remove(QLatin1Char('&'));
            if (caption == text) {
                button->click();
                return;
            }
        }
        // The window stays open after this failure, and Poll then closes it and adds its own
        // failure.
        ADD_FAILURE() << "no button \"" << text.toStdString() << "\" in the modal window "
                      << modal->windowTitle().toStdString();
    };
}

} // namespace quorvane::testing
