#!/usr/bin/env python3
"""Every command Readweaver handles must be reachable by a person.

The handled commands are read from the program's sources: the project window's command table
(Main/Application/ProjectCommands/CommandRegistration.cpp) and the case labels and comparisons of
every command handler (HandleCommand and its kin) that test the handler's command argument. A
command is reached when a menu item or dialog item of the resources carries it ("Title#N"), when a
text in the code does (a menu built at run time), or when the code names it anywhere outside a
handler, an enabling function, the command table and its own definition: a control's click
command, a key, a contextual menu, a caller.

What is handled and reached by no road stands in the exceptions file, each with its reason; the
check fails for a handled command that is reached by nothing and not listed there, and for a
listed command that is now reached or no longer handled, so that the list only ever shrinks to what
is true.

    command_reachability.py <source root> <exceptions file> [--list]
"""

import pathlib
import re
import sys

HANDLER = re.compile(r"^(Handle\w*Commands?|HandleMenuCommand|HandleSummaryCommand|Do\w*Command|Dispatch\w*Command)$")
ENABLING = re.compile(r"Enabl|UpdateMenu|SetUpMenus")
# Lists that name commands without sending any: the commands after which a trace window scrolls
# home, the views whose command the contig editor remembers, the project commands always enabled.
NOT_ROADS = re.compile(r"\b(kScrollHomeCommands|kViewCommands|\w*Enabled\w*)\s*\[\s*\]\s*=\s*\{")
DEFINITION = re.compile(r"(?<![=!<>+\-*/%&|^])\b([A-Za-z_]\w*)\s*=\s*(\d+)L?\b(?!\s*[=.])")
FUNCTION = re.compile(r"(?:\b[\w:<>,*&\s]+?\b)?(?:(\w+)::)?(~?\w+)\s*\(([^()]*(?:\([^()]*\)[^()]*)*)\)\s*(?:const\s*)?(?:override\s*)?(?:noexcept\s*)?\{")
CASE = re.compile(r"\bcase\s+([^:;?]+?)\s*:(?!:)")
SWITCH = re.compile(r"\bswitch\s*\(\s*(\w+)\s*\)\s*\{")
COMMAND_NAME = re.compile(r"^(?:k?[Cc]md|kCommand|\w*Command\b)")
TOKEN = re.compile(r"\b(?:std::int16_t\(|long\(|SInt16\()?((?:\w+::)*[A-Za-z_]\w*|\d+)L?\b")


def strip(text):
    """The code with comments and string literals blanked out (lines kept), and the strings."""
    out, strings = [], []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            # A character literal after a digit is a digit separator, never a quote.
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            strings.append(text[i + 1:j])
            out.append(c + " " * (j - i - 1) + c if j < n else "")
            i = j + 1
        elif text.startswith('R"(', i):
            j = text.find(')"', i)
            j = n if j < 0 else j + 2
            strings.append(text[i + 3:j - 2])
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out), strings


def body_end(code, open_brace):
    depth = 0
    for i in range(open_brace, len(code)):
        if code[i] == "{":
            depth += 1
        elif code[i] == "}":
            depth -= 1
            if depth == 0:
                return i
    return len(code)


class Sources:
    def __init__(self, root):
        self.root = root
        self.files = {}
        for path in sorted((root / "Main").rglob("*")):
            if path.suffix not in (".cpp", ".h") or not path.is_file():
                continue
            parts = path.relative_to(root).parts
            if "tests" in parts or "fuzz" in parts or "External" in parts:
                continue
            code, strings = strip(path.read_text(encoding="utf-8", errors="replace"))
            self.files[path.relative_to(root).as_posix()] = (code, strings)
        # Named constants: every definition of a name, with the file that holds it.
        self.constants = {}
        for name, (code, _) in self.files.items():
            for match in DEFINITION.finditer(code):
                self.constants.setdefault(match.group(1), []).append((name, int(match.group(2))))

    def value(self, expression, where):
        """The number an expression of a case label or comparison stands for, or None."""
        expression = expression.strip()
        expression = re.sub(r"^(?:std::int16_t|long|SInt16|static_cast<long>)\((.*)\)$", r"\1", expression).strip()
        if re.fullmatch(r"\d+L?", expression):
            return int(expression.rstrip("L"))
        if not re.fullmatch(r"(?:\w+::)*\w+", expression):
            return None
        name = expression.split("::")[-1]
        found = self.constants.get(name, [])
        if not found:
            return None
        values = {value for _, value in found}
        if len(values) == 1:
            return values.pop()
        # The same name in several classes: the definition beside the use wins.
        stem = where.rsplit(".", 1)[0]
        for file, value in found:
            if file == where or file.rsplit(".", 1)[0] == stem:
                return value
        return None

    def functions(self, code):
        """(name, parameters, start, end) of every function body in a file."""
        for match in FUNCTION.finditer(code):
            name = match.group(2)
            if name in ("if", "for", "while", "switch", "catch", "return"):
                continue
            start = match.end() - 1
            yield name, match.group(3), match.start(), body_end(code, start)


def handled_and_excluded(sources):
    """The handled commands with a place for each, and per file the spans that never count as a road."""
    handled = {}
    names = {}
    excluded = {}
    def handles(expression, value, place):
        handled.setdefault(value, place)
        if not re.fullmatch(r"\d+L?", expression.strip()):
            names.setdefault(value, set()).add(expression.strip().split("::")[-1].rstrip(")"))
    registration = "Main/Application/ProjectCommands/CommandRegistration.cpp"
    code, _ = sources.files[registration]
    for match in re.finditer(r"table\[(\w+)\]|\bon\((\w+),|\b(\d+)L\b", code):
        expression = match.group(1) or match.group(2) or match.group(3)
        value = sources.value(expression, registration)
        if value is not None:
            handles(expression, value, registration)
    excluded[registration] = [(0, len(code))]
    for name, (code, _) in sources.files.items():
        spans = excluded.setdefault(name, [])
        for function, parameters, start, end in sources.functions(code):
            if ENABLING.search(function):
                spans.append((start, end))
                continue
            if not HANDLER.match(function):
                continue
            spans.append((start, end))
            argument = re.findall(r"\b(\w+)\s*$", parameters.split(",")[0]) if parameters.strip() else []
            if not argument:
                continue
            argument = argument[0]
            body = code[start:end]
            for switch in SWITCH.finditer(body):
                if switch.group(1) != argument:
                    continue
                open_brace = switch.end() - 1
                close = body_end(body, open_brace)
                depth = 0
                i = open_brace
                for case in CASE.finditer(body, open_brace, close):
                    depth = body.count("{", open_brace, case.start()) - body.count("}", open_brace, case.start())
                    if depth != 1:
                        continue
                    value = sources.value(case.group(1), name)
                    if value is not None:
                        handles(case.group(1), value, f"{name} {function}")
            for compare in re.finditer(rf"\b{argument}\s*[!=]=\s*((?:\w+::)*\w+)|((?:\w+::)*\w+)\s*[!=]=\s*{argument}\b", body):
                expression = compare.group(1) or compare.group(2)
                value = sources.value(expression, name)
                if value is not None:
                    handles(expression, value, f"{name} {function}")
        for match in NOT_ROADS.finditer(code):
            spans.append((match.start(), body_end(code, match.end() - 1)))
    return handled, names, excluded


def reached(sources, excluded, names):
    """Where each handled command is reached. A name counts when a handler uses it for that
    command or when it is named as a command: the same number under another name (an error code,
    a resource id) is no road."""
    roads = {}
    for path in sorted((sources.root / "Main" / "Resources").glob("*.rwr")):
        for number in re.findall(r'pstring\s+"[^"\n]*#(\d+)', path.read_text(encoding="utf-8", errors="replace")):
            roads.setdefault(int(number), f"Main/Resources/{path.name}")
    for name, (code, strings) in sources.files.items():
        for text in strings:
            for number in re.findall(r"#(\d+)\b", text):
                roads.setdefault(int(number), f"{name} (a text)")
        # A control given its command, wherever that happens (a button that changes its command
        # when clicked is given the next one inside the handler).
        for match in re.finditer(r"\bSetClickCommand\(\s*([^()]+?)\s*\)", code):
            value = sources.value(match.group(1), name)
            if value in names:
                roads.setdefault(value, name)
        # A caller: whatever it hands to a command handler, a handler passing one on included, and
        # what the application tells every open window (TellEveryDirector).
        for match in re.finditer(r"\b(?:(?:Handle|Do|Post|Send|Broadcast|Dispatch)\w*Command|Tell\w*Director)\w*\(([^;{}]*?)\)\s*[;:)]", code):
            for token in TOKEN.findall(match.group(1)):
                value = sources.value(token, name)
                if value in names:
                    roads.setdefault(value, name)
        spans = excluded.get(name, [])
        for match in TOKEN.finditer(code):
            at = match.start()
            if any(start <= at < end for start, end in spans):
                continue
            token = match.group(1)
            # A definition names the number; it does not send it.
            rest = code[match.end():match.end() + 16]
            if re.match(r"\s*=\s*\d", rest) or re.match(r"\s*=(?!=)", rest) and not token[0].isdigit():
                continue
            before = code[max(0, at - 64):at]
            if re.search(r"\bcase\s+$", before):
                continue
            if token[0].isdigit() and re.search(r"\w\s*(?<![=!<>])=\s*$", before):
                continue
            value = sources.value(token, name)
            if value not in names:
                continue
            short = token.split("::")[-1]
            if token[0].isdigit() or short in names[value] or COMMAND_NAME.search(short):
                roads.setdefault(value, name)
    return roads


def read_exceptions(path):
    listed = {}
    for line in pathlib.Path(path).read_text(encoding="utf-8").splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        number, _, reason = line.partition(" ")
        listed[int(number)] = reason.strip()
    return listed


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    sources = Sources(pathlib.Path(argv[1]))
    handled, names, excluded = handled_and_excluded(sources)
    roads = reached(sources, excluded, {command: names.get(command, set()) for command in handled})
    unreached = {command: where for command, where in handled.items() if command not in roads}
    exceptions = read_exceptions(argv[2])
    if "--list" in argv:
        for command in sorted(unreached):
            print(command, unreached[command])
        return 0
    failures = []
    for command in sorted(unreached):
        if command not in exceptions:
            failures.append(f"{command}: handled in {unreached[command]}, but no menu item, control, key or caller reaches it")
    for command in sorted(exceptions):
        if not exceptions[command]:
            failures.append(f"{command}: listed without a reason")
        if command not in handled:
            failures.append(f"{command}: listed, but nothing handles it any more; take it off the list")
        elif command in roads:
            failures.append(f"{command}: listed, but {roads[command]} reaches it now; take it off the list")
    print(f"{len(handled)} commands handled, {len(unreached)} reached by no road, {len(exceptions)} listed")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
