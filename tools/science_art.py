#!/usr/bin/env python3
"""Builds the pictures of the science articles (assets/art/science/NN_name.svg).

Every picture is a 150 x 100 scene in the look of the levels: the same skies, ridges, snow and
caribou, drawn with the plain shapes the game's SVG loader reads (paths, ellipses, rects,
linear and radial gradients, opacity, transforms; no text, filters, masks or clips).
Run from the repository root: python3 tools/science_art.py
"""
import math
import os
import random
import re

ART = "assets/art"
OUT = os.path.join(ART, "science")
W, H = 150, 100


def f(v):
    """A number written short."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class Pic:
    def __init__(self, key):
        self.key = key
        self.defs = []
        self.parts = []
        self.count = 0
        self.rng = random.Random(key)

    def uid(self, name):
        self.count += 1
        return f"s{self.key}{name}{self.count}"

    def lin(self, stops, x1, y1, x2, y2, name="g"):
        gid = self.uid(name)
        self.defs.append(
            f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{f(x1)}" y1="{f(y1)}" '
            f'x2="{f(x2)}" y2="{f(y2)}">{stops_svg(stops)}</linearGradient>')
        return f"url(#{gid})"

    def rad(self, stops, cx, cy, r, name="r"):
        gid = self.uid(name)
        self.defs.append(
            f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{f(cx)}" cy="{f(cy)}" '
            f'r="{f(r)}">{stops_svg(stops)}</radialGradient>')
        return f"url(#{gid})"

    def box(self, stops, x1="0%", y1="0%", x2="0%", y2="100%", name="b"):
        """A gradient over the shape's own box, for shapes drawn once and placed by transform."""
        gid = self.uid(name)
        self.defs.append(
            f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
            f"{stops_svg(stops)}</linearGradient>")
        return f"url(#{gid})"

    def add(self, svg):
        self.parts.append(svg)

    def note(self, text):
        self.parts.append(f"<!-- {text} -->")

    def write(self, name):
        svg = (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {W} {H}">\n'
               "<defs>\n" + "\n".join(self.defs) + "\n</defs>\n"
               + "\n".join(self.parts) + "\n</svg>\n")
        os.makedirs(OUT, exist_ok=True)
        open(os.path.join(OUT, name), "w").write(svg)


def stops_svg(stops):
    out = []
    for s in stops:
        off, col = s[0], s[1]
        op = f' stop-opacity="{f(s[2])}"' if len(s) > 2 else ""
        out.append(f'<stop offset="{f(off)}" stop-color="{col}"{op}/>')
    return "".join(out)


def smooth(points):
    """A smooth line through points (midpoint quadratics)."""
    d = f"M{f(points[0][0])},{f(points[0][1])}"
    for i in range(1, len(points) - 1):
        mx = (points[i][0] + points[i + 1][0]) / 2
        my = (points[i][1] + points[i + 1][1]) / 2
        d += f" Q{f(points[i][0])},{f(points[i][1])} {f(mx)},{f(my)}"
    d += f" L{f(points[-1][0])},{f(points[-1][1])}"
    return d


def poly(points):
    return "M" + " L".join(f"{f(x)},{f(y)}" for x, y in points) + " Z"


# ---------------------------------------------------------------- scenery

def sky(p, stops):
    p.add(f'<rect x="0" y="0" width="{W}" height="{H}" fill="{p.lin(stops, 0, 0, 0, H, "sky")}"/>')


def stars(p, n, top, bottom, big=0.75, fade=True, left=1, right=W - 1):
    out = ['<g fill="#FFFFFF">']
    for _ in range(n):
        x = p.rng.uniform(left, right)
        y = p.rng.uniform(top, bottom)
        r = p.rng.uniform(0.25, big)
        op = p.rng.uniform(0.45, 1.0)
        if fade:
            op *= 1.0 - 0.6 * (y - top) / max(1, bottom - top)
        out.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill-opacity="{f(op)}"/>')
    out.append("</g>")
    p.add("".join(out))


def twinkle(p, x, y, r, op=1.0):
    """A four-pointed star."""
    q = r * 0.22
    p.add(f'<path d="M{f(x)},{f(y - r)} L{f(x + q)},{f(y - q)} L{f(x + r)},{f(y)} L{f(x + q)},{f(y + q)} '
          f'L{f(x)},{f(y + r)} L{f(x - q)},{f(y + q)} L{f(x - r)},{f(y)} L{f(x - q)},{f(y - q)} Z" '
          f'fill="#FFFFFF" fill-opacity="{f(op)}"/>')


def glow(p, x, y, r, color, op):
    p.add(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="{p.rad([(0, color, op), (1, color, 0)], x, y, r)}"/>')


def moon(p, x, y, r, full=True):
    glow(p, x, y, r * 3.6, "#FFF6DC", 0.32)
    if full:
        p.add(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="#F4F1E4"/>')
        p.add(f'<circle cx="{f(x + r * 0.3)}" cy="{f(y + r * 0.2)}" r="{f(r * 0.28)}" fill="#DCD8C8" fill-opacity="0.7"/>')
        p.add(f'<circle cx="{f(x - r * 0.35)}" cy="{f(y - r * 0.25)}" r="{f(r * 0.18)}" fill="#DCD8C8" fill-opacity="0.6"/>')
        p.add(f'<circle cx="{f(x - r * 0.1)}" cy="{f(y + r * 0.5)}" r="{f(r * 0.13)}" fill="#DCD8C8" fill-opacity="0.6"/>')
    else:
        p.add(f'<path d="M{f(x)},{f(y - r)} A{f(r)},{f(r)} 0 1 0 {f(x)},{f(y + r)} '
              f'A{f(r * 1.15)},{f(r * 1.15)} 0 1 1 {f(x)},{f(y - r)} Z" fill="#F2F1E6" '
              f'transform="rotate(30 {f(x)} {f(y)})"/>')


def sun(p, x, y, r, color="#FFF3C4", halo="#FFE9A8"):
    glow(p, x, y, r * 3.2, halo, 0.5)
    p.add(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="{color}"/>')


def cloud(p, x, y, w, top="#FFFFFF", under="#C9D6E6", op=0.95):
    s = w / 36.0
    p.add(f'<g transform="translate({f(x)} {f(y)}) scale({f(s)})">'
          f'<path d="M0,-1.5 Q0,-5 4,-5 Q6,-9 11,-8 Q14,-11 19,-8.5 Q23,-10 26,-6.5 Q31,-7 32,-3.5 '
          f'Q36,-3.5 36,0 L2,0 Q0,0 0,-1.5 Z" fill="{top}" fill-opacity="{f(op)}"/>'
          f'<path d="M3,-0.6 L34,-0.6 Q33,1.6 30,1.6 L6,1.6 Q3,1.6 3,-0.6 Z" fill="{under}" fill-opacity="{f(op * 0.8)}"/>'
          f'<ellipse cx="12" cy="-6" rx="5" ry="1.4" fill="#FFFFFF" fill-opacity="0.5"/></g>')


def rain_cloud(p, x, y, w, top="#9AA6B6", under="#6F7B8C"):
    s = w / 40.0
    p.add(f'<g transform="translate({f(x)} {f(y)}) scale({f(s)})">'
          f'<path d="M0,0 Q-1,-6 5,-6.5 Q7,-12 14,-11 Q18,-15 25,-11.5 Q31,-13 33,-7.5 Q40,-7 40,-1 '
          f'Q40,2.5 36,2.5 L4,2.5 Q0,2.5 0,0 Z" fill="{top}"/>'
          f'<path d="M3,0.4 L37,0.4 Q37,2.5 34.5,2.5 L5.5,2.5 Q3,2.5 3,0.4 Z" fill="{under}" fill-opacity="0.55"/>'
          f'<ellipse cx="15" cy="-8.5" rx="6" ry="1.6" fill="#FFFFFF" fill-opacity="0.25"/></g>')


def mountain(p, px, py, half, base, body="#6F85B5", shade="#34497A", cap="#DCE3F2", cap_depth=0.28):
    """A peak with a rounded tip, its right face in shade and a jagged snow cap."""
    lx, rx = px - half, px + half
    t = 1.6
    tipl = (px - t * half / (base - py) * 1.5, py + t)
    tipr = (px + t * half / (base - py) * 1.5, py + t)
    p.add(f'<path d="M{f(lx)},{f(base)} L{f(tipl[0])},{f(tipl[1])} Q{f(px)},{f(py - 0.6)} {f(tipr[0])},{f(tipr[1])} '
          f'L{f(rx)},{f(base)} Z" fill="{body}"/>')
    p.add(f'<path d="M{f(tipr[0])},{f(tipr[1])} L{f(rx)},{f(base)} L{f(px + half * 0.25)},{f(base)} '
          f'L{f(px + half * 0.05)},{f(py + (base - py) * 0.5)} Z" fill="{shade}" fill-opacity="0.45"/>')
    if cap:
        cd = (base - py) * cap_depth
        cy = py + cd
        cl, cr = px - half * cap_depth, px + half * cap_depth
        n = 5
        pts = []
        for i in range(n + 1):
            xx = cr - (cr - cl) * i / n
            yy = cy + (0 if i % 2 == 0 else -cd * 0.22)
            pts.append((xx, yy))
        d = f"M{f(tipl[0])},{f(tipl[1])} Q{f(px)},{f(py - 0.6)} {f(tipr[0])},{f(tipr[1])} L{f(cr)},{f(cy)}"
        for xx, yy in pts[1:]:
            d += f" L{f(xx)},{f(yy)}"
        d += " Z"
        p.add(f'<path d="{d}" fill="{cap}"/>')
        p.add(f'<path d="M{f(tipr[0])},{f(tipr[1])} L{f(cr)},{f(cy)} L{f(px + half * cap_depth * 0.4)},{f(cy - cd * 0.2)} '
              f'L{f(px + half * 0.04)},{f(py + cd * 0.5)} Z" fill="{shade}" fill-opacity="0.25"/>')


def ground(p, points, fill, rim=None, rim_width=1.0, rim_op=0.9, bottom=H + 1):
    d = smooth(points)
    p.add(f'<path d="{d} L{f(points[-1][0])},{f(bottom)} L{f(points[0][0])},{f(bottom)} Z" fill="{fill}"/>')
    if rim:
        p.add(f'<path d="{d}" fill="none" stroke="{rim}" stroke-width="{f(rim_width)}" '
              f'stroke-opacity="{f(rim_op)}" stroke-linecap="round"/>')


def spruce(p, x, y, h, dark="#24415A", light="#3C5F78", snow="#DCE6F2"):
    """A small snowy spruce, three tiers, its foot at x, y."""
    s = h / 8.0
    out = [f'<g transform="translate({f(x)} {f(y)}) scale({f(s)})">',
           '<rect x="-0.3" y="-0.9" width="0.6" height="1" fill="#4E3B31"/>']
    for i, (top, half) in enumerate(((-8, 0.8), (-5.6, 1.25), (-3.2, 1.7))):
        bot = top + 3.2
        out.append(f'<path d="M0,{f(top)} L{f(half)},{f(bot)} Q0,{f(bot + 0.45)} {f(-half)},{f(bot)} Z" fill="{dark}"/>')
        out.append(f'<path d="M0,{f(top)} L{f(-half)},{f(bot)} Q{f(-half * 0.5)},{f(bot + 0.3)} 0,{f(bot + 0.2)} Z" fill="{light}"/>')
        if snow:
            out.append(f'<path d="M0,{f(top)} L{f(half * 0.45)},{f(top + 1.4)} Q0,{f(top + 1.1)} {f(-half * 0.45)},{f(top + 1.4)} Z" fill="{snow}"/>')
    out.append("</g>")
    p.add("".join(out))


def tuft(p, x, y, h, color="#7C9A3C", tip="#B5C96A"):
    """A grass or sedge tuft."""
    d = (f"M{f(x - h * 0.5)},{f(y)} Q{f(x - h * 0.4)},{f(y - h * 0.6)} {f(x - h * 0.7)},{f(y - h)} "
         f"Q{f(x - h * 0.1)},{f(y - h * 0.5)} {f(x)},{f(y - h * 1.15)} "
         f"Q{f(x + h * 0.15)},{f(y - h * 0.5)} {f(x + h * 0.7)},{f(y - h * 0.95)} "
         f"Q{f(x + h * 0.4)},{f(y - h * 0.5)} {f(x + h * 0.5)},{f(y)} Z")
    p.add(f'<path d="{d}" fill="{color}"/>')
    p.add(f'<path d="M{f(x)},{f(y - h * 0.2)} Q{f(x + h * 0.05)},{f(y - h * 0.7)} {f(x)},{f(y - h * 1.05)}" '
          f'fill="none" stroke="{tip}" stroke-width="{f(h * 0.12)}" stroke-linecap="round" stroke-opacity="0.8"/>')


def flower(p, x, y, r, petal, center="#FFE082"):
    out = []
    for i in range(5):
        a = i * 2 * math.pi / 5 - math.pi / 2
        out.append(f'<circle cx="{f(x + math.cos(a) * r)}" cy="{f(y + math.sin(a) * r)}" r="{f(r * 0.8)}" fill="{petal}"/>')
    out.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r * 0.6)}" fill="{center}"/>')
    p.add("".join(out))


def snowflakes(p, n, top, bottom, rmin=0.35, rmax=0.9, op=0.9, left=0, right=W):
    out = ['<g fill="#FFFFFF">']
    for _ in range(n):
        out.append(f'<circle cx="{f(p.rng.uniform(left, right))}" cy="{f(p.rng.uniform(top, bottom))}" '
                   f'r="{f(p.rng.uniform(rmin, rmax))}" fill-opacity="{f(p.rng.uniform(op * 0.6, op))}"/>')
    out.append("</g>")
    p.add("".join(out))


def rain(p, n, top, bottom, left=0, right=W, color="#E3F2FD", length=3.2, slant=0.9):
    out = [f'<g stroke="{color}" stroke-width="0.55" stroke-linecap="round" fill="none">']
    for _ in range(n):
        x = p.rng.uniform(left, right)
        y = p.rng.uniform(top, bottom)
        ln = length * p.rng.uniform(0.7, 1.2)
        out.append(f'<path d="M{f(x)},{f(y)} l{f(-slant * ln / 3.2)},{f(ln)}" stroke-opacity="{f(p.rng.uniform(0.5, 0.9))}"/>')
    out.append("</g>")
    p.add("".join(out))


def lichen(p, x, y, s, base="#CCD3B2", tip="#F1F4E4", dark="#7F8B6B"):
    """A cushion of reindeer lichen, its foot at x, y: a pale grey-green dome of fine, forking
    branches like tiny coral, bumpy on top, nothing like a blade of grass."""
    rng = random.Random(f"{x:.2f},{y:.2f},{s:.2f}")
    out = [f'<g transform="translate({f(x)} {f(y)}) scale({f(s)})">',
           '<ellipse cx="0.6" cy="0.2" rx="6.2" ry="1" fill="#000000" fill-opacity="0.18"/>']
    bumps = []
    for k in range(7):
        a = math.radians(172 - k * 27.3)
        bumps.append((math.cos(a) * 4.1, -1.9 - math.sin(a) * 3.4, rng.uniform(1.6, 2.1)))
    bumps.append((0, -3, 3.2))
    # the shaded underside first, a little down and right, then the pale body over it
    out.append("".join(f'<circle cx="{f(bx)}" cy="{f(by)}" r="{f(br + 0.35)}" fill="#5F6A50"/>' for bx, by, br in bumps))
    out.append("".join(f'<circle cx="{f(bx + 0.45)}" cy="{f(by + 0.45)}" r="{f(br)}" fill="{dark}"/>' for bx, by, br in bumps))
    out.append("".join(f'<circle cx="{f(bx)}" cy="{f(by)}" r="{f(br)}" fill="{base}"/>' for bx, by, br in bumps))
    out.append(f'<path d="M-5.4,0 L5.4,0 L5.6,-2 L-5.8,-2 Z" fill="{base}"/>')
    # the branches: stems fanning out from the foot, forking again and again
    lines, tips = [], []

    def fork(px, py, ang, ln, depth):
        ex, ey = px + math.cos(ang) * ln, py - math.sin(ang) * ln
        lines.append(f"M{f(px)},{f(py)} L{f(ex)},{f(ey)}")
        if depth == 0:
            tips.append((ex, ey))
            return
        spread = rng.uniform(0.38, 0.55)
        fork(ex, ey, ang + spread, ln * 0.72, depth - 1)
        fork(ex, ey, ang - spread, ln * 0.72, depth - 1)

    for ang in (150, 122, 98, 76, 52, 30):
        a = math.radians(ang + rng.uniform(-5, 5))
        fork(math.cos(a) * 0.8, -0.2, a, 2.1, 3)
    out.append(f'<path d="{" ".join(lines)}" fill="none" stroke="{dark}" stroke-width="0.34" '
               'stroke-linecap="round" stroke-opacity="0.85"/>')
    out.append(f'<g fill="{tip}">' + "".join(f'<circle cx="{f(tx)}" cy="{f(ty)}" r="0.36"/>' for tx, ty in tips) + "</g>")
    # one highlight, top left
    out.append('<ellipse cx="-2.4" cy="-5" rx="2" ry="0.8" fill="#FFFFFF" fill-opacity="0.45" transform="rotate(-20 -2.4 -5)"/>')
    out.append("</g>")
    p.add("".join(out))


def wind(p, x, y, w, op=0.75, color="#FFFFFF", width=0.8):
    p.add(f'<path d="M{f(x)},{f(y)} Q{f(x + w * 0.45)},{f(y - 1.6)} {f(x + w * 0.8)},{f(y)} '
          f'Q{f(x + w * 1.05)},{f(y + 1.2)} {f(x + w)},{f(y - 1.4)} Q{f(x + w * 0.93)},{f(y - 2.9)} {f(x + w * 0.84)},{f(y - 2.1)}" '
          f'fill="none" stroke="{color}" stroke-width="{f(width)}" stroke-opacity="{f(op)}" stroke-linecap="round"/>')


def aurora(p, pts, green="#69F0AE", red="#FF5C6C", height=26, n=36, op=1.0, fringe="#B388FF"):
    """A curtain of light on a wavy foot line: oxygen's green low down, its red high above, and
    a faint violet hem of nitrogen at the very foot."""
    grad = p.box([(0, red, 0), (0.22, red, 0.2 * op), (0.5, red, 0.12 * op), (0.62, green, 0.26 * op),
                  (0.9, green, 0.36 * op), (0.97, fringe, 0.2 * op), (1, fringe, 0.02)])
    foot = p.box([(0, green, 0), (0.5, "#B9F6CA", 0.8 * op), (1, green, 0)], "0%", "0%", "100%", "0%")
    xs = [pts[0][0] + (pts[-1][0] - pts[0][0]) * i / (n - 1) for i in range(n)]

    def yat(x):
        for i in range(len(pts) - 1):
            (x0, y0), (x1, y1) = pts[i], pts[i + 1]
            if x0 <= x <= x1:
                t = (x - x0) / (x1 - x0)
                t = t * t * (3 - 2 * t)
                return y0 + (y1 - y0) * t
        return pts[-1][1]

    out = []
    step = xs[1] - xs[0]
    for i, x in enumerate(xs):
        y = yat(x)
        h = height * (0.8 + 0.22 * math.sin(i * 0.45) + 0.12 * math.sin(i * 1.3 + 2))
        w = step * 2.4
        out.append(f'<rect x="{f(x - w / 2)}" y="{f(y - h)}" width="{f(w)}" height="{f(h)}" fill="{grad}"/>')
    p.add("".join(out))
    d = smooth([(x, yat(x)) for x in xs[::3]] + [(xs[-1], yat(xs[-1]))])
    p.add(f'<path d="{d}" fill="none" stroke="#B9F6CA" stroke-width="1.2" stroke-opacity="{f(0.35 * op)}" stroke-linecap="round"/>')


def mosquitoes(p, cx, cy, rx, ry, n):
    p.add(f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx * 1.15)}" ry="{f(ry * 1.15)}" '
          f'fill="{p.rad([(0, "#37474F", 0.28), (1, "#37474F", 0)], cx, cy, max(rx, ry) * 1.2)}"/>')
    out = []
    for _ in range(n):
        a = p.rng.uniform(0, 2 * math.pi)
        r = math.sqrt(p.rng.uniform(0, 1))
        x = cx + math.cos(a) * rx * r
        y = cy + math.sin(a) * ry * r
        out.append(f'<ellipse cx="{f(x - 0.45)}" cy="{f(y - 0.4)}" rx="0.5" ry="0.25" fill="#ECEFF1" fill-opacity="0.75" transform="rotate(-30 {f(x - 0.45)} {f(y - 0.4)})"/>')
        out.append(f'<ellipse cx="{f(x + 0.45)}" cy="{f(y - 0.4)}" rx="0.5" ry="0.25" fill="#ECEFF1" fill-opacity="0.75" transform="rotate(30 {f(x + 0.45)} {f(y - 0.4)})"/>')
        out.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="0.42" fill="#263238"/>')
    p.add("".join(out))


def silhouette(p, x, y, s, flip=False, color="#5D4A52", antlers=True, rim=None):
    """A far caribou as a flat shape, its feet at x, y, about 12 s tall with its antlers.

    Drawn the way a caribou stands: long legs with the hocks bent back, a deep chest, the hump
    over the shoulders, a low neck with its mane and a broad muzzle; a bull's antlers sweep back
    and up with a brow shovel over the face. rim_ lights its top edge from the sky."""
    sx = -s / 10 if flip else s / 10
    body = ("M-32,-56 L-37,-57 Q-38,-53 -33,-51 C-36,-44 -34,-38 -28,-33 Q-4,-28 22,-28 "
            "C30,-28 33,-34 34,-40 L36,-38 L37,-42 L39,-40 L40,-44 L42,-43 L44,-48 "
            "L54,-45 Q60,-44 61,-48 Q62,-53 57,-55 L47,-62 L41,-68 L41.5,-63 "
            "Q36,-63 30,-64 Q20,-72 10,-65 Q-12,-61 -24,-61 Q-31,-61 -32,-56 Z")
    legs = ("M20,-40 L29,-39 L27.2,-18 L26.8,-4 L29.5,0 L22,0 L23,-4 L23,-18 Z "
            "M12,-40 L20,-39 L19,-19 L21,-4 L23.5,0 L16.5,0 L17.2,-4 L15.4,-19 Z "
            "M-30,-48 L-15,-40 L-18,-26 L-22,-15 L-20.5,-3 L-18.5,0 L-25.5,0 L-25,-3 L-27,-15.5 L-29,-28 Z "
            "M-22,-44 L-10,-39 L-12.5,-25 L-15,-14 L-13.5,-3 L-11.5,0 L-18.5,0 L-18,-3 L-20,-14.5 L-21.5,-27 Z")
    out = [f'<g transform="translate({f(x)} {f(y)}) scale({f(sx)} {f(s / 10)})">',
           f'<path d="{legs}" fill="{color}"/><g transform="translate(0 -6)"><path d="{body}" fill="{color}"/>']
    if antlers:
        beams = ("M44,-64 C40,-76 32,-88 36,-100 C38,-107 44,-110 50,-107 "
                 "M41,-64 C32,-70 20,-78 18,-90 C17,-98 21,-103 27,-104 "
                 "M35.5,-86 L43,-90 M36.5,-98 L42,-101 M40,-73 L47,-79 M20,-84 L27,-90 M18.5,-95 L24.5,-99")
        out.append(f'<path d="{beams}" fill="none" stroke="{color}" stroke-width="3" '
                   'stroke-linecap="round" stroke-linejoin="round"/>')
        out.append(f'<path d="M45,-65 Q46,-73 52,-75 Q54,-69 49,-63 Z" fill="{color}" stroke="{color}" '
                   'stroke-width="1.4" stroke-linejoin="round"/>')
    if rim:
        out.append(f'<path d="M-32,-56 Q-31,-61 -24,-61 Q-12,-61 10,-65 Q20,-72 30,-64 Q36,-63 43,-64" fill="none" '
                   f'stroke="{rim}" stroke-width="1.4" stroke-opacity="0.55" stroke-linecap="round"/>')
    out.append("</g></g>")
    p.add("".join(out))


# ---------------------------------------------------------------- caribou

COATS = {
    # body stops, head stops, outline, near legs, far legs, muzzle
    "summer": (("#A98B7F", "#8D6E63", "#6D4C41"), ("#AE9084", "#7F6055"), "#4A3128", "#5D4037", "#4A3128", "#CDB9AC"),
    "winter": (("#C4B3A4", "#A38B7B", "#7D6656"), ("#C9B8AA", "#927A6A"), "#4F3A2E", "#6A4E40", "#4F3A2E", "#E2D6CB"),
    "tame": (("#D8CEC4", "#B9AA9C", "#8E7D70"), ("#E0D6CC", "#A89888"), "#54433A", "#7A6557", "#5A483E", "#EEE6DE"),
    "autumn": (("#9C7B6C", "#7E5E52", "#5E4036"), ("#A4857A", "#70534A"), "#3F2A22", "#533A31", "#3F2A22", "#CDB9AC"),
}

ANTLER_NEAR = ("M70,28 C61,23 55,14 61,4 M59,17 C64,15 68,12 71,8 M57,10 C61,8 63,5 63,3 "
               "M70,27 C74,24 79,24 82,20 M79,23 C80,25 82,26 85,26")
ANTLER_FAR = "M63,29 C53,25 43,18 43,6 M47,20 C43,17 38,17 34,13 M44,12 C48,10 50,7 51,3"
COW_NEAR = "M70,28 C64,24 61,18 64,11 M64,20 C67,18 70,16 71,13"
COW_FAR = "M64,30 C57,27 52,22 52,14 M55,23 C52,21 49,21 46,19"


def antler(d, width, light, dark="#5A4536", scale=1.0, about=(70, 28)):
    t = ""
    if scale != 1.0:
        t = f' transform="translate({about[0]} {about[1]}) scale({f(scale)}) translate({-about[0]} {-about[1]})"'
    return (f'<g fill="none" stroke-linecap="round" stroke-linejoin="round"{t}>'
            f'<path d="{d}" stroke="{dark}" stroke-width="{f(width / scale)}"/>'
            f'<path d="{d}" stroke="{light}" stroke-width="{f(width * 0.6 / scale)}"/></g>')


def leg(x, top, w, h, angle, fill, stroke=None, hoof=True):
    cx = x + w / 2
    st = f' stroke="{stroke}" stroke-width="1.8"' if stroke else ""
    out = f'<g transform="rotate({f(angle)} {f(cx)} {f(top + 2)})"><rect x="{f(x)}" y="{f(top)}" width="{f(w)}" height="{f(h)}" rx="{f(w / 2)}" fill="{fill}"{st}/>'
    if hoof:
        b = top + h - 0.9
        out += (f'<path d="M{f(x + 0.9)},{f(b - 5.1)} L{f(x + w - 0.9)},{f(b - 5.1)} L{f(x + w - 0.9)},{f(b - 4.1)} '
                f'Q{f(x + w - 0.9)},{f(b)} {f(cx)},{f(b)} Q{f(x + 0.9)},{f(b)} {f(x + 0.9)},{f(b - 4.1)} Z" fill="#2B1B14"/>')
    return out + "</g>"


def caribou(p, x, y, s, flip=False, antlers="bull", head=0.0, legs=(0, 0, 0, 0), coat="summer",
            harness=False, shadow=True, eye="open", antler_scale=1.0, shaggy=False):
    """The game's caribou seen from the side, feet at x, y; s = 1 makes it 100 units tall.

    head_ turns the head about the neck (positive lowers it), legs_ turn the far back, far front,
    near back and near front legs about their tops (positive swings the hoof back)."""
    body_c, head_c, line, near_c, far_c, muzzle = COATS[coat]
    fb = p.box([(0, body_c[0]), (0.5, body_c[1]), (1, body_c[2])], "20%", "0%", "75%", "100%", "fur")
    fh = p.box([(0, head_c[0]), (1, head_c[1])], "15%", "0%", "80%", "100%", "head")
    sx = -s if flip else s
    # the head swings about the shoulders, so a lowered head reaches the ground
    turn = f' transform="rotate({f(head)} 57 60)"' if head else ""
    o = [f'<g transform="translate({f(x)} {f(y)}) scale({f(sx)} {f(s)}) translate(-45 -95)">']
    if shadow:
        o.append('<ellipse cx="48" cy="95.5" rx="32" ry="3.5" fill="#000000" fill-opacity="0.16"/>')
    if antlers == "bull":
        o.append(f"<g{turn}>" + antler(ANTLER_FAR, 7, "#C8B597", scale=antler_scale, about=(63, 29)) + "</g>")
    elif antlers == "cow":
        o.append(f"<g{turn}>" + antler(COW_FAR, 6.5, "#C8B597") + "</g>")
    o.append(leg(31, 72, 9, 23, legs[0], far_c, hoof=False))
    o.append(leg(61, 72, 9, 23, legs[1], far_c, hoof=False))
    o.append(f'<ellipse cx="45" cy="63" rx="31" ry="23" fill="{fb}" stroke="{line}" stroke-width="2.5"/>')
    if shaggy:
        # a long winter fringe hangs under the belly
        o.append(f'<path d="M22,76 Q30,86 45,87 Q60,86 68,76 L66,84 L62,81 L59,88 L55,83 L51,90 L47,84 L43,90 '
                 f'L39,84 L35,89 L32,82 L28,86 L26,80 Z" fill="#EFE6D8" stroke="#B9A78F" stroke-width="1.2" stroke-linejoin="round"/>')
    else:
        o.append('<path d="M24,75 Q45,89 66,75 Q62,85 45,86.5 Q29,85.5 24,75 Z" fill="#EFE6D8" fill-opacity="0.9"/>')
    o.append(f'<path d="M16,55 C10,50 9,45 12,44 C16,44 18,49 19,53 Z" fill="#EFE6D8" stroke="{line}" stroke-width="2" stroke-linejoin="round"/>')
    o.append(leg(23, 76, 10, 20, legs[2], near_c, "#3E2723"))
    o.append(leg(53, 76, 10, 20, legs[3], near_c, "#3E2723"))
    if harness:
        # a woven girth strap behind the front legs
        o.append('<path d="M47,40.5 Q44,63 49,85.5" fill="none" stroke="#C62828" stroke-width="5" stroke-linecap="round"/>'
                 '<path d="M47,40.5 Q44,63 49,85.5" fill="none" stroke="#FFD54F" stroke-width="1.3" stroke-dasharray="2.2 1.6"/>')
    if head > 12:
        o.append(f'<g{turn}><ellipse cx="63" cy="49" rx="9" ry="12" fill="{body_c[1]}" stroke="{line}" stroke-width="2.5"/></g>')
    if shaggy:
        o.append('<path d="M58,44 C66,43 74,48 77,55 C80,61 77,65 73,65 C75,70 71,74 67,72 C67,77 62,80 58,76 '
                 'C54,79 49,75 52,70 C47,67 49,60 54,57 C52,51 54,45 58,44 Z" fill="#F3ECE1" stroke="#B9A78F" stroke-width="1.5" stroke-linejoin="round"/>')
    else:
        o.append('<path d="M60,46 C66,46 72,50 74,56 C76,60 74,63 71,63 C72,67 69,70 66,69 C66,73 62,75 59,72 '
                 'C56,74 52,71 54,67 C50,64 52,58 56,56 C55,51 57,47 60,46 Z" fill="#EFE6D8" stroke="#B9A78F" stroke-width="1.5" stroke-linejoin="round"/>')
    if harness:
        o.append('<path d="M57,47 Q69,55 67,72" fill="none" stroke="#1565C0" stroke-width="4.6" stroke-linecap="round"/>'
                 '<path d="M57,47 Q69,55 67,72" fill="none" stroke="#FFD54F" stroke-width="1.2" stroke-dasharray="2 1.5"/>'
                 '<circle cx="66.5" cy="66" r="2" fill="#FFE082" stroke="#8D6E00" stroke-width="0.8"/>')
    o.append(f"<g{turn}>")
    o.append(f'<path d="M63,33 C56,26 49,26 47,30 C50,35 57,37 63,37 Z" fill="{body_c[1]}" stroke="{line}" stroke-width="2" stroke-linejoin="round"/>'
             '<path d="M60,33.5 C55,30 51,30 50,31 C52,33.5 56,34.5 60,34.5 Z" fill="#E8C9B6"/>')
    o.append(f'<ellipse cx="72" cy="41" rx="15" ry="14" fill="{fh}" stroke="{line}" stroke-width="2.5"/>')
    o.append(f'<ellipse cx="84" cy="47.5" rx="11" ry="8.5" fill="{muzzle}" stroke="{line}" stroke-width="2.5"/>'
             f'<ellipse cx="78" cy="43" rx="8" ry="6" fill="{muzzle}"/>'
             '<ellipse cx="91" cy="44.5" rx="4.6" ry="3.6" fill="#2B1B14"/>'
             '<ellipse cx="90" cy="43.3" rx="1.7" ry="1" fill="#FFFFFF" fill-opacity="0.7"/>'
             f'<path d="M83,53 Q86.5,55 90,52" fill="none" stroke="{line}" stroke-width="1.8" stroke-linecap="round"/>')
    if eye == "closed":
        o.append(f'<path d="M70.5,37.5 Q74.5,40.5 78.5,37" fill="none" stroke="#2B1B14" stroke-width="2" stroke-linecap="round"/>')
    else:
        o.append('<ellipse cx="74.5" cy="37" rx="4.3" ry="5.2" fill="#2B1B14"/><circle cx="76" cy="35.2" r="1.8" fill="#FFFFFF"/>')
    o.append('<ellipse cx="73" cy="46" rx="3.6" ry="2.2" fill="#F28B82" fill-opacity="0.45"/>'
             '<ellipse cx="66" cy="33.5" rx="5" ry="2.6" fill="#FFFFFF" fill-opacity="0.25" transform="rotate(-25 66 33.5)"/>')
    if harness:
        # a bright halter over the nose and behind the ear
        o.append('<path d="M81,39.8 Q77.6,48 81.5,56 M80.6,43.4 Q71,46 64.5,37.5 Q63.5,31 66.5,27.5" fill="none" '
                 'stroke="#C62828" stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round"/>'
                 '<circle cx="80.4" cy="43.4" r="1.5" fill="#FFE082" stroke="#8D6E00" stroke-width="0.6"/>')
    if antlers == "bull":
        o.append(antler(ANTLER_NEAR, 7.5, "#EADCC2", scale=antler_scale))
    elif antlers == "cow":
        o.append(antler(COW_NEAR, 7, "#EADCC2"))
    o.append("</g>")
    o.append('<ellipse cx="32" cy="49" rx="9" ry="4" fill="#FFFFFF" fill-opacity="0.2" transform="rotate(-20 32 49)"/>')
    o.append("</g>")
    p.add("".join(o))


def inner(name, prefix):
    """One of our SVGs as a group body with its ids made unique."""
    text = open(os.path.join(ART, name)).read()
    body = re.sub(r"^.*?<svg[^>]*>", "", text, flags=re.S).replace("</svg>", "")
    body = re.sub(r'id="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', body)
    body = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{prefix}{m.group(1)})", body)
    body = re.sub(r"<!--.*?-->", "", body, flags=re.S)
    return re.sub(r"\n\s*", "", body)


def place(p, name, x, y, s, flip=False):
    """A 100-unit tile of ours with its foot point (50, 95) at x, y."""
    sx = -s if flip else s
    p.add(f'<g transform="translate({f(x)} {f(y)}) scale({f(sx)} {f(s)}) translate(-50 -95)">'
          + inner(name, p.uid("t")) + "</g>")


def thermometer(p, x, y, h, level, liquid):
    """A small thermometer, bulb at x, y; level_ 0..1 of the tube filled."""
    tube_top = y - h
    fill_top = y - 2 - (h - 3) * level
    p.add(f'<rect x="{f(x - 1.6)}" y="{f(tube_top - 0.6)}" width="3.2" height="{f(h)}" rx="1.6" fill="#FFFFFF" stroke="#546E7A" stroke-width="0.7"/>'
          f'<circle cx="{f(x)}" cy="{f(y)}" r="2.8" fill="#FFFFFF" stroke="#546E7A" stroke-width="0.7"/>'
          f'<rect x="{f(x - 0.8)}" y="{f(fill_top)}" width="1.6" height="{f(y - fill_top)}" rx="0.8" fill="{liquid}"/>'
          f'<circle cx="{f(x)}" cy="{f(y)}" r="2" fill="{liquid}"/>'
          f'<ellipse cx="{f(x - 0.8)}" cy="{f(y - 0.8)}" rx="0.7" ry="0.5" fill="#FFFFFF" fill-opacity="0.7"/>')
    for i in range(1, 5):
        ty = tube_top + 1 + (h - 4) * i / 5
        p.add(f'<path d="M{f(x + 1.6)},{f(ty)} l1.1,0" stroke="#546E7A" stroke-width="0.45"/>')


def cut_edge(p, points, color="#FFFFFF", width=0.9, op=0.8):
    p.add(f'<path d="{smooth(points)}" fill="none" stroke="{color}" stroke-width="{f(width)}" '
          f'stroke-opacity="{f(op)}" stroke-linecap="round"/>')


def band(p, top_pts, bottom_pts, fill):
    """The area between two lines running left to right."""
    d = smooth(top_pts)
    back = list(reversed(bottom_pts))
    d += f" L{f(back[0][0])},{f(back[0][1])}"
    d += smooth(back)[len(f"M{f(back[0][0])},{f(back[0][1])}"):]
    p.add(f'<path d="{d} Z" fill="{fill}"/>')


def wavy(y, amp, n=7, phase=0.0, x0=-1, x1=W + 1):
    return [(x0 + (x1 - x0) * i / n, y + amp * math.sin(i * 1.7 + phase)) for i in range(n + 1)]


# ---------------------------------------------------------------- the pictures

def far_range(p, base, peaks, body, shade, cap):
    for (px, py, half) in peaks:
        mountain(p, px, py, half, base, body, shade, cap)


def pic_00():
    p = Pic("00")
    sky(p, [(0, "#7FB7E0"), (0.6, "#BFDDF2"), (1, "#E8F3FB")])
    sun(p, 28, 18, 5.5)
    cloud(p, 92, 16, 30)
    cloud(p, 124, 26, 18)
    far_range(p, 56, [(18, 34, 22), (50, 28, 24), (86, 36, 20), (118, 30, 26), (146, 38, 18)],
              "#8FA6CC", "#4A6192", "#EEF3FA")
    ground(p, [(-1, 56), (30, 53), (70, 57), (110, 52), (151, 55)], "#A9BEDA", "#F4F8FC")
    # late-winter tundra with brown tussocks poking through
    ground(p, [(-1, 66), (40, 61), (80, 65), (120, 60), (151, 63)],
           p.lin([(0, "#F4F8FC"), (1, "#C9D9E8")], 0, 60, 0, 100), "#FFFFFF", 1.2)
    for (tx, ty, th) in ((8, 70, 3.2), (22, 66, 2.4), (64, 67, 2.6), (96, 66, 2.2), (140, 68, 3.0), (132, 64, 2)):
        tuft(p, tx, ty, th, "#A1887F", "#D7C3A5")
    p.add('<ellipse cx="75" cy="97" rx="72" ry="4" fill="#C9D9E8" fill-opacity="0.6"/>')
    p.note("a wild caribou and a tame reindeer meet")
    caribou(p, 42, 92, 0.56, antlers="bull", coat="summer")
    # the reindeer pulls a little wooden sled: traces run from its girth strap
    p.add('<ellipse cx="141" cy="91.4" rx="12" ry="1.6" fill="#000000" fill-opacity="0.15"/>'
          '<path d="M127,80 Q126,86 131,88 L152,88 L152,80 Z" fill="#A1744F" stroke="#5D4037" stroke-width="1"/>'
          '<path d="M128,83.5 L152,83.5" stroke="#7A5236" stroke-width="0.7"/>'
          '<path d="M124,91 Q127,91 129,88.4 M124,91 L152,91" fill="none" stroke="#5D4037" stroke-width="1.2" stroke-linecap="round"/>'
          '<rect x="133" y="88" width="1.6" height="3" fill="#5D4037"/><rect x="145" y="88" width="1.6" height="3" fill="#5D4037"/>'
          '<path d="M126,79.6 L152,79.6" stroke="#C8A07A" stroke-width="0.8" stroke-linecap="round"/>')
    p.add('<path d="M104.5,73 Q116,78 127.5,82" fill="none" stroke="#5D4037" stroke-width="1" stroke-linecap="round"/>')
    caribou(p, 106, 92, 0.5, flip=True, antlers="cow", coat="tame", harness=True)
    p.write("00_caribou_and_reindeer.svg")


def pic_01():
    p = Pic("01")
    sky(p, [(0, "#0B1433"), (0.5, "#1A2F5E"), (0.8, "#2E4C80"), (1, "#4A6497")])
    stars(p, 70, 2, 55)
    for (tx, ty, tr) in ((22, 12, 1.8), (98, 8, 1.4), (60, 22, 1.1)):
        twinkle(p, tx, ty, tr)
    moon(p, 122, 46, 6.5)
    far_range(p, 66, [(14, 40, 24), (46, 34, 26), (80, 44, 20), (108, 38, 22), (140, 46, 20)],
              "#344C7E", "#18284D", "#9FB1D6")
    ground(p, [(-1, 64), (40, 60), (75, 66), (110, 61), (151, 64)], "#4A6594", "#8EA5CF", 0.8)
    # the valley floor under moonlight
    ground(p, [(-1, 74), (35, 69), (75, 76), (115, 70), (151, 73)],
           p.lin([(0, "#6E86B5"), (1, "#3C5584")], 0, 68, 0, 100), "#B7C8E8", 1.0)
    p.add(f'<ellipse cx="118" cy="78" rx="30" ry="5" fill="{p.rad([(0, "#D8E2F4", 0.35), (1, "#D8E2F4", 0)], 118, 78, 30)}"/>')
    ground(p, [(-1, 90), (40, 84), (80, 90), (120, 86), (151, 88)],
           p.lin([(0, "#5F77A6"), (1, "#2E4470")], 0, 84, 0, 100), "#A5B8DE", 1.0)
    for (sx, sy, sh) in ((10, 73, 7), (15, 72, 9), (20, 73, 6.5), (58, 73, 6), (63, 74, 7.5), (92, 72, 5.5)):
        spruce(p, sx, sy, sh, "#122442", "#223A60", "#8EA3C8")
    p.note("a small herd rests in the dark valley")
    for (hx, hy, hs, fl, horns) in ((70, 81.5, 1.45, False, True), (86, 80, 1.05, True, False),
                                    (101, 82.5, 1.3, True, True)):
        silhouette(p, hx, hy, hs, fl, "#1B2A4A", antlers=horns, rim="#A5B8DE")
    p.write("01_polar_night.svg")


def pic_02():
    p = Pic("02")
    sky(p, [(0, "#6FA8DC"), (0.7, "#BFDCF2"), (1, "#E4F1FA")])
    sun(p, 120, 14, 4.5, "#FFF8E1", "#FFF3C4")
    cloud(p, 20, 14, 26)
    far_range(p, 36, [(22, 18, 20), (56, 14, 22), (96, 20, 20), (132, 16, 24)], "#8FA6CC", "#4A6192", "#EEF3FA")
    ground(p, [(-1, 36), (40, 33), (80, 37), (120, 33), (151, 35)], "#E8F0F8", "#FFFFFF")
    for (sx, sy, sh) in ((12, 36, 6), (17, 35.5, 8), (126, 35, 7), (131, 35.5, 5.5), (138, 35, 7.5)):
        spruce(p, sx, sy, sh)
    p.note("the frozen lake seen from above, cracked")
    ice = p.lin([(0, "#C8EAF7"), (0.5, "#9ED8F0"), (1, "#6DBBE0")], 0, 38, 0, 62)
    p.add(f'<path d="M-1,39 Q40,36 75,38 Q115,40 151,37 L151,62 L-1,62 Z" fill="{ice}"/>')
    p.add('<path d="M-1,39 Q40,36 75,38 Q115,40 151,37" fill="none" stroke="#FFFFFF" stroke-width="1.4" stroke-opacity="0.9"/>')
    # straight shine streaks, like the ice block
    for (x0, y0, ln) in ((18, 44, 16), (60, 48, 22), (104, 43, 18), (126, 52, 12)):
        p.add(f'<path d="M{x0},{y0} l{ln},-1.2" stroke="#FFFFFF" stroke-width="0.9" stroke-opacity="0.6" stroke-linecap="round"/>')
    crack = ("M40,62 L44,55 L41,50 L47,45 L52,41 M44,55 L52,53 L58,56 M47,45 L40,42 "
             "M88,62 L92,56 L99,53 L104,47 L101,42 M99,53 L108,55 L116,52 M92,56 L84,52 L80,47")
    p.add(f'<path d="{crack}" fill="none" stroke="#FFFFFF" stroke-width="1.8" stroke-opacity="0.7" stroke-linejoin="round" stroke-linecap="round" transform="translate(0.5 0.6)"/>')
    p.add(f'<path d="{crack}" fill="none" stroke="#2E6F93" stroke-width="0.9" stroke-linejoin="round" stroke-linecap="round"/>')
    # snow drifts on the ice
    for (dx, dy, rx) in ((24, 54, 8), (70, 58, 6), (128, 44, 7)):
        p.add(f'<ellipse cx="{dx}" cy="{dy}" rx="{rx}" ry="1.3" fill="#F4F8FC" fill-opacity="0.85"/>')
    p.note("the cut: snow, white ice, clear ice, then dark water")
    p.add(f'<rect x="-1" y="62" width="152" height="39" fill="{p.lin([(0, "#102D4A"), (1, "#081829")], 0, 62, 0, 100)}"/>')
    p.add('<rect x="-1" y="61.4" width="152" height="2.2" fill="#F4F8FC"/>')
    p.add('<rect x="-1" y="63.6" width="152" height="6.4" fill="#D6E9F5"/>')
    for i in range(60):
        p.add(f'<circle cx="{f(p.rng.uniform(0, 150))}" cy="{f(p.rng.uniform(64.4, 69.4))}" r="{f(p.rng.uniform(0.25, 0.55))}" fill="#FFFFFF" fill-opacity="0.9"/>')
    p.add('<path d="M-1,70 L151,70" stroke="#9ED8F0" stroke-width="0.6"/>')
    clear = p.lin([(0, "#2F6E98"), (1, "#235B82")], 0, 70, 0, 80)
    p.add(f'<path d="M-1,70 L151,70 L151,79 Q110,80.5 75,79.5 Q40,78.5 -1,80 Z" fill="{clear}"/>')
    p.add('<path d="M-1,80 Q40,78.5 75,79.5 Q110,80.5 151,79" fill="none" stroke="#9ED8F0" stroke-width="1.1"/>')
    # bubbles frozen in the clear ice, and the crack running down through it
    for (x0, y0, ln) in ((8, 73, 20), (60, 75, 26), (112, 72.6, 22)):
        p.add(f'<path d="M{x0},{y0} l{ln},-0.6" stroke="#9ED8F0" stroke-width="0.7" stroke-opacity="0.6" stroke-linecap="round"/>')
    p.add('<path d="M40,62 L41.5,66 L39.8,70 L41.6,74 L40.4,79.5 M88,62 L86.6,66.5 L88.4,71 L87,79" fill="none" stroke="#2E6F93" stroke-width="0.9" stroke-linejoin="round"/>')
    p.add('<path d="M-1,61.6 L151,61.6" stroke="#FFFFFF" stroke-width="0.8"/>')
    # under the ice: a fish and bubbles in the dark water
    p.add('<g transform="translate(110 90)"><path d="M-7,0 Q-2,-3.6 4,-1.2 L8,-3.4 L7.4,0 L8,3.4 L4,1.2 Q-2,3.6 -7,0 Z" fill="#4C7A96"/>'
          '<circle cx="-4.2" cy="-0.6" r="0.6" fill="#0A1E33"/><path d="M-5.5,-1.2 Q-1,-3 3,-1" fill="none" stroke="#9ED8F0" stroke-width="0.5" stroke-opacity="0.7"/></g>')
    for (bx, by, br) in ((34, 88, 0.8), (36, 84, 0.6), (35, 91.5, 0.5), (62, 94, 0.7)):
        p.add(f'<circle cx="{bx}" cy="{by}" r="{br}" fill="none" stroke="#9ED8F0" stroke-width="0.35" stroke-opacity="0.6"/>')
    p.add('<path d="M-1,98 Q30,94 60,97 Q100,100 151,95 L151,101 L-1,101 Z" fill="#081626"/>')
    p.write("02_lake_ice.svg")


def pic_03():
    p = Pic("03")
    sky(p, [(0, "#8CC4EA"), (0.7, "#C9E5F6"), (1, "#EAF5FC")])
    sun(p, 24, 14, 5)
    cloud(p, 70, 12, 28)
    cloud(p, 118, 20, 22)
    far_range(p, 44, [(16, 26, 22), (52, 20, 26), (92, 28, 22), (130, 22, 26)], "#8FA6CC", "#4A6192", "#EEF3FA")
    ground(p, [(-1, 44), (40, 41), (80, 45), (120, 41), (151, 43)],
           p.lin([(0, "#A8A76C"), (1, "#8C8C55")], 0, 41, 0, 60), "#D4D3A2", 0.8)
    ground(p, [(-1, 56), (40, 51), (80, 55), (120, 50), (151, 53)],
           p.lin([(0, "#9DA65E"), (1, "#7E8A45")], 0, 50, 0, 100), "#C9D08F", 0.9)
    p.note("melting snow patches and meltwater on the spring tundra")
    for (cx, cy, rx, ry) in ((14, 47, 10, 1.6), (60, 46, 9, 1.5), (110, 45.5, 12, 1.6),
                             (24, 64, 14, 3), (96, 60, 10, 2.2), (134, 70, 14, 3.4), (56, 88, 20, 4.5), (8, 86, 9, 3)):
        p.add(f'<path d="M{f(cx - rx)},{f(cy)} Q{f(cx - rx * 0.6)},{f(cy - ry * 1.2)} {f(cx - rx * 0.1)},{f(cy - ry * 0.8)} '
              f'Q{f(cx + rx * 0.4)},{f(cy - ry * 1.3)} {f(cx + rx)},{f(cy - ry * 0.1)} Q{f(cx + rx * 0.5)},{f(cy + ry)} '
              f'{f(cx)},{f(cy + ry * 0.7)} Q{f(cx - rx * 0.6)},{f(cy + ry * 0.9)} {f(cx - rx)},{f(cy)} Z" fill="#F4F8FC"/>')
        p.add(f'<ellipse cx="{f(cx - rx * 0.2)}" cy="{f(cy - ry * 0.3)}" rx="{f(rx * 0.45)}" ry="{f(ry * 0.25)}" fill="#FFFFFF"/>')
    stream = "M150,62 Q128,64 118,70 Q106,77 84,76 Q64,75 50,80 Q36,86 20,100"
    p.add(f'<path d="{stream}" fill="none" stroke="#4FA9D6" stroke-width="3.2" stroke-linecap="round"/>')
    p.add(f'<path d="{stream}" fill="none" stroke="#9ED8F0" stroke-width="1.2" stroke-linecap="round" stroke-dasharray="6 5"/>')
    for (tx, ty, th) in ((40, 72, 2.4), (76, 66, 2), (104, 86, 3), (144, 88, 3.2), (6, 74, 2.4), (120, 58, 1.8)):
        tuft(p, tx, ty, th, "#6E7F36", "#B5C96A")
    p.note("the herd walks in single file towards the calving grounds")
    herd = [(12, 57, 0.1), (24, 58.5, 0.11), (37, 60.5, 0.12), (51, 63, 0.135), (66, 66, 0.15), (82, 70, 0.17), (100, 75, 0.19), (121, 81, 0.22)]
    for i, (hx, hy, hs) in enumerate(herd):
        a = 14 if i % 2 else -14
        caribou(p, hx, hy, hs, antlers="cow", legs=(a, -a, -a, a), head=6)
    p.write("03_spring_migration.svg")


def snow_cut_face(p, top, bottom):
    p.add(f'<rect x="-1" y="{top}" width="152" height="{bottom - top}" fill="{p.lin([(0, "#E3ECF5"), (1, "#B9CCE0")], 0, top, 0, bottom)}"/>')


def pic_04():
    p = Pic("04")
    sky(p, [(0, "#7D8A9C"), (0.6, "#A7B2C1"), (1, "#C9D1DC")])
    rain_cloud(p, 4, 16, 44)
    rain_cloud(p, 52, 11, 52, "#8E9AAB", "#667284")
    rain_cloud(p, 108, 17, 44)
    rain(p, 90, 18, 50, color="#EAF4FB")
    far_range(p, 44, [(20, 30, 22), (60, 26, 24), (104, 31, 22), (140, 27, 20)], "#8391A8", "#4D5A72", "#D5DCE6")
    p.note("rain has frozen on the snow into a glassy crust")
    ground(p, [(-1, 46), (75, 44), (151, 46)], p.lin([(0, "#C9E9F7"), (1, "#8CCBEA")], 0, 44, 0, 58), "#FFFFFF", 1.0)
    for (x0, y0, ln) in ((6, 50, 18), (96, 49, 24), (124, 54, 14), (30, 55, 12)):
        p.add(f'<path d="M{x0},{y0} l{ln},-0.8" stroke="#FFFFFF" stroke-width="0.9" stroke-opacity="0.85" stroke-linecap="round"/>')
    for (cx, cy, rx) in ((16, 53, 2.4), (110, 52, 2), (130, 48, 1.6)):
        p.add(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="0.5" fill="#FFFFFF" fill-opacity="0.7"/>')
    p.note("the caribou strikes the crust with a hoof and cannot break through")
    caribou(p, 58, 55, 0.42, antlers="cow", head=44, legs=(0, 0, 0, -34), coat="winter")
    for (cx, cy, r) in ((74, 51.5, 0.9), (76.5, 50, 0.7), (72, 49.6, 0.6), (78, 52.6, 0.55), (70.5, 52.4, 0.5)):
        p.add(f'<path d="M{f(cx)},{f(cy - r)} L{f(cx + r)},{f(cy)} L{f(cx)},{f(cy + r)} L{f(cx - r)},{f(cy)} Z" fill="#E1F5FE" stroke="#2E6F93" stroke-width="0.3"/>')
    p.add('<path d="M71.6,54.6 l1.8,-1.2 M74.4,55 l1.4,-1.5 M77,54.8 l0.9,-1.1" stroke="#2E6F93" stroke-width="0.55" stroke-linecap="round"/>')
    rain(p, 26, 50, 56, color="#EAF4FB", length=2.2)
    p.note("the cut: ice crust, old snow, then lichen sealed underneath")
    ice = p.lin([(0, "#B9E5F6"), (0.5, "#7FC4E6"), (1, "#4FA9D6")], 0, 58, 0, 67)
    p.add(f'<rect x="-1" y="58" width="152" height="9" fill="{ice}"/>')
    for (x0, y0, ln) in ((4, 60.5, 26), (44, 62, 34), (96, 60, 30), (130, 64, 16), (20, 65, 14)):
        p.add(f'<path d="M{x0},{y0} l{ln},-0.8" stroke="#FFFFFF" stroke-width="0.8" stroke-opacity="0.7" stroke-linecap="round"/>')
    p.add('<path d="M-1,58 L151,58" stroke="#FFFFFF" stroke-width="1.1"/>'
          '<path d="M-1,67 L151,67" stroke="#2E6F93" stroke-width="0.8"/>')
    snow_cut_face(p, 67, 89)
    for i in range(30):
        p.add(f'<circle cx="{f(p.rng.uniform(1, 149))}" cy="{f(p.rng.uniform(69, 87))}" r="{f(p.rng.uniform(0.3, 0.7))}" fill="#FFFFFF" fill-opacity="0.8"/>')
    p.add(f'<rect x="-1" y="89" width="152" height="12" fill="{p.lin([(0, "#6D5645"), (1, "#4A3A2F")], 0, 89, 0, 100)}"/>')
    p.add('<path d="M-1,89.5 L151,89.5" stroke="#8E9C6A" stroke-width="0.8" stroke-opacity="0.6"/>')
    for i, lx in enumerate(range(6, 150, 14)):
        lichen(p, lx + p.rng.uniform(-2, 2), 90, 0.95 + 0.15 * (i % 3))
    p.write("04_rain_on_snow.svg")


def pond(p, cx, cy, rx, ry):
    p.add(f'<ellipse cx="{f(cx)}" cy="{f(cy + ry * 0.12)}" rx="{f(rx + 1)}" ry="{f(ry + 0.6)}" fill="#6B6B3A"/>')
    p.add(f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="{p.lin([(0, "#3D8DBF"), (1, "#8FD0EE")], 0, cy - ry, 0, cy + ry)}"/>')
    p.add(f'<ellipse cx="{f(cx - rx * 0.25)}" cy="{f(cy - ry * 0.25)}" rx="{f(rx * 0.45)}" ry="{f(ry * 0.18)}" fill="#FFFFFF" fill-opacity="0.5"/>')


def pic_05():
    p = Pic("05")
    sky(p, [(0, "#3F8FD6"), (0.7, "#8CC6EE"), (1, "#CFE8F8")])
    sun(p, 126, 13, 5)
    cloud(p, 24, 14, 30)
    cloud(p, 80, 22, 20)
    ground(p, [(-1, 38), (30, 33), (70, 37), (110, 32), (151, 36)], "#8FA677", "#B9C99B", 0.7)
    p.note("flat summer tundra pocked with round thaw ponds")
    ground(p, [(-1, 42), (50, 40), (100, 42), (151, 40)],
           p.lin([(0, "#97A85A"), (1, "#6F8A3A")], 0, 40, 0, 66), "#C5D08A", 0.8)
    for (cx, cy, rx, ry) in ((20, 45, 8, 1.4), (48, 44, 5, 1), (82, 46, 9, 1.6), (120, 44.5, 7, 1.2), (140, 48, 5, 1.1),
                             (34, 51, 10, 2), (104, 52, 12, 2.2), (66, 55, 8, 1.8), (12, 58, 7, 1.7), (136, 58, 9, 2)):
        pond(p, cx, cy, rx, ry)
    for (tx, ty, th) in ((6, 50, 1.8), (56, 49, 1.6), (92, 49, 1.6), (124, 51, 1.8), (28, 60, 2.2), (84, 60, 2.2), (146, 53, 1.6)):
        tuft(p, tx, ty, th, "#5F7A2E", "#C5D08A")
    for (fx, fy) in ((44, 58), (47, 59.5), (118, 60), (75, 50)):
        p.add(f'<circle cx="{fx}" cy="{fy - 1.6}" r="0.9" fill="#FFFFFF"/><path d="M{fx},{fy} l0,-1.4" stroke="#6F8A3A" stroke-width="0.3"/>')
    p.note("the cut: a thin thawed layer over frozen ground, a thaw bowl under the pond")
    top = 66
    p.add(f'<rect x="-1" y="{top}" width="152" height="{H - top + 1}" fill="{p.lin([(0, "#8A9BB0"), (1, "#5E6F86")], 0, top, 0, H)}"/>')
    p.add(f'<rect x="-1" y="{top}" width="152" height="8" fill="{p.lin([(0, "#6E5440"), (1, "#54402F")], 0, top, 0, top + 8)}"/>')
    # an ice wedge and ice lenses in the frozen ground
    p.add('<path d="M28,74 L38,74 L34.2,99 L33,99 Z" fill="#D5EEF9" stroke="#9ED8F0" stroke-width="0.5"/>'
          '<path d="M30,76 L33.6,97 M35.5,76 L34,92" stroke="#FFFFFF" stroke-width="0.4" stroke-opacity="0.8"/>')
    for (lx, ly, lw) in ((8, 80, 10), (46, 84, 8), (12, 92, 12), (58, 94, 10), (132, 84, 10), (124, 94, 12), (142, 90, 6)):
        p.add(f'<rect x="{lx}" y="{ly}" width="{lw}" height="1.3" rx="0.65" fill="#D5EEF9" fill-opacity="0.9"/>')
    for i in range(40):
        p.add(f'<circle cx="{f(p.rng.uniform(1, 149))}" cy="{f(p.rng.uniform(76, 99))}" r="{f(p.rng.uniform(0.3, 0.6))}" fill="#FFFFFF" fill-opacity="0.45"/>')
    # the pond and the thawed bowl below it
    p.add('<path d="M70,66 Q72,86 92,88 Q112,86 114,66 Z" fill="#6B5342"/>')
    p.add('<path d="M70,66 Q72,86 92,88 Q112,86 114,66" fill="none" stroke="#3B2C22" stroke-width="0.8" stroke-dasharray="1.6 1.2"/>')
    p.add(f'<path d="M74,66 Q77,75 92,76 Q107,75 110,66 Z" fill="{p.lin([(0, "#4FA9D6"), (1, "#2A6F9C")], 0, 66, 0, 76)}"/>')
    p.add('<path d="M76,67.5 Q84,68.5 92,67.8" stroke="#FFFFFF" stroke-width="0.7" stroke-opacity="0.6" fill="none"/>')
    # roots in the active layer
    p.add('<g stroke="#3B2C22" stroke-width="0.45" fill="none" stroke-opacity="0.7" stroke-linecap="round">'
          '<path d="M8,66 q1,3 -0.5,5 M20,66 q-1,2.5 0.5,4.5 M46,66 q1,3 0,6 M58,66 q-1,2 0,4 M124,66 q1,3 0,5 M138,66 q-1,3 0.5,5.5"/></g>')
    p.add(f'<path d="M-1,66 L70,66 M114,66 L151,66" stroke="#C5D08A" stroke-width="1"/>')
    p.add('<path d="M-1,74 L70.6,74 M113.4,74 L151,74" stroke="#B9C9DA" stroke-width="0.6" stroke-opacity="0.7"/>')
    p.write("05_permafrost_ponds.svg")


def pic_06():
    p = Pic("06")
    sky(p, [(0, "#8CC4EA"), (0.7, "#CFE7F7"), (1, "#EEF7FC")])
    sun(p, 120, 15, 5.5)
    cloud(p, 16, 14, 28)
    cloud(p, 70, 22, 18)
    far_range(p, 48, [(12, 32, 20), (46, 26, 24), (86, 34, 20), (126, 28, 26)], "#8FA6CC", "#4A6192", "#EEF3FA")
    ground(p, [(-1, 48), (40, 45), (80, 49), (120, 44), (151, 47)],
           p.lin([(0, "#A6AC6A"), (1, "#8E9954")], 0, 44, 0, 60), "#D2D6A0", 0.8)
    ground(p, [(-1, 60), (40, 55), (80, 59), (120, 54), (151, 57)],
           p.lin([(0, "#A3B665"), (1, "#7F9643")], 0, 54, 0, 100), "#D0DC98", 0.9)
    for (cx, cy, rx, ry) in ((18, 50, 9, 1.4), (104, 48.5, 10, 1.4), (130, 66, 12, 2.6), (14, 72, 10, 2.6)):
        p.add(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#F4F8FC"/>'
              f'<ellipse cx="{f(cx - rx * 0.2)}" cy="{f(cy - ry * 0.3)}" rx="{f(rx * 0.5)}" ry="{f(ry * 0.3)}" fill="#FFFFFF"/>')
    for (fx, fy) in ((30, 92), (36, 95), (112, 90), (118, 94), (142, 86), (8, 90), (96, 96), (70, 93)):
        flower(p, fx, fy, 0.9, "#CE93D8", "#FFF59D")
    for (tx, ty, th) in ((24, 84, 2.6), (128, 84, 2.8), (52, 64, 1.8), (146, 96, 3)):
        tuft(p, tx, ty, th, "#6E8A36", "#C5D08A")
    p.note("a mother bends to her newborn calf")
    caribou(p, 58, 90, 0.58, antlers="cow", head=24)
    place(p, "caribou_calf.svg", 104, 92, 0.36, flip=True)
    p.write("06_calving.svg")


def pic_07():
    p = Pic("07")
    sky(p, [(0, "#3C8ED8"), (0.7, "#8FC8EF"), (1, "#D3EAF8")])
    sun(p, 132, 12, 5.5)
    cloud(p, 88, 12, 24)
    far_range(p, 52, [(100, 34, 20), (134, 30, 24), (152, 38, 14)], "#8FA6CC", "#4A6192", "#EEF3FA")
    p.note("a warm green valley where the insects swarm")
    ground(p, [(50, 54), (80, 52), (120, 56), (151, 53)], p.lin([(0, "#8DB05A"), (1, "#5F8A33")], 0, 52, 0, 100), "#C5DC8E", 0.8)
    pond(p, 116, 72, 16, 3.2)
    pond(p, 140, 88, 10, 2.4)
    for (tx, ty, th) in ((96, 66, 2.4), (102, 84, 3), (128, 94, 3.4), (148, 72, 2.4), (92, 94, 3.2), (114, 98, 3)):
        tuft(p, tx, ty, th, "#4E7A28", "#B5D38A")
    mosquitoes(p, 116, 74, 22, 13, 120)
    p.note("up on the cool, windy ridge the herd stands on old snow")
    ridge = [(-1, 40), (30, 37), (56, 41), (76, 54), (96, 78), (110, 101)]
    p.add(f'<path d="{smooth(ridge)} L-1,101 Z" fill="{p.lin([(0, "#A5A46C"), (1, "#6F7442")], 0, 37, 0, 100)}"/>')
    p.add(f'<path d="{smooth(ridge)}" fill="none" stroke="#D4D3A2" stroke-width="0.9" stroke-linecap="round"/>')
    p.add('<path d="M-1,46 Q14,41 32,41.6 Q52,42.4 66,49 Q58,55 38,55 Q16,54 -1,56 Z" fill="#F4F8FC"/>'
          '<path d="M-1,46 Q14,41 32,41.6 Q52,42.4 66,49" fill="none" stroke="#FFFFFF" stroke-width="1.1"/>'
          '<path d="M4,53.4 Q24,52 46,53.6" fill="none" stroke="#C9D9E8" stroke-width="1"/>')
    for (tx, ty, th) in ((68, 60, 2.2), (12, 70, 3), (44, 80, 3), (70, 90, 3.2), (22, 92, 3.4), (56, 66, 2.4)):
        tuft(p, tx, ty, th, "#5E6236", "#C9C58E")
    # they face into the wind, which keeps the insects off
    caribou(p, 50, 53.6, 0.28, antlers="bull", flip=True)
    caribou(p, 18, 53, 0.24, antlers="cow", flip=True)
    caribou(p, 34, 55.2, 0.18, antlers="none", flip=True)
    for (wx, wy, ww) in ((2, 18, 30), (44, 24, 26), (20, 30, 18), (66, 36, 22), (74, 18, 16)):
        wind(p, wx, wy, ww)
    p.write("07_insects_and_wind.svg")


def pic_08():
    p = Pic("08")
    sky(p, [(0, "#071430"), (0.55, "#10284F"), (0.85, "#1E4170"), (1, "#2F5A86")])
    stars(p, 80, 2, 62)
    p.note("green glows low; the red of the same oxygen glows far higher up")
    aurora(p, [(-2, 50), (30, 42), (60, 52), (95, 40), (152, 48)], height=46, n=64)
    for (tx, ty, tr) in ((14, 10, 1.4), (132, 36, 1.2), (84, 8, 1.0)):
        twinkle(p, tx, ty, tr)
    far_range(p, 68, [(20, 50, 22), (58, 46, 24), (100, 52, 20), (136, 47, 22)], "#2A4370", "#142545", "#A8BEDE")
    p.note("the lights shine back from the frozen lake")
    p.add(f'<path d="M-1,68 L151,68 L151,78 Q110,80 70,78 Q30,76 -1,79 Z" fill="{p.lin([(0, "#3E6A8E"), (1, "#2A4F73")], 0, 68, 0, 79)}"/>')
    p.add(f'<path d="M10,69 Q40,70.5 70,69 Q100,70.5 140,69 L130,76 Q90,77.5 60,76 Q30,74.5 20,76 Z" fill="{p.lin([(0, "#69F0AE", 0.35), (1, "#69F0AE", 0)], 0, 69, 0, 77)}"/>')
    p.add('<path d="M-1,68 L151,68" stroke="#B9F6CA" stroke-width="0.6" stroke-opacity="0.5"/>')
    ground(p, [(-1, 80), (40, 76), (80, 80), (120, 75), (151, 78)],
           p.lin([(0, "#B8CBE6"), (1, "#7E97C0")], 0, 75, 0, 100), "#E6F0FA", 1.0)
    ground(p, [(-1, 92), (50, 87), (100, 93), (151, 88)], p.lin([(0, "#D4E1F0"), (1, "#9FB5D6")], 0, 87, 0, 100), "#FFFFFF", 1.0)
    for (sx, sy, sh) in ((118, 77, 8), (124, 76.5, 10), (130, 77, 7), (136, 76.5, 9)):
        spruce(p, sx, sy, sh, "#102036", "#1E3655", "#B8CBE6")
    p.note("a caribou watches from the bank")
    silhouette(p, 34, 88.8, 1.9, False, "#1A2742", rim="#B9F6CA")
    p.write("08_aurora.svg")


def pic_09():
    p = Pic("09")
    sky(p, [(0, "#E9914F"), (0.55, "#F5B971"), (1, "#FBE0AE")])
    sun(p, 30, 22, 6, "#FFF1C9", "#FFD79A")
    cloud(p, 92, 14, 28, "#FFE3C2", "#E6A873")
    far_range(p, 46, [(70, 28, 22), (108, 24, 24), (144, 32, 20)], "#B5787A", "#6E3F4E", "#F6E1D8")
    p.note("the herd trekking south along the ridge")
    ground(p, [(-1, 46), (40, 42), (80, 46), (120, 42), (151, 45)],
           p.lin([(0, "#C8743C"), (1, "#A8542C")], 0, 42, 0, 60), "#F0B878", 0.8)
    for i in range(13):
        silhouette(p, 52 + i * 7.2 + (i % 3) * 0.8, 44.2 - (i % 2) * 0.5, 0.55, False, "#6E3F36", antlers=(i % 3 != 1))
    ground(p, [(-1, 58), (40, 52), (80, 56), (120, 51), (151, 54)],
           p.lin([(0, "#D9892F"), (1, "#B45D27")], 0, 51, 0, 100), "#F6C27A", 0.9)
    for i in range(46):
        bx, by = p.rng.uniform(2, 148), p.rng.uniform(60, 98)
        col = p.rng.choice(["#C62828", "#E65100", "#F9A825", "#8D2A1E"])
        p.add(f'<ellipse cx="{f(bx)}" cy="{f(by)}" rx="{f(p.rng.uniform(1.2, 2.6))}" ry="{f(p.rng.uniform(0.6, 1.2))}" fill="{col}" fill-opacity="0.75"/>')
    for (bx, by) in ((14, 88), (18, 90), (132, 92), (136, 89), (70, 96)):
        p.add(f'<circle cx="{bx}" cy="{by}" r="0.9" fill="#B71C1C"/><circle cx="{bx - 0.3}" cy="{by - 0.3}" r="0.3" fill="#FFFFFF" fill-opacity="0.6"/>')
    p.note("two bulls in their rut, necks white, antlers at their biggest")
    caribou(p, 46, 92, 0.54, antlers="bull", coat="autumn", antler_scale=1.25, head=10, legs=(6, -4, 8, -6))
    caribou(p, 104, 92, 0.54, flip=True, antlers="bull", coat="autumn", antler_scale=1.25, head=14, legs=(6, -4, 10, -8))
    p.write("09_autumn_rut_and_trek.svg")


def hoof_sole(p, cx, cy, r, winter):
    """A caribou hoof seen from below: two broad toes with their pads."""
    out = [f'<g transform="translate({f(cx)} {f(cy)}) scale({f(r / 20)})">']
    toe = "M-1.2,-18 C-10,-18.5 -17.5,-10 -17.5,1 C-17.5,11 -11,18 -3,17 C-1.4,16.8 -0.8,15 -1.2,12 C-2.6,2 -2.6,-8 -1.2,-18 Z"
    pad = "M-3.4,-14.5 C-10,-14.5 -14,-7 -14,1 C-14,9 -9.5,13.8 -4.6,13.4 C-4.6,4 -5,-6 -3.4,-14.5 Z"
    small = "M-4.5,-7 C-8.5,-6.5 -10.5,-2 -10.5,2.5 C-10.5,7 -8,9.5 -5.2,9.2 C-5.4,4 -5.6,-2 -4.5,-7 Z"
    # dewclaws sit behind, at the heel
    out.append('<ellipse cx="-11" cy="20.5" rx="4" ry="2.6" fill="#3E2723"/><ellipse cx="11" cy="20.5" rx="4" ry="2.6" fill="#3E2723"/>')
    for sx in (1, -1):
        g = f'<g transform="scale({sx} 1)">'
        if winter:
            g += (f'<path d="{toe}" fill="#2B1B14" stroke="#1A0F0B" stroke-width="0.8"/>'
                  f'<path d="{toe}" fill="none" stroke="#D7CCC8" stroke-width="0.9" stroke-dasharray="30 200" stroke-dashoffset="-6"/>'
                  f'<path d="{pad}" fill="#5D4037"/>'
                  f'<path d="{small}" fill="#9E7F72"/>'
                  '<path d="M-6,-12 l-2,-2.4 M-9,-9 l-2.6,-1.2 M-11.5,-4 l-2,-0.4 M-12,3 l-2.2,0.6 M-10,9 l-1.8,1.6 M-6.5,12 l-1,2.2" '
                  'stroke="#EFE6D8" stroke-width="1" stroke-linecap="round"/>')
        else:
            g += (f'<path d="{toe}" fill="#3E2723"/>'
                  f'<path d="{pad}" fill="{p.box([(0, "#D9B8A8"), (1, "#A9877A")], "0%", "0%", "100%", "100%")}"/>'
                  '<ellipse cx="-9.5" cy="-4" rx="2.6" ry="4.5" fill="#FFFFFF" fill-opacity="0.3"/>')
        out.append(g + "</g>")
    if winter:
        out.append('<path d="M-0.8,-16 L-0.8,15 M0.8,-16 L0.8,15" stroke="#EFE6D8" stroke-width="1.2" stroke-dasharray="1.4 1.6"/>')
    out.append("</g>")
    p.add("".join(out))


def hoof_leg(p, x, y, s, winter):
    """A caribou's lower foreleg seen from the front, standing on its hoof, foot point x, y.

    The hoof is far wider than the slender leg: two broad crescent toes split down the middle,
    splayed apart to spread the weight, with the two small dewclaws higher up at the back."""
    fur = p.box([(0, "#B39486"), (0.55, "#8D6E63"), (1, "#5D4037")] if not winter
                else [(0, "#CDBDAE"), (0.55, "#A38B7B"), (1, "#7D6656")], "0%", "0%", "100%", "0%")
    horn = p.box([(0, "#6A4A3C"), (0.45, "#3E2723"), (1, "#24150F")], "0%", "0%", "100%", "100%")
    o = [f'<g transform="translate({f(x)} {f(y)}) scale({f(s)})">']
    # the dewclaws: small hooflets behind the fetlock, pointing down and out
    for side in (1, -1):
        o.append(f'<g transform="scale({side} 1)"><path d="M5,-27 Q10.5,-27.5 13.5,-20 Q14,-16 11.6,-15.6 Q8,-18.4 5,-20.5 Z" '
                 'fill="#2B1B14" stroke="#1A0F0B" stroke-width="0.6"/>'
                 '<path d="M7,-25.6 Q10.6,-25.6 12.2,-21" fill="none" stroke="#8D6E63" stroke-width="0.8" stroke-linecap="round"/></g>')
    # a slender leg: the cannon, the knobbly fetlock, a short pastern into the hoof
    o.append(f'<path d="M-5,-112 Q-5.4,-90 -4.3,-66 Q-3.9,-50 -5.4,-38 Q-8,-30 -6.8,-22 Q-5.4,-18 -4.6,-16 L4.6,-16 '
             f'Q5.4,-18 6.8,-22 Q8,-30 5.4,-38 Q3.9,-50 4.3,-66 Q5.4,-90 5,-112 Z" fill="{fur}" stroke="#4A3128" '
             'stroke-width="1.2" stroke-linejoin="round"/>')
    o.append('<path d="M-2.6,-108 Q-2.9,-86 -2.3,-66 M-4,-36 Q-5.4,-30 -4.6,-24" fill="none" stroke="#FFFFFF" '
             'stroke-width="1.2" stroke-opacity="0.3" stroke-linecap="round"/>')
    # tufts of hair along the edges
    o.append('<path d="M-5.2,-84 l-1.6,2.4 M-4.6,-72 l-1.7,2.2 M-6.6,-34 l-1.8,2 M5.1,-80 l1.6,2.4 M4.5,-68 l1.7,2.2 '
             'M6.8,-30 l1.8,2" stroke="#4A3128" stroke-width="0.8" stroke-linecap="round"/>')
    toe = "M-1.4,-19 C-9,-20.5 -19,-14 -21.5,-3.5 Q-22.4,0.4 -18.6,0.6 L-4.6,0.6 Q-2.4,0.6 -2.3,-1.6 C-2.6,-7 -2.4,-13 -1.4,-19 Z"
    for side in (1, -1):
        g = f'<g transform="scale({side} 1)">'
        g += f'<path d="{toe}" fill="{horn}" stroke="#1A0F0B" stroke-width="0.9" stroke-linejoin="round"/>'
        # one highlight from the top left on each toe
        hl = "#FFFFFF" if side == 1 else "#FFFFFF"
        op = 0.32 if side == 1 else 0.16
        g += (f'<path d="M-4,-16.6 C-10,-16.6 -16,-11.5 -18,-5" fill="none" stroke="{hl}" stroke-width="1.6" '
              f'stroke-opacity="{op}" stroke-linecap="round"/>')
        if winter:
            # the hard outer rim, sharp enough to bite into ice
            g += ('<path d="M-21.5,-3.5 Q-22.4,0.4 -18.6,0.6 L-4.6,0.6" fill="none" stroke="#ECEFF1" '
                  'stroke-width="1.2" stroke-linecap="round"/>')
        else:
            # the thick, spongy pad pressing into the soft ground
            g += ('<path d="M-20.4,-1.4 Q-20,1.8 -17,2.2 L-5,2.2 Q-2.8,2 -3,-0.6 Q-11,-2.6 -20.4,-1.4 Z" '
                  'fill="#C9A596" stroke="#8A6A5C" stroke-width="0.5"/>')
        o.append(g + "</g>")
    if winter:
        # long winter hair grows down over the top of the hoof
        o.append('<path d="M-8.5,-25 Q0,-28 8.5,-25 Q12,-21 13,-14 L10.5,-16 L9.5,-11.5 L7,-15 L5,-10.5 L3,-14.5 L1,-10 '
                 'L-1,-14.5 L-3,-10.5 L-5,-15 L-7,-11 L-9,-15.5 L-11,-12 L-12.4,-16.5 Q-11.5,-22 -8.5,-25 Z" '
                 'fill="#F3ECE1" stroke="#B9A78F" stroke-width="0.6" stroke-linejoin="round"/>')
    o.append("</g>")
    p.add("".join(o))


def lens_lines(p, fx, fy, cx, cy, r):
    """Two dashed lines from a spot to a round inset, so the eye knows what it magnifies."""
    a = math.atan2(cy - fy, cx - fx)
    out = []
    for side in (1, -1):
        b = a + side * math.pi / 2
        out.append(f"M{f(fx)},{f(fy)} L{f(cx + math.cos(b) * r * 0.9)},{f(cy + math.sin(b) * r * 0.9)}")
    p.add(f'<path d="{" ".join(out)}" stroke="#FFFFFF" stroke-width="0.8" stroke-opacity="0.9" stroke-dasharray="2 1.4" fill="none"/>')


def pic_10():
    p = Pic("10")
    p.note("summer on the left: soft, spongy pads for wet ground")
    p.add(f'<rect x="0" y="0" width="75" height="{H}" fill="{p.lin([(0, "#5AA4E0"), (1, "#CFE8F8")], 0, 0, 0, 62)}"/>')
    sun(p, 66, 9, 3.6)
    cloud(p, 4, 12, 16)
    ground(p, [(-1, 62), (25, 59), (50, 63), (76, 60)], p.lin([(0, "#8DB05A"), (1, "#5F8A33")], 0, 59, 0, 100), "#C5DC8E", 0.9)
    for (tx, ty, th) in ((6, 72, 2.6), (52, 92, 3), (66, 72, 2.4), (42, 97, 3)):
        tuft(p, tx, ty, th, "#4E7A28", "#B5D38A")
    for (fx, fy) in ((40, 70), (44, 73), (8, 90), (70, 90)):
        flower(p, fx, fy, 0.8, "#F8BBD0", "#FFE082")
    p.add('<path d="M4,88 Q8,84.5 14,86 Q22,84 30,86 Q36,85 40,88 Z" fill="#6E9A3C"/>')
    hoof_leg(p, 20, 87.4, 0.86, False)
    p.note("winter on the right: the rims grow hard and sharp to grip ice and dig snow")
    p.add(f'<rect x="75" y="0" width="75" height="{H}" fill="{p.lin([(0, "#243F73"), (1, "#6F8FC0")], 0, 0, 0, 62)}"/>')
    stars(p, 16, 2, 30, left=77)
    ground(p, [(74, 60), (100, 63), (125, 59), (151, 62)], p.lin([(0, "#F4F8FC"), (1, "#C9D9E8")], 0, 59, 0, 80), "#FFFFFF", 1.0)
    p.add(f'<path d="M74,80 L151,80 L151,101 L74,101 Z" fill="{p.lin([(0, "#9ED8F0"), (1, "#4FA9D6")], 0, 80, 0, 100)}"/>')
    p.add('<path d="M74,80 L151,80" stroke="#FFFFFF" stroke-width="1"/>')
    for (x0, y0, ln) in ((80, 88, 14), (118, 94, 18), (132, 86, 12)):
        p.add(f'<path d="M{x0},{y0} l{ln},-0.8" stroke="#FFFFFF" stroke-width="0.8" stroke-opacity="0.7" stroke-linecap="round"/>')
    p.add('<path d="M98,80.4 L99.6,83.2 M102,80.4 L103.2,83.6 M106,80.4 L106.6,82.8" stroke="#2E6F93" stroke-width="0.7" stroke-linecap="round"/>')
    for (cx, cy, r) in ((110.5, 78.6, 0.7), (112.5, 77.4, 0.5), (109, 77, 0.45)):
        p.add(f'<path d="M{f(cx)},{f(cy - r)} L{f(cx + r)},{f(cy)} L{f(cx)},{f(cy + r)} L{f(cx - r)},{f(cy)} Z" fill="#E1F5FE" stroke="#2E6F93" stroke-width="0.25"/>')
    hoof_leg(p, 95, 80, 0.86, True)
    p.note("each side shows the same hoof from below")
    for (cx, fx, fy, winter) in ((52, 28, 84, False), (127, 103, 78, True)):
        lens_lines(p, fx, fy, cx, 33, 20)
        p.add(f'<circle cx="{cx}" cy="34.6" r="20.5" fill="#0C182C" fill-opacity="0.2"/>')
        p.add(f'<circle cx="{cx}" cy="33" r="20" fill="{"#F1F8E9" if not winter else "#E3F2FD"}" stroke="#FFFFFF" stroke-width="1.6"/>')
        p.add(f'<ellipse cx="{cx - 8}" cy="19" rx="8" ry="2.4" fill="#FFFFFF" fill-opacity="0.6"/>')
        hoof_sole(p, cx, 31, 14.5, winter)
    p.add('<path d="M75,0 L75,100" stroke="#FFFFFF" stroke-width="1.2"/>')
    p.write("10_hooves.svg")


def pic_11():
    p = Pic("11")
    sky(p, [(0, "#5E7FB8"), (0.6, "#9DB5D9"), (1, "#D5E0EF")])
    far_range(p, 58, [(12, 40, 20), (44, 34, 22), (78, 42, 18)], "#8FA6CC", "#4A6192", "#EEF3FA")
    ground(p, [(-1, 60), (40, 57), (80, 61), (151, 58)], p.lin([(0, "#F4F8FC"), (1, "#C9D9E8")], 0, 57, 0, 100), "#FFFFFF", 1.2)
    snowflakes(p, 60, 2, 96, 0.4, 1.0, 0.95)
    for (wx, wy, ww) in ((84, 14, 24), (118, 26, 20), (6, 86, 24)):
        wind(p, wx, wy, ww, 0.7)
    p.note("a caribou in its thick winter coat, snow resting unmelted on its back")
    caribou(p, 96, 93, 0.62, antlers="bull", coat="winter", shaggy=True)
    for (sx, sy, rx) in ((90, 61, 5), (100, 60.4, 4.2), (81, 62.6, 3)):
        p.add(f'<path d="M{f(sx - rx)},{f(sy + 0.4)} Q{f(sx - rx * 0.6)},{f(sy - 1.6)} {f(sx)},{f(sy - 1.5)} Q{f(sx + rx * 0.6)},{f(sy - 1.6)} {f(sx + rx)},{f(sy + 0.4)} Z" fill="#FFFFFF" stroke="#C9D9E8" stroke-width="0.4"/>')
    p.note("the lens: each hair is a hollow tube full of air")
    lx, ly, lr = 34, 38, 27
    spot = (82, 70)
    lens_lines(p, spot[0], spot[1], lx, ly, lr)
    p.add(f'<circle cx="{spot[0]}" cy="{spot[1]}" r="3.4" fill="none" stroke="#FFFFFF" stroke-width="1.1"/>')
    p.add(f'<circle cx="{lx}" cy="{ly + 1.6}" r="{lr + 0.6}" fill="#0C182C" fill-opacity="0.2"/>')
    p.add(f'<circle cx="{lx}" cy="{ly}" r="{lr}" fill="{p.rad([(0, "#8E7666"), (1, "#5E4A3E")], lx, ly, lr)}" stroke="#FFFFFF" stroke-width="2"/>')
    # fine hairs of the coat behind
    for i in range(9):
        y0 = ly - 20 + i * 5
        hw = 2.2 if i % 2 else 1.6
        x0 = lx - math.sqrt(max(0, lr * lr - (y0 - ly) ** 2)) + 2
        p.add(f'<path d="M{f(x0)},{f(y0 + 3)} Q{f(lx)},{f(y0 - 2)} {f(lx + 22)},{f(y0 - 7)}" fill="none" '
              f'stroke="#D8C4AA" stroke-width="{hw}" stroke-linecap="round" stroke-opacity="0.75"/>')
    # one thick hair cut across, its core full of air cells
    hx, hy = lx + 8, ly + 2
    p.add(f'<g transform="rotate(-20 {hx} {hy})">'
          f'<path d="M{hx - 24},{hy - 5} L{hx},{hy - 6.5} L{hx},{hy + 6.5} L{hx - 24},{hy + 5} Z" fill="#E9DCC6" stroke="#8D7A64" stroke-width="0.8"/>'
          f'<path d="M{hx - 23},{hy - 3} L{hx - 2},{hy - 4.2}" stroke="#FFFFFF" stroke-width="1.3" stroke-opacity="0.7" stroke-linecap="round"/>'
          f'<ellipse cx="{hx}" cy="{hy}" rx="4.2" ry="6.5" fill="#E9DCC6" stroke="#8D7A64" stroke-width="0.8"/>'
          f'<ellipse cx="{hx}" cy="{hy}" rx="3.2" ry="5.3" fill="#CFE3F3" stroke="#B7A187" stroke-width="0.5"/>'
          + "".join(f'<ellipse cx="{f(hx + dx)}" cy="{f(hy + dy)}" rx="0.75" ry="1.05" fill="#FFFFFF" stroke="#9C8670" stroke-width="0.4"/>'
                    for (dx, dy) in ((0, 0), (-1.5, -1.9), (1.5, -1.9), (-1.5, 1.9), (1.5, 1.9), (0, -3.8), (0, 3.8), (-1.6, 0), (1.6, 0)))
          + "</g>")
    p.add(f'<ellipse cx="{lx - 9}" cy="{ly - 17}" rx="9" ry="2.8" fill="#FFFFFF" fill-opacity="0.35" transform="rotate(-20 {lx - 9} {ly - 17})"/>')
    p.write("11_fur_and_warmth.svg")


def pic_12():
    p = Pic("12")
    sky(p, [(0, "#173064"), (0.6, "#3D5F98"), (1, "#7A93C2")])
    stars(p, 30, 2, 30)
    moon(p, 24, 16, 5)
    far_range(p, 64, [(14, 46, 18), (48, 42, 18)], "#5B72A3", "#2E4170", "#C9D6EC")
    p.note("a steep snow slope; the slab has cracked and slides away")
    slope_body = p.lin([(0, "#EEF3FA"), (1, "#B9CBE3")], 60, 10, 120, 100)
    p.add(f'<path d="M30,101 L92,14 Q98,7 104,14 L151,50 L151,101 Z" fill="{slope_body}"/>')
    p.add('<path d="M104,14 L151,50 L151,101 L128,101 L118,60 Z" fill="#5B72A3" fill-opacity="0.35"/>')
    p.add('<path d="M92,14 Q98,7 104,14 L110,19 L104,17 L99,20 L94,17 L89,19 Z" fill="#FFFFFF"/>')
    # rocks showing above the break
    p.add('<path d="M82,30 L86,26 L90,29 L88,32 Z M100,24 L104,21 L107,25 Z" fill="#6E727C"/>'
          '<path d="M86,26 L90,29 L88,30 Z" fill="#4A4E57"/>')
    # the crown: a clean step where the slab broke off, a thin weak layer at its foot
    crown = [(70, 44), (76, 40), (82, 41.5), (88, 37), (95, 38), (101, 34), (108, 35.5), (114, 32)]
    foot = [(x, y + 6) for (x, y) in crown]
    weak = [(x, y + 4.4) for (x, y) in crown]
    bed = foot + [(119, 44), (113, 62), (97, 80), (60, 84), (58, 67)]
    p.add(f'<path d="{poly(bed)}" fill="#C3D2E8" fill-opacity="0.85"/>')
    p.add(f'<path d="{poly(crown + list(reversed(foot)))}" fill="#E6EEF8"/>')
    p.add(f'<path d="{poly(weak + list(reversed(foot)))}" fill="#9FB3D2"/>')
    for (x0, y0), (x1, y1) in zip(weak, weak[1:]):
        for t in (0.2, 0.5, 0.8):
            p.add(f'<circle cx="{f(x0 + (x1 - x0) * t)}" cy="{f(y0 + (y1 - y0) * t + 0.8)}" r="0.4" fill="#6F86AD"/>')
    p.add(f'<path d="M{" L".join(f"{f(x)},{f(y)}" for x, y in crown)}" fill="none" stroke="#3D5F98" stroke-width="1" stroke-linejoin="round"/>')
    p.add(f'<path d="M{" L".join(f"{f(x)},{f(y)}" for x, y in foot)}" fill="none" stroke="#7F97BE" stroke-width="0.6" stroke-linejoin="round"/>')
    p.note("slab blocks tumbling down, powder cloud below")
    for (bx, by, bw, bh, rot) in ((86, 52, 12, 5, 30), (100, 48, 10, 4.5, 34), (72, 60, 11, 4.6, 26),
                                 (92, 62, 9, 4, 40), (80, 70, 10, 4.4, 20), (64, 74, 8, 3.6, 44), (108, 58, 8, 3.6, 30)):
        p.add(f'<g transform="rotate({rot} {bx} {by})"><rect x="{f(bx - bw / 2)}" y="{f(by - bh / 2)}" width="{bw}" height="{bh}" rx="0.8" fill="#F4F8FC" stroke="#8BA3C9" stroke-width="0.6"/>'
              f'<rect x="{f(bx - bw / 2)}" y="{f(by + bh / 2 - 1.4)}" width="{bw}" height="1.4" rx="0.6" fill="#C9D9E8"/></g>')
    for (cx, cy, r, op) in ((52, 86, 10, 0.9), (66, 84, 9, 0.85), (40, 90, 8, 0.85), (78, 88, 8, 0.8), (56, 76, 6, 0.7),
                            (30, 94, 7, 0.8), (90, 92, 7, 0.7), (46, 80, 5, 0.6)):
        p.add(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#F4F8FC" fill-opacity="{op}"/>')
        p.add(f'<circle cx="{cx - r * 0.3}" cy="{cy - r * 0.35}" r="{f(r * 0.45)}" fill="#FFFFFF" fill-opacity="0.6"/>')
    snowflakes(p, 40, 56, 96, 0.3, 0.8, 0.8, left=24, right=110)
    ground(p, [(-1, 94), (20, 92), (40, 96), (151, 97)], p.lin([(0, "#D4E1F0"), (1, "#A9BEDA")], 0, 92, 0, 100), "#FFFFFF", 1.0)
    for (sx, sy, sh) in ((6, 94, 8), (12, 93, 10), (18, 93.5, 7), (134, 98, 8), (142, 98.5, 10)):
        spruce(p, sx, sy, sh, "#1B3350", "#2E4C6E", "#DCE6F2")
    p.write("12_avalanches.svg")


def pic_13():
    p = Pic("13")
    sky(p, [(0, "#33496F"), (0.3, "#5B7198"), (1, "#8C9DBB")])
    p.note("a blizzard blows in the cold air above the snow")
    snowflakes(p, 60, 1, 25)
    rain(p, 40, 1, 24, color="#FFFFFF", length=4, slant=-5)
    thermometer(p, 14, 20.5, 14, 0.12, "#42A5F5")
    for (wx, wy, ww) in ((30, 8, 30), (84, 15, 26), (120, 6, 22)):
        wind(p, wx, wy, ww, 0.8)
    p.note("the snowpack in a cut: fresh snow, packed snow, loose crystals at the bottom")
    surface = [(-1, 26), (30, 23), (60, 27), (100, 23), (151, 26)]
    ground(p, surface, p.lin([(0, "#F4F8FC"), (0.3, "#E2EBF4"), (0.65, "#D2DEEA"), (1, "#E8DCCB")], 0, 23, 0, 86), "#FFFFFF", 1.4)
    for (yy, op) in ((40, 0.6), (56, 0.5), (70, 0.5)):
        p.add(f'<path d="{smooth(wavy(yy, 1.2, 8, yy))}" fill="none" stroke="#B7C9DC" stroke-width="0.7" stroke-opacity="{op}"/>')
    # warmth held near the ground
    p.add(f'<rect x="-1" y="56" width="152" height="30" fill="{p.lin([(0, "#FFCC80", 0), (1, "#FFB74D", 0.45)], 0, 56, 0, 86)}"/>')
    for i in range(40):
        x, y = p.rng.uniform(2, 148), p.rng.uniform(28, 54)
        p.add(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(p.rng.uniform(0.25, 0.5))}" fill="#FFFFFF"/>')
    for i in range(34):
        x, y = p.rng.uniform(2, 148), p.rng.uniform(70, 84)
        r = p.rng.uniform(0.7, 1.3)
        p.add(f'<path d="M{f(x)},{f(y - r)} L{f(x + r * 0.8)},{f(y)} L{f(x)},{f(y + r)} L{f(x - r * 0.8)},{f(y)} Z" fill="#FFFFFF" fill-opacity="0.75"/>')
    p.add(f'<rect x="-1" y="86" width="152" height="15" fill="{p.lin([(0, "#7A5C45"), (1, "#54402F")], 0, 86, 0, 100)}"/>')
    p.add('<path d="M-1,86 L151,86" stroke="#8DA04E" stroke-width="1.4"/>')
    for tx in range(4, 150, 9):
        tuft(p, tx + p.rng.uniform(-2, 2), 86.5, p.rng.uniform(1.8, 2.8), "#6E7F36", "#B5C96A")
    p.note("a vole runs along its tunnel at the warm bottom")
    p.add('<path d="M30,86 L30,78 Q30,72.5 36,72.5 L112,72.5 Q120,72.5 121,78 L122,86 Z" fill="#5E4632" fill-opacity="0.55"/>'
          '<path d="M30,86 L30,78 Q30,72.5 36,72.5 L112,72.5 Q120,72.5 121,78 L122,86" fill="none" stroke="#F4F8FC" stroke-width="0.9" stroke-opacity="0.9"/>')
    p.add('<ellipse cx="104" cy="84.6" rx="7" ry="2" fill="#C8B27A"/><path d="M98,84 q3,-2 6,-0.5 q3,-2 6,0.5" stroke="#A08A50" stroke-width="0.6" fill="none"/>')
    p.add('<g transform="translate(64 85.6) scale(1.35)">'
          '<path d="M-7,-1.5 Q-11,-1 -13,-3" fill="none" stroke="#8D6E63" stroke-width="0.8" stroke-linecap="round"/>'
          '<ellipse cx="0" cy="-3.6" rx="7.4" ry="4.2" fill="#8D6E63" stroke="#4A3128" stroke-width="0.8"/>'
          '<ellipse cx="1" cy="-2" rx="5" ry="2" fill="#C7A98F"/>'
          '<circle cx="6.6" cy="-4.4" r="3.2" fill="#9C7A6B" stroke="#4A3128" stroke-width="0.8"/>'
          '<circle cx="5" cy="-7.2" r="1.4" fill="#9C7A6B" stroke="#4A3128" stroke-width="0.7"/>'
          '<circle cx="5" cy="-7.2" r="0.7" fill="#E8C9B6"/>'
          '<circle cx="7.6" cy="-5" r="0.75" fill="#2B1B14"/><circle cx="7.85" cy="-5.3" r="0.25" fill="#FFFFFF"/>'
          '<circle cx="9.6" cy="-3.8" r="0.6" fill="#2B1B14"/>'
          '<ellipse cx="-3" cy="-6" rx="2.6" ry="1" fill="#FFFFFF" fill-opacity="0.25"/>'
          '<path d="M-3,0.4 l0,-1 M3,0.4 l0,-1" stroke="#4A3128" stroke-width="0.9" stroke-linecap="round"/></g>')
    thermometer(p, 136, 82, 16, 0.62, "#FF9800")
    p.write("13_snow_insulates.svg")


def floe(p, pts, top="#F4F8FC", side="#9ED8F0", depth=1.6):
    side_pts = [(x, y + depth) for (x, y) in pts]
    p.add(f'<path d="{poly(side_pts)}" fill="{side}"/>')
    p.add(f'<path d="{poly(pts)}" fill="{top}"/>')


def pic_14():
    p = Pic("14")
    sky(p, [(0, "#0E2150"), (0.55, "#35508A"), (0.85, "#9D8FB8"), (1, "#E7B6B4")])
    stars(p, 40, 2, 30)
    aurora(p, [(-2, 24), (40, 18), (90, 26), (152, 16)], height=18, n=50, op=0.65)
    p.note("icebergs on the horizon of the frozen sea")
    p.add(f'<rect x="-1" y="44" width="152" height="57" fill="{p.lin([(0, "#2D4F78"), (1, "#163154")], 0, 44, 0, 100)}"/>')
    p.add('<path d="M-1,44 L151,44" stroke="#E7B6B4" stroke-width="0.6" stroke-opacity="0.7"/>')
    for (bx, bw, bh) in ((18, 14, 9), (110, 18, 12), (136, 8, 5)):
        p.add(f'<path d="M{bx - bw / 2},44 L{bx - bw * 0.3},{44 - bh * 0.7} L{bx - bw * 0.05},{44 - bh} L{bx + bw * 0.25},{44 - bh * 0.8} L{bx + bw / 2},44 Z" fill="#DCE6F4"/>'
              f'<path d="M{bx - bw * 0.05},{44 - bh} L{bx + bw * 0.25},{44 - bh * 0.8} L{bx + bw / 2},44 L{bx + bw * 0.1},44 Z" fill="#8FA6CC"/>')
    p.note("floes with dark open water between them; the herd crosses")
    floe(p, [(-1, 46), (40, 45.5), (70, 47), (66, 50), (30, 51), (-1, 50)])
    floe(p, [(78, 46.5), (151, 45.8), (151, 50.5), (110, 51.5), (84, 50)])
    floe(p, [(-1, 54), (22, 53), (48, 54.5), (52, 59), (30, 61), (-1, 60)])
    floe(p, [(58, 53.5), (104, 54.5), (118, 58), (100, 63), (66, 62), (56, 58)], depth=2)
    floe(p, [(124, 55), (151, 54.5), (151, 63), (130, 62)], depth=2)
    floe(p, [(-1, 66), (36, 65), (80, 67), (92, 72), (80, 80), (40, 81), (-1, 79)], depth=2.6)
    floe(p, [(100, 68), (151, 67), (151, 86), (120, 87), (96, 80)], depth=2.6)
    floe(p, [(-1, 88), (60, 87), (110, 92), (151, 93), (151, 101), (-1, 101)], depth=3)
    for (x0, y0, ln) in ((10, 70, 18), (52, 74, 16), (112, 74, 22), (20, 93, 24), (96, 96, 20)):
        p.add(f'<path d="M{x0},{y0} l{ln},-0.6" stroke="#FFFFFF" stroke-width="0.8" stroke-opacity="0.9" stroke-linecap="round"/>')
    p.add('<path d="M36,65 L44,67.6 L48,66.4 M120,87 L126,82 L132,84" fill="none" stroke="#2E6F93" stroke-width="0.6" stroke-linejoin="round"/>')
    # a pressure ridge of tilted plates
    for (rx, ry, rot) in ((16, 65.5, -20), (24, 65, 25), (30, 65.4, -10)):
        p.add(f'<rect x="{rx - 3}" y="{ry - 3}" width="6" height="3.6" rx="0.5" fill="#E8F4FB" stroke="#7FC4E6" stroke-width="0.5" transform="rotate({rot} {rx} {ry})"/>')
    for i, (hx, hy, hs) in enumerate(((64, 58.6, 0.07), (71, 59.2, 0.075), (78, 59.8, 0.08), (86, 60.4, 0.085),
                                      (95, 61, 0.09), (44, 77, 0.12), (56, 77.5, 0.13), (69, 78, 0.14), (112, 83, 0.15))):
        a = 14 if i % 2 else -14
        caribou(p, hx, hy, hs, antlers="cow" if i % 3 else "bull", legs=(a, -a, -a, a), head=6, coat="winter")
    p.write("14_sea_ice.svg")


def pic_15():
    p = Pic("15")
    sky(p, [(0, "#4E79BC"), (0.6, "#96B6E0"), (1, "#D6E3F2")])
    sun(p, 130, 20, 4.5, "#FFF3E0", "#FFE0B2")
    cloud(p, 22, 14, 26)
    far_range(p, 48, [(20, 30, 22), (58, 24, 24), (100, 32, 20), (138, 28, 22)], "#8FA6CC", "#4A6192", "#EEF3FA")
    ground(p, [(-1, 50), (40, 47), (80, 51), (120, 46), (151, 49)], p.lin([(0, "#E8F0F8"), (1, "#C9D9E8")], 0, 46, 0, 60), "#FFFFFF", 1.0)
    p.note("deep snow over the lichen; the caribou digs a crater down to it")
    top = 60
    p.add(f'<path d="M-1,{top} Q40,{top - 3} 75,{top} Q110,{top + 2} 151,{top - 2} L151,101 L-1,101 Z" fill="{p.lin([(0, "#F4F8FC"), (1, "#D5E1EE")], 0, top, 0, 76)}"/>')
    p.add(f'<path d="M-1,{top} Q40,{top - 3} 75,{top} Q110,{top + 2} 151,{top - 2}" fill="none" stroke="#FFFFFF" stroke-width="1.2"/>')
    # the cut face of the snow
    p.add(f'<rect x="-1" y="74" width="152" height="27" fill="{p.lin([(0, "#DCE7F2"), (1, "#AFC3DA")], 0, 74, 0, 90)}"/>')
    p.add('<path d="M-1,74 L151,74" stroke="#FFFFFF" stroke-width="1"/>')
    p.add('<path d="M-1,81 Q40,80 75,81.5 Q110,82.5 151,81" fill="none" stroke="#B7C9DC" stroke-width="0.6"/>')
    for i in range(30):
        p.add(f'<circle cx="{f(p.rng.uniform(1, 149))}" cy="{f(p.rng.uniform(75, 88))}" r="{f(p.rng.uniform(0.3, 0.6))}" fill="#FFFFFF" fill-opacity="0.8"/>')
    # the crater: an opening in the snow that runs down the face to the ground
    p.add('<ellipse cx="112" cy="65" rx="7" ry="2.6" fill="#FFFFFF" stroke="#C9D9E8" stroke-width="0.5"/>'
          '<ellipse cx="118" cy="67" rx="5" ry="2" fill="#FFFFFF" stroke="#C9D9E8" stroke-width="0.5"/>')
    p.add('<ellipse cx="96" cy="68" rx="15" ry="3.6" fill="#8EA4C3"/>')
    p.add(f'<path d="M81,74 Q80,67 88,66.4 L104,66.4 Q112,67 111,74 Q109.5,80 110,89 L82,89 Q82.6,80 81,74 Z" fill="{p.lin([(0, "#7890B3"), (1, "#B7C8DD")], 0, 66, 0, 89)}"/>')
    p.add('<path d="M81,74 Q80,67 88,66.4 L104,66.4 Q112,67 111,74 Q109.5,80 110,89 M82,89 Q82.6,80 81,74" fill="none" stroke="#FFFFFF" stroke-width="1.1"/>')
    p.add(f'<rect x="-1" y="89" width="152" height="12" fill="{p.lin([(0, "#6D5645"), (1, "#4A3A2F")], 0, 89, 0, 100)}"/>')
    p.add('<path d="M-1,89.5 L151,89.5" stroke="#8E9C6A" stroke-width="0.8" stroke-opacity="0.6"/>')
    for i, lx in enumerate(range(5, 150, 11)):
        lichen(p, lx + p.rng.uniform(-1.5, 1.5), 90, 0.9 + 0.18 * (i % 3))
    lichen(p, 90, 90, 1.25)
    lichen(p, 102, 90, 1.1)
    # snow thrown up by the hoof
    for (sx, sy, r) in ((112, 62, 1.2), (116, 59, 1), (113, 56, 0.8), (119, 62, 0.9), (108, 58, 0.7), (118, 55, 0.6), (114, 52.5, 0.5)):
        p.add(f'<circle cx="{sx}" cy="{sy}" r="{r}" fill="#FFFFFF" stroke="#C9D9E8" stroke-width="0.3"/>')
    caribou(p, 73, 70, 0.56, antlers="cow", head=82, legs=(0, 0, 0, -26), coat="winter")
    p.write("15_lichen_under_snow.svg")


if __name__ == "__main__":
    for fn in (pic_00, pic_01, pic_02, pic_03, pic_04, pic_05, pic_06, pic_07, pic_08, pic_09,
               pic_10, pic_11, pic_12, pic_13, pic_14, pic_15):
        fn()
