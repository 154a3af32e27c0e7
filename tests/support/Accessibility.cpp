/*
 * Routes Qt accessibility updates to a test's callback for as long as an AccessibilityOn lives.
 * The constructor stores the callback, installs Deliver as Qt's update handler and activates the
 * platform's accessibility. The destructor undoes these steps in reverse. One callback is held at
 * a time, so a second live instance replaces the first one's.
 */
#include "support/Accessibility.h"

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace quorvane::testing {
namespace {

// A function-local static, created on first use and shared by every instance.
std::function<void(QAccessibleEvent*)>& Listener() {
    static std::function<void(QAccessibleEvent*)> listener;
    return listener;
}

void Deliver(QAccessibleEvent* event) {
    if (Listener())
        Listener()(event);
}

QPlatformAccessibility* Platform() {
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    // Null when no platform integration exists, and then activation is simply skipped.
    return integration ? integration->accessibility() : nullptr;
}

} // namespace

AccessibilityOn::AccessibilityOn(std::function<void(QAccessibleEvent*)> heard) {
    Listener() = std::move(heard);
    QAccessible::installUpdateHandler(&Deliver);
    if (QPlatformAccessibility* platform = Platform())
        platform->setActive(true);
}

AccessibilityOn::~AccessibilityOn() {
    if (QPlatformAccessibility* platform = Platform())
        platform->setActive(false);
    QAccessible::installUpdateHandler(nullptr);
    Listener() = nullptr;
}

} // namespace quorvane::testing
