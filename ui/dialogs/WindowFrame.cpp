/*
 * On the X11 (xcb) platform, AskForNoControlBox sets the Motif window-manager hints property on a
 * window. The hints ask for a border and a title bar only, and allow moving only, so the window
 * manager shows no other frame buttons. On any other platform, on a build without xcb, or when the
 * X connection or atom cannot be had, the call does nothing.
 */
#include "ui/dialogs/WindowFrame.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef QUORVANE_HAVE_XCB
#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#endif

namespace quorvane::ui {

void AskForNoControlBox(QWidget& window) {
#ifdef QUORVANE_HAVE_XCB
    // Other platforms, such as Wayland, leave the frame unchanged.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    static constexpr char Name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof(Name) - 1, Name), nullptr);
    if (!atom)
        return;
    // Motif's hints: which of them are given, the functions allowed (moving alone) and the
    // decorations (a border and a title bar).
    constexpr std::uint32_t FunctionsGiven = 1, DecorationsGiven = 2;
    constexpr std::uint32_t Move = 4;
    constexpr std::uint32_t Border = 2, Title = 8;
    // Five 32-bit fields: the flags, the functions, the decorations, the input mode and the
    // status. The flags value 3 says that only functions and decorations are given.
    const std::array<std::uint32_t, 5> hints = {FunctionsGiven | DecorationsGiven, Move,
                                                Border | Title, 0, 0};
    // winId() makes the window native if it was not already, so the property has an X window to go
    // on.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), atom->atom, atom->atom, 32,
                        static_cast<std::uint32_t>(hints.size()), hints.data());
    // The flush sends the request now instead of leaving it queued.
    xcb_flush(connection);
    // xcb allocates its replies with malloc, so the reply is released with free.
    std::free(atom);
#else
    (void)window;
#endif
}

} // namespace quorvane::ui
