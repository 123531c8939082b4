#!/usr/bin/env python3
"""Starts the real window program on an X server (run it under xvfb-run), checks that it shows its
fixed-size window with its icon, closes it the way a window manager would, and expects exit
status 0. Exits 77 (skipped) when there is no X server or python3-xlib.

    xvfb-run -a python3 gui_smoke.py PATH/TO/vellora [SCREENSHOT.png]   (the picture needs ImageMagick)
"""
import os
import subprocess
import sys
import tempfile
import time

SKIP = 77
TITLE = "Vellora1.4-(Kelvo)"

try:
    from Xlib import X, display, protocol
except ImportError:
    print("python3-xlib is missing", file=sys.stderr)
    sys.exit(SKIP)


def find_window(dpy, root):
    stack = [root]
    while stack:
        window = stack.pop()
        try:
            if window.get_wm_name() == TITLE and window.get_attributes().map_state == X.IsViewable:
                return window
            stack.extend(window.query_tree().children)
        except Exception:  # windows come and go while we look
            continue
    return None


def main():
    program = sys.argv[1]
    screenshot = sys.argv[2] if len(sys.argv) > 2 else None
    if not os.environ.get("DISPLAY"):
        print("no X server (DISPLAY unset)", file=sys.stderr)
        return SKIP
    dpy = display.Display()
    root = dpy.screen().root

    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    with tempfile.TemporaryDirectory() as work:
        app = subprocess.Popen([program], cwd=work, env=env)
        try:
            window = None
            deadline = time.monotonic() + 30
            while window is None and time.monotonic() < deadline and app.poll() is None:
                time.sleep(0.2)
                window = find_window(dpy, root)
            if window is None:
                print("the window did not appear", file=sys.stderr)
                return 1

            geometry = window.get_geometry()
            size = (geometry.width, geometry.height)
            if size != (470, 352):
                print(f"window size {size}, expected (470, 352)", file=sys.stderr)
                return 1
            hints = window.get_wm_normal_hints()
            if (hints.min_width, hints.min_height, hints.max_width, hints.max_height) != (470, 352, 470, 352):
                print("the window can be resized", file=sys.stderr)
                return 1
            icon = window.get_full_property(dpy.intern_atom("_NET_WM_ICON"), X.AnyPropertyType)
            if icon is None or 128 not in list(icon.value[:1]) + list(icon.value[1:2]):
                print("the window has no 128 x 128 icon", file=sys.stderr)
                return 1

            if screenshot:
                time.sleep(0.5)
                subprocess.run(["import", "-window", "root", "-crop", "520x400+0+0", screenshot], check=False)

            # What a window manager sends when the user clicks the close button.
            protocols = dpy.intern_atom("WM_PROTOCOLS")
            delete = dpy.intern_atom("WM_DELETE_WINDOW")
            event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                                 data=(32, [delete, X.CurrentTime, 0, 0, 0]))
            window.send_event(event)
            dpy.flush()
            status = app.wait(timeout=30)
            if status != 0:
                print(f"exit status {status} after closing the window", file=sys.stderr)
                return 1
            print("window shown with its icon, closed, exit status 0")
            return 0
        finally:
            if app.poll() is None:
                app.kill()


if __name__ == "__main__":
    sys.exit(main())
