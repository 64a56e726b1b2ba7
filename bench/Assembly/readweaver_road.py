#!/usr/bin/env python3
"""Readweaver's own road of an assembly, timed phase by phase: the program started unseen (no
window on any screen), the reads opened with their quality file (READS.qual, READS.fasta.qual or
READS with .qual for its extension, found by the program itself), every top-level item assembled,
and every contig exported, each step a scripting request over the program's socket as another
program would send it (rwscript), then the program told to quit without saving.

Prints one line a phase (wall seconds, the program's CPU seconds in it, the seconds its threads
waited for a processor that other processes held, and the highest and the last resident memory in
it, in MB, read every tenth of a second) and the program's peak resident memory (the kernel's
high-water mark), and writes OUT_DIR/contigs.fasta (each contig's bases without gap columns) for
evaluate.py. With --genome, also prints evaluate.py's figures of the contigs against it. With
--probe, another client asks "count contigs" over and over while the assembly runs (a new question
as soon as the last is answered, at most five a second) and the largest wait for an answer is
printed: how long a script, or a person, waits on the program during an assembly; the same is
asked ("count fragments") during the import of the reads. With --paint the program runs on the X
server of DISPLAY (run the script under scripts/with-xvfb.sh) instead of unseen, and the middle
of its project window is uncovered every tenth of a second during the import and the assembly
(bench/Screen/responsiveness.py): the largest time it stayed unpainted is printed for each.

  usage: readweaver_road.py --program build-rel/applications/Readweaver/Readweaver
                            --client build-rel/tools/rwscript READS.fasta OUT_DIR [--genome GENOME.fasta]
Run it under taskset to give it the processors to compare on (the engine compares on as many
threads as the program may use processors).
"""
import argparse
import os
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "Screen"))
import responsiveness  # noqa: E402


def cpu_seconds(pid):
    """User plus system seconds of the process and its ended threads, from /proc."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks


class QueueWait:
    """The seconds the program's threads were ready to run while other processes held the processors
    (the second field of each thread's schedstat), summed over every thread, those that ended too:
    taskset keeps the program on its processors but not the others off them, so on a shared machine
    the wall time grows by about this much over the threads."""

    def __init__(self, pid):
        self.pid, self.waits, self.stopped = pid, {}, False
        self.thread = threading.Thread(target=self.poll, daemon=True)
        self.thread.start()

    def poll(self):
        tasks = f"/proc/{self.pid}/task"
        while not self.stopped:
            try:
                for task in os.listdir(tasks):
                    try:
                        with open(f"{tasks}/{task}/schedstat") as stat:
                            self.waits[task] = int(stat.read().split()[1])
                    except (OSError, IndexError, ValueError):
                        pass  # the thread ended between the listing and the read
            except OSError:
                pass
            time.sleep(0.05)

    def seconds(self):
        return sum(self.waits.values()) / 1e9


class ResidentMemory:
    """The program's resident memory (VmRSS) read every tenth of a second: the highest since the
    last look and the last read, in MB, for each phase; with a trace file, every reading as
    "seconds MB" lines from the program's start, to see which step holds how much."""

    def __init__(self, pid, trace=None):
        self.pid, self.highest, self.last, self.stopped = pid, 0.0, 0.0, False
        self.started, self.trace = time.monotonic(), open(trace, "w") if trace else None
        self.thread = threading.Thread(target=self.poll, daemon=True)
        self.thread.start()

    def read(self):
        try:
            with open(f"/proc/{self.pid}/status") as status:
                for line in status:
                    if line.startswith("VmRSS:"):
                        return int(line.split()[1]) / 1024
        except OSError:
            pass
        return None

    def poll(self):
        while not self.stopped:
            rss = self.read()
            if rss is not None:
                self.highest, self.last = max(self.highest, rss), rss
                if self.trace:
                    self.trace.write(f"{time.monotonic() - self.started:.1f} {rss:.0f}\n")
            time.sleep(0.1)

    def look(self):
        """(the highest since the last look, the one now), in MB."""
        now = self.read()
        now = self.last if now is None else now
        highest, self.highest = max(self.highest, now), now
        return highest, now

    def stop(self):
        self.stopped = True
        self.thread.join()
        if self.trace:
            self.trace.close()


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", required=True, help="the Readweaver program")
    parser.add_argument("--client", required=True, help="the rwscript program")
    parser.add_argument("--rss-trace", metavar="FILE",
                        help="write the program's resident memory every tenth of a second ('seconds MB')")
    parser.add_argument("--genome", help="score the contigs against this genome with evaluate.py")
    parser.add_argument("--timeout", type=float, default=7200, help="seconds one request may take")
    parser.add_argument("--probe", action="store_true", help="ask count contigs during the assembly, print the "
                                                            "largest wait")
    parser.add_argument("--paint", action="store_true", help="run on DISPLAY and print the largest time the project "
                                                            "window stayed unpainted during the import and the assembly")
    parser.add_argument("reads")
    parser.add_argument("out")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    program_path, client = os.path.abspath(args.program), os.path.abspath(args.client)
    reads = os.path.abspath(args.reads)
    out = os.path.abspath(args.out)

    with tempfile.TemporaryDirectory(prefix="rw-road-") as home:
        runtime = os.path.join(home, "run")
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
        with open(os.path.join(home, "program.log"), "w") as log:
            started = time.monotonic()
            program = subprocess.Popen([program_path], env=environment, stdout=log, stderr=subprocess.STDOUT,
                                       cwd=home)
        try:
            while not os.path.exists(socket):
                if program.poll() is not None or time.monotonic() - started > 60:
                    sys.exit("Readweaver did not open its scripting socket:\n" +
                             open(os.path.join(home, "program.log")).read()[-2000:])
                time.sleep(0.05)
            startup = time.monotonic() - started
            waited = QueueWait(program.pid)
            resident = ResidentMemory(program.pid, args.rss_trace)
            resident.look()

            def request(*words):
                answer = subprocess.run([client, "-s", socket, *words], capture_output=True, text=True,
                                        timeout=args.timeout)
                if answer.returncode != 0:
                    sys.exit(f"rwscript {' '.join(words)} failed: {answer.stdout}{answer.stderr}")
                return answer.stdout.strip()

            phases = []

            finished = [None]

            def long_request(*words):
                # rwscript waits for the answer as long as the program says it is still working
                # on the request. An older client gave up after a minute (-1712) while a longer
                # request (a large assembly) kept the program's event loop until it ended: the
                # scripts' queries are answered during it, every other event only after it. A
                # reopen (which does nothing while a project is open) is such an event, and its
                # answer then marks the end of the request.
                answer = subprocess.run([client, "-s", socket, *words], capture_output=True, text=True,
                                        timeout=args.timeout)
                if answer.returncode == 0:
                    return answer.stdout.strip()
                if "-1712" not in answer.stdout + answer.stderr:
                    sys.exit(f"rwscript {' '.join(words)} failed: {answer.stdout}{answer.stderr}")
                while True:
                    if program.poll() is not None:
                        sys.exit(f"Readweaver ended during {' '.join(words)}")
                    again = subprocess.run([client, "-s", socket, "reopen"], capture_output=True, text=True)
                    if again.returncode == 0:
                        finished[0] = time.monotonic()
                        return ""
                    if "-1712" not in again.stdout + again.stderr:
                        sys.exit(f"rwscript reopen failed during {' '.join(words)}: {again.stdout}{again.stderr}")

            def timed(name, *words):
                cpu, wall, wait = cpu_seconds(program.pid), time.monotonic(), waited.seconds()
                finished[0] = None
                answer = long_request(*words)
                ended = finished[0] or time.monotonic()
                phases.append((name, ended - wall, cpu_seconds(program.pid) - cpu, waited.seconds() - wait,
                               *resident.look()))
                return answer

            probes = []

            def probed(phase, during, question, *words):
                started_probes = []
                if args.probe:
                    started_probes.append((f"queries during the {during}",
                                           responsiveness.QueryProbe(client, socket, question).start()))
                if args.paint:
                    started_probes.append((f"paint gaps during the {during}",
                                           responsiveness.PaintProbe("Untitled Project").start()))
                timed(phase, *words)
                probes.extend((name, probe.stop()) for name, probe in started_probes)

            probed("import", "import", ("count", "fragments"), "open", reads)
            fragments = int(request("count", "fragments"))
            probed("assemble", "assembly", ("count", "contigs"), "assemble")
            contigs = int(request("count", "contigs"))
            cpu, wall, wait = cpu_seconds(program.pid), time.monotonic(), waited.seconds()
            with open(os.path.join(out, "contigs.fasta"), "w") as fasta:
                for index in range(1, contigs + 1):
                    name = request("get", "name", "contig", str(index))
                    exported = os.path.join(home, "contig.txt")
                    request("export-data", exported, "contig", str(index))
                    with open(exported) as handle:
                        bases = "".join(ch for ch in handle.read() if ch.isalpha())
                    fasta.write(f">{name}\n{bases}\n")
            phases.append(("export", time.monotonic() - wall, cpu_seconds(program.pid) - cpu, waited.seconds() - wait,
                           *resident.look()))
            waited.stopped = True
            resident.stop()
            peak = peak_rss_mb(program.pid)
            request("quit", "discard")
            program.wait(timeout=120)
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()

    print(f"reads {fragments} contigs {contigs} (start-up {startup:.1f} s)")
    print(f"{'phase':<10} {'wall_s':>8} {'cpu_s':>8} {'wait_s':>8} {'rss_max':>8} {'rss_end':>8}")
    for name, wall, cpu, wait, highest, now in phases:
        print(f"{name:<10} {wall:>8.1f} {cpu:>8.1f} {wait:>8.1f} {highest:>8.0f} {now:>8.0f}")
    total_wall, total_cpu, total_wait = (sum(phase[k] for phase in phases if phase[0] != "export") for k in (1, 2, 3))
    highest = max(phase[4] for phase in phases if phase[0] != "export")
    print(f"{'import+asm':<10} {total_wall:>8.1f} {total_cpu:>8.1f} {total_wait:>8.1f} {highest:>8.0f}")
    print(f"peak RSS {peak:.1f} MB")
    for name, probe in probes:
        print(responsiveness.summary(name, probe))
    if args.genome:
        figures = subprocess.run([sys.executable, os.path.join(HERE, "evaluate.py"), args.genome,
                                  os.path.join(out, "contigs.fasta"), "1000"], check=True, capture_output=True,
                                 text=True).stdout.split()
        labels = ["contigs>=1kb", "N50", "total", "aligned", "errors", "misjoins", "identity", "dnadiff_identity",
                  "dnadiff_misjoins", "dnadiff_errors"]
        print(" ".join(f"{label} {value}" for label, value in zip(labels, figures)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
