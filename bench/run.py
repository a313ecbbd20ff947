#!/usr/bin/env python3
"""Runs the same workloads in qel and in CPython and compares them.

Usage: bench/run.py [--qel build/qel] [--python /usr/bin/python3] [--runs 5] [--timeout 300]
                    [workload ...]

Each workload is a qel program (bench/NAME.qel) and a Python script doing the same work
(bench/NAME.py). Both run RUNS times, alternating (and swapping which goes first every round),
and the table shows each median wall-clock time and the ratio qel/CPython. The memory rows show
the median peak resident set size of nfib 20 and nfib 27: the two should be close, since the
deeper run does much more work but holds little more at any time. Beside each ratio, the qel
program's reduction steps per second: its step count from one more run under `qel --stats`,
divided by its median time.

Peak memory is measured by GNU time (/usr/bin/time -f %M): the rusage that the harness could read
itself would also count its own pages, which a child carries until it starts the program.

Every program returns a known value whose low byte is its exit status, and a run that exits
with another status, crashes or times out marks that row "failed": qel may not support
everything yet. Run by hand, after `make`; CI does not run it.
"""

import argparse
import math
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
GNUTIME = "/usr/bin/time"


def nfib(k):
    a, b = 1, 1
    for _ in range(k - 1):
        a, b = b, a + b
    return b if k >= 1 else 1


# name, qel program, Python script with its arguments, expected exit status, whether peak
# memory is measured
WORKLOADS = {
    "nfib": ("nfib 27", "nfib.qel", ["nfib.py", "27"], nfib(27) % 256, True),
    "fact": ("fact 3000", "fact.qel", ["fact.py"], math.factorial(3000) % 1000000007 % 256, False),
    "fact20k": ("fact 20000", "fact20k.qel", ["fact20k.py"], math.factorial(20000) % 1000000007 % 256, False),
    "list": ("list 1e6", "list.qel", ["list.py"], 500000500000 % 256, False),
    "count": ("count 1e6", "count.qel", ["count.py"], 1000000 % 256, False),
    "start": ("start", "start.qel", ["start.py"], 0, False),
    "memory": ("nfib 20", "nfib20.qel", ["nfib.py", "20"], nfib(20) % 256, True),
    "jointext": ("join text 1e5", "jointext.qel", ["jointext.py"], 300002 % 256, False),
    "joinpost": ("join bytes 1e5", "joinpost.qel", ["joinpost.py"], 100000 % 256, False),
}


class Failed(Exception):
    pass


def killgroup(pid):
    """Ends a run that took too long, with whatever it started (GNU time runs the program)."""
    try:
        os.killpg(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


def runonce(command, expected, timeout, peak):
    """Runs command once; returns (seconds, peak RSS in KiB or None) or raises Failed."""
    with tempfile.TemporaryFile() as errors, tempfile.NamedTemporaryFile("r") as rss:
        if peak:
            command = [GNUTIME, "-f", "%M", "-o", rss.name] + command
        start = time.perf_counter()
        try:
            child = subprocess.Popen(command, cwd=HERE, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=errors,
                                     start_new_session=True)
        except OSError as err:
            raise Failed(f"cannot start {command[0]}: {err.strerror}")
        timer = threading.Timer(timeout, killgroup, (child.pid,))
        timer.start()
        try:
            child.wait()
        finally:
            timer.cancel()
        seconds = time.perf_counter() - start
        status = child.returncode
        if status == expected:
            # GNU time writes the size last, after a line about a non-zero status.
            return seconds, int(rss.read().split()[-1]) if peak else None
        if seconds >= timeout:
            raise Failed(f"timed out after {timeout:g} s")
        errors.seek(0)
        first = errors.read(200).decode("latin-1").strip().splitlines()
        why = f"status {status}, expected {expected}" if status >= 0 else f"signal {-status}"
        raise Failed(why + (f": {first[0]}" if first else ""))


def measure(commands, expected, runs, timeout, peak):
    """Runs every command runs times, alternating; returns per command a list of results or the failure."""
    results = [[] for _ in commands]
    for turn in range(runs):
        order = range(len(commands)) if turn % 2 == 0 else reversed(range(len(commands)))
        for i in order:
            if isinstance(results[i], Failed):
                continue
            try:
                results[i].append(runonce(commands[i], expected, timeout, peak))
            except Failed as failure:
                results[i] = failure
    return results


def seconds(t):
    return f"{t * 1000:.1f} ms" if t < 1 else f"{t:.3f} s"


def megabytes(kib):
    return f"{kib / 1024:.1f} MB"


def stepcount(qel, program, timeout):
    """The reduction steps of one run under qel --stats, or None."""
    try:
        run = subprocess.run([qel, "--stats", program], cwd=HERE, stdin=subprocess.DEVNULL,
                             capture_output=True, timeout=timeout)
    except (OSError, subprocess.TimeoutExpired):
        return None
    for line in run.stderr.decode("latin-1").splitlines():
        words = line.split()
        if len(words) == 2 and words[0] == "steps":
            return int(words[1])
    return None


def rate(steps, times):
    if steps is None or isinstance(times, Failed) or not times:
        return ""
    per = steps / statistics.median(times)
    return f"{per / 1e6:.1f} M/s"


def row(label, qel, python, shape, extra=""):
    """One table line: the two medians (or the failure), their ratio and what extra says."""
    cells, medians, notes = [], [], []
    for side, result in (("qel", qel), ("CPython", python)):
        if isinstance(result, Failed):
            cells.append("failed")
            medians.append(None)
            notes.append(f"{side}: {result}")
        else:
            medians.append(statistics.median(result))
            cells.append(shape(medians[-1]))
    ratio = f"{medians[0] / medians[1]:.2f}" if None not in medians and medians[1] > 0 else "-"
    print(f"{label:<18} {cells[0]:<14} {cells[1]:<14} {ratio:<12} {extra}".rstrip())
    for note in notes:
        print(f"{'':<18} {note}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--qel", default=str(HERE.parent / "build" / "qel"))
    parser.add_argument("--python", default="/usr/bin/python3")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--timeout", type=float, default=300.0, help="seconds per run")
    parser.add_argument("workloads", nargs="*",
                        help=f"which to run, of {', '.join(WORKLOADS)} (default: all)")
    opts = parser.parse_args()
    unknown = [w for w in opts.workloads if w not in WORKLOADS]
    if unknown:
        parser.error(f"unknown workloads {unknown}; choose from {list(WORKLOADS)}")
    chosen = opts.workloads or list(WORKLOADS)
    qel = str(Path(opts.qel).resolve())
    if not os.access(qel, os.X_OK):
        print(f"note: no qel binary at {qel}; run `make` first", file=sys.stderr)

    print(f"{opts.runs} runs each, medians; qel: {qel}; CPython: {opts.python}")
    print(f"{'workload':<18} {'qel':<14} {'CPython':<14} {'qel/CPython':<12} qel steps")
    memory = {}
    for key in chosen:
        label, program, script, expected, peak = WORKLOADS[key]
        peak = peak and os.access(GNUTIME, os.X_OK)
        qelrun, pyrun = measure([[qel, program], [opts.python] + script], expected,
                                opts.runs, opts.timeout, peak)
        peaks = [r if isinstance(r, Failed) else [kib for _, kib in r] for r in (qelrun, pyrun)]
        times = [r if isinstance(r, Failed) else [t for t, _ in r] for r in (qelrun, pyrun)]
        if peak:
            memory[label] = peaks
        if key != "memory":
            row(label, times[0], times[1], seconds, rate(stepcount(qel, program, opts.timeout), times[0]))
    if not os.access(GNUTIME, os.X_OK):
        print(f"peak RSS: not measured, {GNUTIME} is missing (Debian package time)")
    for label in ("nfib 20", "nfib 27"):
        if label in memory:
            row(f"peak RSS {label}", memory[label][0], memory[label][1], megabytes)
    return 0


if __name__ == "__main__":
    sys.exit(main())
