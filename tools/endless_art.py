#!/usr/bin/env python3
"""Writes the endless mode's season pictures: assets/art/endless/SEASON_{background,foreground}.svg.

Backgrounds are 100 x 178 (9:16 portrait, as the story levels'), foregrounds 100 x 30 strips
whose ground goes on down to 100, so it can stand up to the board in a window of any shape.
One light from the top left, soft gradients, a rim and a highlight per shape."""
import math
import os
import random

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "art", "endless")


def grad(id_, stops, y1=0, y2=178):
    s = "".join('<stop offset="%g" stop-color="%s"%s/>' % (o, c, (' stop-opacity="%g"' % a) if a < 1 else "")
                for o, c, a in [(t[0], t[1], t[2] if len(t) > 2 else 1) for t in stops])
    return '<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="0" y1="%g" x2="0" y2="%g">%s</linearGradient>' % (
        id_, y1, y2, s)


def ridge(points_y, x0=-4, x1=104, seed=0, bumps=7, amp=4.0, base=100.0, bottom=180.0):
    """A closed hill line across the picture, smooth quadratic bumps."""
    rnd = random.Random(seed)
    xs = [x0 + (x1 - x0) * i / bumps for i in range(bumps + 1)]
    ys = [base - amp * (0.4 + 0.6 * rnd.random()) * (1 if i % 2 else 0.35) for i in range(bumps + 1)]
    if points_y:
        ys = [base - p for p in points_y]
    d = "M%g,%g" % (xs[0], ys[0])
    for i in range(1, len(xs)):
        mx = (xs[i - 1] + xs[i]) / 2
        d += " Q%g,%g %g,%g" % (xs[i - 1] + (xs[i] - xs[i - 1]) * 0.5, ys[i - 1] - 1.2, xs[i], ys[i]) if False else \
            " Q%.2f,%.2f %.2f,%.2f" % (mx, min(ys[i - 1], ys[i]) - amp * 0.35, xs[i], ys[i])
    top = d
    d += " L%g,%g L%g,%g Z" % (x1, bottom, x0, bottom)
    return d, top


def mountains(base, peaks, fill, cap, seed):
    """Distant peaks with snow caps lit from the left."""
    out = []
    for (x, h, w) in peaks:
        out.append('<path d="M%.2f,%.2f L%.2f,%.2f L%.2f,%.2f Z" fill="%s"/>' % (x - w, base, x, base - h, x + w, base, fill))
        # the shaded right face
        out.append('<path d="M%.2f,%.2f L%.2f,%.2f L%.2f,%.2f Z" fill="#000000" fill-opacity="0.12"/>' % (
            x, base - h, x + w, base, x + w * 0.15, base))
        if cap:
            ch = h * 0.32
            out.append('<path d="M%.2f,%.2f L%.2f,%.2f L%.2f,%.2f L%.2f,%.2f L%.2f,%.2f Z" fill="%s"/>' % (
                x - w * ch / h, base - h + ch, x, base - h, x + w * ch / h, base - h + ch,
                x + w * ch / h * 0.3, base - h + ch * 0.75, x - w * ch / h * 0.35, base - h + ch * 0.9, cap))
    return "".join(out)


def cloud(x, y, s, color="#FFFFFF", shade="#D6E4F0", alpha=0.95):
    return ('<g fill-opacity="%g"><ellipse cx="%.2f" cy="%.2f" rx="%.2f" ry="%.2f" fill="%s"/>'
            '<circle cx="%.2f" cy="%.2f" r="%.2f" fill="%s"/><circle cx="%.2f" cy="%.2f" r="%.2f" fill="%s"/>'
            '<ellipse cx="%.2f" cy="%.2f" rx="%.2f" ry="%.2f" fill="%s"/></g>') % (
        alpha, x, y + 1.2 * s, 9 * s, 2.4 * s, shade, x - 3 * s, y, 3.6 * s, color, x + 2.6 * s, y - 1.0 * s,
        4.6 * s, color, x, y + 0.9 * s, 8.4 * s, 2.0 * s, color)


def sun(x, y, r, core, glow):
    return ('<circle cx="%g" cy="%g" r="%g" fill="%s" fill-opacity="0.18"/>'
            '<circle cx="%g" cy="%g" r="%g" fill="%s" fill-opacity="0.3"/>'
            '<circle cx="%g" cy="%g" r="%g" fill="%s"/>') % (x, y, r * 2.6, glow, x, y, r * 1.6, glow, x, y, r, core)


def birds(points, color):
    return "".join('<path d="M%.2f,%.2f q1.2,-1.1 2.2,0 q1.0,-1.1 2.2,0" fill="none" stroke="%s" stroke-width="0.45" '
                   'stroke-linecap="round"/>' % (x, y, color) for x, y in points)


def spruce(x, base, h, dark, light):
    w = h * 0.34
    out = ['<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" fill="#5D4037"/>' % (x - 0.35, base - h * 0.12, 0.7, h * 0.14)]
    for k in range(3):
        top = base - h + k * h * 0.24
        ww = w * (0.55 + 0.25 * k)
        out.append('<path d="M%.2f,%.2f L%.2f,%.2f L%.2f,%.2f Z" fill="%s"/>' % (x, top, x + ww, top + h * 0.42, x - ww, top + h * 0.42, dark))
        out.append('<path d="M%.2f,%.2f L%.2f,%.2f L%.2f,%.2f Z" fill="%s"/>' % (x, top, x - ww * 0.2, top + h * 0.42, x - ww, top + h * 0.42, light))
    return "".join(out)


def stars(seed, n, y_max):
    rnd = random.Random(seed)
    return "".join('<circle cx="%.2f" cy="%.2f" r="%.2f" fill="#FFFFFF" fill-opacity="%.2f"/>' % (
        rnd.uniform(0, 100), rnd.uniform(2, y_max), rnd.uniform(0.18, 0.45), rnd.uniform(0.4, 0.95)) for _ in range(n))


def aurora():
    out = []
    for (path, color, width, alpha) in [
        ("M-6,38 C14,24 32,40 52,28 C68,18 84,26 106,16", "#69F0AE", 22, 0.07),
        ("M-6,38 C14,24 32,40 52,28 C68,18 84,26 106,16", "#69F0AE", 12, 0.10),
        ("M-6,38 C14,24 32,40 52,28 C68,18 84,26 106,16", "#B9F6CA", 4, 0.22),
        ("M-6,58 C18,46 36,56 58,46 C74,38 88,44 106,36", "#64FFDA", 14, 0.06),
        ("M-6,58 C18,46 36,56 58,46 C74,38 88,44 106,36", "#A7FFEB", 3, 0.16),
    ]:
        out.append('<path d="%s" fill="none" stroke="%s" stroke-width="%g" stroke-opacity="%g" stroke-linecap="round"/>' % (
            path, color, width, alpha))
    return '<g>%s</g>' % "".join(out)


def background(season):
    defs = []
    body = []
    if season == "spring":
        defs.append(grad("sky", [(0, "#7FB6E6"), (0.5, "#A9D3F2"), (0.85, "#D9EEF9"), (1, "#EAF5FB")]))
        defs.append(grad("hill", [(0, "#A9CF7A"), (1, "#7FA95A")], 92, 178))
        defs.append(grad("far", [(0, "#8FA9C8"), (1, "#B4C7DD")], 70, 100))
        body.append('<rect width="100" height="178" fill="url(#sky)"/>')
        body.append(sun(20, 26, 6.5, "#FFF4C9", "#FFF8DC"))
        body += [cloud(60, 22, 1.0), cloud(84, 44, 0.7), cloud(28, 56, 0.55)]
        body.append(birds([(46, 40), (51, 37), (56, 41)], "#4A5D78"))
        body.append(mountains(100, [(12, 26, 16), (36, 32, 18), (62, 24, 15), (88, 30, 17)], "url(#far)", "#F4F8FC", 0))
        d, top = ridge(None, base=104, amp=5, seed=3)
        body.append('<path d="%s" fill="url(#hill)"/>' % d)
        body.append('<path d="%s" fill="none" stroke="#D4EBA8" stroke-width="0.8" stroke-linecap="round"/>' % top)
        # the last snow in the hollows, and the river running free
        for (x, y, rx, ry) in [(14, 112, 9, 2.2), (48, 118, 12, 2.6), (82, 110, 8, 2.0), (66, 130, 10, 2.4)]:
            body.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#F4F8FC"/><ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#C9D9E8" fill-opacity="0.7"/>' % (
                x, y, rx, ry, x + rx * 0.2, y + ry * 0.4, rx * 0.7, ry * 0.45))
        body.append('<path d="M-2,150 C20,140 34,156 52,146 C70,136 84,150 102,142 L102,150 C84,158 70,144 52,154 C34,164 20,148 -2,158 Z" fill="#6FB7E0"/>')
        body.append('<path d="M6,150 C18,145 26,150 34,149" fill="none" stroke="#DFF3FB" stroke-width="0.7" stroke-linecap="round"/>')
        body.append('<path d="M-2,160 Q50,152 102,160 L102,180 L-2,180 Z" fill="#8DB865"/>')
        body += [spruce(8, 108, 10, "#3E6B4A", "#5B8F63"), spruce(92, 106, 12, "#3E6B4A", "#5B8F63"), spruce(86, 109, 8, "#3E6B4A", "#5B8F63")]
    elif season == "summer":
        defs.append(grad("sky", [(0, "#3D8FD6"), (0.5, "#6FB5E8"), (0.85, "#B9DDF3"), (1, "#DCEFF8")]))
        defs.append(grad("hill", [(0, "#8CC152"), (1, "#5E8F34")], 92, 178))
        defs.append(grad("far", [(0, "#7F9FBF"), (1, "#A6BDD6")], 70, 100))
        defs.append(grad("lake", [(0, "#5FB0E2"), (1, "#3A8CC4")], 126, 146))
        body.append('<rect width="100" height="178" fill="url(#sky)"/>')
        body.append(sun(20, 44, 7.5, "#FFF1B0", "#FFE082"))
        body += [cloud(52, 44, 1.0), cloud(80, 62, 0.6), cloud(30, 70, 0.5)]
        body.append(mountains(100, [(18, 22, 16), (44, 28, 17), (70, 20, 14), (94, 26, 15)], "url(#far)", "#EEF4FA", 0))
        d, top = ridge(None, base=104, amp=6, seed=7)
        body.append('<path d="%s" fill="url(#hill)"/>' % d)
        body.append('<path d="%s" fill="none" stroke="#C9E59A" stroke-width="0.8" stroke-linecap="round"/>' % top)
        body.append('<ellipse cx="50" cy="136" rx="40" ry="8" fill="url(#lake)"/>')
        body.append('<ellipse cx="42" cy="133" rx="18" ry="1.4" fill="#E3F4FC" fill-opacity="0.7"/>')
        body.append('<path d="M-2,156 Q50,148 102,156 L102,180 L-2,180 Z" fill="#7DAF45"/>')
        for x in (10, 22, 64, 86):
            body.append('<circle cx="%g" cy="%g" r="0.9" fill="#FFFFFF"/><circle cx="%g" cy="%g" r="0.9" fill="#FFFFFF"/>' % (x, 152, x + 2.4, 150.5))
        body += [spruce(6, 110, 11, "#2F5E3A", "#4F8A57"), spruce(14, 112, 8, "#2F5E3A", "#4F8A57"), spruce(94, 108, 12, "#2F5E3A", "#4F8A57")]
    elif season == "fall":
        defs.append(grad("sky", [(0, "#E98A4E"), (0.45, "#F3AE6A"), (0.8, "#F9D39A"), (1, "#FCE6BE")]))
        defs.append(grad("hill", [(0, "#D0823C"), (1, "#9C5A2C")], 92, 178))
        defs.append(grad("far", [(0, "#A27C8C"), (1, "#C59E98")], 70, 100))
        body.append('<rect width="100" height="178" fill="url(#sky)"/>')
        body.append(sun(26, 64, 8, "#FFE6A8", "#FFD180"))
        body += [cloud(68, 30, 0.9, "#FFE9CF", "#F0C39C"), cloud(22, 22, 0.6, "#FFE9CF", "#F0C39C")]
        body.append(birds([(54, 46), (58, 43), (62, 40), (66, 43), (70, 46), (60, 49)], "#6B3A2A"))
        body.append(mountains(100, [(10, 24, 15), (34, 30, 17), (60, 26, 16), (86, 32, 17)], "url(#far)", "#F6EDE4", 0))
        d, top = ridge(None, base=104, amp=5, seed=11)
        body.append('<path d="%s" fill="url(#hill)"/>' % d)
        body.append('<path d="%s" fill="none" stroke="#F2B775" stroke-width="0.8" stroke-linecap="round"/>' % top)
        rnd = random.Random(5)
        for _ in range(26):
            x = rnd.uniform(0, 100)
            y = rnd.uniform(110, 150)
            c = rnd.choice(["#B8452F", "#C9602F", "#E0913A", "#8E3B2A"])
            body.append('<ellipse cx="%.2f" cy="%.2f" rx="%.2f" ry="%.2f" fill="%s" fill-opacity="0.85"/>' % (x, y, rnd.uniform(2, 4.5), rnd.uniform(0.8, 1.6), c))
        # golden birches
        for (x, b, h) in [(8, 114, 14), (16, 116, 10), (90, 112, 15)]:
            body.append('<rect x="%.2f" y="%.2f" width="0.9" height="%.2f" fill="#F1ECE2"/>' % (x - 0.45, b - h * 0.6, h * 0.6))
            body.append('<ellipse cx="%.2f" cy="%.2f" rx="%.2f" ry="%.2f" fill="#E8A33A"/><ellipse cx="%.2f" cy="%.2f" rx="%.2f" ry="%.2f" fill="#F7C65C"/>' % (
                x, b - h * 0.72, h * 0.3, h * 0.34, x - h * 0.08, b - h * 0.8, h * 0.16, h * 0.18))
        body.append('<path d="M-2,158 Q50,150 102,158 L102,180 L-2,180 Z" fill="#A65F2E"/>')
    else:
        defs.append(grad("sky", [(0, "#0E1A3F"), (0.45, "#1F3B73"), (0.8, "#3F629C"), (1, "#7C8DBE")]))
        defs.append(grad("hill", [(0, "#C9D7EA"), (0.35, "#9EB3D2"), (1, "#7F96BC")], 92, 178))
        defs.append(grad("far", [(0, "#5E77A8"), (1, "#7E93BF")], 70, 100))
        body.append('<rect width="100" height="178" fill="url(#sky)"/>')
        body.append(stars(13, 60, 90))
        body.append(aurora())
        body.append('<circle cx="18" cy="42" r="5" fill="#FFF6DC"/><circle cx="20.2" cy="40.6" r="4.4" fill="#1B3368"/>')
        body.append(mountains(100, [(14, 28, 17), (40, 34, 19), (66, 26, 16), (90, 30, 17)], "url(#far)", "#E8EEF8", 1))
        d, top = ridge(None, base=104, amp=5, seed=17)
        body.append('<path d="%s" fill="url(#hill)"/>' % d)
        body.append('<path d="%s" fill="none" stroke="#FFFFFF" stroke-width="0.8" stroke-linecap="round"/>' % top)
        for (x, y, rx) in [(20, 124, 16), (70, 132, 20), (40, 146, 22)]:
            body.append('<ellipse cx="%g" cy="%g" rx="%g" ry="2.2" fill="#9FB5D3" fill-opacity="0.45"/>' % (x, y, rx))
        body += [spruce(8, 112, 12, "#2D4A5E", "#3F6277"), spruce(92, 110, 13, "#2D4A5E", "#3F6277"), spruce(84, 113, 9, "#2D4A5E", "#3F6277")]
        # snow on the spruces
        for (x, b, h) in [(8, 112, 12), (92, 110, 13), (84, 113, 9)]:
            body.append('<path d="M%.2f,%.2f l-2,2.2 l4,0 Z" fill="#F4F8FC"/>' % (x, b - h + 0.4))
        body.append('<path d="M-2,158 Q50,150 102,158 L102,180 L-2,180 Z" fill="#B7C8E0"/>')
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 178">\n  <defs>%s</defs>\n  %s\n</svg>\n' % (
        "".join(defs), "\n  ".join(body)))


def foreground(season):
    palettes = {
        "spring": ("#9CCB63", "#5F8F3A", "#D6EDAA"),
        "summer": ("#86BE4A", "#4F7F2A", "#C8E59A"),
        "fall": ("#C77A3A", "#8A4A24", "#EDB37A"),
        "winter": ("#F4F8FC", "#B9CCE2", "#FFFFFF"),
    }
    top, bottom, rim = palettes[season]
    out = [grad("g", [(0, top), (1, bottom)], 14, 30)]
    body = ['<path d="M-2,19 Q10,16 18,17.6 Q26,19.2 34,17.4 Q42,15.8 50,17.6 Q58,19.4 66,17.6 Q74,16 82,17.4 Q92,19 102,16.8 L102,100.5 L-2,100.5 Z" fill="url(#g)"/>',
            '<path d="M-2,19 Q10,16 18,17.6 Q26,19.2 34,17.4 Q42,15.8 50,17.6 Q58,19.4 66,17.6 Q74,16 82,17.4 Q92,19 102,16.8" fill="none" stroke="%s" stroke-width="0.9" stroke-linecap="round"/>' % rim]
    rnd = random.Random(len(season))
    if season == "spring":
        for x in (8, 30, 56, 80):
            body.append('<ellipse cx="%g" cy="23" rx="6" ry="1.8" fill="#F4F8FC"/><ellipse cx="%g" cy="23.6" rx="4" ry="0.8" fill="#C9D9E8"/>' % (x, x + 1))
        for _ in range(16):
            x, y = rnd.uniform(2, 98), rnd.uniform(19, 27)
            body.append('<g><circle cx="%.2f" cy="%.2f" r="0.75" fill="#B388D9"/><circle cx="%.2f" cy="%.2f" r="0.3" fill="#FFE082"/></g>' % (x, y, x, y))
    elif season == "summer":
        for _ in range(14):
            x, y = rnd.uniform(2, 98), rnd.uniform(17, 22)
            h = rnd.uniform(3, 5.5)
            body.append('<path d="M%.2f,%.2f q0.4,-%.2f 0.2,-%.2f" fill="none" stroke="#6E8F3E" stroke-width="0.35"/><circle cx="%.2f" cy="%.2f" r="0.9" fill="#FFFFFF"/><circle cx="%.2f" cy="%.2f" r="0.45" fill="#EDF2F6"/>' % (
                x, y, h * 0.5, h, x + 0.2, y - h, x + 0.45, y - h + 0.3))
        for x in (16, 46, 76):
            body.append('<ellipse cx="%g" cy="22.5" rx="5.5" ry="2.4" fill="#6F9E3C"/><ellipse cx="%g" cy="21.3" rx="2.6" ry="0.8" fill="#B9DC82"/>' % (x, x - 1.5))
    elif season == "fall":
        for _ in range(30):
            x, y = rnd.uniform(0, 100), rnd.uniform(18, 28)
            c = rnd.choice(["#B8452F", "#D4663A", "#E8A33A", "#9E3A26"])
            body.append('<ellipse cx="%.2f" cy="%.2f" rx="1.4" ry="0.7" fill="%s" transform="rotate(%d %.2f %.2f)"/>' % (x, y, c, rnd.randint(-40, 40), x, y))
        for _ in range(10):
            x, y = rnd.uniform(2, 98), rnd.uniform(19, 24)
            body.append('<circle cx="%.2f" cy="%.2f" r="0.7" fill="#3F3A8C"/><circle cx="%.2f" cy="%.2f" r="0.22" fill="#B7B3F0"/>' % (x, y, x - 0.2, y - 0.25))
    else:
        for x in (12, 42, 70, 92):
            body.append('<ellipse cx="%g" cy="21" rx="8" ry="2.6" fill="#FFFFFF"/><ellipse cx="%g" cy="22.6" rx="6" ry="1.0" fill="#C9D9E8"/>' % (x, x + 2))
        for _ in range(8):
            x = rnd.uniform(3, 97)
            body.append('<path d="M%.2f,20 l-0.6,-3.4 M%.2f,20 l0.5,-2.8 M%.2f,20 l0.1,-3.9" fill="none" stroke="#A08A62" stroke-width="0.35" stroke-linecap="round"/>' % (x, x + 0.4, x + 0.2))
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">\n  <defs>%s</defs>\n  %s\n</svg>\n' % (
        "".join(out), "\n  ".join(body)))


def main():
    os.makedirs(OUT, exist_ok=True)
    for season in ("spring", "summer", "fall", "winter"):
        with open(os.path.join(OUT, season + "_background.svg"), "w") as f:
            f.write(background(season))
        with open(os.path.join(OUT, season + "_foreground.svg"), "w") as f:
            f.write(foreground(season))


if __name__ == "__main__":
    main()
