#!/usr/bin/env python3
"""How the assembly's time grows with the read count: the growth exponent.

Makes Sanger-like reads of random genomes, or of the start of a real one (--genome; make_reads.py,
8-fold coverage, so the genome grows with the reads) for each read count, assembles them with AssembleReads and prints wall seconds, CPU
seconds, peak RSS and contigs per count, then the exponent k of time ~ reads^k between each two
counts and between the first and the last, by wall time and by CPU time (steadier on a busy
machine). wait_s is the time the driver's threads were ready to run while other processes held
the processors: taskset keeps the driver on its cores but not the others off them, so on a shared
machine the wall time grows by about wait_s over the threads, and CPU over wall falls below the
thread count without the driver having left a core idle. Run it under taskset to fix the
processors, e.g.
  taskset -c 6,7 bench/Assembly/scaling.py --driver build-rel/bench/Assembly/AssembleReads --threads 2
  (add --genome FILE for a real genome, and AssembleReads options after --)
"""
import argparse
import math
import os
import resource
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def run_queue_wait(process, every=0.05):
    """Waits for the process; returns the seconds its threads spent ready to run but not running,
    summed over every thread (the second field of each thread's schedstat, read until the thread
    ends: the comparing threads of a pass end with it)."""
    waits = {}
    tasks = f"/proc/{process.pid}/task"
    while process.poll() is None:
        try:
            for thread in os.listdir(tasks):
                try:
                    with open(f"{tasks}/{thread}/schedstat") as stat:
                        waits[thread] = int(stat.read().split()[1])
                except (OSError, IndexError, ValueError):
                    pass  # the thread ended between the listing and the read
        except OSError:
            pass
        time.sleep(every)
    return sum(waits.values()) / 1e9


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--driver", required=True, help="the AssembleReads program")
    parser.add_argument("--reads", type=int, nargs="+", default=[500, 2000, 8000])
    parser.add_argument("--threads", type=int, default=2)
    parser.add_argument("--seed", type=int, default=20261217)
    parser.add_argument("--work", help="keep reads and assemblies here (a temporary folder otherwise)")
    parser.add_argument("--genome", help="simulate the reads from the start of this real genome (FASTA, records "
                                         "joined), as much of it as 8-fold coverage needs, instead of a random one")
    parser.add_argument("options", nargs="*", help="more AssembleReads options, after --")
    args = parser.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="scaling-")
    rows = []
    print(f"{'reads':>6} {'wall_s':>8} {'cpu_s':>8} {'RSS_MB':>7} {'contigs':>7} {'wait_s':>7}")
    for count in args.reads:
        folder = os.path.join(work, str(count))
        os.makedirs(folder, exist_ok=True)
        genome = ["--genome", args.genome, "--slice"] if args.genome else []
        subprocess.run([sys.executable, os.path.join(HERE, "make_reads.py"), "--reads", str(count), "--seed",
                        str(args.seed), "--out", folder, *genome], check=True)
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.monotonic()
        with tempfile.TemporaryFile("w+") as out, tempfile.TemporaryFile("w+") as err:
            run = subprocess.Popen([args.driver, "--threads", str(args.threads), *args.options,
                                    os.path.join(folder, "reads.fasta"), os.path.join(folder, "reads.fasta.qual"),
                                    os.path.join(folder, "assembly")], stdout=out, stderr=err, text=True)
            waited = run_queue_wait(run)
            wall = time.monotonic() - start
            out.seek(0)
            err.seek(0)
            stdout, stderr = out.read(), err.read()
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        if run.returncode != 0:
            sys.exit(f"AssembleReads failed on {count} reads: {stderr}")
        cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        contigs = stdout.split()[3] if stdout else "?"
        # ru_maxrss of the children is the largest child so far; the driver prints its own.
        rss = next((line.split()[2] for line in stdout.splitlines() if line.startswith("peak RSS")), "?")
        rows.append((count, wall, cpu))
        print(f"{count:>6} {wall:>8.1f} {cpu:>8.1f} {rss:>7} {contigs:>7} {waited:>7.1f}", flush=True)
    def exponent(first, second):
        (n1, w1, c1), (n2, w2, c2) = first, second
        growth = math.log(n2 / n1)
        print(f"exponent {n1} -> {n2}: {math.log(w2 / w1) / growth:.2f} (CPU {math.log(c2 / c1) / growth:.2f})")
    for first, second in zip(rows, rows[1:]):
        exponent(first, second)
    if len(rows) > 2:
        exponent(rows[0], rows[-1])
    return 0


if __name__ == "__main__":
    sys.exit(main())
