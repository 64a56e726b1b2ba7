#!/usr/bin/python3
"""Damaged project files opened in the running Readweaver, counted by what became of them.

A project is made through the program itself (simulated reads imported over the scripting socket,
assembled, written as a project file), and its content is read back over the socket as the
reference fingerprint. Then copies of the file, each cut at a seeded length, given seeded flipped
bits, or both, are opened one after another in the running program while that project is open.
Every request has a deadline. Each copy ends as one of:

  refused     the program said the file is damaged (or not a project) and kept the open project
  unsaid      the open project was kept, but the program did not say the file is damaged
  opened      the copy opened with exactly the saved content
  different   the copy opened with content a project file may hold, but not the saved one
  impossible  the copy opened with content no project file can hold (a letter outside the bases'
              alphabet, a length that is not its bases', a count past what was read)
  lost        the program answers, but shows no window afterwards
  hang        a request went past its deadline (the program is then ended and started again)
  crash       the program went away

The table is printed at the end; with --strict the exit status is 1 when any copy was a crash,
hang, lost window or impossible content. It needs an X server (DISPLAY), xdotool and xprop;
ctest runs it under scripts/with-xvfb.sh at a small size:

  fault_campaign.py --readweaver build/.../Readweaver --rwscript build/tools/rwscript --copies 1000
"""

import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# Letters the program shows for the codes a project may store: the IUPAC letters, N, the gap
# letters of the built-in sets and the digits of the Probably/Maybe calls.
SHOWN_LETTERS = set("ACGTMRWSYKVHDBNacgtmrwsykvhdbn-*.:;0123456789")
# The letter of code 0, no base: a project may store it (bases inserted without codes hold it).
NO_BASE = "\xca"
DAMAGED_ALERT = "is not a Readweaver project, or it is damaged and cannot be opened."
ALERT_RE = re.compile(r'alert says "([^"]*)"')


class Hang(Exception):
    pass


class Crash(Exception):
    pass


class Program:
    """One Readweaver on a project of the campaign's, its socket in a private folder."""

    def __init__(self, args, work, name):
        self.args = args
        self.folder = os.path.join(work, name)
        self.runtime = os.path.join(self.folder, "run")
        self.log_path = os.path.join(self.folder, "readweaver.log")
        self.child = None
        self.log = None
        self.answered = 0
        self.told = []

    def start(self, project=None):
        shutil.rmtree(self.folder, ignore_errors=True)
        for sub in ("config", "tmp", "home"):
            os.makedirs(os.path.join(self.folder, sub))
        os.makedirs(self.runtime, mode=0o700)
        os.chmod(self.runtime, 0o700)
        env = dict(os.environ)
        env.update({
            "XDG_RUNTIME_DIR": self.runtime,
            "XDG_CONFIG_HOME": os.path.join(self.folder, "config"),
            "TMPDIR": os.path.join(self.folder, "tmp"),
            "HOME": os.path.join(self.folder, "home"),
            "RW_SCREEN_TRACE": "1",
            "QT_XCB_GL_INTEGRATION": "none",
        })
        words = [self.args.readweaver] + ([project] if project else [])
        self.log = open(self.log_path, "wb")
        self.child = subprocess.Popen(words, stdout=self.log, stderr=subprocess.STDOUT, env=env,
                                      start_new_session=True)
        self.answered = 0
        self.told = []
        socket = os.path.join(self.runtime, "Readweaver.sock")
        deadline = time.monotonic() + self.args.start_deadline
        while time.monotonic() < deadline:
            if self.child.poll() is not None:
                raise Crash("the program ended while starting")
            if os.path.exists(socket):
                try:
                    if self.request(["count", "windows"], allow_failure=True)[0] == 0:
                        return
                except Hang:
                    pass
            time.sleep(0.1)
        raise Hang("the program did not answer after starting")

    def stop(self):
        if self.child is None:
            return
        if self.child.poll() is None:
            try:
                self.request(["quit", "discard"], allow_failure=True, deadline=10)
            except (Hang, Crash):
                pass
            try:
                self.child.wait(10)
            except subprocess.TimeoutExpired:
                pass
        if self.child.poll() is None or True:
            # The program's companions share its session; none stays behind.
            try:
                os.killpg(self.child.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        try:
            self.child.wait(10)
        except subprocess.TimeoutExpired:
            pass
        self.child = None
        if self.log:
            self.log.close()
            self.log = None

    def alive(self):
        return self.child is not None and self.child.poll() is None

    def log_text(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def request(self, words, allow_failure=False, deadline=None):
        """The client's (status, answer), answering the alerts the request brings (their texts go
        to self.told); Hang past the deadline, Crash when the program is gone."""
        deadline = time.monotonic() + (deadline or self.args.deadline)
        socket = os.path.join(self.runtime, "Readweaver.sock")
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            client = subprocess.Popen([self.args.rwscript, "-s", socket] + words, stdout=out, stderr=err)
            self.told.extend(self.answer_alerts(lambda: client.poll() is not None or time.monotonic() > deadline))
            if client.poll() is None:
                client.kill()
                client.wait()
                if not self.alive():
                    raise Crash("the program ended during " + words[0])
                raise Hang(words[0] + " gave no answer in time")
            out.seek(0)
            err.seek(0)
            # The bases come as the program's one-byte letters, not as UTF-8.
            answer = out.read().decode("latin-1")
            complaint = err.read().decode("utf-8", "replace")
        if not self.alive():
            raise Crash("the program ended during " + words[0])
        if "did not answer" in complaint:
            raise Hang(words[0] + ": " + complaint.strip())
        if client.returncode != 0 and not allow_failure:
            raise RuntimeError("%s: %s" % (" ".join(words), complaint.strip()))
        return client.returncode, answer.rstrip("\n")

    def answer_alerts(self, finished):
        """Answers every alert the program shows (Return, its default button) until `finished`
        holds; the texts of the alerts answered."""
        texts = []
        while not finished():
            if not self.alive():
                break
            shown = ALERT_RE.findall(self.log_text())
            if len(shown) > self.answered:
                alert = self.alert_window()
                if alert:
                    texts.extend(shown[self.answered:])
                    self.answered = len(shown)
                    subprocess.run(["xdotool", "windowactivate", "--sync", alert], capture_output=True, timeout=10)
                    subprocess.run(["xdotool", "key", "--clearmodifiers", "Return"], capture_output=True, timeout=10)
                    continue
            time.sleep(0.05)
        return texts

    def alert_window(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "^Readweaver$"],
                               capture_output=True, timeout=10).stdout.decode().split()
        for window in found:
            name = subprocess.run(["xprop", "-id", window, "WM_NAME"], capture_output=True,
                                  timeout=10).stdout.decode().strip()
            if name.endswith("=") or name.endswith('""'):
                return window
        return None

    def open_file(self, path):
        """Opens a file over the socket, answering the alerts it brings; (status, alert texts)."""
        self.told = []
        status, _ = self.request(["open", path], allow_failure=True)
        # An alert that comes after the answer (a window that fails as it is drawn) is answered
        # by the next requests; one is asked at once so that it is seen with this file.
        self.request(["count", "windows"], allow_failure=True)
        return status, list(self.told)

    def count(self, what):
        status, out = self.request(["count", what])
        return int(out)

    def get(self, prop, obj):
        status, out = self.request(["get", prop] + obj, allow_failure=True)
        return out if status == 0 else None


def fingerprint(program):
    """The project's content as the socket gives it: per contig its name, length and bases and
    those of its fragments, then the top-level fragments. Also the faults no project file can hold."""
    impossible = []
    content = []

    def item(obj, where, consensus):
        name = program.get("name", obj)
        if name is None:
            return None
        bases = program.get("bases", obj) or ""
        length = program.get("length", obj)
        strange = set(bases) - SHOWN_LETTERS - set(NO_BASE)
        if strange:
            impossible.append("%s holds %r" % (where, "".join(sorted(strange))))
        if length is not None and length.strip().lstrip("-").isdigit() and int(length) != len(bases):
            impossible.append("%s is %s long but has %d bases" % (where, length, len(bases)))
        return (name, length, bases)

    contigs = program.count("contigs")
    for c in range(1, contigs + 1):
        entry = item(["contig", str(c)], "contig %d" % c, True)
        if entry is None:
            impossible.append("contig %d of %d cannot be read" % (c, contigs))
            continue
        reads = []
        for f in range(1, 100000):
            read = item(["fragment", str(f), "of", "contig", str(c)], "fragment %d of contig %d" % (f, c), False)
            if read is None:
                break
            reads.append(read)
        content.append(("contig", entry, tuple(reads)))
    fragments = program.count("fragments")
    for f in range(1, fragments + 1):
        entry = item(["fragment", str(f)], "fragment %d" % f, False)
        if entry is None:
            impossible.append("fragment %d of %d cannot be read" % (f, fragments))
            continue
        content.append(("fragment", entry))
    return tuple(content), impossible


def quick_look(program):
    """A short look at the open project: its counts and its contigs' names and bases."""
    contigs = program.count("contigs")
    return (contigs, program.count("fragments"),
            tuple((program.get("name", ["contig", str(c)]), program.get("bases", ["contig", str(c)]))
                  for c in range(1, contigs + 1)))


def make_project(args, work):
    """A project made through the program: simulated reads imported, assembled, written out."""
    source = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    reads = os.path.join(work, "reads.fastq")
    subprocess.run([sys.executable, os.path.join(source, "samples", "simulate_reads.py"), "--reference",
                    os.path.join(source, "samples", "reference.fasta"), "--reads", str(args.reads),
                    "--length", "300", "--seed", str(args.seed), "--out", reads], check=True, capture_output=True)
    maker = Program(args, work, "maker")
    project = os.path.join(work, "campaign.rwp")
    try:
        maker.start()
        status, _ = maker.open_file(reads)
        maker.request(["assemble"], deadline=120)
        maker.request(["export-project", project], deadline=120)
    finally:
        maker.stop()
    if not os.path.getsize(project):
        raise RuntimeError("the program wrote an empty project")
    return project


def damaged_copy(data, rng, index):
    """A copy of the bytes cut, flipped or both, by the copy's own draws; and what was done."""
    data = bytearray(data)
    kind = index % 3
    done = []
    if kind in (0, 2):
        cut = rng.randrange(1, len(data))
        del data[cut:]
        done.append("cut at %d" % cut)
    if kind in (1, 2):
        flips = rng.choice((1, 2, 4, 8, 16, 32, 64))
        for _ in range(flips):
            data[rng.randrange(len(data))] ^= 1 << rng.randrange(8)
        done.append("%d bits flipped" % flips)
    return bytes(data), ", ".join(done)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--readweaver", required=True)
    parser.add_argument("--rwscript", required=True)
    parser.add_argument("--copies", type=int, default=40)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--reads", type=int, default=24, help="simulated reads of the campaign's project")
    parser.add_argument("--project", help="a saved project to damage instead of one made by the program")
    parser.add_argument("--deadline", type=float, default=30, help="seconds for every answer")
    parser.add_argument("--start-deadline", type=float, default=90)
    parser.add_argument("--work", help="folder for the copies (kept); a temporary one otherwise")
    parser.add_argument("--keep", action="store_true", help="keep the copies that did not end refused or opened")
    parser.add_argument("--strict", action="store_true", help="exit 1 on a crash, hang, lost window or impossible content")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        print("fault_campaign: needs an X server (DISPLAY)", file=sys.stderr)
        return 2

    work = args.work or tempfile.mkdtemp(prefix="rw-fault-campaign-")
    os.makedirs(work, exist_ok=True)
    kept = os.path.join(work, "kept")
    os.makedirs(kept, exist_ok=True)
    project = os.path.abspath(args.project) if args.project else make_project(args, work)
    saved = os.path.join(work, "saved.rwp")
    shutil.copyfile(project, saved)
    with open(saved, "rb") as f:
        data = f.read()

    program = Program(args, work, "campaign")
    # Ended from outside (ctest's timeout, a person's Ctrl+C): the program goes with the campaign.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(3))
    try:
        return run_campaign(args, work, kept, saved, data, program)
    finally:
        program.stop()


def run_campaign(args, work, kept, saved, data, program):
    program.start(saved)
    reference, faults = fingerprint(program)
    quick_reference = quick_look(program)
    if faults or not reference:
        print("fault_campaign: the saved project reads back wrongly: %s" % faults, file=sys.stderr)
        program.stop()
        return 2

    kinds = ["refused", "unsaid", "opened", "different", "impossible", "lost", "hang", "crash"]
    counts = dict.fromkeys(kinds, 0)
    notes = []
    messages = {}
    rng = random.Random(args.seed)
    copy = os.path.join(work, "copy.rwp")
    started = time.monotonic()
    for index in range(args.copies):
        damaged, how = damaged_copy(data, rng, index)
        with open(copy, "wb") as f:
            f.write(damaged)
        outcome, detail = None, ""
        try:
            status, alerts = program.open_file(copy)
            if program.count("windows") == 0:
                outcome = "lost"
                detail = "; ".join(alerts)
            else:
                name = program.get("name", ["window", "1"]) or ""
                if name.startswith("copy"):
                    content, faults = fingerprint(program)
                    if program.count("windows") == 0:
                        outcome, detail = "lost", "; ".join(program.told)
                    elif faults:
                        outcome, detail = "impossible", "; ".join(faults[:3])
                    elif content == reference:
                        outcome = "opened"
                    else:
                        outcome = "different"
                else:
                    # The damaged copy was refused: the saved project must be as it was (its
                    # contigs looked at; the whole of it after every tenth copy).
                    if index % 10 == 9:
                        content, faults = fingerprint(program)
                    else:
                        content, faults = quick_look(program), []
                    if faults or content != (reference if index % 10 == 9 else quick_reference):
                        outcome, detail = "impossible", "the kept project changed: " + "; ".join(faults[:3])
                    elif not any(DAMAGED_ALERT in text for text in alerts):
                        outcome, detail = "unsaid", "; ".join(alerts) or "no alert"
                    else:
                        outcome = "refused"
                if alerts and outcome in ("opened", "different", "impossible"):
                    detail = (detail + "; " if detail else "") + "told: " + "; ".join(alerts)
        except Hang as why:
            outcome, detail = "hang", str(why)
        except Crash as why:
            outcome, detail = "crash", str(why)
        counts[outcome] += 1
        for text in set(program.told):
            messages[text] = messages.get(text, 0) + 1
        if outcome not in ("refused", "opened"):
            notes.append("copy %d (%s): %s %s" % (index, how, outcome, detail))
            if args.keep or outcome != "different":
                shutil.copyfile(copy, os.path.join(kept, "copy-%04d-%s.rwp" % (index, outcome)))
        if args.verbose:
            print("copy %d (%s): %s %s" % (index, how, outcome, detail), flush=True)
        if outcome in ("hang", "crash", "lost"):
            program.stop()
            program.start(saved)
        elif outcome != "refused" and not back_to_saved(program, saved):
            program.stop()
            program.start(saved)
    program.stop()

    print("Damaged copies of a %d-byte project opened in Readweaver (seed %d, %.0f s)" %
          (len(data), args.seed, time.monotonic() - started))
    print("| outcome | copies |")
    print("|---|---|")
    for kind in kinds:
        print("| %s | %d |" % (kind, counts[kind]))
    print("| total | %d |" % args.copies)
    if messages:
        print("| what the program said | copies |")
        print("|---|---|")
        for text, copies in sorted(messages.items(), key=lambda m: -m[1]):
            print("| %s | %d |" % (text.replace("|", "/"), copies))
    for note in notes:
        print(note)
    if kept and os.listdir(kept):
        print("copies kept in %s" % kept)
    bad = counts["crash"] + counts["hang"] + counts["lost"] + counts["impossible"]
    return 1 if args.strict and bad else 0


def back_to_saved(program, saved):
    """After a copy that opened, the next copy starts from the saved project again: opened over
    the socket, or (when that fails) by starting the program again."""
    try:
        program.open_file(saved)
        return program.count("windows") > 0 and (program.get("name", ["window", "1"]) or "").startswith("saved")
    except (Hang, Crash):
        return False


if __name__ == "__main__":
    sys.exit(main())
