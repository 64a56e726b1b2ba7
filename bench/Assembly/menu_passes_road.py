#!/usr/bin/env python3
"""What a person and a script wait for during the long passes a person starts from the menus on a
large project, besides the import and the de novo assembly: Assemble > Assemble to Reference (the
reads against a long reference) and the variance tables' comparisons of the contig it makes
(Assemble > Compare Bases to Consensus, ... Compare Translation to Reference Sequence).

The program runs on the X server of DISPLAY (run the script under scripts/with-xvfb.sh; it starts
openbox on it, as the suite's sessions do, unless --no-window-manager), with its screen trace on.
The reference (REFERENCE.fasta, one record) is opened over the scripting socket, selected and made
the reference with Project > Reference Sequence, then the reads are opened (READS.fasta, with their
quality file when there is one), everything selected with Project > Select All Items and each pass
chosen from the Assemble menu with xdotool: the menu title clicked, the item reached with the arrow
keys, Return, exactly as a person does. While a pass runs, another client asks "count contigs" over
and over (responsiveness.QueryProbe) and the middle of the project window is uncovered every tenth
of a second (responsiveness.PaintProbe); a pass ends when its window (the completion dialog, the
table) is shown. One line a pass: its wall seconds, the largest wait of a question and the longest
time the project window stayed unpainted.

  usage: scripts/with-xvfb.sh taskset -c 6,7 bench/Assembly/menu_passes_road.py
             --program build-rel/applications/Readweaver/Readweaver --client build-rel/tools/rwscript
             REFERENCE.fasta READS.fasta
  Reads and a reference of the size a person meets: the chromosome of Debian's kleborate-examples
  (Klebs_HS11286.fna.xz, its first record unpacked to CHROM.fasta), then
  bench/Assembly/make_reads.py --reads 1500 --slice --genome CHROM.fasta --out DIR gives
  DIR/genome.fasta (the reference, 131 kb) and DIR/reads.fasta. With --reads 7000 (612 kb) the
  reference assembly's joins alone ran for more than eight minutes (each join sorts the contig's
  reads anew), before any comparison pass could start.

  With --export OUT the outcome of Assemble to Reference is kept for comparing two builds:
  OUT/project.rwp, the project's copy, and OUT/contigN.rows, each contig's rows (name, first
  column, its columns to its last base). Two runs' copies differ only in the dates (the header's
  word at bytes 27-30 and two records' creation and modification dates, bytes 4724-4731 and
  4980-4987 of these projects, counted from 1 as cmp -l counts), whichever build made them.
  The last note's runs (cores 6-7, RelWithDebInfo, old and new builds alternating):
      scripts/with-xvfb.sh taskset -c 6,7 bench/Assembly/menu_passes_road.py --program ... --client ...
          --passes "Compare Translation to Reference Sequence" --export OUT DIR/genome.fasta DIR/reads.fasta
  Assemble to Reference, wall seconds (largest wait of a question, longest unpainted, ms), before
  and after a join moved a contig's reads out at once and turned contigs faster: 1,500 reads
  22.0-26.0 s (71-79, 52-65) to 16.4-18.2 s (67-73, 62-94); 3,000 reads 102.7-108.0 s (118-137,
  99-132) to 74.0-79.2 s (113-161, 77-128); 7,000 reads 675-715 s (417-484,
  433-545) to 400-454 s (274-355, 366-397).
  Compare Translation to Reference Sequence on the 1,500 reads' contig: 7.4-10.3 s to 0.7 s. The
  project copies were the same but for the dates at all three sizes. What is left at 7,000 reads:
  a third in turning the whole contig and back when a reverse read joins the reference, a fifth in
  filing the moved reads into the new contig's list, a tenth in removing all-gap columns.

  The next stop left a reverse read's join the contig's other reads unturned (their turning waits
  until the join reads them, and the turn back lets them go) and made the ReAligner drop its
  profile's all-gap columns at once and answer inside the reference's own realignment, where the
  largest waits of both figures were (250 to 450 ms between two answers). Same commands without
  --passes' comparisons (--passes ""), cores 6-7, old and new builds alternating on a machine other
  sessions built on: 7,000 reads 365.4 and 335.5 s (361 and 161 ms, 441 and 220 ms) to 256.8 and
  249.2 s (186 and 106 ms, 210 and 140 ms); 3,000 reads 46.7 and 44.9 s (69 and 81, 85 and 82) to
  35.1 and 37.3 s (75 and 77, 58 and 54); 1,500 reads 13.7 to 9.9 s. The project copies and rows
  were the same but for the dates at 1,500, 3,000 and 7,000 reads. What is left at 3,000 reads
  (perf): in a join, filing the moved reads into the new contig (a sixth), the all-gap column
  search over every read (an eighth), the gap columns' insertion (a sixteenth); the deferred turning
  (reading each read's codes once, the contig's own bases and the reference) a twelfth; the
  comparisons a fifth and the ReAligner a twelfth.
"""
import argparse
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "Screen"))
import responsiveness  # noqa: E402

PROJECT = "Untitled Project"
COMPARISONS = ["Compare Bases to Consensus", "Compare Bases to Top Sequence", "Compare Bases to Reference Sequence",
               "Compare Translation to Consensus", "Compare Translation to Top Sequence",
               "Compare Translation to Reference Sequence"]


class Program:
    """The program started on DISPLAY with its screen trace in `log`, driven by menus and socket."""

    def __init__(self, program, client, home, timeout):
        self.client, self.timeout = client, timeout
        runtime = os.path.join(home, "run")
        os.makedirs(runtime, mode=0o700)
        os.makedirs(os.path.join(home, "config"))
        self.socket = os.path.join(runtime, "Readweaver.sock")
        environment = dict(os.environ, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, "config"),
                           XDG_DATA_HOME=os.path.join(home, "data"), RW_SCREEN_TRACE="1",
                           QT_XCB_GL_INTEGRATION="none")
        environment.pop("QT_QPA_PLATFORM", None)
        self.log = os.path.join(home, "program.log")
        with open(self.log, "w") as log:
            self.process = subprocess.Popen([program], env=environment, stdout=log, stderr=subprocess.STDOUT, cwd=home)
        self.wait_for(lambda: os.path.exists(self.socket), "the scripting socket", 60)

    def text(self):
        with open(self.log, errors="replace") as log:
            return log.read()

    def wait_for(self, condition, what, limit=60.0):
        deadline = time.monotonic() + limit
        while not condition():
            if self.process.poll() is not None:
                sys.exit(f"Readweaver ended while waiting for {what}:\n{self.text()[-3000:]}")
            if time.monotonic() > deadline:
                sys.exit(f"gave up waiting {limit:.0f} s for {what}:\n{self.text()[-3000:]}")
            time.sleep(0.02)

    def count(self, line):
        return self.text().count(line)

    def wait_for_more(self, line, before, limit=30.0):
        self.wait_for(lambda: self.count(line) > before, f"another {line!r}", limit)

    def request(self, *words, limit=None):
        answer = subprocess.run([self.client, "-s", self.socket, *words], capture_output=True, text=True,
                                timeout=limit or self.timeout)
        if answer.returncode != 0:
            sys.exit(f"rwscript {' '.join(words)} failed: {answer.stdout}{answer.stderr}")
        return answer.stdout.strip()

    def eventually(self, words, wanted, limit):
        deadline = time.monotonic() + limit
        while True:
            answer = subprocess.run([self.client, "-s", self.socket, *words], capture_output=True, text=True,
                                    timeout=self.timeout)
            if answer.returncode == 0 and answer.stdout.strip() == wanted:
                return
            if time.monotonic() > deadline:
                sys.exit(f"{' '.join(words)} did not come to {wanted} in {limit:.0f} s: {answer.stdout}{answer.stderr}")
            time.sleep(0.2)

    def project_window(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{PROJECT}$"], capture_output=True,
                               text=True).stdout.split()
        return found[0] if found else None

    def bar_item(self, menu):
        marker = f'bar "{PROJECT}" {menu} at '
        self.wait_for(lambda: marker in self.text(), f"the {menu} menu's title on the bar")
        text = self.text()
        x, y, w, h = (int(v) for v in text[text.rfind(marker) + len(marker):].split()[:4])
        return x + w // 2, y + h // 2

    def choose(self, menu, item, key="Down"):
        """Opens `menu` with a click on its title, walks to `item` with `key` and takes it with Return."""
        window = self.project_window()
        if window:
            subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True)
        x, y = self.bar_item(menu)
        opened = f'menu "{menu}" open'
        before = self.count(opened)
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
        self.wait_for_more(opened, before)
        at = f'menu "{menu}" at '
        first = None
        for _ in range(100):
            moved = self.count(at)
            subprocess.run(["xdotool", "key", key], check=True)
            self.wait_for_more(at, moved, 10)
            text = self.text()
            start = text.rfind(at) + len(at)
            reached = text[start:text.find("\n", start)]
            if reached.rstrip("\u2026.") == item:
                break
            if reached == first:
                sys.exit(f"{item!r} is not an enabled item of the {menu} menu")
            first = first or reached
        chose = f'menu "{menu}" chose {item}'
        before, mark = self.count(chose), len(self.text())
        subprocess.run(["xdotool", "key", "Return"], check=True)
        self.wait_for_more(chose, before, 10)
        return mark

    @staticmethod
    def alert_on_screen():
        """The X window of the program's alert (a shown window of the program with no title), or None."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "^Readweaver$"], capture_output=True,
                               text=True).stdout.split()
        for window in found:
            name = subprocess.run(["xprop", "-id", window, "WM_NAME"], capture_output=True, text=True).stdout.strip()
            if name.endswith("=") or name.endswith('""'):
                return window
        return None

    def answer_alerts(self, since):
        """Return on each alert the program shows after `since` until none is left (each given the
        activation first, so that the key reaches it); the alerts' words."""
        self.wait_for(lambda: "alert says" in self.text()[since:], "an alert", 60)
        while True:
            alert = self.alert_on_screen()
            if not alert:
                return re.findall(r'alert says "(.*)"', self.text()[since:])
            subprocess.run(["xdotool", "windowactivate", "--sync", alert], capture_output=True)
            subprocess.run(["xdotool", "key", "Return"], check=True)
            deadline = time.monotonic() + 10
            while self.alert_on_screen() == alert and time.monotonic() < deadline:
                time.sleep(0.05)

    def select_contig_by_click(self):
        """Project > Select None, then clicks the project window's rows from the top until the click
        has selected contig 1, as a person picks the contig to compare."""
        self.choose("Project", "Select None")
        marker = f'content "{PROJECT}" at '
        text = self.text()
        left, top = (int(v) for v in text[text.rfind(marker) + len(marker):].split()[:2])
        for row in range(20):
            idle = self.count("idle after input")
            subprocess.run(["xdotool", "mousemove", str(left + 25), str(top + 74 + 16 * row), "click", "1"], check=True)
            self.wait_for_more("idle after input", idle, 10)
            if self.request("get", "selected", "contig", "1") == "true":
                return
            self.choose("Project", "Select None")
        sys.exit("no row of the project window's first twenty is the contig")

    def close_window(self, title):
        """Closes the window named `title` with Ctrl+W, as a person does, and waits until it has gone."""
        def shown():
            return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$"],
                                  capture_output=True, text=True).stdout.split()
        windows = shown()
        if windows:
            subprocess.run(["xdotool", "windowactivate", "--sync", windows[0]], capture_output=True)
            subprocess.run(["xdotool", "key", "ctrl+w"], check=True)
        self.wait_for(lambda: not shown(), f"the {title} window to close")

    def shown_after(self, since, pattern):
        """The title of the first window shown after `since` whose title matches `pattern`."""
        for title in re.findall(r'^screen: shown "(.*)"$', self.text()[since:], re.M):
            if re.fullmatch(pattern, title):
                return title
        return None


def compact_rows(nexus, out):
    """Writes each row of an interleaved NEXUS matrix as one line: its name, the column of its
    first base and its columns from there to its last base (a contig's full-width rows of a long
    reference take gigabytes; these lines a few)."""
    rows, order, in_matrix = {}, [], False
    with open(nexus) as text:
        for line in text:
            words = line.split()
            if not in_matrix:
                in_matrix = words[:1] == ["matrix"]
                continue
            if len(words) != 2:
                if words[:1] == [";"] or line.strip().startswith(";"):
                    break
                continue
            name, chunk = words
            row = rows.get(name)
            if row is None:
                row = rows[name] = [False, 0, 0, []]
                order.append(name)
            if not row[0]:
                stripped = chunk.lstrip("-")
                row[1] += len(chunk) - len(stripped)
                if not stripped:
                    continue
                row[0], chunk = True, stripped
            kept = chunk.rstrip("-")
            if kept:
                row[3].append("-" * row[2] + kept)
                row[2] = len(chunk) - len(kept)
            else:
                row[2] += len(chunk)
    with open(out, "w") as listing:
        for name in order:
            listing.write(f"{name}\t{rows[name][1]}\t{''.join(rows[name][3])}\n")


def export_outcome(program, folder, contigs):
    """The assembly's outcome in files: the project's copy and each contig's aligned rows."""
    os.makedirs(folder, exist_ok=True)
    program.request("export-project", os.path.join(folder, "project.rwp"), limit=600)
    with open(os.path.join(folder, "contigs.txt"), "w") as listing:
        for index in range(1, contigs + 1):
            contig = ("contig", str(index))
            name = program.request("get", "name", *contig)
            listing.write(f"{index}\t{name}\t{program.request('get', 'length', *contig)}\n")
            nexus = os.path.join(folder, f"contig{index}.nex")
            # A contig of 7,000 reads on 600 kb writes gigabytes, which can outlast the client's
            # minute for an answer: the project's copy then stands alone.
            written = subprocess.run([program.client, "-s", program.socket, "export-data", nexus, "pENI", *contig],
                                     capture_output=True, text=True, timeout=600)
            if written.returncode == 0:
                compact_rows(nexus, os.path.join(folder, f"contig{index}.rows"))
            else:
                print(f"contig {index}'s rows not written: {written.stdout}{written.stderr}", file=sys.stderr)
                program.eventually(["count", "contigs"], str(contigs), 600)
            if os.path.exists(nexus):
                os.remove(nexus)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", required=True, help="the Readweaver program")
    parser.add_argument("--client", required=True, help="the rwscript program")
    parser.add_argument("--timeout", type=float, default=3600, help="seconds one pass may take")
    parser.add_argument("--no-window-manager", action="store_true", help="DISPLAY has one already")
    parser.add_argument("--passes", default=",".join(COMPARISONS),
                        help="comma-separated Assemble menu items to run on the contig after the assembly")
    parser.add_argument("--profile", help="record each pass with perf into this folder (PASS.data)")
    parser.add_argument("--log", help="keep the program's output (its screen trace) in this file")
    parser.add_argument("--export", help="after Assemble to Reference, write into this folder a copy of the project "
                        "(project.rwp) and each contig's rows as NEXUS (contigN.nex: names, order, offsets, gaps), "
                        "so that two builds' outcomes can be compared")
    parser.add_argument("reference")
    parser.add_argument("reads")
    args = parser.parse_args()
    program_path, client = os.path.abspath(args.program), os.path.abspath(args.client)
    rows = []
    with tempfile.TemporaryDirectory(prefix="rw-passes-") as home:
        manager = None
        if not args.no_window_manager:
            manager = subprocess.Popen([os.path.join(HERE, "..", "..", "scripts", "openbox-session.sh")],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        program = Program(program_path, client, home, args.timeout)
        try:
            program.wait_for(program.project_window, "the project window")
            program.request("open", os.path.abspath(args.reference))
            program.eventually(["count", "fragments"], "1", 120)
            program.request("set", "selected", "true", "fragment", "1")
            since = program.choose("Project", "Reference Sequence", "Up")
            program.answer_alerts(since)
            program.request("open", os.path.abspath(args.reads), limit=7200)
            fragments = program.request("count", "fragments")
            program.choose("Project", "Select All Items")

            def probed(item, ended, key="Down"):
                since = len(program.text())
                probes = [responsiveness.QueryProbe(client, program.socket, ("count", "contigs")),
                          responsiveness.PaintProbe(PROJECT)]
                chosen = program.choose("Assemble", item, key)
                for probe in probes:
                    probe.start()
                profile = None
                if args.profile:
                    # The program's samples during the pass alone, to find what holds its main thread.
                    profile = subprocess.Popen(["perf", "record", "-q", "-F", "199", "--call-graph", "dwarf,32768", "-p", str(program.process.pid),
                                                "-o", os.path.join(args.profile, item.replace(" ", "_") + ".data")],
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                started = time.monotonic()
                outcome = [None]

                def finished():
                    outcome[0] = ended(chosen)
                    return outcome[0] is not None
                program.wait_for(finished, f"the end of {item}", args.timeout)
                ended = time.monotonic()
                wall = ended - started
                if profile:
                    profile.send_signal(signal.SIGINT)
                    profile.wait()
                probes[1].stop()
                if outcome[0].startswith("alert"):
                    # A pass that ends in an alert (a table too large to show whole) waits for the
                    # person: the question asked meanwhile counts up to the alert, and is answered
                    # once the alert is.
                    probes[0].halt()
                    program.answer_alerts(chosen)
                probes[0].stop(ended)
                rows.append((item, wall, probes, outcome[0]))
                print(f"{item}: {wall:.1f} s, {outcome[0]}", file=sys.stderr, flush=True)
                return since

            def completion(since):
                if program.shown_after(since, "Assembly Completed"):
                    return "completed"
                said = re.findall(r'alert says "(.*)"', program.text()[since:])
                return f"alert: {said[0]}" if said else None
            since = probed("Assemble to Reference", completion)
            if program.shown_after(since, "Assembly Completed"):
                subprocess.run(["xdotool", "key", "Return"], check=True)
                program.wait_for(lambda: not subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                                             "^Assembly Completed$"], capture_output=True).stdout,
                                 "the completion dialog to close")
            else:
                program.answer_alerts(since)
            contigs = program.request("count", "contigs")
            if args.export:
                export_outcome(program, os.path.abspath(args.export), int(contigs))
            program.select_contig_by_click()
            for item in [p for p in args.passes.split(",") if p]:

                def table(since, item=item):
                    title = program.shown_after(since, "Compare .*")
                    if title:
                        return f"table {title!r}"
                    said = re.findall(r'alert says "(.*)"', program.text()[since:])
                    return f"alert: {said[0]}" if said else None
                # A table too large to show whole is announced before it opens: the pass ends there
                # (its comparison is done), and the table is let open after the announcement.
                since = probed(item, table, "Up")
                if rows[-1][3].startswith("alert"):
                    said = re.findall(r'alert says "(.*)"', program.text()[since:])
                    if not any("The window to display this data can only show" in words for words in said):
                        continue
                    program.wait_for(lambda: program.shown_after(since, "Compare .*"), f"the {item} table", 120)
                program.close_window(program.shown_after(since, "Compare .*"))
            program.request("quit", "discard", limit=120)
            program.process.wait(timeout=120)
        finally:
            if args.log:
                with open(args.log, "w") as kept:
                    kept.write(program.text())
            if program.process.poll() is None:
                program.process.kill()
                program.process.wait()
            if manager:
                manager.terminate()
                manager.wait()
    print(f"reads+reference {fragments} fragments, contigs after Assemble to Reference {contigs}")
    print(f"{'pass':<42} {'wall_s':>7} {'query_ms':>9} {'paint_ms':>9}  outcome")
    for item, wall, (queries, paints), outcome in rows:
        print(f"{item:<42} {wall:>7.1f} {1000 * queries.largest():>9.0f} {1000 * paints.largest():>9.0f}  {outcome}")
    for item, wall, (queries, paints), outcome in rows:
        print(responsiveness.summary(f"{item}: queries", queries))
        print(responsiveness.summary(f"{item}: paint gaps", paints))
    return 0


if __name__ == "__main__":
    sys.exit(main())
