#!/usr/bin/env python3
"""Sockets end to end, on the loopback address only: the example echo server serving the example
client a megabyte, and staying up when clients vanish mid-transfer; the client noticing a wrong or
vanishing echo; a UDP round trip between two qel sockets; getaddrinfo of "localhost" walked through
ai_next with the field offsets read from the record description "_".

Ports are picked free by binding to port 0 and passed to the programs; a program that cannot bind
its port (status 2, someone took it in between) is run again on another. Every wait is bounded:
sockets have time-outs, loops have a fixed number of rounds, and every process started here is
stopped before its test ends.

usage: sockets_test.py QEL SOURCE_DIR
"""
import os
import socket
import subprocess
import sys
import threading
import time
import unittest

from qelrun import Qel

QEL, SOURCE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
SERVER = os.path.join(SOURCE, "examples", "echo_server.qel")
CLIENT = os.path.join(SOURCE, "examples", "echo_client.qel")
PROGRAMS = os.path.join(SOURCE, "tests", "sock")
LOOPBACK = "127.0.0.1"
# Only a guard against a run that hangs; no test judges speed. Sanitized builds run slower.
GUARD = 60 * int(os.environ.get("QEL_TIMEOUT_SCALE", "1"))
BIND_FAILED = 2
TRIES = 5


def free_port():
    with socket.socket() as s:
        s.bind((LOOPBACK, 0))
        return s.getsockname()[1]


def connect(port):
    return socket.create_connection((LOOPBACK, port), timeout=GUARD)


class EchoServer:
    """The example echo server on a free port, listening when `with` hands it over."""

    def __init__(self, q):
        self.q = q

    def __enter__(self):
        for _ in range(TRIES):
            self.port = free_port()
            self.proc = subprocess.Popen([QEL, SERVER, str(self.port)], env=self.q.env, cwd=self.q.dir,
                                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            # A connection that is opened and closed at once: the server takes it as a client that
            # sends nothing.
            for _ in range(1000):
                if self.proc.poll() is not None:
                    break
                try:
                    connect(self.port).close()
                    return self
                except ConnectionRefusedError:
                    time.sleep(0.01)
            self.stop()
            if self.proc.returncode != BIND_FAILED:
                raise AssertionError("the echo server never listened: status %r" % self.proc.returncode)
        raise AssertionError("no free port in %d tries" % TRIES)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
        try:
            self.proc.communicate(timeout=GUARD)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.communicate()

    def __exit__(self, *exc):
        self.stop()

    def running(self):
        return self.proc.poll() is None


def echo_client(q, port, *more):
    return subprocess.run([QEL, CLIENT, str(port)] + list(more), env=q.env, cwd=q.dir,
                          capture_output=True, timeout=GUARD)


def run_with_port(q, program):
    """Runs a program that binds the port given as its argument, on another port if it could not."""
    for _ in range(TRIES):
        done = subprocess.run([QEL, program, str(free_port())], env=q.env, cwd=q.dir, capture_output=True,
                              timeout=GUARD)
        if done.returncode != BIND_FAILED:
            return done
    raise AssertionError("no free port in %d tries" % TRIES)


class FakeServer:
    """A one-connection server in a thread; `serve(conn)` does what it likes with the client."""

    def __init__(self, serve):
        self.listener = socket.socket()
        self.listener.bind((LOOPBACK, 0))
        self.listener.listen(1)
        self.listener.settimeout(GUARD)
        self.port = self.listener.getsockname()[1]
        self.thread = threading.Thread(target=self.run, args=(serve,))

    def run(self, serve):
        conn, _ = self.listener.accept()
        with conn:
            conn.settimeout(GUARD)
            serve(conn)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.thread.join(GUARD)
        self.listener.close()


def receive_exactly(conn, size):
    got = b""
    while len(got) < size:
        part = conn.recv(size - len(got))
        if not part:
            break
        got += part
    return got


class Sockets(unittest.TestCase):
    def test_echo_of_a_megabyte_and_clients_that_vanish(self):
        with Qel(QEL) as q, EchoServer(q) as server:
            done = echo_client(q, server.port)
            self.assertEqual((done.returncode, done.stdout, done.stderr), (0, b"", b""))

            # The echo itself, checked here as well, not only by the client.
            data = os.urandom(200_000)
            with connect(server.port) as c:
                echoed = b""
                for at in range(0, len(data), 20_000):
                    c.sendall(data[at:at + 20_000])
                    echoed += receive_exactly(c, 20_000)
            self.assertEqual(echoed, data)

            # A client that sends without reading until the server is stuck writing back, then
            # goes away with a reset; another that closes with its echo unread.
            with connect(server.port) as c:
                c.setblocking(False)
                for _ in range(100_000):
                    try:
                        c.send(b"x" * 65536)
                    except BlockingIOError:
                        break
                c.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\1\0\0\0\0\0\0\0")
            with connect(server.port) as c:
                c.setblocking(False)
                try:
                    c.send(b"y" * 300_000)
                except BlockingIOError:
                    pass

            done = echo_client(q, server.port, "100000")
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertTrue(server.running())

    def test_client_notices_a_wrong_or_vanishing_echo(self):
        def corrupt(conn):
            chunk = receive_exactly(conn, 16384)
            conn.sendall(chunk[:-1] + bytes([chunk[-1] ^ 1]))

        def vanish(conn):
            receive_exactly(conn, 8192)

        # (server behaviour, client status: 3 a different echo, 4 the server gone)
        for serve, status in ((corrupt, 3), (vanish, 4)):
            with self.subTest(serve.__name__), Qel(QEL) as q, FakeServer(serve) as fake:
                done = echo_client(q, fake.port)
                # A vanished server shows as a failed send or an early end, never as SIGPIPE.
                self.assertEqual((done.returncode, done.stderr), (status, b""))

    def test_udp_round_trip(self):
        with Qel(QEL) as q:
            done = run_with_port(q, os.path.join(PROGRAMS, "udp_round_trip.qel"))
            self.assertEqual((done.returncode, done.stderr), (0, b""))

    def test_getaddrinfo_localhost(self):
        # The program answers how many records it found, each with a loopback address of its
        # family and a length to match.
        want = len(socket.getaddrinfo("localhost", None))
        with Qel(QEL) as q:
            status, out, err = q.run([os.path.join(PROGRAMS, "getaddrinfo_localhost.qel")], timeout=GUARD)
            self.assertEqual((status, err), (want, b""))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
