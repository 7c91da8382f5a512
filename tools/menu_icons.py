#!/usr/bin/env python3
"""Writes the menu icons (assets/art/menu/icon_*.svg): white shapes with the soft dark rim
the play icons have, in a 100-unit box."""
import math
import os
import sys

RIM = 'fill="none" stroke="#1B2B40" stroke-opacity="0.5" stroke-width="7" stroke-linejoin="round" stroke-linecap="round"'


def ring_path(cx, cy, r_out, r_in):
    return (f"M{cx - r_out},{cy} A{r_out},{r_out} 0 1 0 {cx + r_out},{cy} A{r_out},{r_out} 0 1 0 {cx - r_out},{cy} Z "
            f"M{cx - r_in},{cy} A{r_in},{r_in} 0 1 1 {cx + r_in},{cy} A{r_in},{r_in} 0 1 1 {cx - r_in},{cy} Z")


def gear():
    pts = []
    teeth = 8
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4) - math.pi / 2
        r = 38 if (i % 4) in (1, 2) else 29
        pts.append(f"{50 + r * math.cos(a):.2f},{50 + r * math.sin(a):.2f}")
    hole = 12
    return "M" + " L".join(pts) + f" Z M{50 - hole},50 A{hole},{hole} 0 1 1 {50 + hole},50 A{hole},{hole} 0 1 1 {50 - hole},50 Z"


def star(cx=50, cy=52, r1=38, r2=16):
    pts = []
    for i in range(10):
        a = math.pi * i / 5 - math.pi / 2
        r = r1 if i % 2 == 0 else r2
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return "M" + " L".join(pts) + " Z"


ICONS = {
    # A rounded arrow pointing left.
    "back": [("path", "M44,20 L14,50 L44,80 L44,62 L80,62 Q86,62 86,56 L86,44 Q86,38 80,38 L44,38 Z")],
    "close": [("path", "M24,16 L50,42 L76,16 L84,24 L58,50 L84,76 L76,84 L50,58 L24,84 L16,76 L42,50 L16,24 Z")],
    "settings": [("path", gear())],
    "trophy": [("path", "M28,14 L72,14 L72,20 L86,20 Q88,20 88,24 Q88,44 68,50 Q62,60 56,62 L56,72 L68,72 Q72,72 72,76 L72,86 L28,86 L28,76 Q28,72 32,72 L44,72 L44,62 Q38,60 32,50 Q12,44 12,24 Q12,20 14,20 L28,20 Z "
                          "M20,27 Q21,38 30,42 L28,27 Z M80,27 L72,27 L70,42 Q79,38 80,27 Z")],
    "heart": [("path", "M50,84 Q14,60 12,38 Q11,18 30,16 Q44,15 50,30 Q56,15 70,16 Q89,18 88,38 Q86,60 50,84 Z")],
    "lock": [("path", "M26,44 L26,34 Q26,10 50,10 Q74,10 74,34 L74,44 L80,44 Q86,44 86,50 L86,84 Q86,90 80,90 L20,90 Q14,90 14,84 L14,50 Q14,44 20,44 Z "
                       "M38,44 L62,44 L62,34 Q62,22 50,22 Q38,22 38,34 Z "
                       "M50,58 Q57,58 57,65 Q57,69 54,71 L56,80 L44,80 L46,71 Q43,69 43,65 Q43,58 50,58 Z")],
    "help": [("path", "M32,36 Q32,14 51,14 Q70,14 70,32 Q70,44 58,50 Q55,52 55,58 L55,62 L43,62 L43,56 Q43,46 53,41 Q58,38 58,32 Q58,26 51,26 Q44,26 44,36 Z"),
             ("circle", (49, 78, 8))],
    "trash": [("path", "M38,12 L62,12 Q66,12 66,16 L66,20 L84,20 Q88,20 88,24 L88,28 Q88,32 84,32 L16,32 Q12,32 12,28 L12,24 Q12,20 16,20 L34,20 L34,16 Q34,12 38,12 Z "
                        "M20,38 L80,38 L75,84 Q74,90 68,90 L32,90 Q26,90 25,84 Z")],
    "star": [("path", star())],
    "infinity": [("path", "M50,44 Q38,28 26,30 Q10,32 10,50 Q10,68 26,70 Q38,72 50,56 Q62,72 74,70 Q90,68 90,50 Q90,32 74,30 Q62,28 50,44 Z "
                           "M43,50 Q35,60 28,60 Q20,60 20,50 Q20,40 28,40 Q35,40 43,50 Z M57,50 Q65,40 72,40 Q80,40 80,50 Q80,60 72,60 Q65,60 57,50 Z")],
    "shop": [("path", "M34,34 L34,28 Q34,12 50,12 Q66,12 66,28 L66,34 L80,34 Q84,34 84,38 L86,84 Q86,90 80,90 L20,90 Q14,90 14,84 L16,38 Q16,34 20,34 Z "
                       "M42,34 L58,34 L58,28 Q58,20 50,20 Q42,20 42,28 Z")],
    "book": [("path", "M50,24 Q32,14 12,18 L12,80 Q32,76 50,86 Q68,76 88,80 L88,18 Q68,14 50,24 Z M46,32 Q34,26 20,27 L20,71 Q34,70 46,76 Z M54,32 L54,76 Q66,70 80,71 L80,27 Q66,26 54,32 Z")],
    "people": [("circle", (36, 32, 13)), ("circle", (66, 36, 11)),
               ("path", "M12,80 Q12,52 36,52 Q60,52 60,80 Z"), ("path", "M62,80 Q62,64 56,56 Q60,54 66,54 Q88,54 88,80 Z")],
    # Two speech bubbles, the near one talking.
    "chat": [("path", "M22,12 L56,12 Q66,12 66,22 L66,34 L42,34 Q34,34 34,42 L34,52 L30,52 L19,62 L21,52 "
                       "Q12,52 12,42 L12,22 Q12,12 22,12 Z"),
             ("path", "M48,40 L80,40 Q88,40 88,48 L88,70 Q88,78 80,78 L77,78 L80,89 L66,78 L48,78 Q40,78 40,70 "
                       "L40,48 Q40,40 48,40 Z M49,59 A4.5,4.5 0 1 0 58,59 A4.5,4.5 0 1 0 49,59 Z "
                       "M59.5,59 A4.5,4.5 0 1 0 68.5,59 A4.5,4.5 0 1 0 59.5,59 Z M70,59 A4.5,4.5 0 1 0 79,59 "
                       "A4.5,4.5 0 1 0 70,59 Z")],
    # A folded newspaper: headline, picture and columns.
    "news": [("path", "M20,16 L74,16 Q80,16 80,22 L80,30 L84,30 Q90,30 90,36 L90,76 Q90,84 82,84 L20,84 "
                       "Q12,84 12,76 L12,24 Q12,16 20,16 Z M20,24 L72,24 L72,34 L20,34 Z M20,40 L42,40 L42,58 "
                       "L20,58 Z M48,40 L72,40 L72,45 L48,45 Z M48,49 L72,49 L72,54 L48,54 Z M20,63 L72,63 "
                       "L72,68 L20,68 Z M20,72 L72,72 L72,77 L20,77 Z M80,36 L82,36 L82,78 L80,78 Z")],
    "globe": [("path", ring_path(50, 50, 38, 30)),
              ("path", "M46,14 L54,14 L54,86 L46,86 Z M14,46 L86,46 L86,54 L14,54 Z"),
              ("path", "M50,14 Q28,30 28,50 Q28,70 50,86 L50,80 Q35,68 35,50 Q35,32 50,20 Z M50,14 Q72,30 72,50 Q72,70 50,86 L50,80 Q65,68 65,50 Q65,32 50,20 Z")],
    "info": [("circle", (50, 24, 9)), ("path", "M36,40 L58,40 L58,76 L66,76 L66,88 L34,88 L34,76 L42,76 L42,52 L36,52 Z")],
    "power": [("path", "M44,10 L56,10 L56,50 L44,50 Z"),
              ("path", "M30,22 L37,31 Q24,40 24,56 Q24,82 50,82 Q76,82 76,56 Q76,40 63,31 L70,22 Q88,34 88,56 Q88,94 50,94 Q12,94 12,56 Q12,34 30,22 Z")],
    "check": [("path", "M14,52 L24,42 L40,58 L76,20 L86,30 L40,78 Z")],
    # The editor's: steppers, undo and redo, renaming, copying, the list, keeping a level.
    "plus": [("path", "M42,14 L58,14 L58,42 L86,42 L86,58 L58,58 L58,86 L42,86 L42,58 L14,58 L14,42 L42,42 Z")],
    "minus": [("path", "M14,42 L86,42 L86,58 L14,58 Z")],
    "undo": [("path", "M38,14 L38,32 L58,32 Q86,32 86,58 Q86,84 58,84 L30,84 L30,70 L58,70 Q72,70 72,58 Q72,46 58,46 L38,46 L38,64 L10,39 Z")],
    "redo": [("path", "M62,14 L62,32 L42,32 Q14,32 14,58 Q14,84 42,84 L70,84 L70,70 L42,70 Q28,70 28,58 Q28,46 42,46 L62,46 L62,64 L90,39 Z")],
    "pencil": [("path", "M66,12 L88,34 L40,82 L14,88 L20,62 Z M60,26 L26,60 L40,74 L74,40 Z")],
    "copy": [("path", "M34,10 L80,10 Q86,10 86,16 L86,64 Q86,70 80,70 L72,70 L72,58 L74,58 L74,22 L46,22 L46,26 L34,26 Z "
                      "M20,32 L62,32 Q68,32 68,38 L68,84 Q68,90 62,90 L20,90 Q14,90 14,84 L14,38 Q14,32 20,32 Z")],
    "list": [("path", "M12,16 L28,16 L28,32 L12,32 Z M36,18 L88,18 L88,30 L36,30 Z M12,42 L28,42 L28,58 L12,58 Z "
                      "M36,44 L88,44 L88,56 L36,56 Z M12,68 L28,68 L28,84 L12,84 Z M36,70 L88,70 L88,82 L36,82 Z")],
    "save": [("path", "M16,12 L72,12 L88,28 L88,82 Q88,88 82,88 L18,88 Q12,88 12,82 L12,18 Q12,12 16,12 Z "
                      "M26,20 L26,40 L66,40 L66,20 Z M30,56 L30,80 L70,80 L70,56 Z")],
}


def shape(kind, data, attrs):
    if kind == "circle":
        cx, cy, r = data
        return f'  <circle cx="{cx}" cy="{cy}" r="{r}" {attrs}/>'
    return f'  <path d="{data}" fill-rule="evenodd" {attrs}/>'


def main(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for name, shapes in ICONS.items():
        lines = ['<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">']
        lines += [shape(k, d, RIM) for k, d in shapes]
        lines += [shape(k, d, 'fill="#FFFFFF"') for k, d in shapes]
        lines.append("</svg>")
        with open(os.path.join(out_dir, f"icon_{name}.svg"), "w") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "art", "menu"))
