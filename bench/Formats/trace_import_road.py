#!/usr/bin/python3
"""Readweaver's own road of a trace import, beside Biopython parsing the same files in the same run.

Makes COUNT copies (1,000 by default) of the four real ABI traces of Biopython's tests (310, 3100,
3730 and A6_1-DB3, about 240 MB for 1,000), starts Readweaver as a user does (a new untitled
project, unseen: QT_QPA_PLATFORM=offscreen), and sends the open-documents event (or with --road
print the print-documents event) naming every copy, as another program would over the scripting
socket (rwscript). The time runs from the event sent to its answer, which comes once the last
fragment is stored in the project; the fragments are then counted to be sure. Then Biopython
(Debian's /usr/bin/python3) parses every copy (SeqIO.read(path, "abi")), timed from the first
file to the last inside its own process, so its start-up is not counted against it.

Prints one line a road and run: wall seconds, the program's CPU seconds, its peak resident memory
(VmHWM) and its resident memory before the import, the files' size, and Biopython's parse time
and the ratio. With --save FILE the project is also exported (export-project) after the first
run, so that compare_projects.py can show two builds store the same bytes; the copies keep one
folder and fixed modification times for that reason.

With --kind fasta the COUNT files are FASTA files of one 600-base read each instead of traces (and
Biopython parses them as "fasta"). With --probe another client asks "count fragments" over and
over during the import (bench/Screen/responsiveness.py) and the largest wait for an answer is
printed. With --paint the program runs on the X server of DISPLAY (run the script under
scripts/with-xvfb.sh) instead of unseen, and the middle of its project window is uncovered every
tenth of a second during the import: the largest time it stayed unpainted is printed. With
--escape SECONDS (and --paint) openbox runs on that display as in the process tests, and SECONDS
after the "Importing" window shows, the window is activated and Escape pressed on it as a person
does: the times from the key to the window gone and to the request's answer are printed, with the
fragments kept (fewer than the files, whole files only).

  usage: taskset -c 4-7 bench/Formats/trace_import_road.py --program build-rel/applications/Readweaver/Readweaver
                         --client build-rel/tools/rwscript [--count 1000] [--runs 3] [--road open|print]
                         [--kind abi|fasta] [--probe] [--paint [--escape SECONDS]]
"""
import argparse
import gzip
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Screen"))
import responsiveness  # noqa: E402

TRACES = ["310.ab1", "3100.ab1", "3730.ab1", "A6_1-DB3.ab1"]
TRACE_FOLDER = "/usr/share/doc/python-biopython-doc/Tests/Abi"
FIXED_TIME = 1_700_000_000  # modification time of every copy: the items keep their file's dates

BIOPYTHON_PARSE = r"""
import sys, time
from Bio import SeqIO
paths = sys.argv[2:]
started = time.monotonic()
bases = 0
for path in paths:
    bases += len(SeqIO.read(path, sys.argv[1]))
print(time.monotonic() - started, bases)
"""


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def memory_mb(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024
    return 0.0


def make_fasta_files(folder, count):
    import random
    generator = random.Random(1000)
    paths = []
    for index in range(count):
        path = os.path.join(folder, f"{index + 1:05d}_read.fasta")
        with open(path, "w") as out:
            out.write(f">read{index + 1}\n" + "".join(generator.choice("ACGT") for _ in range(600)) + "\n")
        os.utime(path, (FIXED_TIME, FIXED_TIME))
        paths.append(path)
    return paths


def make_copies(folder, count):
    originals = []
    for name in TRACES:
        with gzip.open(os.path.join(TRACE_FOLDER, name + ".gz"), "rb") as packed:
            originals.append((name, packed.read()))
    paths = []
    for index in range(count):
        name, data = originals[index % len(originals)]
        path = os.path.join(folder, f"{index + 1:05d}_{name}")
        with open(path, "wb") as out:
            out.write(data)
        os.utime(path, (FIXED_TIME, FIXED_TIME))
        paths.append(path)
    return paths


def run_program(args, paths, home, save):
    runtime = os.path.join(home, "run")
    shutil.rmtree(runtime, ignore_errors=True)
    shutil.rmtree(os.path.join(home, "config"), ignore_errors=True)
    os.makedirs(runtime, mode=0o700)
    os.makedirs(os.path.join(home, "config"))
    socket = os.path.join(runtime, "Readweaver.sock")
    environment = dict(os.environ, XDG_RUNTIME_DIR=runtime,
                       XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_DATA_HOME=os.path.join(home, "data"))
    if args.paint:
        environment["QT_XCB_GL_INTEGRATION"] = "none"
    else:
        environment["QT_QPA_PLATFORM"] = "offscreen"
        environment.pop("DISPLAY", None)
    log_path = os.path.join(home, "program.log")
    with open(log_path, "w") as log:
        started = time.monotonic()
        program = subprocess.Popen([args.program], env=environment, stdout=log, stderr=subprocess.STDOUT, cwd=home)
    try:
        def request(*words, timeout=60):
            answer = subprocess.run([args.client, "-s", socket, *words], capture_output=True, text=True,
                                    timeout=timeout)
            if answer.returncode != 0:
                sys.exit(f"rwscript {words[0]} failed: {answer.stdout}{answer.stderr}\n"
                         + open(log_path).read()[-2000:])
            return answer.stdout.strip()

        while True:
            if program.poll() is not None or time.monotonic() - started > 60:
                sys.exit("Readweaver did not open its scripting socket:\n" + open(log_path).read()[-2000:])
            if os.path.exists(socket):
                # The socket may be there before the program answers on it: ask until it does.
                try:
                    ready = subprocess.run([args.client, "-s", socket, "count", "fragments"], capture_output=True,
                                           timeout=10)
                    if ready.returncode == 0:
                        break
                except subprocess.TimeoutExpired:
                    pass
            time.sleep(0.05)
        before_mb = memory_mb(program.pid, "VmRSS")
        cpu = cpu_seconds(program.pid)
        probes = []
        if args.probe:
            probes.append(("queries during the import", responsiveness.QueryProbe(args.client, socket,
                                                                                 ("count", "fragments")).start()))
        if args.paint:
            probes.append(("paint gaps during the import", responsiveness.PaintProbe("Untitled Project").start()))
        sent = time.monotonic()
        if args.escape is None:
            request(args.road, *paths, timeout=600)
            escape_line = None
        else:
            answered = []
            sender = threading.Thread(target=lambda: answered.append(request(args.road, *paths, timeout=600)))
            sender.start()
            window = wait_for_window("Importing", 60)
            if not window:
                sys.exit("no Importing window within a minute of the request:\n" + open(log_path).read()[-2000:])
            shown = time.monotonic() - sent
            time.sleep(args.escape)
            subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True, timeout=30)
            pressed = time.monotonic()
            subprocess.run(["xdotool", "key", "Escape"], check=True, timeout=30)
            if not wait_for_window("Importing", 60, gone=True):
                sys.exit("the Importing window stayed a minute after Escape")
            gone = time.monotonic() - pressed
            sender.join(timeout=600)
            escape_line = (f"     request to the Importing window {1000 * shown:.0f} ms; Escape to the window gone "
                           f"{1000 * gone:.0f} ms, to the request's answer {1000 * (time.monotonic() - pressed):.0f} ms")
        wall = time.monotonic() - sent
        if escape_line:
            print(escape_line)
        for name, probe in probes:
            print("     " + responsiveness.summary(name, probe.stop()))
        cpu = cpu_seconds(program.pid) - cpu
        peak_mb = memory_mb(program.pid, "VmHWM")
        if args.road == "open":
            stored = int(request("count", "fragments"))
        else:
            stored = int(request("count", "contigs"))
        if save:
            request("export-project", save, timeout=600)
        request("quit", "discard")
        program.wait(timeout=120)
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
    return wall, cpu, peak_mb, before_mb, stored


def wait_for_window(title, seconds, gone=False):
    """The shown window named `title` once the X server shows it (or, with `gone`, "gone" once it
    no longer does), within `seconds`; empty when that did not come."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"], capture_output=True,
                               text=True).stdout.split()
        if gone and not found:
            return "gone"
        if found and not gone:
            return found[0]
        time.sleep(0.02)
    return ""


def run_biopython(paths, kind):
    answer = subprocess.run(["/usr/bin/python3", "-c", BIOPYTHON_PARSE, kind, *paths], capture_output=True, text=True,
                            check=True)
    seconds, bases = answer.stdout.split()
    return float(seconds), int(bases)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", required=True, help="the Readweaver program")
    parser.add_argument("--client", required=True, help="the rwscript program")
    parser.add_argument("--count", type=int, default=1000, help="how many trace files")
    parser.add_argument("--runs", type=int, default=3, help="runs of each, alternating")
    parser.add_argument("--road", choices=["open", "print"], default="open", help="the event that imports")
    parser.add_argument("--kind", choices=["abi", "fasta"], default="abi", help="trace copies or FASTA files")
    parser.add_argument("--probe", action="store_true", help="ask count fragments during the import, print the "
                                                            "largest wait")
    parser.add_argument("--paint", action="store_true", help="run on DISPLAY and print the largest time the project "
                                                            "window stayed unpainted during the import")
    parser.add_argument("--escape", type=float, help="with --paint: press Escape on the Importing window this many "
                                                     "seconds after it shows, and print how soon the import stopped")
    parser.add_argument("--save", help="export the project of the first run to this file")
    parser.add_argument("--folder", default="/tmp/rw-trace-import-copies",
                        help="where the copies are made (emptied first, removed after)")
    args = parser.parse_args()
    args.program, args.client = os.path.abspath(args.program), os.path.abspath(args.client)
    window_manager = None
    if args.escape is not None:
        if not args.paint:
            parser.error("--escape needs --paint (a display to press the key on)")
        # Activating the progress window needs a window manager, as in the process tests.
        window_manager = subprocess.Popen([os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                        "scripts", "openbox-session.sh")],
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        return measure(args)
    finally:
        if window_manager:
            window_manager.terminate()
            window_manager.wait()


def measure(args):

    with tempfile.TemporaryDirectory(prefix="rw-trace-import-") as home:
        # The items keep their file's path: one folder for every run, so that projects compare.
        traces = args.folder
        shutil.rmtree(traces, ignore_errors=True)
        os.makedirs(traces)
        paths = make_copies(traces, args.count) if args.kind == "abi" else make_fasta_files(traces, args.count)
        files_mb = sum(os.path.getsize(path) for path in paths) / (1024 * 1024)
        print(f"{args.count} {'traces' if args.kind == 'abi' else 'FASTA files'}, {files_mb:.1f} MB, road '{args.road}', processors "
              f"{sorted(os.sched_getaffinity(0))}")
        print(f"{'run':<4} {'import_s':>9} {'cpu_s':>7} {'peak_MB':>8} {'start_MB':>9} {'stored':>7} "
              f"{'biopython_s':>12} {'ratio':>6}")
        rows = []
        for run in range(args.runs):
            wall, cpu, peak, before, stored = run_program(args, paths, home, args.save if run == 0 else None)
            parse, _ = run_biopython(paths, args.kind)
            rows.append((wall, cpu, peak, before, parse))
            print(f"{run + 1:<4} {wall:>9.2f} {cpu:>7.2f} {peak:>8.1f} {before:>9.1f} {stored:>7} {parse:>12.2f} "
                  f"{wall / parse:>6.2f}")
        median = [statistics.median(row[k] for row in rows) for k in range(5)]
        shutil.rmtree(traces, ignore_errors=True)
        print(f"median: import {median[0]:.2f} s (cpu {median[1]:.2f} s), Biopython {median[4]:.2f} s, ratio "
              f"{median[0] / median[4]:.2f} (goal 0.5); peak RSS {median[2]:.1f} MB against {files_mb * 1.25:.1f} MB "
              f"(the files plus 25 %)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
