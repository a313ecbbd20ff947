#!/usr/bin/env python3
"""The interactive session `qel -i [file]`: through a pipe (plain line reading) and on a terminal
(line editing), definitions kept, expressions checked and printed, an error's report and the
session going on, end of input and ":q", the file loaded first, Ctrl-C stopping an evaluation.

usage: session_test.py QEL
"""
import os
import resource
import select
import sys
import termios
import unittest

from qelrun import REPORT, Qel, drain

QEL = sys.argv[1]


def report(kind, mesg, name=None):
    return ("\x1b[mError.\n Type: %s\n%s%s\n\\/\n" % (kind, " Name: %s\n" % name if name else "", mesg)).encode()


ALIVE_SQ = report("Alive", "Alive [sq] referenced by [TOP] but not defined.", "sq")

# (what, file or None, session input, stdout, stderr); every session ends with status 0.
CASES = [
    ("definitions, expressions, an error and recovery, end of input",
     None,
     b"double\\n\\n*2\ndouble 21\nfoo 1\n2+3\nV 1 2\n[ab]\ndouble(double 1)",
     b"42\n5\n(V1 2)\n[ab]\n4\n",
     report("Alive", "Alive [foo] referenced by [TOP] but not defined.", "foo")),
    ("a later definition replaces an earlier one; several on one line",
     None,
     b"val\\1\nval\nval\\2,inc\\n\\n+1\ninc val\n",
     b"1\n3\n", b""),
    ("an expression's own definitions serve that line only",
     None,
     b"sq 3,sq\\x\\x*x\nsq 4\n",
     b"9\n", ALIVE_SQ),
    ("a report of every stage, each followed by the next line",
     None,
     b"(1+2\n1\nx+1\n2\nloop,loop\\loop\n3\nH\n[\\]\\a\\a\n4\n",
     b"1\n2\n3\nH\n4\n",
     report("Match", "Match[,,,,,]Right dangling parenthesis.")
     + report("Local", "Local variable x unbound.")
     + report("Cycle", "Cycle detected on function [loop].", "loop")
     + report("Built", "Built in function [\\] cannot be re-defined.")),
    ("blank lines are skipped; :q ends the session and what follows is never read",
     None,
     b"\n   \n1+1\n  :q  \n2+2\n",
     b"2\n", b""),
    ("the file's definitions come first; its entry is not run",
     b"H,\nsq\\x\\x*x,\ncube\\x\\x*(sq x)",
     b"cube 3\nsq\\x\\0\ncube 3\n",
     b"27\n0\n", b""),
]


class Session(unittest.TestCase):
    def test_through_a_pipe(self):
        with Qel(QEL) as q:
            for what, program, lines, out, err in CASES:
                with self.subTest(what):
                    args = ["-i"]
                    if program is not None:
                        args.append(q.write("p.qel", program))
                    self.assertEqual(q.run(args, stdin=lines), (0, out, err))

    def test_a_file_that_fails_ends_the_session(self):
        with Qel(QEL) as q:
            q.write("bad.qel", b"x\\(")
            status, out, err = q.run(["-i", "bad.qel"], stdin=b"1+1\n")
            self.assertEqual((status, out), (REPORT, b""))
            self.assertEqual(err, report("Match", "Match[,,,,a]Right dangling parenthesis."))
            status, out, err = q.run(["-i", "missing.qel"], stdin=b"1+1\n")
            self.assertEqual((status, out, err),
                             (REPORT, b"Error.\n", b" Type: Start\n Name: \"missing.qel\"\nCould not read program file.\n\\/\n"))

    @unittest.skipIf(os.environ.get("QEL_SANITIZED"), "the sanitizers need far more address space")
    def test_running_out_of_memory_ends_only_the_evaluation(self):
        def cap():
            size = 256 << 20
            resource.setrlimit(resource.RLIMIT_AS, (size, size))

        with Qel(QEL) as q:
            status, out, err = q.run(["-i"], stdin=b"list\\n\\J n (list(n+1))\nlist 0 0\n6*7\n", preexec_fn=cap)
            self.assertEqual((status, out), (0, b"42\n"))
            self.assertEqual(err, report("Memory", "The program ran out of memory."))

    def test_on_a_terminal(self):
        """Line editing reads the lines; Ctrl-C stops a running evaluation, not the session;
        Ctrl-D on an empty line ends it."""
        with Qel(QEL) as q:
            proc, master = q.spawn_term(["-i"], on_term=("stdin", "stdout", "stderr"), raw=False)
            seen = b""

            def wait_for(cond):
                nonlocal seen
                # Keep the terminal's output flowing while waiting; the pause only paces the poll.
                while not cond():
                    if select.select([master], [], [], 0.01)[0]:
                        seen += os.read(master, 65536)

            # Each line is typed once the prompt is there and line editing has switched the
            # terminal out of line mode: the switch may drop what was typed ahead.
            def editing():
                return not termios.tcgetattr(master)[3] & termios.ICANON

            def prompt_after(mark):
                return lambda: -1 < seen.rfind(mark) < seen.rfind(b"qel> ") and editing()

            wait_for(lambda: b"qel> " in seen and editing())
            os.write(master, b"double\\n\\n*2\n")
            wait_for(prompt_after(b"*2"))
            os.write(master, b"double 21\n")
            wait_for(prompt_after(b"42"))
            os.write(master, b"spin\\n\\spin n\n")
            wait_for(prompt_after(b"spin n"))
            os.write(master, b"spin 0\n")
            # Ctrl-C once the evaluation runs, in a child process of the session.
            children = "/proc/%d/task/%d/children" % (proc.pid, proc.pid)

            def running():
                with open(children) as f:
                    return bool(f.read().strip())

            wait_for(running)
            os.write(master, b"\x03")
            wait_for(prompt_after(b"Interrupted."))
            os.write(master, b"2+3\n")
            wait_for(prompt_after(b"5"))
            os.write(master, b"\x04")
            seen += drain(master)
            proc.wait()
            self.assertEqual(proc.returncode, 0)
            # The terminal echoes what is typed, "^C" included, around the values.
            lines = seen.replace(b"\r", b"").split(b"\n")
            self.assertEqual([line for line in lines if line in (b"42", b"5") or b"Interrupted" in line],
                             [b"42", b"^CInterrupted.", b"5"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
