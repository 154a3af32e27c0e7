#pragma once

#include <QAccessible>

#include <functional>

namespace quorvane::testing {

// While it lives, the platform's accessibility is on, as when a screen reader is connected, and
// every accessibility event goes to `heard` instead of the desktop's accessibility bus.
class AccessibilityOn {
public:
    explicit AccessibilityOn(std::function<void(QAccessibleEvent*)> heard);
    ~AccessibilityOn();
    AccessibilityOn(const AccessibilityOn&) = delete;
    AccessibilityOn& operator=(const AccessibilityOn&) = delete;
};

} // namespace quorvane::testing
