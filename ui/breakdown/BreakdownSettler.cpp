/*
 * Settles a RangeBreakdown on a worker thread and queues its items and unsettled count to owner_'s
 * thread. It does so at most once per ShowEveryMs, and again after the last step. Start stops any
 * earlier run first. Stop joins the thread and raises generation_, so results posted before it are
 * dropped on arrival.
 */
#include "ui/breakdown/BreakdownSettler.h"

#include <QElapsedTimer>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace quorvane::ui {

void BreakdownSettler::Start(std::shared_ptr<RangeBreakdown> work) {
    Stop();
    if (!work || work->Complete())
        return;
    stop_ = false;
    thread_ = std::thread([this, work = std::move(work), generation = generation_] {
#ifdef __linux__
        // Whenever the window's own thread has a key to answer, it runs first.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
#endif
        QElapsedTimer sinceShown;
        sinceShown.start();
        bool more = true;
        while (more && !stop_) {
            // One step per turn, so stop_ is checked between steps and Stop waits for at most one
            // step.
            more = work->Settle(1);
            if (more && sinceShown.elapsed() < ShowEveryMs)
                continue;
            sinceShown.restart();
            QMetaObject::invokeMethod(
                owner_,
                [this, generation, items = work->Items(), left = work->Unsettled()]() mutable {
                    if (generation == generation_)
                        take_(std::move(items), left);
                },
                Qt::QueuedConnection);
        }
    });
}

void BreakdownSettler::Stop() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    ++generation_;
}

} // namespace quorvane::ui
