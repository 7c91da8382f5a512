#!/usr/bin/env python3
"""Writes data/bad_words.txt from the word lists of the npm package "cuss".

    cd /tmp && npm pack cuss@2.2.0 && tar xzf cuss-2.2.0.tgz
    python3 tools/make_bad_words.py /tmp/package > data/bad_words.txt

Takes the words the package rates 2 ("sure to be profane") from its English, Spanish, French,
Italian and Portuguese lists (only words of five or more characters from the non-English
lists, whose short words are mostly everyday words in their slang senses), adds a few words
of our own, and writes them in the form the name filter reads: lower case, 3 to 17
characters, one a line.

The filter matches an entry of six or more letters anywhere in a name and a shorter one only
as the whole name, since short words hide inside real names ("milf" in Milford, "poon" in
Poonam). A short word that no name contains is written *word* to be matched anywhere too.
"""
import pathlib
import re
import sys
import unicodedata

LISTS = ["index.js", "es.js", "fr.js", "it.js", "pt.js", "pt-pt.js"]
ENTRY = re.compile(r"^\s*(?:'((?:[^'\\]|\\.)*)'|\"((?:[^\"\\]|\\.)*)\"|([^\s:'\"]+))\s*:\s*(\d)\s*,?\s*$")

# Not in the package, or not rated 2 there, but no name for a player.
OURS = ["hitler", "himmler", "goebbels", "shit", "shite"]
# Short words matched inside a name as well: no name anywhere holds them.
ANYWHERE = {"fuck", "cunt", "twat", "slut", "wank", "jizz"}
# Words the package rates 2 that are also first names somewhere, so a whole name that is one
# of them belongs to a real player.
NAMES = {"dick", "fanny", "hori", "randy", "willy", "peter", "johnson", "rod", "mick", "jock",
         "kike", "concha", "bimbo", "cholo", "poon", "pippa", "usama", "lebo", "haji", "hadji",
         "hajji", "fatah", "tang", "bong", "kushi", "cushi", "gora", "bule", "ero", "hapa",
         "negri", "matos", "tonga", "payo", "kwa", "poo", "dong", "semen", "mussa",
         "sambo", "japie", "willie", "kunt"}


def words_of(path):
    for line in path.read_text(encoding="utf-8").splitlines():
        match = ENTRY.match(line)
        if match and match.group(4) == "2":
            word = next(g for g in match.groups()[:3] if g is not None)
            yield word.replace("\\'", "'").replace('\\"', '"')


def main():
    package = pathlib.Path(sys.argv[1])
    seen = set()
    kept = []

    def keep(word):
        if word in seen:
            return
        seen.add(word)
        kept.append(f"*{word}*" if word in ANYWHERE else word)

    for list_name in LISTS:
        for word in words_of(package / list_name):
            word = unicodedata.normalize("NFC", word).lower()
            # The other lists rate many short everyday words 2 (slang senses): from them
            # only longer words.
            shortest = 3 if list_name == "index.js" else 5
            if shortest <= len(word) <= 17 and word not in NAMES:
                keep(word)
    for word in OURS:
        keep(word)
    print("# Words a name may not be or contain; see bad_words.md for how they are matched.")
    print("# Made by tools/make_bad_words.py from the npm package cuss 2.2.0 (MIT licence,")
    print("# words rated 2 of its en, es, fr, it and pt lists) and a few words of our own.")
    for word in kept:
        print(word)


if __name__ == "__main__":
    main()
