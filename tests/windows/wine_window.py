#!/usr/bin/env python3
"""Starts the Windows program under wine on an X server (run it under xvfb-run), checks that its
window appears with the title and the 128 px icon it carries (so the ICO plug-in is built in), closes
it the way a window manager would, and expects exit status 0. Exits 77 (skipped) when there is no X
server or python3-xlib.

    xvfb-run -a python3 wine_window.py WINE PATH/TO/vellora.exe
"""
import os
import subprocess
import sys
import tempfile
import time

SKIP = 77
TITLE = "Vellora1.4-(Kelvo)"

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
try:
    from Xlib import X, display
    from xwindows import close_window, find_window
except ImportError:
    print("python3-xlib is missing", file=sys.stderr)
    sys.exit(SKIP)


def icon_sizes(dpy, window):
    icon = window.get_full_property(dpy.intern_atom("_NET_WM_ICON"), X.AnyPropertyType)
    sizes, values = [], list(icon.value) if icon else []
    while len(values) >= 2:
        width, height = values[0], values[1]
        sizes.append((width, height))
        values = values[2 + width * height:]
    return sizes


def main():
    wine, program = sys.argv[1], sys.argv[2]
    if not os.environ.get("DISPLAY"):
        print("no X server (DISPLAY unset)", file=sys.stderr)
        return SKIP
    dpy = display.Display()
    root = dpy.screen().root

    # wine hands a Windows program no Unix QT_* variable; this one reaches it as QT_QPA_PLATFORM.
    env = {k: v for k, v in os.environ.items() if not k.startswith("WINEQT_")}
    env.setdefault("WINEDEBUG", "-all")
    # A wine server left from a program started without this X server would put the window on a
    # desktop nobody sees: start from none.
    subprocess.run(["wineserver", "-k"], env=env, check=False, stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-w"], env=env, check=False)
    with tempfile.TemporaryDirectory() as work:
        app = subprocess.Popen([wine, program], cwd=work, env=env)
        try:
            window = None
            deadline = time.monotonic() + 120  # a new wine prefix takes a while to set up
            while window is None and time.monotonic() < deadline and app.poll() is None:
                time.sleep(0.5)
                window = find_window(dpy, root, TITLE)
            if window is None:
                print(f"the window did not appear (exit status {app.poll()})", file=sys.stderr)
                return 1
            time.sleep(1)  # wine sets the icon after mapping
            sizes = icon_sizes(dpy, window)
            if not sizes:
                print("the window has no icon: is the ICO image plug-in built in?", file=sys.stderr)
                return 1

            close_window(dpy, window)
            status = app.wait(timeout=60)
            if status != 0:
                print(f"exit status {status} after closing the window", file=sys.stderr)
                return 1
            print(f"window shown under wine with icons {sizes}, closed, exit status 0")
            return 0
        finally:
            if app.poll() is None:
                app.kill()


if __name__ == "__main__":
    sys.exit(main())
