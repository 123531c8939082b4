"""X11 helpers shared by the real-window tests (the Linux program under Xvfb, the Windows program
under wine): finding a top-level window by its title and closing it as a window manager does."""
from Xlib import X, protocol


def window_title(dpy, window):
    """The UTF-8 title where the program set one (wine does), else the plain WM_NAME."""
    name = window.get_full_property(dpy.intern_atom("_NET_WM_NAME"), X.AnyPropertyType)
    return name.value.decode("utf-8", "replace") if name else window.get_wm_name()


def find_window(dpy, root, title):
    """The mapped window titled `title`, or None."""
    stack = [root]
    while stack:
        window = stack.pop()
        try:
            if window_title(dpy, window) == title and window.get_attributes().map_state == X.IsViewable:
                return window
            stack.extend(window.query_tree().children)
        except Exception:  # windows come and go while we look
            continue
    return None


def close_window(dpy, window):
    """What a window manager sends when the user clicks the close button."""
    protocols = dpy.intern_atom("WM_PROTOCOLS")
    delete = dpy.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event)
    dpy.flush()
