#!/usr/bin/env python3
"""Writes data/bad_words.txt from the word lists of the npm package "cuss".

    cd /tmp && npm pack cuss@2.2.0 && tar xzf cuss-2.2.0.tgz
    python3 tools/make_bad_words.py /tmp/package > data/bad_words.txt

Takes the words the package rates 2 ("sure to be profane") from its English,
Spanish, French, Italian and Portuguese lists, in the form the name filter
reads: lower case, 3 to 17 characters (5 for the non-English lists), one a line. The filter matches by
substring, so a word found inside a real first name (tests/lumenfold/scores/
first_names.txt) would reject that name: such words are left out.
"""
import pathlib
import re
import sys
import unicodedata

LISTS = ["index.js", "es.js", "fr.js", "it.js", "pt.js", "pt-pt.js"]
ENTRY = re.compile(r"^\s*(?:'((?:[^'\\]|\\.)*)'|\"((?:[^\"\\]|\\.)*)\"|([^\s:'\"]+))\s*:\s*(\d)\s*,?\s*$")


def words_of(path):
    for line in path.read_text(encoding="utf-8").splitlines():
        match = ENTRY.match(line)
        if match and match.group(4) == "2":
            word = next(g for g in match.groups()[:3] if g is not None)
            yield word.replace("\\'", "'").replace('\\"', '"')


def main():
    package = pathlib.Path(sys.argv[1])
    root = pathlib.Path(__file__).resolve().parent.parent
    names_file = root / "tests/lumenfold/scores/first_names.txt"
    names = [unicodedata.normalize("NFC", n.strip()).lower()
             for n in names_file.read_text(encoding="utf-8").splitlines()
             if n.strip() and not n.startswith("#")]
    seen = set()
    kept = []
    for list_name in LISTS:
        for word in words_of(package / list_name):
            word = unicodedata.normalize("NFC", word).lower()
            # The other lists rate many short everyday words 2 (slang senses), and a
            # short word matches inside many names: from them only longer words.
            shortest = 3 if list_name == "index.js" else 5
            if word in seen or not shortest <= len(word) <= 17:
                continue
            seen.add(word)
            if any(word in name for name in names):
                continue
            kept.append(word)
    print("# Words a name may not contain, matched inside the lower-cased name.")
    print("# Made by tools/make_bad_words.py from the npm package cuss 2.2.0 (MIT licence,")
    print("# words rated 2 of its en, es, fr, it and pt lists); see bad_words.md.")
    for word in kept:
        print(word)


if __name__ == "__main__":
    main()
