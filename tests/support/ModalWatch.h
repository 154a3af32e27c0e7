#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace quorvane::testing {

// Watches for modal windows while a test runs. Each one that opens is handed to the next
// handler in line, which must close it before it returns; a window a handler leaves open is
// closed and the test fails. With no handler left, the window is recorded as unexpected and
// closed, so that a test fails instead of hanging. Watches nest: only the newest one alive
// answers.
class ModalWatch {
public:
    using Handler = std::function<void(QWidget* modal)>;

    ModalWatch();
    ~ModalWatch();
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;

    void Expect(Handler handler) { handlers_.push_back(std::move(handler)); }
    int Handled() const { return handled_; }
    const std::vector<QString>& Unexpected() const { return unexpected_; }
    // The unexpected windows, one a line, for a failure message.
    std::string Report() const;

private:
    void Poll();

    QTimer timer_;
    std::vector<Handler> handlers_;
    QPointer<QWidget> last_;      // cleared when that window is gone, however alike the next
    ModalWatch* outer_ = nullptr; // the watch that answers again once this one is gone
    int handled_ = 0;
    std::vector<QString> unexpected_;
};

// Handlers for the usual cases.
ModalWatch::Handler ClickButton(const QString& text, QString* seenText = nullptr,
                                QString* seenTitle = nullptr);

} // namespace quorvane::testing
