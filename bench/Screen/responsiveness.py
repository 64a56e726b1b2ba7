"""What a person and a script wait for while the program works: how long a scripting question takes
to be answered (QueryProbe), and how long a window of the program stays unpainted once something
uncovers it (PaintProbe).

QueryProbe asks one question over the program's socket (rwscript) over and over, a new one as soon
as the last is answered, at most five a second, and keeps each wait.

PaintProbe measures from the X server's pixels: a small window of our own, filled with a colour the program never draws, is put
over the middle of the program's window and taken away again, and the pixel under its middle is
read until the program has drawn its own content there again. The X server keeps nothing of an
uncovered window (no backing store): only the program's own repaint, which it makes only when it
looks at its events, brings its pixels back. Done every tenth of a second, the largest of these
waits is the longest the program left a window unpainted.

Used by the road benchmarks (bench/Formats/trace_import_road.py, bench/Assembly/readweaver_road.py,
bench/Assembly/menu_passes_road.py)
(PaintProbe under an X server of their own, scripts/with-xvfb.sh): Probe(...).start() ... .stop().
Needs libX11 (through ctypes) and xdotool, both Debian packages the GUI tests use already.
"""
import ctypes
import ctypes.util
import subprocess
import threading
import time

_COVER_COLOUR = 0xFF00FF  # magenta on a 24-bit screen; the program's windows never show it
_COVER_SIZE = 24
_Z_PIXMAP = 2
_ALL_PLANES = 0xFFFFFFFF
_CW_OVERRIDE_REDIRECT = 1 << 9


class _SetWindowAttributes(ctypes.Structure):
    _fields_ = [("background_pixmap", ctypes.c_ulong), ("background_pixel", ctypes.c_ulong),
                ("border_pixmap", ctypes.c_ulong), ("border_pixel", ctypes.c_ulong),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("colormap", ctypes.c_ulong), ("cursor", ctypes.c_ulong)]


def _x11():
    x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XCreateSimpleWindow.restype = ctypes.c_ulong
    x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                      ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
    x.XChangeWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                          ctypes.POINTER(_SetWindowAttributes)]
    for name in ("XMapRaised", "XUnmapWindow", "XDestroyWindow"):
        getattr(x, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XMoveWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x.XGetImage.restype = ctypes.c_void_p
    x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                            ctypes.c_ulong, ctypes.c_int]
    x.XGetPixel.restype = ctypes.c_ulong
    x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    x.XDestroyImage.argtypes = [ctypes.c_void_p]
    return x


def _window_geometry(title):
    """The first shown window named exactly `title`: (x, y, width, height) on the screen, or None."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"], capture_output=True,
                           text=True)
    for window in found.stdout.split():
        shape = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True, text=True)
        values = dict(line.split("=", 1) for line in shape.stdout.split() if "=" in line)
        try:
            return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])
        except (KeyError, ValueError):
            continue
    return None


class QueryProbe:
    """Asks `words` of the program at `socket` with `client` until stopped; `waits` holds each
    wait in seconds, `failures` the answers that were errors."""

    def __init__(self, client, socket, words=("count", "contigs")):
        self.client, self.socket, self.words = client, socket, list(words)
        self.waits, self.failures, self.at = [], [], []
        self._stop = threading.Event()
        self._started = time.monotonic()
        self._thread = threading.Thread(target=self._run, daemon=True)

    def start(self):
        self._thread.start()
        return self

    def halt(self):
        """Asks no further question; the one waiting goes on waiting (stop() collects it)."""
        self._stop.set()
        return self

    def stop(self, ended=None):
        """Stops asking. With `ended` (a time.monotonic() reading), a question still waiting then
        counts up to `ended` only: the phase ended there, and what keeps the answer afterwards (a
        modal alert the phase ends with, say) is not the phase's."""
        self._stop.set()
        self._thread.join(timeout=120)
        if ended is not None:
            cut = ended - self._started
            self.waits = [min(wait, max(0.0, cut - asked)) for wait, asked in zip(self.waits, self.at)]
        return self

    def largest(self):
        return max(self.waits) if self.waits else float("nan")

    def _run(self):
        while not self._stop.is_set():
            asked = time.monotonic()
            answer = subprocess.run([self.client, "-s", self.socket, *self.words], capture_output=True, text=True)
            waited = time.monotonic() - asked
            # A question still waiting when the phase ended is kept: on a program that answers
            # only once its work is done, it is the one that waited longest.
            if answer.returncode != 0:
                self.failures.append((answer.stdout + answer.stderr).strip())
            self.waits.append(waited)
            self.at.append(asked - self._started)
            if self._stop.is_set():
                break
            self._stop.wait(max(0.0, 0.2 - waited))


def summary(name, probe):
    """One line: how many, the largest and the 95th percentile in milliseconds."""
    measured = probe.waits if isinstance(probe, QueryProbe) else probe.gaps
    values = sorted(measured)
    unit_name = "questions" if isinstance(probe, QueryProbe) else "uncoverings"
    if not values:
        return f"{name}: none measured"
    p95 = values[min(len(values) - 1, int(0.95 * len(values)))]
    when = probe.at[measured.index(values[-1])]
    line = (f"{name}: {len(values)} {unit_name}, largest {1000 * values[-1]:.0f} ms ({when:.1f} s in), "
            f"95% {1000 * p95:.0f} ms")
    if isinstance(probe, QueryProbe) and probe.failures:
        line += f", failed {len(probe.failures)} ({probe.failures[0]})"
    if isinstance(probe, PaintProbe) and probe.unseen:
        line += f", {probe.unseen} still unpainted at the end"
    return line


class PaintProbe:
    """Uncovers the middle of the window named `title` every `period` seconds while it runs and
    keeps how long each time the program took to paint it again (`gaps`, seconds)."""

    def __init__(self, title, period=0.1):
        self.title, self.period = title, period
        self.gaps, self.unseen, self.at = [], 0, []
        self._stop = threading.Event()
        self._started = time.monotonic()
        self._thread = threading.Thread(target=self._run, daemon=True)

    def start(self):
        self._thread.start()
        return self

    def stop(self):
        self._stop.set()
        self._thread.join(timeout=30)
        return self

    def largest(self):
        return max(self.gaps) if self.gaps else float("nan")

    def _pixel(self, x, display, root, left, top):
        image = x.XGetImage(display, root, left, top, 1, 1, _ALL_PLANES, _Z_PIXMAP)
        if not image:
            return None
        value = x.XGetPixel(image, 0, 0) & 0xFFFFFF
        x.XDestroyImage(image)
        return value

    def _run(self):
        x = _x11()
        display = x.XOpenDisplay(None)
        if not display:
            return
        root = x.XDefaultRootWindow(display)
        cover = x.XCreateSimpleWindow(display, root, 0, 0, _COVER_SIZE, _COVER_SIZE, 0, 0, _COVER_COLOUR)
        attributes = _SetWindowAttributes(override_redirect=1)
        x.XChangeWindowAttributes(display, cover, _CW_OVERRIDE_REDIRECT, ctypes.byref(attributes))
        geometry, looked = None, 0.0
        try:
            while not self._stop.is_set():
                if geometry is None or time.monotonic() - looked > 2.0:
                    geometry, looked = _window_geometry(self.title) or geometry, time.monotonic()
                if geometry is None:
                    self._stop.wait(self.period)
                    continue
                left = geometry[0] + geometry[2] // 2
                top = geometry[1] + geometry[3] // 2
                middle = (left + _COVER_SIZE // 2, top + _COVER_SIZE // 2)
                x.XMoveWindow(display, cover, left, top)
                x.XMapRaised(display, cover)
                x.XSync(display, 0)
                shown_at = time.monotonic()
                while self._pixel(x, display, root, *middle) != _COVER_COLOUR and time.monotonic() - shown_at < 1:
                    time.sleep(0.001)
                x.XUnmapWindow(display, cover)
                x.XSync(display, 0)
                uncovered = time.monotonic()
                while self._pixel(x, display, root, *middle) == _COVER_COLOUR:
                    if self._stop.is_set():
                        # Still unpainted when the phase ended: counted to the end, and said.
                        self.unseen += 1
                        break
                    time.sleep(0.002)
                self.gaps.append(time.monotonic() - uncovered)
                self.at.append(uncovered - self._started)
                self._stop.wait(self.period)
        finally:
            x.XDestroyWindow(display, cover)
            x.XCloseDisplay(display)
