#!/usr/bin/env python3
"""Syntax highlighting under editors/. The TextMate grammar is run here the way an editor runs it:
line by line, at each place the pattern that matches first (earliest, then first listed), a
begin/end region carried over line ends. Every example and every program test must tokenise with
no byte outside a token (blanks apart) and no text left open; a table of lines pins down the
scopes; the grammar's builtins are exactly the builtin table's. Given a Vim, the test is instead
that the Vim syntax file gives the expected groups to a table of places.

usage: editors_test.py SOURCE_DIR [VIM]
"""
import glob
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

SOURCE = sys.argv[1]
VIM = sys.argv[2] if len(sys.argv) > 2 else None
GRAMMAR = os.path.join(SOURCE, "editors", "qel.tmLanguage.json")


class Grammar:
    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            self.data = json.load(f)
        self.repo = self.data["repository"]

    def rules(self, patterns):
        """The rules a pattern list stands for, includes resolved, in order."""
        out = []
        for p in patterns:
            if "include" in p:
                out += self.rules([self.repo[p["include"][1:]]])
            elif "patterns" in p and "match" not in p and "begin" not in p:
                out += self.rules(p["patterns"])
            else:
                out.append(p)
        return out

    def tokens(self, text):
        """(tokens, unmatched): tokens as (line number, text, scope); unmatched as (line number,
        bytes) for every run of non-blank bytes that no rule covers, and a region still open at
        the end of the text."""
        top = self.rules(self.data["patterns"])
        stack = []  # open regions: (rule, compiled end)
        tokens, unmatched = [], []
        for number, line in enumerate(text.split("\n"), 1):
            pos = 0
            while pos < len(line):
                rules = self.rules(stack[-1][0].get("patterns", [])) if stack else top
                best = None
                if stack:
                    m = stack[-1][1].search(line, pos)
                    if m:
                        best = (m.start(), 0, "end", m)
                for order, rule in enumerate(rules, 1):
                    m = re.compile(rule.get("match") or rule["begin"]).search(line, pos)
                    if m and (best is None or (m.start(), order) < best[:2]):
                        best = (m.start(), order, rule, m)
                start = best[0] if best else len(line)
                if not stack and line[pos:start].strip(" "):
                    unmatched.append((number, line[pos:start]))
                if best is None:
                    break
                _, _, rule, m = best
                assert m.end() > m.start(), "a rule of the grammar matched nothing"
                if rule == "end":
                    tokens.append((number, m.group(), stack.pop()[0]["name"]))
                else:
                    if "begin" in rule:
                        stack.append((rule, re.compile(rule["end"])))
                    tokens.append((number, m.group(), rule["name"]))
                pos = m.end()
        if stack:
            unmatched.append(("end", "a text left open"))
        return tokens, unmatched


def programs():
    """The examples and the program tests, but for those whose brackets are wrong on purpose."""
    paths = sorted(glob.glob(os.path.join(SOURCE, "examples", "*.qel")))
    for path in sorted(glob.glob(os.path.join(SOURCE, "tests", "programs", "*.qel"))):
        with open(path[:-4] + ".json", encoding="utf-8") as f:
            if "Type: Match" not in f.read():
                paths.append(path)
    return paths


# (line, tokens as (text, last part of the scope before ".qel"))
SCOPES = [
    ("fact\\k\\(k<1)1(k*fact(k-1))",
     [("fact", "function"), ("\\", "lambda"), ("k", "parameter"), ("\\", "lambda"), ("(", "parens"), ("k", "other"),
      ("<", "operator"), ("1", "numeric"), (")", "parens"), ("1", "numeric"), ("(", "parens"), ("k", "other"),
      ("*", "operator"), ("fact", "other"), ("(", "parens"), ("k", "other"), ("-", "operator"), ("1", "numeric"),
      (")", "parens"), (")", "parens")]),
    ("main,[A [nested] text, with commas],",
     [("main", "other"), (",", "comma"), ("[", "string"), ("[", "string"), ("]", "string"), ("]", "string"),
      (",", "comma")]),
    ("x\\(fib 20)%256,fib\\k\\plus k 1",
     [("x", "function"), ("\\", "lambda"), ("(", "parens"), ("fib", "other"), ("20", "numeric"), (")", "parens"),
      ("%", "operator"), ("256", "numeric"), (",", "comma"), ("fib", "function"), ("\\", "lambda"),
      ("k", "parameter"), ("\\", "lambda"), ("plus", "builtin"), ("k", "other"), ("1", "numeric")]),
    ("  (low high){split 47}square{low*low}SKK",
     [("(", "parens"), ("low", "other"), ("high", "other"), (")", "parens"), ("{", "wing"), ("split", "other"),
      ("47", "numeric"), ("}", "wing"), ("square", "wing"), ("{", "wing"), ("low", "other"), ("*", "operator"),
      ("low", "other"), ("}", "wing"), ("S", "combinator"), ("K", "combinator"), ("K", "combinator")]),
    ("[+]\\a\\b\\plus a b,once()\\tail 1",
     [("[+]", "function"), ("\\", "lambda"), ("a", "parameter"), ("\\", "lambda"), ("b", "parameter"),
      ("\\", "lambda"), ("plus", "builtin"), ("a", "other"), ("b", "other"), (",", "comma"), ("once", "function"),
      ("(", "parens"), (")", "parens"), ("\\", "lambda"), ("tail", "builtin"), ("1", "numeric")]),
    ("x\\plusx\xe9\x01", [("x", "function"), ("\\", "lambda"), ("plusx", "other"), ("\xe9", "byte"), ("\x01", "byte")]),
]


def short(scope):
    parts = scope.split(".")
    if parts[:3] == ["string", "quoted", "other"]:
        return "string"
    if scope.startswith("punctuation.definition.string"):
        return "string"
    return parts[-2]


class TextMate(unittest.TestCase):
    def test_every_program_tokenises(self):
        grammar = Grammar(GRAMMAR)
        paths = programs()
        self.assertTrue(paths)
        for path in paths:
            with self.subTest(os.path.relpath(path, SOURCE)):
                with open(path, "rb") as f:
                    _, unmatched = grammar.tokens(f.read().decode("latin-1"))
                self.assertEqual(unmatched, [])

    def test_scopes(self):
        grammar = Grammar(GRAMMAR)
        for line, want in SCOPES:
            with self.subTest(line):
                tokens, unmatched = grammar.tokens(line)
                self.assertEqual(unmatched, [])
                self.assertEqual([(text, short(scope)) for _, text, scope in tokens], want)

    def test_a_text_left_open_is_reported(self):
        self.assertEqual(Grammar(GRAMMAR).tokens("x\\[ab\n[c]")[1], [("end", "a text left open")])

    def test_builtins_are_the_table(self):
        with open(os.path.join(SOURCE, "src", "builtins", "bltn.cpp"), encoding="utf-8") as f:
            table = set(re.findall(r'\{"([a-z_]+)", \d+\}', f.read()))
        rule = next(r for r in Grammar(GRAMMAR).repo["expression"]["patterns"]
                    if r.get("name") == "support.function.builtin.qel")
        listed = set(re.search(r"\(\?:([a-z_|]+)\)", rule["match"]).group(1).split("|"))
        self.assertEqual(len(table), 224)
        self.assertEqual(listed, table)


# (line of the sample, column, Vim syntax group), columns from 1
VIM_SAMPLE = "main,[A [nested] text, with commas],\nfact\\k\\(k<1)1(k*fact(k-1)),\n[+]\\a\\b\\plus a b{wing}SK\n"
VIM_PLACES = [
    (1, 1, "qelName"), (1, 5, "qelComma"), (1, 6, "qelText"), (1, 9, "qelText"), (1, 22, "qelText"),
    (1, 36, "qelComma"),
    (2, 1, "qelDefinition"), (2, 5, "qelLambda"), (2, 6, "qelParameter"), (2, 10, "qelOperator"),
    (2, 11, "qelNumber"), (2, 14, "qelParens"), (2, 15, "qelName"), (2, 16, "qelOperator"), (2, 17, "qelName"),
    (3, 1, "qelDefinition"), (3, 2, "qelDefinition"), (3, 9, "qelBuiltin"), (3, 16, "qelWingName"),
    (3, 17, "qelWing"), (3, 23, "qelCombinator"),
]


class VimSyntax(unittest.TestCase):
    def test_groups(self):
        with tempfile.TemporaryDirectory(prefix="qel-vim-") as folder:
            sample = os.path.join(folder, "sample.qel")
            out = os.path.join(folder, "groups")
            with open(sample, "w", encoding="latin-1") as f:
                f.write(VIM_SAMPLE)
            probes = " ".join("%d:%d" % (line, col) for line, col, _ in VIM_PLACES)
            script = ("let g:out = []\n"
                      "for p in split('%s')\n"
                      "  let [l, c] = split(p, ':')\n"
                      "  call add(g:out, p . ' ' . synIDattr(synID(str2nr(l), str2nr(c), 1), 'name'))\n"
                      "endfor\n"
                      "call writefile(g:out, '%s')\n" % (probes, out))
            with open(os.path.join(folder, "probe.vim"), "w") as f:
                f.write(script)
            done = subprocess.run(
                [VIM, "-Nu", "NONE", "-i", "NONE", "-es", "--cmd",
                 "set rtp^=" + os.path.join(SOURCE, "editors", "vim"), "-c", "filetype on", "-c", "syntax on",
                 "-c", "edit " + sample, "-c", "source " + os.path.join(folder, "probe.vim"), "-c", "qa!"],
                capture_output=True, stdin=subprocess.DEVNULL)
            self.assertTrue(os.path.exists(out), done.stdout + done.stderr)
            with open(out, encoding="utf-8") as f:
                got = f.read().split("\n")[:len(VIM_PLACES)]
            self.assertEqual(got, ["%d:%d %s" % place for place in VIM_PLACES])


if __name__ == "__main__":
    suite = unittest.TestLoader().loadTestsFromTestCase(VimSyntax if VIM else TextMate)
    sys.exit(0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1)
