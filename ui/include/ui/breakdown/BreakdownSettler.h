#pragma once

#include "engine/Breakdown.h"

#include <QObject>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace quorvane::ui {

// Works a breakdown's figures out on a thread of its own, at the lowest priority short of idle,
// and hands copies of them to `owner`'s thread now and then and at the end. The thread has the
// breakdown to itself while it runs; the owner only ever reads the copies.
class BreakdownSettler {
public:
    using Take = std::function<void(std::vector<ItemFigures> items, std::size_t left)>;
    static constexpr int ShowEveryMs = 500;

    BreakdownSettler(QObject* owner, Take take) : owner_(owner), take_(std::move(take)) {}
    ~BreakdownSettler() { Stop(); }
    BreakdownSettler(const BreakdownSettler&) = delete;
    BreakdownSettler& operator=(const BreakdownSettler&) = delete;

    void Start(std::shared_ptr<RangeBreakdown> work);
    // Waits for the thread; what it handed over and is still on its way is dropped, as older
    // than the breakdown is now.
    void Stop();
    bool Running() const { return thread_.joinable(); }

private:
    QObject* owner_;
    Take take_;
    std::thread thread_;
    std::atomic<bool> stop_ = false;
    int generation_ = 0; // touched on the owner's thread alone
};

} // namespace quorvane::ui
