#!/usr/bin/python3
"""A local stand-in for the NCBI web services RW Zerodivovav talks to, for the tests only.

It listens on 127.0.0.1 (port 0: the system chooses) and prints "PORT <n>" on its first output line.
It decodes every form, checks its keys, and answers as the services do:

  POST /Blast.cgi            CMD=Put: runs the real blastn on QUERY against --database and answers
                             "QBlastInfoBegin RID = ... RTOE = ... QBlastInfoEnd";
                             CMD=Get FORMAT_TYPE=HTML: "Status=WAITING" --waiting times, then READY;
                             FORMAT_TYPE=Text / XML: the real -outfmt 0 / -outfmt 5 output.
  GET  /Blast.cgi            CMD=Get VIEW_RESULTS=FromRes (the result page the program's web view
                             opens): the real -outfmt 0 -html page of a finished search.
  POST /sviewer/viewer.fcgi  the FASTA or GenBank report of an accession of --accessions, or
                             "Nothing has been found".
  GET  /nucleotide/<accession>
                             the accession's GenBank page, as a page on a green ground that names
                             the accession.
  POST/GET /tools/primer-blast/primertool.cgi
                             a job-key page for the form, then (after --waiting polls) a result page
                             whose primer rows come from a real primer3_core run on INPUT_SEQUENCE.

--fault changes one behaviour: http500 (every answer is HTTP 500), empty200 (empty 200 replies),
unknown / failed (the status poll answers UNKNOWN / FAILED), nortoe (the Put reply has no RTOE),
slow (every answer waits --delay seconds), result500 (the result fetches answer HTTP 500),
primer_error (the Primer-BLAST page carries the error list), no_primers ("No primers were found").
Every request is appended as one JSON line to --log: method, path and the decoded form as pairs.
"""
import argparse
import http.server
import json
import os
import signal
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

PUT_KEYS = ["CMD", "PROGRAM", "ALIGNMENTS", "WORD_SIZE", "DATABASE", "DESCRIPTIONS", "EXPECT", "FILTER",
            "HITLIST_SIZE", "SERVICE", "FILTER", "FILTER", "CLIENT"]
PRIMER_KEYS = ["CMD", "SHOW_SVIEWER", "PRIMER_NUM_RETURN", "PRIMER_PRODUCT_MIN", "PRIMER_PRODUCT_MAX",
               "PRIMER_MIN_TM", "PRIMER_OPT_TM", "PRIMER_MAX_TM", "PRIMER_MAX_DIFF_TM", "PRIMER3_START",
               "PRIMER3_END", "PRIMER5_START", "PRIMER5_END", "PRIMER_MIN_GC", "PRIMER_MAX_GC", "GC_CLAMP"]


def parse_form(text):
    # strict: a value that is not valid percent-encoding or a pair without "=" is an error
    return urllib.parse.parse_qsl(text, keep_blank_values=True, strict_parsing=bool(text), encoding="utf-8",
                                  errors="strict")


def read_fasta(path):
    records, name = {}, None
    with open(path) as handle:
        for line in handle:
            line = line.strip()
            if line.startswith(">"):
                name = line[1:].split()[0]
                records[name] = ""
            elif name:
                records[name] += line
    return records


def primer3_rows(sequence, count):
    settings = ("SEQUENCE_ID=query\nSEQUENCE_TEMPLATE=%s\nPRIMER_TASK=generic\nPRIMER_PICK_LEFT_PRIMER=1\n"
                "PRIMER_PICK_RIGHT_PRIMER=1\nPRIMER_NUM_RETURN=%d\nPRIMER_PRODUCT_SIZE_RANGE=70-1000\n=\n") % (sequence, count)
    out = subprocess.run(["primer3_core"], input=settings, capture_output=True, text=True, check=True).stdout
    values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
    rows = []
    for i in range(int(values.get("PRIMER_PAIR_NUM_RETURNED", "0"))):
        pair = []
        for side, label in (("LEFT", "Forward primer"), ("RIGHT", "Reverse primer")):
            start, length = (int(v) for v in values["PRIMER_%s_%d" % (side, i)].split(","))
            first = start + 1
            last = first + length - 1 if side == "LEFT" else first - length + 1
            pair.append("<tr><th>%s</th><td>%s</td><td>%s</td><td>%d</td><td>%d</td><td>%d</td><td>%.2f</td><td>%.2f</td>"
                        "<td>%.2f</td><td>%.2f</td></tr>" % (
                            label, values["PRIMER_%s_%d_SEQUENCE" % (side, i)], "Plus" if side == "LEFT" else "Minus",
                            length, first, last, float(values["PRIMER_%s_%d_TM" % (side, i)]),
                            float(values["PRIMER_%s_%d_GC_PERCENT" % (side, i)]),
                            float(values["PRIMER_%s_%d_SELF_ANY_TH" % (side, i)]),
                            float(values["PRIMER_%s_%d_SELF_END_TH" % (side, i)])))
        rows.append(pair)
    return rows


class State:
    def __init__(self, options, work):
        self.options = options
        self.lock = threading.Lock()
        self.jobs = {}
        self.counter = 0
        self.work = work

    def next_id(self, prefix):
        with self.lock:
            self.counter += 1
            return "%s%04dSTANDIN" % (prefix, self.counter)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, code, text, content_type="text/html"):
        body = text.encode("utf-8")
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def record(self, method, pairs):
        if self.server.state.options.log:
            with self.server.state.lock, open(self.server.state.options.log, "a") as log:
                log.write(json.dumps({"method": method, "path": self.path.split("?")[0], "form": pairs}) + "\n")

    def do_GET(self):
        path, _, query = self.path.partition("?")
        self.dispatch("GET", path, query)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("ascii")
        if self.headers.get("Content-Type") != "application/x-www-form-urlencoded":
            return self.answer(415, "form content type expected")
        self.dispatch("POST", self.path.split("?")[0], body)

    def dispatch(self, method, path, text):
        state = self.server.state
        options = state.options
        try:
            pairs = parse_form(text)
        except ValueError as error:
            self.record(method, [["<undecodable>", text]])
            return self.answer(400, "malformed form: %s" % error)
        self.record(method, pairs)
        if options.fault == "slow":
            time.sleep(options.delay)
        if options.fault == "http500":
            return self.answer(500, "Internal Server Error")
        if options.fault == "empty200":
            return self.answer(200, "")
        if path.endswith("/Blast.cgi"):
            return self.blast(pairs)
        if path.endswith("/sviewer/viewer.fcgi"):
            return self.viewer(pairs)
        if path.endswith("/tools/primer-blast/primertool.cgi"):
            return self.primer(method, pairs)
        if method == "GET" and "/nucleotide/" in path:
            return self.nucleotide_page(urllib.parse.unquote(path.rsplit("/nucleotide/", 1)[1]), dict(pairs))
        self.answer(404, "not found")

    def nucleotide_page(self, accession, form):
        if form.get("report") != "genbank":
            return self.answer(400, "report=genbank expected")
        name = accession.replace("&", "&amp;").replace("<", "&lt;")
        self.answer(200, '<html><head><title>%s GenBank</title></head><body style="background:#00a000">'
                         '<h1>%s</h1></body></html>' % (name, name))

    def blast(self, pairs):
        state = self.server.state
        options = state.options
        form = dict(pairs)
        if form.get("CMD") == "Put":
            keys = [key for key, _ in pairs]
            if keys[:len(PUT_KEYS)] != PUT_KEYS or keys[-1] != "QUERY":
                return self.answer(400, "unexpected keys %s" % keys)
            rid = state.next_id("R")
            query = os.path.join(state.work, rid + ".fa")
            with open(query, "w") as handle:
                handle.write(form["QUERY"])
            archive = os.path.join(state.work, rid + ".asn")
            task = {"megablast": "megablast", "plain": "blastn"}.get(form["SERVICE"], "megablast")
            subprocess.run(["blastn", "-task", task, "-query", query, "-db", options.database,
                            "-evalue", form["EXPECT"], "-word_size", form["WORD_SIZE"], "-outfmt", "11",
                            "-out", archive], check=True)
            with state.lock:
                state.jobs[rid] = {"polls": 0, "archive": archive}
            rtoe = "" if options.fault == "nortoe" else "    RTOE = %d\n" % options.rtoe
            return self.answer(200, "<html><!--\nQBlastInfoBegin\n    RID = %s\n%sQBlastInfoEnd\n--></html>" % (rid, rtoe))
        if form.get("CMD") == "Get" and "RID" in form and form.get("VIEW_RESULTS") == "FromRes":
            return self.result_page(form["RID"])
        if form.get("CMD") != "Get" or "RID" not in form or "FORMAT_TYPE" not in form:
            return self.answer(400, "unexpected Get %s" % pairs)
        job = state.jobs.get(form["RID"])
        if job is None:
            return self.answer(200, "QBlastInfoBegin\n Status=UNKNOWN\nQBlastInfoEnd")
        if form["FORMAT_TYPE"] == "HTML":
            with state.lock:
                job["polls"] += 1
                polls = job["polls"]
            if options.fault in ("unknown", "failed"):
                status = options.fault.upper()
            else:
                status = "WAITING" if polls <= options.waiting else "READY"
            return self.answer(200, "<!--\nQBlastInfoBegin\n\tStatus=%s\nQBlastInfoEnd\n-->" % status)
        if options.fault == "result500":
            return self.answer(500, "Internal Server Error")
        outfmt = {"Text": "0", "XML": "5"}.get(form["FORMAT_TYPE"])
        if outfmt is None:
            return self.answer(400, "unknown format")
        text = subprocess.run(["blast_formatter", "-archive", job["archive"], "-outfmt", outfmt],
                              capture_output=True, text=True, check=True).stdout
        self.answer(200, text, "text/plain")

    def result_page(self, rid):
        job = self.server.state.jobs.get(rid)
        if job is None:
            return self.answer(200, "<html><body><p>Results for RID %s not found</p></body></html>" % rid)
        page = subprocess.run(["blast_formatter", "-archive", job["archive"], "-outfmt", "0", "-html"],
                              capture_output=True, text=True, check=True).stdout
        self.answer(200, page)

    def viewer(self, pairs):
        form = dict(pairs)
        if [key for key, _ in pairs] != ["db", "val", "report", "retmode"] or form["db"] != "nucleotide":
            return self.answer(400, "unexpected keys")
        records = read_fasta(self.server.state.options.accessions) if self.server.state.options.accessions else {}
        key = form["val"].split(".")[0]
        if key not in records:
            return self.answer(200, "Nothing has been found\n", "text/plain")
        sequence = records[key]
        if form["report"] == "fasta":
            lines = [sequence[i:i + 70] for i in range(0, len(sequence), 70)]
            return self.answer(200, ">%s %s\r\n%s\r\n" % (form["val"], "stand-in record", "\r\n".join(lines)), "text/plain")
        self.answer(200, "LOCUS       %s %d bp    DNA\nORIGIN\n//\n" % (key, len(sequence)), "text/plain")

    def primer(self, method, pairs):
        state = self.server.state
        options = state.options
        form = dict(pairs)
        if method == "POST":
            keys = [key for key, _ in pairs]
            if keys[:len(PRIMER_KEYS)] != PRIMER_KEYS or keys[-1] != "INPUT_SEQUENCE":
                return self.answer(400, "unexpected keys %s" % keys)
            if options.fault == "primer_error":
                return self.answer(200, '<ul class="msg"><li class="error"><p class="error">Bad template</p></li></ul>')
            if options.fault == "no_primers":
                return self.answer(200, "<p>No primers were found</p>")
            sequence = "".join(line for line in form["INPUT_SEQUENCE"].splitlines() if not line.startswith(">"))
            key = state.next_id("J")
            with state.lock:
                state.jobs[key] = {"polls": 0, "rows": primer3_rows(sequence, int(form["PRIMER_NUM_RETURN"]))}
            return self.answer(200, '<form><input TYPE="hidden" NAME="job_key" VALUE="%s">\n</form>' % key)
        job = state.jobs.get(form.get("job_key", ""))
        if job is None:
            return self.answer(200, "<p>Unknown job</p>")
        if "Cancel" in form:
            job["cancelled"] = True
            return self.answer(200, "<p>Cancelled</p>")
        with state.lock:
            job["polls"] += 1
            polls = job["polls"]
        if polls <= options.waiting:
            return self.answer(200, "<p>Your job is running</p>")
        lines = ["<html><h1>Primer-BLAST : results:",
                 "  Job id=%s<a href=\"primertool.cgi?job_key=%s\">link</a></h1>" % (form["job_key"], form["job_key"])]
        for number, (forward, reverse) in enumerate(job["rows"], 1):
            lines += ["<h2>Primer pair %d</h2><table>" % number, forward, reverse, "</table>"]
        self.answer(200, "\n".join(lines + ["</html>"]))


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--database", default="")
    parser.add_argument("--accessions", default="")
    parser.add_argument("--waiting", type=int, default=1)
    parser.add_argument("--rtoe", type=int, default=0)
    parser.add_argument("--fault", default="none")
    parser.add_argument("--delay", type=float, default=5.0)
    parser.add_argument("--log", default="")
    parser.add_argument("--cert", default="")
    parser.add_argument("--key", default="")
    options = parser.parse_args()
    # The test ends the server with SIGTERM: leaving through SystemExit lets the temporary folder of
    # submitted queries go with it, instead of one folder per run piling up.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    with tempfile.TemporaryDirectory(prefix="ncbi-standin-") as work:
        serve(options, work)


def serve(options, work):
    server = Server(("127.0.0.1", 0), Handler)
    server.state = State(options, work)
    if options.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(options.cert, options.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
