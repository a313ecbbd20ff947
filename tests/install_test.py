#!/usr/bin/env python3
"""Installation: `cmake --install` puts qel and its man page under the prefix, and the installed
qel runs. The man page documents every option that `qel --help` lists, and names the version
that `qel --version` prints.

usage: install_test.py CMAKE BUILD_DIR MAN_PAGE
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

CMAKE, BUILD, MAN = sys.argv[1:4]


class Install(unittest.TestCase):
    def test_install_under_a_prefix(self):
        with tempfile.TemporaryDirectory(prefix="qel-install-") as prefix:
            done = subprocess.run([CMAKE, "--install", BUILD, "--prefix", prefix], capture_output=True)
            self.assertEqual(done.returncode, 0, done.stderr)
            qel = os.path.join(prefix, "bin", "qel")
            version = subprocess.run([qel, "--version"], capture_output=True)
            self.assertEqual((version.returncode, version.stderr), (0, b""))
            self.assertEqual(version.stdout, subprocess.run([os.path.join(BUILD, "qel"), "--version"],
                                                            capture_output=True).stdout)
            with open(os.path.join(prefix, "share", "man", "man1", "qel.1"), "rb") as got, open(MAN, "rb") as want:
                self.assertEqual(got.read(), want.read())

    def test_man_page_matches_the_binary(self):
        qel = os.path.join(BUILD, "qel")
        help_text = subprocess.run([qel, "--help"], capture_output=True, text=True).stdout
        options = re.findall(r"^  (-\S+)", help_text, re.M)
        self.assertTrue(options)
        with open(MAN, encoding="utf-8") as f:
            page = f.read()
        documented = re.findall(r"^\.TP\n\.B[IR]? (\S+)", page, re.M)  # each option heads an item
        for option in options:
            with self.subTest(option):
                self.assertIn(option.replace("-", "\\-"), documented)
        version = subprocess.run([qel, "--version"], capture_output=True, text=True).stdout.split()[-1]
        self.assertRegex(page, r'^\.TH QEL 1 "[^"]*" "qel %s"' % re.escape(version))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
