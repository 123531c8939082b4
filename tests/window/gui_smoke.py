#!/usr/bin/env python3
"""Starts the real window program on an X server (run it under xvfb-run) and uses it with real X
input, as a user would:

- the window is shown at its fixed size with its icon;
- a right click on the log pane opens its context menu, whose last item opens the dialog
  "导出选项"; Escape closes it without saving anything;
- a draft folder dragged from another program (drag_source.py, a stand-in for a file manager)
  and dropped on the path field fills the field, and "手动获取" writes both files;
- the busy cursor shows over the whole window while an export runs, the path field and the log
  pane included, and is gone when it has ended;
- during a long export a second press queues another one; closing the window then drops the
  queued one, the running one finishes its files, and the process ends within a second of it.

The program runs from a copy in a folder of its own, where its saved choices (kept beside the
program) start empty. Exits 0 when all hold, 77 (skipped) when there is no X server, python3-xlib or python3-pyqt5.

    xvfb-run -a python3 gui_smoke.py [--exit-within SECONDS] PATH/TO/vellora [SCREENSHOT.png]

The picture needs ImageMagick. --exit-within (default 1) loosens the bound on the time from the
running export's end to the process's end, for builds whose exit is slow (sanitizers check for
leaks then).
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
TITLE = "Vellora1.4-(Kelvo)"
OPTIONS_TITLE = "导出选项"
HERE = os.path.dirname(os.path.abspath(__file__))
# Where the form puts its widgets, relative to the window (logical pixels at 96 dpi).
PATH_FIELD = (110 + 170, 30 + 15)
LOG_PANE = (20 + 215, 160 + 90)
MANUAL_BUTTON = (21 + 431 - 40, 79 + 30)  # "手动获取", the splitter's last section
# The first export's draft, also timed to size the long one to last about LONG_EXPORT_SECONDS on
# this machine and build: long enough for a second press and the close, short enough to wait for.
FIRST_DRAFT_SUBTITLES = 3000
LONG_EXPORT_SECONDS = 3.0

sys.path.insert(0, os.path.join(HERE, "..", "support"))
try:
    from Xlib import X, XK, display
    from Xlib.ext import xtest
    from xwindows import close_window, find_window
except ImportError:
    print("python3-xlib is missing", file=sys.stderr)
    sys.exit(SKIP)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(predicate, seconds, message):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    raise Failure(message)


def write_draft(folder, texts, step=1_000_000):
    """A draft_content.json with one subtitle per text, one every `step` microseconds."""
    os.makedirs(folder, exist_ok=True)
    markup = ('<font id="" path="C:/fonts/zh-hans.ttf"><color=(1.000000, 1.000000, 1.000000, 1.000000)>'
              '<size=8.000000>%s</size></color></font>')
    materials = [{"id": "T%d" % i, "type": "subtitle", "content": markup % text} for i, text in enumerate(texts)]
    segments = [{"material_id": "T%d" % i, "target_timerange": {"start": i * step, "duration": step}}
                for i in range(len(texts))]
    draft = {"canvas_config": {"height": 1080, "width": 1920},
             "materials": {"videos": [], "texts": materials},
             "tracks": [{"type": "video", "segments": []}, {"type": "text", "segments": segments}]}
    with open(os.path.join(folder, "draft_content.json"), "w", encoding="utf-8") as out:
        json.dump(draft, out, ensure_ascii=False, separators=(",", ":"))
    return folder


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


class Pointer:
    """Real X input through the XTEST extension."""

    def __init__(self, dpy):
        self.dpy = dpy

    def move(self, x, y):
        xtest.fake_input(self.dpy, X.MotionNotify, x=x, y=y)
        self.dpy.sync()

    def glide(self, start, end, steps=25):
        for i in range(1, steps + 1):
            self.move(start[0] + (end[0] - start[0]) * i // steps, start[1] + (end[1] - start[1]) * i // steps)
            time.sleep(0.02)

    def button(self, pressed):
        xtest.fake_input(self.dpy, X.ButtonPress if pressed else X.ButtonRelease, 1)
        self.dpy.sync()

    def click(self, x, y):
        """Returns once the button is released."""
        self.move(x, y)
        time.sleep(0.1)
        self.button(True)
        time.sleep(0.05)
        self.button(False)

    def right_click(self, x, y):
        self.move(x, y)
        time.sleep(0.1)
        for event in (X.ButtonPress, X.ButtonRelease):
            xtest.fake_input(self.dpy, event, 3)
            self.dpy.sync()
            time.sleep(0.05)

    def key(self, name):
        code = self.dpy.keysym_to_keycode(XK.string_to_keysym(name))
        for event in (X.KeyPress, X.KeyRelease):
            xtest.fake_input(self.dpy, event, code)
            self.dpy.sync()
            time.sleep(0.05)

    def drag(self, start, end):
        self.move(*start)
        time.sleep(0.2)
        self.button(True)
        self.glide(start, end)
        time.sleep(0.5)  # the drop target answers the source's position messages
        self.button(False)

    def cursor_image(self):
        image = self.dpy.xfixes_get_cursor_image(None)
        return (image.width, image.height, image.xhot, image.yhot, tuple(image.cursor_image))


def check_window(dpy, window):
    geometry = window.get_geometry()
    size = (geometry.width, geometry.height)
    check(size == (470, 352), f"window size {size}, expected (470, 352)")
    hints = window.get_wm_normal_hints()
    check((hints.min_width, hints.min_height, hints.max_width, hints.max_height) == (470, 352, 470, 352),
          "the window can be resized")
    icon = window.get_full_property(dpy.intern_atom("_NET_WM_ICON"), X.AnyPropertyType)
    check(icon is not None and 128 in list(icon.value[:1]) + list(icon.value[1:2]), "the window has no 128 x 128 icon")


def run(program, screenshot, exit_within, dpy, work, drafts):
    root = dpy.screen().root
    pointer = Pointer(dpy)
    first_texts = ["小%d" % i for i in range(1, FIRST_DRAFT_SUBTITLES + 1)]
    first = write_draft(os.path.join(drafts, "小草稿"), first_texts, step=100_000)
    long = os.path.join(drafts, "大草稿")
    subtitles, text = os.path.join(work, "字幕.srt"), os.path.join(work, "文本.txt")

    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    app = subprocess.Popen([program], cwd=work, env=env)
    source = subprocess.Popen([sys.executable, os.path.join(HERE, "drag_source.py"), "700", "100", first, long],
                              env=env, stdout=subprocess.PIPE, text=True)
    try:
        window = wait_for(lambda: app.poll() is None and find_window(dpy, root, TITLE), 30, "the window did not appear")
        check_window(dpy, window)
        source_window = wait_for(lambda: find_window(dpy, root, "drag source"), 30, "the drag source did not appear")
        origin = root.translate_coords(window, 0, 0)
        source_origin = root.translate_coords(source_window, 0, 0)
        at = lambda spot: (origin.x + spot[0], origin.y + spot[1])
        row = lambda index: (source_origin.x + 150, source_origin.y + 20 + 40 * index)

        if screenshot:
            time.sleep(0.5)
            try:
                subprocess.run(["import", "-window", "root", "-crop", "1010x400+0+0", screenshot], check=False)
            except FileNotFoundError:
                print("no ImageMagick: no screenshot", file=sys.stderr)

        # The export's choices, found where the log pane's hint says: right click, the last item.
        pointer.right_click(*at(LOG_PANE))
        time.sleep(0.5)
        pointer.key("Up")  # from no item, the last one
        pointer.key("Return")
        wait_for(lambda: find_window(dpy, root, OPTIONS_TITLE), 30,
                 "the log pane's context menu did not open the dialog " + OPTIONS_TITLE)
        time.sleep(0.3)
        pointer.key("Escape")
        wait_for(lambda: find_window(dpy, root, OPTIONS_TITLE) is None, 30, "Escape did not close " + OPTIONS_TITLE)
        check(not os.path.exists(os.path.join(os.path.dirname(program), "vellora.ini")),
              "the dialog closed with Escape saved its choices")

        # A draft folder dropped on the path field, then "手动获取".
        pointer.drag(row(0), at(PATH_FIELD))
        time.sleep(0.3)
        # What shows over the path field and the button before any export. Not simply an I-beam
        # and an arrow: a window without a cursor of its own shows its parent's, and the drag
        # source may have left the root's changed.
        ibeam = pointer.cursor_image()
        pointer.move(*at(MANUAL_BUTTON))
        time.sleep(0.3)
        arrow = pointer.cursor_image()
        pointer.click(*at(MANUAL_BUTTON))
        pressed = time.monotonic()
        first_text = "\n".join(first_texts) + "\n"
        wait_for(lambda: os.path.exists(subtitles), 120,
                 "the dropped draft was not exported (was the path field filled with the folder?)")
        rate = FIRST_DRAFT_SUBTITLES / (time.monotonic() - pressed)
        check(read(text) == first_text, "文本.txt is not the dropped draft's")
        check(read(subtitles).endswith(f"小{FIRST_DRAFT_SUBTITLES}\n\n"), "字幕.srt is not the dropped draft's")
        wait_for(lambda: pointer.cursor_image() == arrow, 30, "the busy cursor stayed after the export ended")
        pointer.move(*at(PATH_FIELD))
        time.sleep(0.3)
        check(pointer.cursor_image() == ibeam, "the path field lost its I-beam after the export ended")

        # A long export, a second press while it runs, then the window is closed. Its length is
        # guessed from the first export's speed; one that still ends too soon is tried again longer.
        pointer.drag(row(1), at(PATH_FIELD))
        long_subtitles = min(400_000, max(5_000, int(rate * LONG_EXPORT_SECONDS)))
        for _ in range(4):
            long_texts = ["大%d" % i for i in range(1, long_subtitles + 1)]
            # However many subtitles the export's speed asks for, the timeline stays within the day
            # that exports accept.
            write_draft(long, long_texts, step=min(100_000, 20 * 3600 * 1_000_000 // long_subtitles))
            before = read(text)
            pointer.click(*at(MANUAL_BUTTON))
            time.sleep(0.3)
            cursor = pointer.cursor_image()
            pointer.click(*at(MANUAL_BUTTON))
            # The widgets with a cursor of their own, most of the window.
            elsewhere = []
            for spot in (PATH_FIELD, LOG_PANE):
                pointer.move(*at(spot))
                time.sleep(0.15)
                elsewhere.append(pointer.cursor_image())
            pointer.move(*at(MANUAL_BUTTON))
            time.sleep(0.1)
            if read(text) == before:
                break
            wait_for(lambda: pointer.cursor_image() == arrow, 240, "the busy cursor stayed after the exports ended")
            long_subtitles *= 3
        else:
            raise Failure("every long export ended before the window could be closed")
        check(cursor != arrow, "no busy cursor while an export runs")
        # The busy cursor turns, so its pixels change from one look to the next: over the path
        # field and the log pane it is the I-beam no longer, with the busy cursor's size and hot spot.
        for place, seen in zip(("path field", "log pane"), elsewhere):
            check(seen != ibeam and seen[:4] == cursor[:4], f"no busy cursor over the {place} while an export runs")
        closed = time.time()
        close_window(dpy, window)
        while app.poll() is None and time.time() < closed + 240:
            time.sleep(0.01)
        exited = time.time()
        check(app.poll() == 0, f"exit status {app.poll()} after closing the window")

        check(read(text) == "\n".join(long_texts) + "\n", "文本.txt is not the long draft's, whole")
        check(read(subtitles).endswith(f"大{long_subtitles}\n\n"), "字幕.srt is not whole")
        finished = os.stat(subtitles).st_mtime
        check(exited - finished < exit_within,
              f"the process ended {exited - finished:.2f} s after the running export; a queued one ran?")
        print(f"long export of {long_subtitles} subtitles; "
              f"close to exit: {exited - closed:.2f} s with it running and one queued; "
              f"export end to exit: {exited - finished:.2f} s")
        print("window shown with its icon; 导出选项 opened from the log pane's menu and closed unsaved; drop on the path field exported; busy cursor shown over the button, the path field and the log pane, and restored; "
              "closed with a queued export: the running one finished, the queued one dropped, exit status 0")
        return 0
    finally:
        for process in (app, source):
            if process.poll() is None:
                process.kill()
                process.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exit-within", type=float, default=1.0)
    parser.add_argument("program")
    parser.add_argument("screenshot", nargs="?")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    if not os.environ.get("DISPLAY"):
        print("no X server (DISPLAY unset)", file=sys.stderr)
        return SKIP
    try:
        import PyQt5.QtWidgets  # noqa: F401  (the drag source)
    except ImportError:
        print("python3-pyqt5 is missing", file=sys.stderr)
        return SKIP
    dpy = display.Display()
    if not dpy.has_extension("XTEST") or not dpy.has_extension("XFIXES"):
        print("the X server lacks XTEST or XFIXES", file=sys.stderr)
        return SKIP
    dpy.xfixes_query_version()
    with tempfile.TemporaryDirectory() as work, tempfile.TemporaryDirectory() as drafts, \
            tempfile.TemporaryDirectory() as alone:
        # A copy in a folder of its own: the program keeps its choices beside itself, so it starts
        # with the default ones whatever a developer saved beside the build's program.
        copy = os.path.join(alone, os.path.basename(program))
        shutil.copy2(program, copy)
        try:
            return run(copy, args.screenshot, args.exit_within, dpy, work, drafts)
        except Failure as failure:
            print(failure, file=sys.stderr)
            return 1


if __name__ == "__main__":
    sys.exit(main())
