#!/usr/bin/env python3
"""Writes packaging/copyright, the Debian package's machine-readable copyright file, from the
notices in licenses/.

    python3 tools/make_copyright.py > packaging/copyright

licenses/ holds, for every library the programs link or build in (toml++ is read as headers)
and for the font the game ships, the copyright
file of the Debian package it comes from (NAME.copyright, copied from
/usr/share/doc/PACKAGE/copyright), the word list's own notice (cuss.license) and the Apache
2.0 text that the OpenSSL notice points to (copied from /usr/share/common-licenses). The
copyright file names the game and the files it ships from others in Files stanzas, and gives
each linked library's licence, with its authors, in a stand-alone License stanza. The full
notices are installed beside it in /usr/share/doc/lumenfold/licenses/.
"""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
LICENSES = ROOT / "licenses"

# The linked libraries, grouped under the licence their main files carry, in the order the
# stanzas are written: (licence name in this file, source file, its licence name there,
# components).
LIBRARIES = [
    ("Zlib", "SDL2", "zlib/libpng", ["SDL2", "SDL2_image", "SDL2_ttf", "zlib"]),
    ("Expat", "Box2D", "Expat", ["Box2D", "toml++"]),
    ("public-domain", "SQLite", "public-domain", ["SQLite"]),
    ("curl", "curl", "curl", ["curl"]),
    ("Apache-2.0", "OpenSSL", "Apache-2.0", ["OpenSSL"]),
    ("ICU", "ICU", "MIT", ["ICU"]),
    ("FTL", "FreeType", "FTL", ["FreeType"]),
    ("MIT", "HarfBuzz", "MIT", ["HarfBuzz"]),
    ("PostgreSQL", "libpq", "PostgreSQL", ["libpq"]),
    ("HPND-sell-variant", "fontconfig", "HPND-sell-variant", ["fontconfig"]),
]


def paragraphs(path_):
    """The paragraphs of a DEP-5 file, each a list of (field, first line, continuation lines)."""
    out = []
    current = []
    for line in path_.read_text(encoding="utf-8").splitlines():
        if not line.strip():
            if current:
                out.append(current)
            current = []
        elif line[0] in " \t":
            if current:
                current[-1][2].append(line)
        else:
            field, _, value = line.partition(":")
            current.append((field.strip(), value.strip(), []))
    if current:
        out.append(current)
    return out


def field(paragraph_, name_):
    for f, first, rest in paragraph_:
        if f == name_:
            return first, rest
    return None


def plain_notice(name_):
    """The notice of a package whose copyright file predates the machine-readable format:
    its "Copyright ..." lines, and the licence text from "Permission" on."""
    text = (LICENSES / f"{name_}.copyright").read_text(encoding="utf-8")
    if text.startswith("Format:"):
        return None
    lines = text.splitlines()
    holders = [line.strip()[len("Copyright "):].lstrip("© ") for line in lines
               if line.strip().startswith("Copyright ") and line.strip() != "Copyright:"]
    start = next(i for i, line in enumerate(lines) if line.startswith("Permission"))
    return holders, lines[start:]


def main_stanza(name_):
    for p in paragraphs(LICENSES / f"{name_}.copyright"):
        files = field(p, "Files")
        if files and files[0] == "*":
            return p
    sys.exit(f"licenses/{name_}.copyright has no Files: * stanza")


def licence_text(name_, licence_):
    """The text of licence_ as the source file gives it: inline in its Files: * stanza, else in
    a stand-alone License stanza."""
    plain = plain_notice(name_)
    if plain:
        return indent("\n".join(plain[1]))
    inline = field(main_stanza(name_), "License")
    if inline and inline[1]:
        return inline[1]
    for p in paragraphs(LICENSES / f"{name_}.copyright"):
        if p[0][0] == "License" and p[0][1] == licence_ and p[0][2]:
            return p[0][2]
    sys.exit(f"licenses/{name_}.copyright has no text for {licence_}")


def indent(text_):
    return [" " + line if line.strip() else " ." for line in text_.splitlines()]


def copyright_lines(name_):
    plain = plain_notice(name_)
    if plain:
        return plain[0]
    first, rest = field(main_stanza(name_), "Copyright")
    lines = [first] if first else []
    return lines + [line.strip() for line in rest]


def main():
    out = [
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/",
        "Upstream-Name: Lumenfold",
        "Upstream-Contact: The Lumenfold developers <games@lumenfold.org>",
        "Comment: The programs link or build in these libraries from Debian's packages: "
        + ", ".join(c for _, _, _, cs in LIBRARIES for c in cs)
        + ". Their licences follow in stand-alone License stanzas;",
        " their packages' whole copyright files are in /usr/share/doc/lumenfold/licenses/.",
        "",
        "Files: *",
        "Copyright: The Lumenfold developers",
        "License: proprietary",
        " All rights reserved.",
        "",
        "Files: assets/fonts/Quicksand-*",
        "Copyright: " + "\n ".join(copyright_lines("Quicksand")),
        "Comment: The Quicksand font, from Debian's fonts-quicksand.",
        "License: OFL-1.1",
        *[line for line in licence_text("Quicksand", "OFL-1.1")],
        "",
        "Files: data/bad_words.txt",
        "Copyright: 2016 Titus Wormer <tituswormer@gmail.com>",
        " The Lumenfold developers",
        "Comment: The word list of the npm package cuss 2.2.0, with a few words of our own;",
        " its notice is /usr/share/doc/lumenfold/licenses/cuss.license.",
        "License: Expat",
        "",
    ]
    for name, source, theirs, components in LIBRARIES:
        out.append(f"License: {name}")
        text = licence_text(source, theirs)
        if name == "Apache-2.0":
            text = text + [" ."] + indent((LICENSES / "Apache-2.0.txt").read_text(encoding="utf-8"))
        out.extend(text)
        who = "; ".join(
            f"{c}: " + ", ".join(copyright_lines(c if (LICENSES / f"{c}.copyright").exists() else source))
            for c in components)
        out.append(f"Comment: The licence of {', '.join(components)}, linked by the programs.")
        out.append(f" Copyright: {who}")
        out.append("")
    sys.stdout.write("\n".join(out).rstrip("\n") + "\n")


if __name__ == "__main__":
    main()
