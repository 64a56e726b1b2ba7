#!/usr/bin/env python3
"""Times a program on the on-screen level as a person meets it: from the start of the process to
its first window shown (the level's trace line 'shown "<title>"'), and the processor time it uses
while it waits for events with nothing to do. Run it under an X server, for example:

    scripts/with-xvfb.sh bench/Screen/measure_screen.py build/applications/Readweaver/Readweaver project.rwp
    scripts/with-xvfb.sh bench/Screen/measure_screen.py build/Platform/Screen/ScreenProbe

It quits the program with Ctrl+Q (xdotool) and prints one line per figure, the median of --runs.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def one_run(command, idle_seconds):
    env = dict(os.environ, RW_SCREEN_TRACE="1", QT_XCB_GL_INTEGRATION="none")
    with tempfile.NamedTemporaryFile("w+", suffix=".log") as log:
        started = time.monotonic()
        program = subprocess.Popen(command, stdout=log, stderr=log, env=env)
        shown = None
        while time.monotonic() - started < 60:
            log.seek(0)
            if 'shown "' in log.read():
                shown = time.monotonic() - started
                break
            time.sleep(0.005)
        time.sleep(1.0)
        before = cpu_seconds(program.pid)
        time.sleep(idle_seconds)
        idle = (cpu_seconds(program.pid) - before) / idle_seconds
        subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+q"], check=False)
        try:
            program.wait(30)
        except subprocess.TimeoutExpired:
            program.kill()
        return shown, idle


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--idle-seconds", type=float, default=5.0)
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("measure_screen: needs DISPLAY (run it under scripts/with-xvfb.sh)")
    wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    try:
        runs = [one_run(args.command, args.idle_seconds) for _ in range(args.runs)]
    finally:
        wm.terminate()
    shown = [s for s, _ in runs if s is not None]
    print(f"start-up to the first window shown: {statistics.median(shown) * 1000:.0f} ms (median of {len(shown)})" if shown else "no window was shown")
    print(f"processor time while idle: {statistics.median(i for _, i in runs) * 100:.2f} % of a core")


if __name__ == "__main__":
    main()
