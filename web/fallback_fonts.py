#!/usr/bin/python3
"""Writes the page's fallback fonts, cut from Debian's to the letters names are written in.

The page sees no system fonts, so letters its own fonts lack come from these, each fetched
only when a letter of its script is first drawn.
    fallback_fonts.py OUT_DIR
"""
import shutil
import sys
from pathlib import Path

from fontTools import subset

FONTS = '/usr/share/fonts/truetype'


def common_han():
    """The 6763 characters of GB 2312: nearly every Chinese name is written in them."""
    letters = set()
    for high in range(0xB0, 0xF8):
        for low in range(0xA1, 0xFF):
            try:
                letters.add(ord(bytes([high, low]).decode('gb2312')))
            except UnicodeDecodeError:
                pass
    return sorted(letters)


def ranges(*pairs):
    return [c for first, last in pairs for c in range(first, last + 1)]


# Name, Debian's font (its package), the letters kept. The page's table of the same names
# and blocks is src/engine/platform/web/WebSystemFonts.cpp.
CUTS = [
    ('han', f'{FONTS}/droid/DroidSansFallbackFull.ttf',  # fonts-droid-fallback
     common_han() + ranges((0x3000, 0x303F), (0xFF00, 0xFFEF))),
    ('devanagari', f'{FONTS}/noto/NotoSansDevanagari-Regular.ttf',  # fonts-noto-core
     ranges((0x0900, 0x097F), (0xA8E0, 0xA8FF), (0x200C, 0x200D), (0x25CC, 0x25CC))),
    ('arabic', f'{FONTS}/noto/NotoSansArabic-Regular.ttf',  # fonts-noto-core
     ranges((0x0600, 0x06FF), (0x0750, 0x077F), (0xFB50, 0xFDFF), (0xFE70, 0xFEFF))),
]


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for name, source, letters in CUTS:
        options = subset.Options()
        options.hinting = False
        options.notdef_outline = True
        font = subset.load_font(source, options)
        cutter = subset.Subsetter(options)
        cutter.populate(unicodes=letters)
        cutter.subset(font)
        subset.save_font(font, str(out / f'fallback-{name}.ttf'), options)
    for package in ('fonts-droid-fallback', 'fonts-noto-core'):
        shutil.copyfile(f'/usr/share/doc/{package}/copyright', out / f'{package}-copyright.txt')


if __name__ == '__main__':
    main()
