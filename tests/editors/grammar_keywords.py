#!/usr/bin/env python3
"""The editors' TextMate grammar and the compiler cannot drift apart: the
words the grammar highlights as keywords are exactly the words the parser
recognises (its reserved words and every word it matches by name), every
pattern of the grammar compiles, and a sample line is scoped as expected.

usage: grammar_keywords.py SOURCE_DIR"""
import json
import re
import sys

src = sys.argv[1]
parser = open(f"{src}/toolchain/compiler/parser.cpp", encoding="utf-8").read()
grammar = json.load(open(f"{src}/editors/qx.tmLanguage.json", encoding="utf-8"))

# The parser's words: its reserved set and the words it matches by name.
reserved = re.search(r"kReserved = \{(.*?)\};", parser, re.S)
words = set(re.findall(r'"([a-z]+)"', reserved.group(1))) if reserved else set()
calls = r'\b(?:atWord|acceptWord|expectWord|blockLines|endOf|binary|menuEntries)\(\s*"([a-z]+)"'
words |= set(re.findall(calls, parser))
for name in ("memberWords", "containerEnds"):
    m = re.search(name + r" = \{(.*?)\};", parser, re.S)
    words |= set(re.findall(r'"([a-z]+)"', m.group(1))) if m else set()

def alternatives(pattern):
    return {w.lower() for group in re.findall(r"\\b\(([a-z|]+)\)", pattern) for w in group.split("|")}

highlighted = set()
for p in grammar["repository"]["keywords"]["patterns"]:
    highlighted |= alternatives(p["match"])

failures = []
if not reserved or len(words) < 40:
    failures.append(f"the parser's words were not found (only {len(words)}): has parser.cpp changed shape?")
missing = sorted(words - highlighted)
extra = sorted(highlighted - words)
if missing:
    failures.append("keywords of the parser that the grammar does not highlight: " + ", ".join(missing))
if extra:
    failures.append("words the grammar highlights that the parser does not know: " + ", ".join(extra))

# Every pattern compiles; the declaration words are keywords too.
def patterns(node):
    if isinstance(node, dict):
        for k, v in node.items():
            if k in ("match", "begin", "end"):
                yield v
            else:
                yield from patterns(v)
    elif isinstance(node, list):
        for v in node:
            yield from patterns(v)

for p in patterns(grammar):
    try:
        re.compile(p)
    except re.error as e:
        failures.append(f"pattern {p!r} does not compile: {e}")
decl = grammar["repository"]["declarations"]["patterns"][0]["match"]
if not alternatives(decl) <= words:
    failures.append("declaration words the parser does not know: " + ", ".join(sorted(alternatives(decl) - words)))

# A sample line: which scope each word gets.
def scope_of(word):
    for p in grammar["repository"]["keywords"]["patterns"]:
        if re.fullmatch(p["match"], word):
            return p["name"]
    return None

for word, scope in [("If", "keyword.control.qx"), ("WEND", "keyword.control.qx"), ("Dim", "keyword.other.declaration.qx"),
                    ("IsA", "keyword.operator.word.qx"), ("Nil", "constant.language.qx"), ("Counter", None)]:
    if scope_of(word) != scope:
        failures.append(f"{word} is scoped {scope_of(word)}, not {scope}")

for f in failures:
    print("FAIL:", f)
print(f"{len(words)} parser words checked against the grammar")
sys.exit(1 if failures else 0)
