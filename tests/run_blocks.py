#!/usr/bin/env python3
"""Runs the qel programs of a Markdown file and compares each with what the text says of it.

usage: run_blocks.py QEL_BINARY FILE.md

Blocks. A fenced block (a line of three backquotes at the start of the line, up to the next such
line) runs when its info string starts with `qel`; every other block is left alone.

    ```qel [arg0 arg1 ...]     the content is a program file, run as `qel FILE arg0 arg1 ...`
    ```qel-session             a session, run as `qel -i`: each line that starts with "> " is typed
                               (without the "> "), every other line is the next line of output

What the block does is stated by the lines right after it (blank lines may stand between), each
at most once, in any order:

    Input:          followed by a fenced block: the standard input
    Output:         followed by a fenced block: the exact standard output
    Error:          followed by a fenced block: the exact standard error, colour escapes removed
    Exit status: N  the exit status (text after the number is free)

Unstated, the output is not compared (a session's is its own lines), the error must be empty, so
a block that states nothing must still run without a report, and the status is not compared (a
session's must be 0). Exit status 128 and no "Error:" fails, since a report is always written.

Each block runs in a fresh private directory, with a private diagnostics log (QEL_LOG). Exit
status: 0 when every block does what its text says, 1 when one does not (each difference is
printed with the block's line number), 2 when the file is malformed (an info string that starts
with `qel` but names no kind of block, a statement without its block, an unclosed fence).
"""

import os
import re
import subprocess
import sys
import tempfile

FENCE = "```"
ESCAPE = re.compile(rb"\x1b\[[0-9;]*m")
STATUS = re.compile(r"^Exit status: (\d+)\b")
LABELS = {"Input:": "stdin", "Output:": "stdout", "Error:": "stderr"}


class Malformed(Exception):
    pass


def fenced(lines, at):
    """The block whose opening fence is lines[at]: (info string, content lines, index after it)."""
    info = lines[at][len(FENCE):].strip()
    for end in range(at + 1, len(lines)):
        if lines[end].rstrip() == FENCE:
            return info, lines[at + 1:end], end + 1
    raise Malformed(f"line {at + 1}: the block is never closed")


def blocks(text):
    """Every runnable block: dicts with line, kind, args, content and what is stated of it."""
    lines = text.split("\n")
    found = []
    i = 0
    while i < len(lines):
        if not lines[i].startswith(FENCE):
            i += 1
            continue
        start = i
        info, content, i = fenced(lines, i)
        words = info.split()
        if not words or not words[0].startswith("qel"):
            continue
        if words[0] not in ("qel", "qel-session") or (words[0] == "qel-session" and len(words) > 1):
            raise Malformed(f"line {start + 1}: unknown block `{info}` (qel [args] or qel-session)")
        block = {"line": start + 1, "kind": words[0], "args": words[1:], "content": content}
        # The statements that follow.
        while i < len(lines):
            line = lines[i].strip()
            if not line:
                i += 1
                continue
            if line in LABELS:
                key = LABELS[line]
                j = i + 1
                while j < len(lines) and not lines[j].strip():
                    j += 1
                if j == len(lines) or not lines[j].startswith(FENCE):
                    raise Malformed(f"line {i + 1}: `{line}` must be followed by a fenced block")
                _, stated, i = fenced(lines, j)
            elif STATUS.match(line):
                key, stated = "status", int(STATUS.match(line).group(1))
                i += 1
            else:
                break
            if key in block:
                raise Malformed(f"line {i}: the block of line {start + 1} has two statements of {key}")
            block[key] = stated
        found.append(block)
    return found


def joined(lines):
    """Lines of a block as bytes, each ending in a line break; each character stands for its UTF-8."""
    return "".join(line + "\n" for line in lines).encode("utf-8")


def runblock(qel, block):
    """Runs one block; answers the list of differences, empty when it does what is stated."""
    with tempfile.TemporaryDirectory(prefix="qel-block-") as folder:
        env = dict(os.environ, QEL_LOG=os.path.join(folder, "voza.log"))
        if block["kind"] == "qel":
            with open(os.path.join(folder, "block.qel"), "wb") as f:
                f.write(joined(block["content"]))
            command = [qel, "block.qel"] + block["args"]
            stdin = joined(block["stdin"]) if "stdin" in block else b""
            want_out = joined(block["stdout"]) if "stdout" in block else None
            want_status = block.get("status")
        else:
            command = [qel, "-i"]
            typed = [line[2:] for line in block["content"] if line.startswith("> ")]
            shown = [line for line in block["content"] if not line.startswith("> ")]
            if "stdin" in block or "stdout" in block:
                raise Malformed(f"line {block['line']}: a session states its input and output in its lines")
            stdin, want_out, want_status = joined(typed), joined(shown), block.get("status", 0)
        done = subprocess.run(command, input=stdin, capture_output=True, cwd=folder, env=env)
    want_err = joined(block["stderr"]) if "stderr" in block else b""
    if want_status == 128 and "stderr" not in block:
        raise Malformed(f"line {block['line']}: exit status 128 comes with a report: state it under Error:")
    got_err = ESCAPE.sub(b"", done.stderr)
    differences = []
    if want_status is not None and done.returncode != want_status:
        differences.append(f"exit status {done.returncode}, stated {want_status}")
    if want_out is not None and done.stdout != want_out:
        differences.append(f"standard output {done.stdout!r}, stated {want_out!r}")
    if got_err != want_err:
        differences.append(f"standard error {got_err!r}, stated {want_err!r}")
    return differences


def main(argv):
    if len(argv) != 3:
        print("usage: run_blocks.py QEL_BINARY FILE.md", file=sys.stderr)
        return 2
    qel, path = os.path.abspath(argv[1]), argv[2]
    try:
        with open(path, encoding="utf-8") as f:
            found = blocks(f.read())
        failed = 0
        for block in found:
            differences = runblock(qel, block)
            for difference in differences:
                print(f"{path}:{block['line']}: {difference}")
            failed += bool(differences)
    except Malformed as err:
        print(f"{path}: malformed: {err}")
        return 2
    print(f"{os.path.basename(path)}: {len(found) - failed} blocks as stated, {failed} not")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
