#!/usr/bin/env python3
"""Checks data/science.toml before the articles ship.

    python3 tools/check_articles.py [path/to/science.toml]

Prints each article's word count and exits 1 when an entry lacks a field, has a text
outside 80 to 160 words, or carries a tag (the display adds its own tags around the
credit line, so a stray "<" would break them). A picture not drawn yet is only noted.
"""
import pathlib
import sys
import tomllib

FIELDS = ("title", "unlock", "cost", "image", "description", "license")
MIN_WORDS, MAX_WORDS = 80, 160


def main() -> int:
    root = pathlib.Path(__file__).resolve().parent.parent
    path = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "data" / "science.toml"
    with path.open("rb") as file:
        articles = tomllib.load(file).get("article", [])
    faults = 0
    for index, article in enumerate(articles):
        missing = [field for field in FIELDS if field not in article]
        text = article.get("description", "")
        words = len(text.split())
        line = f"{index:2d}  {words:3d} words  {article.get('title', '?')}"
        problems = []
        if missing:
            problems.append("missing " + ", ".join(missing))
        if not MIN_WORDS <= words <= MAX_WORDS:
            problems.append(f"needs {MIN_WORDS} to {MAX_WORDS} words")
        if any("<" in str(article.get(field, "")) for field in ("title", "description", "license")):
            problems.append("has a tag")
        if "image" in article and not (root / "assets" / article["image"]).is_file():
            line += "  (picture not drawn yet)"
        if problems:
            faults += 1
            line += "  FAULT: " + "; ".join(problems)
        print(line)
    if not articles:
        print(f"{path}: no [[article]] entries")
        return 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
