#!/usr/bin/python3
"""Stand-in for outside tools that Debian does not ship, used by the runner tests only.

Installed into a test's own tool root under the tool's name (the name picks the behaviour). Each
call appends one JSON line to <name>.calls beside it: argv, working folder, environment and the
open descriptors. A file <name>.mode beside it changes the behaviour: "exit N" (exit with N after
doing the work), "crash" (die by SIGSEGV), "hang" (sleep until killed), "banner TEXT" (print TEXT
as the version banner). Arguments outside the tool's grammar end the call with status 2 and a
message on standard error.
"""
import json
import os
import signal
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
NAME = os.path.basename(sys.argv[0])


def record():
    # The descriptors it inherited (looked at before anything is opened), and the environment as
    # the process got it (the interpreter may add a locale variable of its own).
    descriptors = []
    for fd in range(1024):
        try:
            os.fstat(fd)
            descriptors.append(fd)
        except OSError:
            pass
    with open("/proc/self/environ", "rb") as text:
        environment = dict(entry.decode().split("=", 1) for entry in text.read().split(b"\0") if entry)
    with open(os.path.join(HERE, NAME + ".calls"), "a") as calls:
        calls.write(json.dumps({
            "argv": sys.argv[1:],
            "cwd": os.getcwd(),
            "env": environment,
            "fds": descriptors,
        }) + "\n")


def mode():
    try:
        with open(os.path.join(HERE, NAME + ".mode")) as text:
            return text.read().strip()
    except FileNotFoundError:
        return ""


def refuse(message):
    sys.stderr.write(NAME + ": " + message + "\n")
    sys.exit(2)


def read_fasta(path):
    records, name, seq = [], None, []
    with open(path) as text:
        for line in text:
            line = line.strip()
            if line.startswith(">"):
                if name is not None:
                    records.append((name, "".join(seq)))
                name, seq = line[1:], []
            elif line:
                seq.append(line)
    if name is not None:
        records.append((name, "".join(seq)))
    return records


def muscle5(args, banner):
    """MUSCLE 5's grammar: -version, or -align <in> -output <out> [-threads N]."""
    if args == ["-version"]:
        print(banner or "muscle 5.1.linux64 [12f0e2]")
        return
    options = dict(zip(args[0::2], args[1::2]))
    if len(args) % 2 or set(options) - {"-align", "-output", "-threads"} or "-align" not in options \
            or "-output" not in options:
        refuse("invalid command line " + " ".join(args))
    records = read_fasta(options["-align"])
    if not records:
        refuse("no sequences")
    width = max(len(seq) for _, seq in records)
    with open(options["-output"], "w") as out:
        for name, seq in records:
            out.write(">" + name + "\n" + seq + "-" * (width - len(seq)) + "\n")


def maqindex(args, banner):
    """Maqview's indexer: -i -c <consensus.cns> <alignment.map>; both inputs must exist."""
    if len(args) != 4 or args[:2] != ["-i", "-c"]:
        refuse("usage: maqindex -i -c <in.cns> <in.map>")
    for name in args[2:]:
        if not os.path.isfile(name):
            refuse("cannot open " + name)


def maqview(args, banner):
    """Maqview's display: -c <consensus.cns> <alignment.map>."""
    if len(args) != 3 or args[0] != "-c":
        refuse("usage: maqview -c <in.cns> <in.map>")


def parse_options(args, flags, valued):
    """Splits a command line into options and positionals; an unknown option is refused."""
    options, positionals, index = {}, [], 0
    while index < len(args):
        word = args[index]
        if word in flags:
            options[word] = True
        elif word in valued:
            if index + 1 >= len(args):
                refuse("option " + word + " needs a value")
            options[word] = args[index + 1]
            index += 1
        elif word.startswith("-") and len(word) > 1:
            refuse("unknown option " + word)
        else:
            positionals.append(word)
        index += 1
    return options, positionals


def check_files(paths):
    for path in paths:
        if not os.path.isfile(path):
            refuse("cannot open " + path)


def check_bam(path):
    check_files([path])
    with open(path, "rb") as data:
        if data.read(2) != b"\x1f\x8b":
            refuse(path + " is not a BAM file")


def write_outputs(names):
    for name in names:
        folder = os.path.dirname(name)
        if folder:
            os.makedirs(folder, exist_ok=True)
        with open(name, "w") as out:
            out.write(NAME + " output\n")


def banner_or_usage(args, banner):
    """Without arguments the family prints its banner and usage on standard error."""
    if args:
        return False
    sys.stderr.write((banner or NAME.lower() + " v2.2.1") + "\n-----------------------------\nUsage: " + NAME + " [options]\n")
    sys.exit(1)


COMMON_FLAGS = {"--quiet", "--no-update-check", "--no-effective-length-correction"}
COMMON_VALUED = {"--num-threads", "--library-type", "--overhang-tolerance"}


def cufflinks(args, banner):
    banner_or_usage(args, banner)
    options, positionals = parse_options(args, COMMON_FLAGS, COMMON_VALUED | {"-g", "-G", "--mask-file", "-b"})
    if len(positionals) != 1:
        refuse("exactly one alignment expected")
    check_files([options[o] for o in ("-g", "-G", "--mask-file", "-b") if o in options])
    check_bam(positionals[0])
    write_outputs(["transcripts.gtf", "isoforms.fpkm_tracking", "genes.fpkm_tracking", "skipped.gtf"])


def cuffquant(args, banner):
    banner_or_usage(args, banner)
    options, positionals = parse_options(args, COMMON_FLAGS, COMMON_VALUED | {"--frag-bias-correct", "--mask-file"})
    if len(positionals) != 2:
        refuse("a transcripts file and one alignment expected")
    check_files([positionals[0]] + [options[o] for o in ("--frag-bias-correct", "--mask-file") if o in options])
    check_bam(positionals[1])
    write_outputs(["abundances.cxb"])


def cuffmerge(args, banner):
    if not args:
        sys.stderr.write("cuffmerge takes a list of assemblies\n")
        sys.exit(1)
    options, positionals = parse_options(args, set(),
                                         {"--num-threads", "--ref-gtf", "--min-isoform-fraction", "--ref-sequence"})
    if len(positionals) != 1:
        refuse("exactly one assembly list expected")
    check_files([positionals[0]] + [options[o] for o in ("--ref-gtf", "--ref-sequence") if o in options])
    with open(positionals[0]) as listing:
        check_files([line.strip() for line in listing if line.strip()])
    write_outputs(["merged_asm/merged.gtf"])


def conditions(positionals):
    if len(positionals) < 3:
        refuse("a transcripts file and at least two conditions expected")
    check_files([positionals[0]])
    for condition in positionals[1:]:
        for replicate in condition.split(","):
            if replicate.endswith(".cxb"):
                check_files([replicate])
            else:
                check_bam(replicate)


def cuffdiff(args, banner):
    banner_or_usage(args, banner)
    options, positionals = parse_options(args, COMMON_FLAGS | {"--time-series"}, COMMON_VALUED | {
        "--library-norm-method", "--dispersion-method", "--labels", "--mask-file", "--frag-bias-correct"})
    conditions(positionals)
    write_outputs(["gene_exp.diff", "isoform_exp.diff", "read_groups.info", "run.info"])


def cuffnorm(args, banner):
    banner_or_usage(args, banner)
    options, positionals = parse_options(args, COMMON_FLAGS, COMMON_VALUED | {
        "--library-norm-method", "--output-format", "--norm-standards-file", "--labels"})
    conditions(positionals)
    write_outputs(["genes.count_table", "genes.fpkm_table", "run.info"])


TOOLS = {"muscle": muscle5, "maqindex": maqindex, "maqview": maqview, "cufflinks": cufflinks, "Cuffquant": cuffquant,
         "cuffquant": cuffquant, "cuffmerge": cuffmerge, "cuffdiff": cuffdiff, "cuffnorm": cuffnorm}


def main():
    record()
    behaviour = mode()
    if behaviour == "crash":
        os.kill(os.getpid(), signal.SIGSEGV)
    if behaviour == "hang":
        while True:
            time.sleep(1)
    banner = behaviour[len("banner "):] if behaviour.startswith("banner ") else ""
    tool = TOOLS.get(NAME)
    if tool is None:
        refuse("no stand-in behaviour for this name")
    tool(sys.argv[1:], banner)
    if behaviour.startswith("exit "):
        sys.exit(int(behaviour.split()[1]))


main()
