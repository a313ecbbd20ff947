#!/usr/bin/env python3
"""Runs one end-to-end program test and compares what qel did with what the test expects.

Usage: run_program.py QEL_BINARY TEST

TEST is either NAME.qel, whose expectations are in NAME.json beside it, or a NAME.json with no
NAME.qel beside it, which then names its own program file ("program_file") or asks for a run
without one ("no_program"). The format is described in programs/README.md.

qel runs in the test's directory with the program file named relative to it, so that file names
in messages do not depend on where the tree is checked out.

Exit status: 0 when everything matches, 1 when something differs (a readable diff is printed),
2 when the test itself is malformed.
"""

import json
import os
import resource
import signal
import subprocess
import sys
import tempfile
from pathlib import Path

DEFAULT_TIMEOUT = 20.0
KNOWN_KEYS = {
    "args", "stdin", "status", "stdout", "stderr", "stdout_contains", "stderr_contains",
    "timeout", "program_file", "no_program", "log", "memory_limit_mb", "env", "files", "files_after",
    "signal",
}
SKIPPED = 77  # the exit status that tells CTest a test was skipped
SHOWN_LIMIT = 600  # bytes of a stream shown whole; longer ones are shown around the difference


class Malformed(Exception):
    pass


def bytesof(text, what):
    """A JSON string whose characters U+0000..U+00FF each stand for one byte."""
    if not isinstance(text, str):
        raise Malformed(f"{what} must be a string")
    try:
        return text.encode("latin-1")
    except UnicodeEncodeError as err:
        bad = text[err.start]
        raise Malformed(f"{what}: character U+{ord(bad):04X} is not a byte (U+0000..U+00FF)")


def loadtest(path):
    """Returns (directory, command tail, expectations) for the test at path."""
    path = Path(path).resolve()
    if path.suffix == ".qel":
        desc_path, program = path.with_suffix(".json"), path.name
    elif path.suffix == ".json":
        desc_path = path
        sibling = path.with_suffix(".qel")
        program = sibling.name if sibling.exists() else None
    else:
        raise Malformed(f"{path.name}: expected a .qel or .json file")
    if not desc_path.exists():
        raise Malformed(f"{desc_path.name} is missing: every program needs its expectations")
    try:
        desc = json.loads(desc_path.read_text(encoding="utf-8"))
    except (ValueError, UnicodeDecodeError) as err:
        raise Malformed(f"{desc_path.name}: not valid JSON: {err}")
    if not isinstance(desc, dict):
        raise Malformed(f"{desc_path.name}: must hold one JSON object")
    unknown = sorted(set(desc) - KNOWN_KEYS)
    if unknown:
        raise Malformed(f"{desc_path.name}: unknown keys {unknown}")
    status = desc.get("status")
    if "signal" in desc:
        # A run that a signal ends has no exit status of its own.
        name = desc["signal"]
        if status is not None or not isinstance(name, str) or not hasattr(signal, name):
            raise Malformed(f"{desc_path.name}: \"signal\" names a signal such as \"SIGABRT\", "
                            "and then there is no \"status\"")
        status = -getattr(signal, name)
    elif not isinstance(status, int) or isinstance(status, bool) or not 0 <= status <= 255:
        raise Malformed(f"{desc_path.name}: \"status\" is required and must be an integer 0..255")

    args = desc.get("args", [])
    if not isinstance(args, list):
        raise Malformed(f"{desc_path.name}: \"args\" must be a list of strings")
    args = [bytesof(a, "args") for a in args]
    if any(b"\0" in a for a in args):
        raise Malformed(f"{desc_path.name}: an argument cannot hold a zero byte")

    own = "program_file" in desc
    bare = desc.get("no_program", False) is True
    if sum([program is not None, own, bare]) != 1:
        raise Malformed(f"{desc_path.name}: needs exactly one of a .qel beside it, "
                        "\"program_file\", or \"no_program\": true")
    if bare:
        if args:
            raise Malformed(f"{desc_path.name}: \"no_program\" runs qel without any arguments")
        tail = []
    else:
        name = bytesof(desc["program_file"], "program_file") if own else os.fsencode(program)
        tail = [name] + args

    expect = {"status": status}
    for key in ("stdout", "stderr"):
        if key in desc:
            expect[key] = bytesof(desc[key], key)
        part = f"{key}_contains"
        if part in desc:
            if not isinstance(desc[part], list):
                raise Malformed(f"{desc_path.name}: \"{part}\" must be a list of strings")
            expect[part] = [bytesof(s, part) for s in desc[part]]
    expect["stdin"] = bytesof(desc.get("stdin", ""), "stdin")
    env = desc.get("env", {})
    if not isinstance(env, dict):
        raise Malformed(f"{desc_path.name}: \"env\" must map names to strings or null")
    expect["env"] = {os.fsencode(k): None if v is None else bytesof(v, "env") for k, v in env.items()}
    for key in ("files", "files_after"):
        files = desc.get(key)
        if files is None:
            continue
        if not isinstance(files, dict) or any(relpath(k) is None for k in files):
            raise Malformed(f"{desc_path.name}: \"{key}\" must map relative paths to strings or null")
        if key == "files" and any(v is None and not k.endswith("/") for k, v in files.items()):
            raise Malformed(f"{desc_path.name}: a file in \"files\" needs its content")
        expect[key] = {k: None if v is None else bytesof(v, key) for k, v in files.items()}
    if "files_after" in expect and "files" not in expect:
        raise Malformed(f"{desc_path.name}: \"files_after\" needs \"files\" (a private directory)")
    if "log" in desc:
        expect["log"] = bytesof(desc["log"], "log")
    limit = desc.get("memory_limit_mb")
    if limit is not None and (not isinstance(limit, int) or isinstance(limit, bool) or limit <= 0):
        raise Malformed(f"{desc_path.name}: \"memory_limit_mb\" must be a positive integer")
    expect["memory_limit_mb"] = limit
    timeout = desc.get("timeout", DEFAULT_TIMEOUT)
    if not isinstance(timeout, (int, float)) or timeout <= 0:
        raise Malformed(f"{desc_path.name}: \"timeout\" must be a positive number of seconds")
    # Slow builds (sanitizers) stretch every limit by the same factor.
    expect["timeout"] = timeout * float(os.environ.get("QEL_TIMEOUT_SCALE", "1"))
    return path.parent, tail, expect


def relpath(name):
    """The relative path name stands for, or None when it would leave its directory."""
    path = Path(name)
    if not name or path.is_absolute() or ".." in path.parts:
        return None
    return path


def makefiles(folder, files):
    """Fills folder: a name ending in "/" is a directory, any other a file of those bytes."""
    for name, data in files.items():
        path = folder / name
        if name.endswith("/"):
            path.mkdir(parents=True, exist_ok=True)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)


def excerpt(data, start, end):
    shown = repr(data[start:end])
    return ("..." if start > 0 else "") + shown + ("..." if end < len(data) else "")


def showdiff(what, want, got):
    """Prints expected and actual bytes, around the first difference when they are long."""
    at = next((i for i, (a, b) in enumerate(zip(want, got)) if a != b), min(len(want), len(got)))
    print(f"{what} differs at byte {at} (expected {len(want)} bytes, got {len(got)}):")
    if max(len(want), len(got)) <= SHOWN_LIMIT:
        print(f"  expected: {want!r}")
        print(f"  actual:   {got!r}")
    else:
        start = max(0, at - 100)
        print(f"  expected: {excerpt(want, start, at + 200)}")
        print(f"  actual:   {excerpt(got, start, at + 200)}")


def statustext(code):
    if code < 0:
        try:
            return f"killed by {signal.Signals(-code).name}"
        except ValueError:
            return f"killed by signal {-code}"
    return str(code)


def addresslimit(megabytes):
    """A function that caps the child's address space, run in the child before qel starts."""
    def cap():
        size = megabytes << 20
        resource.setrlimit(resource.RLIMIT_AS, (size, size))
    return cap


def check(qel, test, logdir):
    """Runs the test and returns the list of complaints, empty when it passed.

    The diagnostics log goes to a file of its own in logdir, so that no other process adds
    to it while the test runs."""
    folder, tail, expect = loadtest(test)
    command = [os.fsencode(Path(qel).resolve())] + tail
    logfile = Path(logdir) / "voza.log"
    limit = expect["memory_limit_mb"]
    env = os.environb.copy()
    env[b"QEL_LOG"] = os.fsencode(logfile)
    for name, value in expect["env"].items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    if "files" in expect:
        # A private working directory holding the program and the test's files.
        work = Path(logdir) / "work"
        work.mkdir()
        makefiles(work, expect["files"])
        if tail:
            program = folder / os.fsdecode(tail[0])
            if program.exists():
                (work / program.name).write_bytes(program.read_bytes())
        folder = work
    try:
        run = subprocess.run(command, cwd=folder, input=expect["stdin"], capture_output=True,
                             timeout=expect["timeout"], env=env,
                             preexec_fn=addresslimit(limit) if limit else None)
    except OSError as err:
        print(f"cannot run {qel}: {err}")
        return ["start"]
    except subprocess.TimeoutExpired as late:
        print(f"timed out after {expect['timeout']:g} s")
        for name, data in (("stdout", late.stdout), ("stderr", late.stderr)):
            if data:
                print(f"  {name} so far: {excerpt(data, 0, SHOWN_LIMIT)}")
        return ["timeout"]

    complaints = []
    shown = set()
    if run.returncode != expect["status"]:
        print(f"status differs: expected {statustext(expect['status'])}, got {statustext(run.returncode)}")
        complaints.append("status")
    for name, data in (("stdout", run.stdout), ("stderr", run.stderr)):
        if name in expect and data != expect[name]:
            showdiff(name, expect[name], data)
            complaints.append(name)
            shown.add(name)
        for part in expect.get(f"{name}_contains", []):
            if part not in data:
                print(f"{name} does not contain {part!r}")
                complaints.append(f"{name}_contains")
    if "log" in expect:
        logged = logfile.read_bytes() if logfile.exists() else b""
        if logged != expect["log"]:
            showdiff("diagnostics log", expect["log"], logged)
            complaints.append("log")
    for name, want in expect.get("files_after", {}).items():
        path = folder / name
        got = path.read_bytes() if path.is_file() else None
        if got != want:
            if want is None or got is None:
                print(f"file {name}: expected {'none' if want is None else 'one'}, "
                      f"{'found one' if got is not None else 'found none'}")
            else:
                showdiff(f"file {name}", want, got)
            complaints.append("files_after")
    if complaints:
        for name, data in (("stdout", run.stdout), ("stderr", run.stderr)):
            if name not in shown:
                print(f"actual {name}: {excerpt(data, 0, SHOWN_LIMIT)}")
    return complaints


def main(argv):
    if len(argv) != 3:
        print("usage: run_program.py QEL_BINARY TEST", file=sys.stderr)
        return 2
    try:
        if os.environ.get("QEL_SANITIZED") and loadtest(argv[2])[2]["memory_limit_mb"]:
            # The sanitizers reserve far more address space than any limit a test would set.
            print("skipped: a memory limit cannot be set under the sanitizers")
            return SKIPPED
        with tempfile.TemporaryDirectory(prefix="qel-test-") as logdir:
            complaints = check(argv[1], argv[2], logdir)
    except Malformed as err:
        print(f"malformed test: {err}")
        return 2
    if complaints:
        print(f"FAILED: {Path(argv[2]).name}: {', '.join(complaints)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
