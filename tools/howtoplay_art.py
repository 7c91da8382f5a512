#!/usr/bin/env python3
"""Builds the how-to-play pictures (assets/art/howtoplay/*.svg) from the game's own tiles.

Each picture is one 100-unit SVG: a rounded scene panel with the blocks, the caribou and the
icons of the board placed in it, so a page shows exactly what the player meets in play.
Run from the repository root: python3 tools/howtoplay_art.py
"""
import math
import os
import re

ART = "assets/art"
OUT = os.path.join(ART, "howtoplay")


def inner(name, prefix):
    """The drawing of one of our SVGs with its ids made unique."""
    text = open(os.path.join(ART, name)).read()
    body = re.sub(r"^.*?<svg[^>]*>", "", text, flags=re.S)
    body = body.replace("</svg>", "")
    body = re.sub(r'id="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', body)
    body = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{prefix}{m.group(1)})", body)
    return body


class Picture:
    def __init__(self, sky_top, sky_bottom):
        self.parts = []
        self.count = 0
        self.parts.append(
            '<defs><linearGradient id="sky" x1="0%" y1="0%" x2="0%" y2="100%">'
            f'<stop offset="0" stop-color="{sky_top}"/><stop offset="1" stop-color="{sky_bottom}"/>'
            "</linearGradient></defs>"
            '<rect x="1" y="2.5" width="98" height="96" rx="6" fill="#0C182C" fill-opacity="0.18"/>'
            '<rect x="1" y="1" width="98" height="96" rx="6" fill="url(#sky)"/>'
        )

    def place(self, name, x, y, size, rotate=0.0, opacity=1.0, flip=False):
        """Art name_ as a size x size square with its top left at x, y."""
        self.count += 1
        s = size / 100.0
        turn = f" rotate({rotate} {x + size / 2:.2f} {y + size / 2:.2f})" if rotate else ""
        mirror = f" translate({size:.2f} 0) scale(-1 1)" if flip else ""
        alpha = f' opacity="{opacity}"' if opacity != 1.0 else ""
        self.parts.append(
            f'<g transform="{turn.strip()} translate({x:.2f} {y:.2f}){mirror} scale({s:.4f})"{alpha}>'
            + inner(name, f"p{self.count}_")
            + "</g>"
        )

    def raw(self, svg):
        self.parts.append(svg)

    def write(self, name):
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">\n'
               + "\n".join(self.parts) + "\n</svg>\n")
        svg = re.sub(r"\n\s*\n", "\n", svg)
        open(os.path.join(OUT, name), "w").write(svg)


def ground(p, y=86):
    p.raw(f'<path d="M1,{y} L99,{y} L99,91 Q99,97 93,97 L7,97 Q1,97 1,91 Z" fill="#6E8BA8" fill-opacity="0.35"/>')


def tap_marker(p, x, y):
    # a press: two rings spreading out from the finger's point
    p.raw(f'<circle cx="{x}" cy="{y}" r="9" fill="none" stroke="#FFFFFF" stroke-width="1.6" stroke-opacity="0.55"/>'
          f'<circle cx="{x}" cy="{y}" r="5.5" fill="none" stroke="#FFFFFF" stroke-width="2" stroke-opacity="0.85"/>'
          f'<circle cx="{x}" cy="{y}" r="2.6" fill="#FFE082" stroke="#C77C12" stroke-width="1"/>')


def aim():
    p = Picture("#6FA6D8", "#DCEBF6")
    # the swing of the aimer: a dashed arc under the caribou between its two ends
    cx, cy, r = 50, 30, 24
    a0, a1 = math.radians(55), math.radians(125)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    p.raw(f'<path d="M{x0:.2f},{y0:.2f} A{r},{r} 0 0 1 {x1:.2f},{y1:.2f}" fill="none" stroke="#FFFFFF" '
          'stroke-width="2.2" stroke-dasharray="3 3" stroke-linecap="round" stroke-opacity="0.9"/>')
    for x, y in ((x0, y0), (x1, y1)):
        p.raw(f'<circle cx="{x:.2f}" cy="{y:.2f}" r="2" fill="#FFFFFF" fill-opacity="0.9"/>')
    # the aimer: a dotted line from the caribou with its head where the caribou will fly
    dx, dy = -0.51, 0.86
    for t in (15, 20, 25, 30):
        p.raw(f'<circle cx="{50 + dx * t:.2f}" cy="{30 + dy * t:.2f}" r="{1.6 + t * 0.03:.2f}" fill="#FFFFFF" '
              'stroke="#2E6F93" stroke-width="0.8"/>')
    hx, hy = 50 + dx * 37, 30 + dy * 37
    # tip along the aim, base across it
    px, py = -dy, dx
    tip = (hx + dx * 7, hy + dy * 7)
    left = (hx - dx * 2 + px * 3.6, hy - dy * 2 + py * 3.6)
    right = (hx - dx * 2 - px * 3.6, hy - dy * 2 - py * 3.6)
    p.raw(f'<path d="M{tip[0]:.2f},{tip[1]:.2f} L{left[0]:.2f},{left[1]:.2f} L{right[0]:.2f},{right[1]:.2f} Z" '
          'fill="#FFE082" stroke="#C77C12" stroke-width="1" stroke-linejoin="round"/>')
    p.place("caribou.svg", 37, 12, 26)
    tap_marker(p, 25, 72)
    ground(p)
    for i, tile in enumerate(["brick_snow.svg", "brick_snow.svg", "brick_stone.svg", "brick_snow.svg", "brick_snow.svg"]):
        p.place(tile, 5 + i * 18.2, 77, 15)
    p.write("aim.svg")


def blocks():
    p = Picture("#7FB0DA", "#E2EEF7")
    top = ["brick_snow.svg", "brick_ice.svg", "brick_ice_cracked.svg"]
    for i, tile in enumerate(top):
        p.place(tile, 7 + i * 30, 12, 26)
    for i, tile in enumerate(["brick_slush.svg", "brick_stone.svg"]):
        p.place(tile, 22 + i * 30, 50, 26)
    # under each: what it does to the caribou, as marks not words
    marks = {
        # breaks at a touch: a burst of flakes
        (20, 42): '<path d="M-5,0 L5,0 M0,-5 L0,5 M-3.5,-3.5 L3.5,3.5 M-3.5,3.5 L3.5,-3.5" stroke="#FFFFFF" stroke-width="1.6" stroke-linecap="round"/>',
        # bounces: a curved arrow
        (50, 42): '<path d="M-6,3 Q0,-7 6,3" fill="none" stroke="#FFFFFF" stroke-width="1.8" stroke-linecap="round"/><path d="M6,3 l-3.4,-0.6 M6,3 l0.4,-3.4" stroke="#FFFFFF" stroke-width="1.8" stroke-linecap="round"/>',
        # already cracked: the next hit shatters it
        (80, 42): '<g transform="scale(0.85)" fill="#9ED8F0" stroke="#FFFFFF" stroke-width="1.2" stroke-linejoin="round">'
                  '<path d="M-5.2,-4.6 L-0.9,-5 L-2.2,0.4 L-5.4,2.4 Z"/><path d="M0.9,-5.4 L5.4,-3.6 L4.6,2.6 L-0.4,0.8 Z"/>'
                  '<path d="M-4.4,5 L-1.2,2.4 L3.6,4.6 Z"/></g>',
        # hurts: a little drop of pain
        (35, 80): '<path d="M0,-5 C0,-5 4,0 4,2.5 A4,4 0 0 1 -4,2.5 C-4,0 0,-5 0,-5 Z" fill="#F28B82" stroke="#FFFFFF" stroke-width="1.2"/>',
        # never breaks: a shield
        (65, 80): '<path d="M0,-5.5 L5,-3.5 L5,0.5 Q5,4.5 0,6 Q-5,4.5 -5,0.5 L-5,-3.5 Z" fill="#4A4E57" stroke="#FFFFFF" stroke-width="1.3"/>',
    }
    for (x, y), mark in marks.items():
        p.raw(f'<g transform="translate({x} {y})"><circle r="6.8" fill="#16283F" fill-opacity="0.35"/>{mark}</g>')
    p.write("blocks.svg")


def grass():
    p = Picture("#8CC0E6", "#F1F1E2")
    ground(p, 70)
    tiles = ["grass.svg", "grass_eaten.svg", "grass.svg", "grass.svg", "grass_eaten.svg"]
    for i, tile in enumerate(tiles):
        p.place(tile, 5 + i * 18.2, 56, 17)
    for i in range(5):
        if i not in (1, 4):
            p.place("brick_snow.svg", 5 + i * 18.2, 38, 17)
    p.place("brick_stone.svg", 5 + 4 * 18.2, 38, 17)
    # the caribou has dug down to a tuft and eats it
    p.place("caribou.svg", 21, 40, 19)
    p.raw('<path d="M30,14 L30,34" stroke="#FFFFFF" stroke-width="1.8" stroke-dasharray="2.5 2.5" stroke-linecap="round"/>'
          '<path d="M30,36 l-3,-4 M30,36 l3,-4" stroke="#FFFFFF" stroke-width="1.8" stroke-linecap="round"/>')
    # the goal, in the bar along the bottom as play shows it: grass to find, one eaten already
    p.raw('<rect x="5" y="79" width="90" height="15" rx="5" fill="#16283F" fill-opacity="0.6"/>')
    for i in range(3):
        p.place("icon_grass.svg", 8 + i * 13, 80, 13, opacity=1.0 if i > 0 else 0.35)
    p.write("grass.svg")


def weather():
    p = Picture("#5D7FAF", "#D5E2EF")
    # a snow cloud drifting over the board
    p.raw('<g fill="#F4F8FC"><ellipse cx="40" cy="22" rx="20" ry="11"/><ellipse cx="58" cy="18" rx="16" ry="12"/>'
          '<ellipse cx="70" cy="25" rx="13" ry="8"/><rect x="24" y="22" width="56" height="10" rx="5"/></g>'
          '<path d="M26,30 Q52,36 80,30 L80,32 Q52,38 26,32 Z" fill="#C9D9E8"/>'
          '<ellipse cx="42" cy="15" rx="8" ry="2.6" fill="#FFFFFF"/>')
    for i, (x, y) in enumerate(((30, 38), (46, 44), (62, 38), (74, 46), (38, 52), (56, 54))):
        p.place("icon_snowflake.svg", x - 2, y - 2, 11 if i % 2 else 9)
    ground(p)
    for i in range(5):
        p.place("brick_snow.svg", 5 + i * 18.2, 72, 17)
        # the fresh layer on top of every column
        p.place("brick_snow.svg", 5 + i * 18.2, 62, 17, opacity=0.55)
    # the forecast plate: snow in three launches, the last one due
    p.raw('<rect x="8" y="6" width="34" height="13" rx="6.5" fill="#16283F" fill-opacity="0.6"/>')
    p.place("icon_snowflake.svg", 10, 7.5, 10)
    for i in range(3):
        fill = "#FFE082" if i < 1 else "#FFFFFF"
        alpha = "1" if i < 1 else "0.35"
        p.raw(f'<circle cx="{25 + i * 5.5}" cy="12.5" r="2.2" fill="{fill}" fill-opacity="{alpha}"/>')
    p.write("weather.svg")


def science():
    p = Picture("#2C6F8F", "#A9DCE8")
    # rays of the glow
    rays = "".join(
        f'<path d="M50,42 L{50 + 46 * math.cos(math.radians(a - 6)):.1f},{42 + 46 * math.sin(math.radians(a - 6)):.1f} '
        f'L{50 + 46 * math.cos(math.radians(a + 6)):.1f},{42 + 46 * math.sin(math.radians(a + 6)):.1f} Z"/>'
        for a in range(0, 360, 30))
    p.raw(f'<g fill="#FFE082" fill-opacity="0.18">{rays}</g>')
    p.place("science_glow.svg", 17, 9, 66)
    p.place("brick_science.svg", 31, 23, 38)
    for x, y, s in ((22, 22, 3.2), (78, 30, 2.6), (72, 64, 3.0), (26, 62, 2.4)):
        p.raw(f'<path d="M{x},{y - s * 2} L{x + s * 0.6},{y - s * 0.6} L{x + s * 2},{y} L{x + s * 0.6},{y + s * 0.6} '
              f'L{x},{y + s * 2} L{x - s * 0.6},{y + s * 0.6} L{x - s * 2},{y} L{x - s * 0.6},{y - s * 0.6} Z" fill="#FFF3C4"/>')
    # break it, then read it: the science button lights up
    p.raw('<path d="M56,78 L72,78" stroke="#FFFFFF" stroke-width="2" stroke-linecap="round" stroke-dasharray="2.5 2.5"/>'
          '<path d="M74,78 l-4,-3 M74,78 l-4,3" stroke="#FFFFFF" stroke-width="2" stroke-linecap="round"/>')
    p.place("particle_ice.svg", 38, 70, 14)
    p.raw('<circle cx="84" cy="78" r="10" fill="#16A0B2" stroke="#FFFFFF" stroke-width="1.5"/>')
    p.place("icon_science.svg", 76.5, 70.5, 15)
    p.write("science.svg")


def later():
    p = Picture("#45597E", "#CAD5E4")
    # a steep slope letting go
    p.raw('<path d="M1,62 L46,14 Q50,10 54,14 L99,58 L99,91 Q99,97 93,97 L7,97 Q1,97 1,91 Z" fill="#9FB3CA"/>'
          '<path d="M34,27 L46,14 Q50,10 54,14 L66,26 Q58,22 50,28 Q42,22 34,27 Z" fill="#F4F8FC"/>'
          '<path d="M1,62 L30,32 L12,70 Z" fill="#F4F8FC" fill-opacity="0.55"/>')
    for x, y, s, r in ((48, 34, 12, 20), (60, 44, 14, -15), (38, 48, 13, 35), (70, 58, 15, 10), (52, 60, 12, -30)):
        p.place("brick_snow.svg", x, y, s, rotate=r)
    p.place("brick_ice_cracked.svg", 76, 38, 12, rotate=25)
    # speed lines of the slide
    p.raw('<g stroke="#FFFFFF" stroke-width="1.6" stroke-linecap="round" stroke-opacity="0.8">'
          '<path d="M40,30 L34,36"/><path d="M56,38 L50,44"/><path d="M66,50 L60,56"/></g>')
    # rain and slush waiting in the later valleys
    for x, y in ((10, 14), (20, 22), (14, 34)):
        p.place("icon_raindrop.svg", x, y, 9)
    p.raw('<rect x="4" y="70" width="92" height="14" rx="3" fill="#6E8BA8" fill-opacity="0.35"/>')
    for i, tile in enumerate(["brick_slush.svg", "brick_ice.svg", "brick_slush.svg", "brick_stone.svg", "brick_ice.svg"]):
        p.place(tile, 5 + i * 18.2, 76, 17)
    p.write("later.svg")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    aim()
    blocks()
    grass()
    weather()
    science()
    later()
