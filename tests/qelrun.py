"""Running qel from the Python tests: through pipes, or with standard input or standard error on
a pseudo-terminal. Every run gets a private diagnostics log (QEL_LOG) in a directory of its own.
"""

import fcntl
import os
import pty
import subprocess
import tempfile
import termios
import tty

# The status of an error report and of a usage error.
REPORT, USAGE = 128, 1


class Qel:
    """One qel binary and a private directory for its logs and files; use with `with`."""

    def __init__(self, binary):
        self.binary = os.path.abspath(binary)

    def __enter__(self):
        self.folder = tempfile.TemporaryDirectory(prefix="qel-test-")
        self.dir = self.folder.name
        self.env = dict(os.environ, QEL_LOG=os.path.join(self.dir, "voza.log"))
        return self

    def __exit__(self, *exc):
        self.folder.cleanup()

    def write(self, name, data):
        """Writes a file into the private directory and answers its path."""
        path = os.path.join(self.dir, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def run(self, args, stdin=b"", **extra):
        """Runs qel with pipes on all three streams: (status, stdout, stderr)."""
        done = subprocess.run([self.binary] + list(args), input=stdin, capture_output=True,
                              env=self.env, cwd=self.dir, **extra)
        return done.returncode, done.stdout, done.stderr

    def spawn_term(self, args, on_term, raw):
        """Starts qel with the streams named in `on_term` ("stdin", "stdout", "stderr") on the
        slave side of a fresh pseudo-terminal, the others on pipes. `raw` turns off the
        terminal's line-end translation and signal keys. With standard input on it, the
        terminal is qel's controlling terminal, so that Ctrl-C written to the master signals
        qel's foreground process group. Answers (process, master fd)."""
        master, slave = pty.openpty()
        if raw:
            tty.setraw(slave)
        streams = {name: (slave if name in on_term else subprocess.PIPE)
                   for name in ("stdin", "stdout", "stderr")}
        control = "stdin" in on_term

        def take_terminal():
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        proc = subprocess.Popen([self.binary] + list(args), env=self.env, cwd=self.dir,
                                start_new_session=control,
                                preexec_fn=take_terminal if control else None, **streams)
        os.close(slave)
        return proc, master


def drain(fd):
    """Everything readable from a pty master until the other side is closed."""
    out = b""
    while True:
        try:
            chunk = os.read(fd, 65536)
        except OSError:  # EIO: every slave descriptor is closed
            break
        if not chunk:
            break
        out += chunk
    os.close(fd)
    return out
