#!/usr/bin/env python3
"""Writes the level map's art and templates from the layout in map_layout.py:

- data/Textures/Map: node pads, stars, glow, reward icons and their frames, avatar frame, the "Top"
  button, the end picture, piece 0's feature signs, one backdrop per piece (stepping-stone path over
  the piece's theme, blending into the next theme at the top) and the themed props;
- data/Textures/RankPlayerIcon/Headportrait_1 .. _12: the avatars;
- data/Layers/Prefab/Map: the map layer (scroll view, start piece, marker, end picture, "Top"), the
  repeating piece and one template per decoration;
- data/Configs/map/garniture_manifest.json: 15 slots a piece (slot 0 the backdrop, 1..14 props);
- data/Animations/Map: the reward icons' arrival clips (their last frame calls the animation event);
- data/Layers/Prefab/Dialogs/GetInGameDialog.json and GameInfoDialog.json;
- the hub's frame, art and dialogs (make_hub.py).

Deterministic: the same files every run. The walk clips are made at build time (make_walks.py).
"""
import json
import math
import random
from pathlib import Path

from map_layout import (FIRST_PART_BOTTOM, GARNITURES_PER_PART, NODE_SIZE, OFFSET, PART_COUNT, PART_HEIGHT,
                        PART_NODES, START_HEIGHT, START_NODES, THEMES, WIDTH, theme_of)

ROOT = Path(__file__).resolve().parents[2]
DATA = ROOT / "data"
TEX = DATA / "Textures" / "Map"
AVATARS = DATA / "Textures" / "RankPlayerIcon"
PREFAB = DATA / "Layers" / "Prefab" / "Map"
GARN = PREFAB / "Garnitures"
ANIM = DATA / "Animations" / "Map"
DIALOGS = DATA / "Layers" / "Prefab" / "Dialogs"
OUT = "#3a2410"

PALETTES = {
    # ground, ground dark, ground light, stone, stone edge
    "meadow": ("#8fd16a", "#5fae45", "#b8e68c", "#f2ead2", "#9a8a66"),
    "beach": ("#f4dc9a", "#e2bd6c", "#fff0c4", "#ffffff", "#b39a70"),
    "forest": ("#5fa853", "#3e7f3a", "#86c66d", "#e4dcc4", "#7c6f55"),
    "candy": ("#f9c3de", "#ee94c0", "#ffe2f0", "#ffffff", "#c0639a"),
    "snow": ("#e9f5fc", "#bcdcef", "#ffffff", "#cfe3f2", "#7d9db8"),
    "desert": ("#edc47c", "#d6a35a", "#f8dca4", "#f7ecd6", "#a57a45"),
    "volcano": ("#7a5550", "#5a3b39", "#9c6f66", "#d8c3b8", "#3e2624"),
}


def svg(w, h, body, defs=""):
    d = f"  <defs>\n{defs}  </defs>\n" if defs else ""
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{d}{body}</svg>\n'


def radial(id_, stops, cx="45%", cy="40%", r="60%"):
    s = "".join(f'      <stop offset="{o}" stop-color="{c}"/>\n' for o, c in stops)
    return f'    <radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}">\n{s}    </radialGradient>\n'


def linear(id_, stops, x1="0%", y1="0%", x2="0%", y2="100%"):
    s = "".join(f'      <stop offset="{o}" stop-color="{c}"/>\n' for o, c in stops)
    return f'    <linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">\n{s}    </linearGradient>\n'


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(pts)


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)


# ---------------------------------------------------------------- node and marker art

def node_pad(kind):
    if kind == "clickable":
        g = radial("pad", [(0, "#ffe889"), (0.55, "#ffb92e"), (1, "#e8780c")])
        rim, top = "#8a4300", "#fff6c0"
    else:
        g = radial("pad", [(0, "#dfe4ea"), (0.55, "#a9b4c0"), (1, "#7a8796")])
        rim, top = "#46505c", "#f3f6f9"
    body = (f'  <ellipse cx="64" cy="74" rx="58" ry="50" fill="#000000" fill-opacity="0.25"/>\n'
            f'  <circle cx="64" cy="62" r="56" fill="url(#pad)" stroke="{rim}" stroke-width="6"/>\n'
            f'  <circle cx="64" cy="62" r="44" fill="none" stroke="{top}" stroke-opacity="0.55" stroke-width="4"/>\n'
            f'  <path d="M 30 44 Q 46 20 76 22 Q 52 30 38 52 Z" fill="#ffffff" fill-opacity="0.6"/>\n')
    return svg(128, 128, body, g)


def star_art(on):
    if on:
        g = radial("gold", [(0, "#fff6b8"), (0.55, "#ffcc2e"), (1, "#e8900c")])
        fill, stroke = "url(#gold)", "#9a5604"
    else:
        g = radial("gold", [(0, "#8f8f9c"), (1, "#4d4d5a")])
        fill, stroke = "url(#gold)", "#2c2c36"
    body = (f'  <polygon points="{star_points(64, 68, 56, 24)}" fill="{fill}" stroke="{stroke}" stroke-width="8" stroke-linejoin="round"/>\n')
    if on:
        body += '  <path d="M 48 48 L 62 26 L 66 44 Z" fill="#ffffff" fill-opacity="0.75"/>\n'
    return svg(128, 128, body, g)


def glow_art():
    g = radial("glow", [(0, "#fff7a0"), (0.7, "#ffe45a"), (0.85, "#ffcf3a"), (1, "#ffb020")], cx="50%", cy="50%", r="50%")
    body = ('  <circle cx="128" cy="128" r="112" fill="none" stroke="url(#glow)" stroke-opacity="0.85" stroke-width="22"/>\n'
            '  <circle cx="128" cy="128" r="96" fill="none" stroke="#ffffff" stroke-opacity="0.8" stroke-width="6"/>\n')
    for i in range(12):
        a = math.radians(i * 30)
        x1, y1 = 128 + 104 * math.cos(a), 128 + 104 * math.sin(a)
        x2, y2 = 128 + 122 * math.cos(a), 128 + 122 * math.sin(a)
        body += f'  <line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="#fffbe0" stroke-width="7" stroke-linecap="round"/>\n'
    return svg(256, 256, body, g)


def chest_art(frame):
    """frame 0 closed, 1 lid lifting with shine, 2 open with coins."""
    g = (linear("wood", [(0, "#c9793a"), (1, "#8a4a1c")]) + linear("gold", [(0, "#fff1a0"), (1, "#e8a417")]))
    lid_y = {0: 0, 1: -10, 2: -22}[frame]
    body = '  <ellipse cx="64" cy="112" rx="50" ry="10" fill="#000000" fill-opacity="0.25"/>\n'
    body += f'  <rect x="18" y="56" width="92" height="52" rx="8" fill="url(#wood)" stroke="{OUT}" stroke-width="5"/>\n'
    body += f'  <rect x="18" y="72" width="92" height="10" fill="url(#gold)" stroke="{OUT}" stroke-width="3"/>\n'
    if frame == 2:
        for cx, cy in ((44, 52), (64, 46), (84, 52), (54, 40), (74, 40)):
            body += f'  <circle cx="{cx}" cy="{cy}" r="11" fill="url(#gold)" stroke="#9a5604" stroke-width="3"/>\n'
    body += (f'  <path d="M 16 {58 + lid_y} Q 64 {18 + lid_y} 112 {58 + lid_y} Z" fill="url(#wood)" stroke="{OUT}" stroke-width="5"/>\n'
             f'  <rect x="56" y="{62}" width="16" height="20" rx="3" fill="url(#gold)" stroke="{OUT}" stroke-width="3"/>\n')
    if frame >= 1:
        body += f'  <polygon points="{star_points(100, 30, 14, 5, 4)}" fill="#ffffff"/>\n'
        body += f'  <polygon points="{star_points(26, 38, 10, 4, 4)}" fill="#fffbd0"/>\n'
    return svg(128, 128, body, g)


def cash_art(frame):
    g = linear("bill", [(0, "#8fe08a"), (1, "#3f9a3c")])
    tilt = {0: 0, 1: -8, 2: 8}[frame]
    body = '  <ellipse cx="64" cy="112" rx="46" ry="9" fill="#000000" fill-opacity="0.25"/>\n'
    body += f'  <g transform="rotate({tilt} 64 70)">\n'
    for i, dy in enumerate((14, 7, 0)):
        body += (f'    <rect x="{16 + i * 2}" y="{50 - dy}" width="92" height="52" rx="6" fill="url(#bill)" stroke="#1f5a1c" stroke-width="4"/>\n')
    body += ('    <circle cx="64" cy="76" r="16" fill="#d9f7cf" stroke="#1f5a1c" stroke-width="3"/>\n'
             '    <path d="M 70 68 Q 58 64 58 72 Q 58 78 66 78 Q 72 80 70 86 Q 62 90 56 84 M 64 62 L 64 92" fill="none" stroke="#1f5a1c" stroke-width="4" stroke-linecap="round"/>\n'
             '  </g>\n')
    if frame:
        body += f'  <polygon points="{star_points(104, 26, 12, 4, 4)}" fill="#ffffff"/>\n'
    return svg(128, 128, body, g)


def egg_art(frame):
    g = radial("egg", [(0, "#fff8c8"), (0.5, "#ffd54a"), (1, "#d58a08")])
    body = '  <ellipse cx="64" cy="114" rx="36" ry="8" fill="#000000" fill-opacity="0.25"/>\n'
    squash = {0: 1.0, 1: 0.92, 2: 1.06}[frame]
    body += (f'  <g transform="translate(64 110) scale(1 {squash}) translate(-64 -110)">\n'
             f'    <path d="M 64 14 C 100 14 108 70 104 84 C 98 106 30 106 24 84 C 20 70 28 14 64 14 Z" fill="url(#egg)" stroke="#8a5200" stroke-width="5"/>\n'
             '    <path d="M 30 66 L 44 56 L 56 68 L 70 56 L 84 68 L 98 58" fill="none" stroke="#c0392b" stroke-width="5" stroke-linejoin="round"/>\n'
             '    <ellipse cx="48" cy="36" rx="8" ry="14" fill="#ffffff" fill-opacity="0.65"/>\n'
             '  </g>\n')
    if frame:
        body += f'  <polygon points="{star_points(106, 24, 12, 4, 4)}" fill="#ffffff"/>\n'
    return svg(128, 128, body, g)


def avatar_frame_art():
    g = linear("ring", [(0, "#fff1a0"), (0.5, "#ffb92e"), (1, "#c46a06")])
    body = ('  <path d="M 64 150 L 48 122 L 80 122 Z" fill="url(#ring)" stroke="#7a3e00" stroke-width="4" stroke-linejoin="round"/>\n'
            '  <circle cx="64" cy="64" r="60" fill="url(#ring)" stroke="#7a3e00" stroke-width="5"/>\n'
            '  <circle cx="64" cy="64" r="48" fill="#ffffff" stroke="#7a3e00" stroke-width="3"/>\n')
    return svg(128, 156, body, g)


def headportrait(i):
    skins = ["#ffd7b5", "#f2b58a", "#c98b5e", "#ffe0c4", "#a86b45", "#f6c9a0",
             "#e8b48c", "#ffd0a8", "#8d5a3b", "#f4c29a", "#d9a07a", "#ffe6cf"]
    hairs = ["#5a3214", "#1f1f2e", "#e0a020", "#c0392b", "#2b1a0e", "#7a4ad0",
             "#f0d060", "#3a2a1a", "#101018", "#b05a20", "#2f6fd0", "#e06aa0"]
    shirts = ["#3fa2f6", "#ff7a45", "#5fcf65", "#ef5da8", "#ffc93c", "#2ec4b6",
              "#8e6cf0", "#e84a4a", "#2fb8e0", "#7ccf3a", "#ff9a2e", "#5a6cff"]
    backs = ["#cfe9ff", "#ffe6c8", "#d8f5d0", "#f3dcff"]
    skin, hair, shirt = skins[i - 1], hairs[i - 1], shirts[i - 1]
    # The second six differ from the first in their backdrop as well.
    g = radial("bg", [(0, "#ffffff"), (1, backs[0] if i <= 6 else backs[1 + (i - 7) % 3])])
    body = ('  <circle cx="64" cy="64" r="64" fill="url(#bg)"/>\n'
            f'  <path d="M 14 128 Q 18 92 64 90 Q 110 92 114 128 Z" fill="{shirt}" stroke="{OUT}" stroke-width="4"/>\n'
            f'  <circle cx="64" cy="58" r="32" fill="{skin}" stroke="{OUT}" stroke-width="4"/>\n')
    style = i % 3
    if style == 0:
        body += f'  <path d="M 30 56 Q 30 20 64 22 Q 98 20 98 56 Q 86 38 64 40 Q 42 38 30 56 Z" fill="{hair}" stroke="{OUT}" stroke-width="3"/>\n'
    elif style == 1:
        body += (f'  <path d="M 28 70 Q 22 22 64 22 Q 106 22 100 70 L 94 50 Q 64 30 34 50 Z" fill="{hair}" stroke="{OUT}" stroke-width="3"/>\n')
    else:
        body += (f'  <path d="M 32 50 Q 36 22 64 24 Q 92 22 96 50 Q 80 44 70 32 Q 56 46 32 50 Z" fill="{hair}" stroke="{OUT}" stroke-width="3"/>\n'
                 f'  <circle cx="64" cy="20" r="10" fill="{hair}" stroke="{OUT}" stroke-width="3"/>\n')
    body += (f'  <circle cx="52" cy="60" r="4.5" fill="{OUT}"/>\n  <circle cx="76" cy="60" r="4.5" fill="{OUT}"/>\n'
             '  <circle cx="46" cy="70" r="5" fill="#ff8a80" fill-opacity="0.5"/>\n  <circle cx="82" cy="70" r="5" fill="#ff8a80" fill-opacity="0.5"/>\n'
             f'  <path d="M 54 74 Q 64 84 74 74" fill="none" stroke="{OUT}" stroke-width="4" stroke-linecap="round"/>\n')
    return svg(128, 128, body, g)


def top_button_art():
    g = radial("btn", [(0, "#8fe6ff"), (0.6, "#2fa6f0"), (1, "#1266b8")])
    body = ('  <circle cx="64" cy="68" r="58" fill="#000000" fill-opacity="0.25"/>\n'
            '  <circle cx="64" cy="62" r="56" fill="url(#btn)" stroke="#0b3e75" stroke-width="6"/>\n'
            '  <path d="M 64 28 L 96 64 L 76 64 L 76 94 L 52 94 L 52 64 L 32 64 Z" fill="#ffffff" stroke="#0b3e75" stroke-width="5" stroke-linejoin="round"/>\n'
            '  <path d="M 30 44 Q 44 22 74 22 Q 50 30 38 52 Z" fill="#ffffff" fill-opacity="0.5"/>\n')
    return svg(128, 128, body, g)


def end_art():
    """A cloud bank with a padlocked gate: more levels are coming."""
    g = linear("gate", [(0, "#b98a5a"), (1, "#7a5330")]) + radial("cloud", [(0, "#ffffff"), (1, "#dce9f7")])
    body = ""
    for cx, cy, r in ((90, 150, 70), (190, 120, 90), (310, 110, 100), (430, 120, 90), (520, 150, 70),
                      (160, 180, 70), (300, 170, 80), (450, 180, 70)):
        body += f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#cloud)" stroke="#9fb8d6" stroke-width="5"/>\n'
    body += ('  <rect x="230" y="120" width="140" height="130" rx="14" fill="url(#gate)" stroke="#3a2410" stroke-width="6"/>\n'
             '  <path d="M 230 150 Q 300 80 370 150" fill="url(#gate)" stroke="#3a2410" stroke-width="6"/>\n')
    for x in (258, 286, 314, 342):
        body += f'  <line x1="{x}" y1="132" x2="{x}" y2="244" stroke="#3a2410" stroke-width="5"/>\n'
    body += ('  <rect x="276" y="178" width="48" height="40" rx="6" fill="#ffcc2e" stroke="#7a4a00" stroke-width="5"/>\n'
             '  <path d="M 286 178 L 286 166 A 14 14 0 0 1 314 166 L 314 178" fill="none" stroke="#7a4a00" stroke-width="6"/>\n'
             '  <circle cx="300" cy="196" r="5" fill="#7a4a00"/>\n')
    return svg(600, 260, body, g)


def feature_sign(kind, state):
    """Piece 0's signs: 'bicolor', 'pig', 'lightning'; state 'sign', 'mask' (a lock cloud) or 'ani' (a burst)."""
    if state == "mask":
        g = radial("cloud", [(0, "#ffffff"), (1, "#c6d6ea")])
        body = ""
        for cx, cy, r in ((60, 110, 46), (110, 80, 56), (160, 110, 46), (110, 130, 44)):
            body += f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#cloud)" stroke="#8ea6c4" stroke-width="4"/>\n'
        body += ('  <rect x="90" y="92" width="40" height="34" rx="6" fill="#8c99a8" stroke="#3d4650" stroke-width="4"/>\n'
                 '  <path d="M 98 92 L 98 82 A 12 12 0 0 1 122 82 L 122 92" fill="none" stroke="#3d4650" stroke-width="5"/>\n')
        return svg(220, 180, body, g)
    if state == "ani":
        g = radial("burst", [(0, "#ffffff"), (0.4, "#fff39a"), (1, "#ffcf3a")], cx="50%", cy="50%", r="50%")
        body = f'  <polygon points="{star_points(110, 90, 88, 44, 12)}" fill="url(#burst)" fill-opacity="0.85"/>\n'
        for i in range(8):
            a = math.radians(i * 45 + 22)
            body += f'  <polygon points="{star_points(110 + 70 * math.cos(a), 90 + 62 * math.sin(a), 10, 4, 4)}" fill="#ffffff"/>\n'
        return svg(220, 180, body, g)
    g = linear("post", [(0, "#c9793a"), (1, "#8a4a1c")]) + linear("board", [(0, "#fff3d6"), (1, "#f0d29c")])
    body = (f'  <rect x="100" y="100" width="20" height="76" fill="url(#post)" stroke="{OUT}" stroke-width="4"/>\n'
            f'  <rect x="30" y="20" width="160" height="100" rx="14" fill="url(#board)" stroke="{OUT}" stroke-width="6"/>\n')
    if kind == "bicolor":
        body += ('  <path d="M 110 36 A 34 34 0 0 0 110 104 Z" fill="#e84a4a" stroke="#7a1010" stroke-width="4"/>\n'
                 '  <path d="M 110 36 A 34 34 0 0 1 110 104 Z" fill="#3b8ff0" stroke="#0d3a7a" stroke-width="4"/>\n'
                 '  <ellipse cx="98" cy="54" rx="8" ry="11" fill="#ffffff" fill-opacity="0.6"/>\n')
    elif kind == "pig":
        body += ('  <ellipse cx="110" cy="74" rx="44" ry="34" fill="#ff9ec4" stroke="#a8365f" stroke-width="4"/>\n'
                 '  <ellipse cx="140" cy="78" rx="12" ry="10" fill="#ffc0d8" stroke="#a8365f" stroke-width="3"/>\n'
                 '  <circle cx="137" cy="78" r="2.5" fill="#a8365f"/>\n  <circle cx="144" cy="78" r="2.5" fill="#a8365f"/>\n'
                 '  <circle cx="118" cy="62" r="4" fill="#3a2410"/>\n  <path d="M 86 46 L 92 30 L 100 44 Z" fill="#ff9ec4" stroke="#a8365f" stroke-width="3"/>\n'
                 '  <rect x="98" y="38" width="24" height="6" rx="3" fill="#a8365f"/>\n'
                 '  <circle cx="110" cy="30" r="9" fill="#ffcc2e" stroke="#9a5604" stroke-width="3"/>\n')
    else:
        body += ('  <circle cx="110" cy="70" r="38" fill="#6a4de8" stroke="#2a1a7a" stroke-width="4"/>\n'
                 '  <path d="M 118 38 L 94 74 L 110 74 L 100 104 L 128 62 L 112 62 Z" fill="#ffe45a" stroke="#8a5a00" stroke-width="4" stroke-linejoin="round"/>\n')
    return svg(220, 180, body, g)


# ---------------------------------------------------------------- props of the themes

def tree_round(leaf, leaf_dark, trunk="#8a5a2c", fruit=None):
    g = radial("leaf", [(0, leaf), (1, leaf_dark)])
    body = (f'  <ellipse cx="80" cy="196" rx="54" ry="10" fill="#000000" fill-opacity="0.2"/>\n'
            f'  <path d="M 70 196 L 74 120 L 86 120 L 90 196 Z" fill="{trunk}" stroke="{OUT}" stroke-width="5"/>\n'
            f'  <circle cx="50" cy="100" r="38" fill="url(#leaf)" stroke="{OUT}" stroke-width="5"/>\n'
            f'  <circle cx="110" cy="100" r="38" fill="url(#leaf)" stroke="{OUT}" stroke-width="5"/>\n'
            f'  <circle cx="80" cy="64" r="46" fill="url(#leaf)" stroke="{OUT}" stroke-width="5"/>\n'
            '  <ellipse cx="64" cy="46" rx="14" ry="9" fill="#ffffff" fill-opacity="0.35"/>\n')
    if fruit:
        for cx, cy in ((56, 84), (100, 72), (84, 110), (114, 112)):
            body += f'  <circle cx="{cx}" cy="{cy}" r="7" fill="{fruit}" stroke="{OUT}" stroke-width="2"/>\n'
    return svg(160, 210, body, g)


def pine(c1, c2, snow=False, charred=False):
    g = linear("pine", [(0, c1), (1, c2)])
    body = '  <ellipse cx="70" cy="214" rx="44" ry="9" fill="#000000" fill-opacity="0.2"/>\n'
    body += f'  <rect x="62" y="176" width="16" height="38" fill="#6b4423" stroke="{OUT}" stroke-width="4"/>\n'
    for i, (w, y) in enumerate(((64, 186), (52, 136), (38, 88))):
        body += f'  <path d="M {70 - w} {y} L 70 {y - 70} L {70 + w} {y} Z" fill="url(#pine)" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>\n'
        if snow:
            body += f'  <path d="M {70 - w * 0.5:.0f} {y - 35} L 70 {y - 70} L {70 + w * 0.5:.0f} {y - 35} Q 70 {y - 28} {70 - w * 0.5:.0f} {y - 35} Z" fill="#ffffff"/>\n'
    if charred:
        body += '  <circle cx="50" cy="150" r="5" fill="#ff8a2a"/>\n  <circle cx="92" cy="110" r="4" fill="#ffb02a"/>\n'
    return svg(140, 226, body, g)


def palm():
    g = linear("trunk", [(0, "#c79a5c"), (1, "#8a6232")], x2="100%", y2="0%") + linear("frond", [(0, "#6fd35a"), (1, "#2f8f34")])
    body = ('  <ellipse cx="96" cy="216" rx="46" ry="9" fill="#000000" fill-opacity="0.2"/>\n'
            f'  <path d="M 90 216 Q 70 140 96 64 L 108 66 Q 86 140 104 216 Z" fill="url(#trunk)" stroke="{OUT}" stroke-width="5"/>\n')
    for d in ("M 100 64 Q 60 30 12 62 Q 56 52 100 70 Z", "M 100 64 Q 140 24 186 56 Q 142 50 102 72 Z",
              "M 100 62 Q 90 14 54 4 Q 86 26 96 66 Z", "M 102 62 Q 126 20 160 12 Q 126 34 106 68 Z",
              "M 100 66 Q 60 70 30 112 Q 68 84 102 72 Z", "M 102 66 Q 146 72 170 112 Q 136 86 100 72 Z"):
        body += f'  <path d="{d}" fill="url(#frond)" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>\n'
    body += '  <circle cx="92" cy="74" r="9" fill="#8a5a2c" stroke="#3a2410" stroke-width="3"/>\n  <circle cx="108" cy="76" r="9" fill="#8a5a2c" stroke="#3a2410" stroke-width="3"/>\n'
    return svg(200, 228, body, g)


def cactus(flower=False):
    g = linear("cac", [(0, "#7ed36a"), (1, "#3f9a3c")], x2="100%", y2="0%")
    body = ('  <ellipse cx="70" cy="196" rx="42" ry="8" fill="#000000" fill-opacity="0.2"/>\n'
            f'  <rect x="52" y="30" width="36" height="166" rx="18" fill="url(#cac)" stroke="{OUT}" stroke-width="5"/>\n'
            f'  <path d="M 52 120 L 30 120 Q 16 120 16 104 L 16 70 Q 16 60 26 60 Q 36 60 36 70 L 36 100 L 52 100" fill="url(#cac)" stroke="{OUT}" stroke-width="5"/>\n'
            f'  <path d="M 88 100 L 108 100 Q 122 100 122 86 L 122 56 Q 122 46 112 46 Q 102 46 102 56 L 102 80 L 88 80" fill="url(#cac)" stroke="{OUT}" stroke-width="5"/>\n'
            '  <line x1="70" y1="44" x2="70" y2="186" stroke="#2f7a2c" stroke-width="3"/>\n')
    if flower:
        body += f'  <polygon points="{star_points(70, 30, 16, 7, 5)}" fill="#ff6fa8" stroke="#a8365f" stroke-width="3"/>\n  <circle cx="70" cy="30" r="5" fill="#ffe45a"/>\n'
    return svg(140, 206, body, g)


def lollipop(c1, c2):
    g = radial("pop", [(0, "#ffffff"), (1, c1)])
    body = ('  <ellipse cx="64" cy="200" rx="30" ry="7" fill="#000000" fill-opacity="0.2"/>\n'
            f'  <rect x="58" y="90" width="12" height="110" rx="5" fill="#ffffff" stroke="{OUT}" stroke-width="4"/>\n'
            f'  <circle cx="64" cy="64" r="52" fill="url(#pop)" stroke="{OUT}" stroke-width="5"/>\n'
            f'  <path d="M 64 64 m -8 0 a 8 8 0 1 1 16 0 a 16 16 0 1 1 -32 0 a 24 24 0 1 1 48 0 a 32 32 0 1 1 -64 0 a 40 40 0 1 1 80 0" fill="none" stroke="{c2}" stroke-width="7"/>\n')
    return svg(128, 210, body, g)


def house(wall, roof, door="#8a5a2c", gingerbread=False):
    g = linear("roof", [(0, roof), (1, roof)])
    body = ('  <ellipse cx="90" cy="170" rx="78" ry="10" fill="#000000" fill-opacity="0.2"/>\n'
            f'  <rect x="28" y="84" width="124" height="86" fill="{wall}" stroke="{OUT}" stroke-width="5"/>\n'
            f'  <path d="M 14 92 L 90 22 L 166 92 Z" fill="url(#roof)" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>\n'
            f'  <rect x="76" y="118" width="30" height="52" rx="4" fill="{door}" stroke="{OUT}" stroke-width="4"/>\n'
            f'  <rect x="40" y="104" width="26" height="24" fill="#bfe8ff" stroke="{OUT}" stroke-width="4"/>\n'
            f'  <rect x="116" y="104" width="26" height="24" fill="#bfe8ff" stroke="{OUT}" stroke-width="4"/>\n'
            f'  <rect x="124" y="36" width="16" height="34" fill="{wall}" stroke="{OUT}" stroke-width="4"/>\n')
    if gingerbread:
        for x in range(24, 160, 16):
            body += f'  <circle cx="{x}" cy="{92 - abs(90 - x) * 0.9:.0f}" r="5" fill="#ffffff"/>\n'
        for x in (48, 70, 110, 132):
            body += f'  <circle cx="{x}" cy="150" r="5" fill="{["#ff5a5a", "#5ad1ff", "#ffe45a", "#7ee07a"][x % 4]}"/>\n'
    return svg(180, 182, body, g)


def igloo():
    g = radial("ice", [(0, "#ffffff"), (1, "#b9dcf2")])
    body = ('  <ellipse cx="90" cy="150" rx="84" ry="10" fill="#000000" fill-opacity="0.15"/>\n'
            f'  <path d="M 10 150 A 80 80 0 0 1 170 150 Z" fill="url(#ice)" stroke="#5b7fa0" stroke-width="5"/>\n'
            '  <path d="M 60 150 L 60 118 A 30 30 0 0 1 120 118 L 120 150 Z" fill="#7fa8c8" stroke="#5b7fa0" stroke-width="5"/>\n'
            '  <path d="M 22 118 L 158 118 M 40 90 L 140 90 M 66 70 L 114 70" stroke="#9cc2de" stroke-width="4"/>\n'
            '  <path d="M 50 118 L 50 90 M 130 118 L 130 90 M 90 90 L 90 70" stroke="#9cc2de" stroke-width="4"/>\n')
    return svg(180, 162, body, g)


def pyramid():
    g = linear("sand", [(0, "#f8dca4"), (1, "#c99552")], x2="100%", y2="0%")
    body = ('  <ellipse cx="110" cy="160" rx="104" ry="10" fill="#000000" fill-opacity="0.18"/>\n'
            f'  <path d="M 8 160 L 110 20 L 212 160 Z" fill="url(#sand)" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>\n'
            '  <path d="M 110 20 L 140 160" stroke="#a8753a" stroke-width="4"/>\n')
    for y in (60, 95, 130):
        x = (y - 20) * 102 / 140
        body += f'  <path d="M {110 - x:.0f} {y} L {110 + x:.0f} {y}" stroke="#b98a4e" stroke-width="3"/>\n'
    body += f'  <path d="M 98 160 L 98 136 A 12 12 0 0 1 122 136 L 122 160 Z" fill="#5a3a1e" stroke="{OUT}" stroke-width="4"/>\n'
    return svg(220, 172, body, g)


def rock(c1, c2, cracks=None, gem=None):
    g = linear("rock", [(0, c1), (1, c2)])
    body = ('  <ellipse cx="70" cy="100" rx="64" ry="9" fill="#000000" fill-opacity="0.2"/>\n'
            f'  <path d="M 10 100 Q 6 60 36 44 Q 60 20 92 34 Q 130 44 132 100 Z" fill="url(#rock)" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>\n'
            '  <path d="M 34 56 Q 52 38 72 40" fill="none" stroke="#ffffff" stroke-opacity="0.5" stroke-width="6" stroke-linecap="round"/>\n')
    if cracks:
        body += f'  <path d="M 60 100 L 70 78 L 62 64 L 78 46 M 100 100 L 96 80 L 110 66" fill="none" stroke="{cracks}" stroke-width="5" stroke-linejoin="round"/>\n'
    if gem:
        body += f'  <polygon points="96,40 110,54 102,72 88,58" fill="{gem}" stroke="{OUT}" stroke-width="3"/>\n'
    return svg(140, 112, body, g)


def flowers(colors, leaf="#3f9a3c"):
    body = '  <ellipse cx="80" cy="92" rx="70" ry="8" fill="#000000" fill-opacity="0.15"/>\n'
    rnd = random.Random(sum(ord(ch) for ch in "".join(colors)))
    for i in range(7):
        x, h = 20 + i * 20, 30 + rnd.randint(0, 30)
        c = colors[i % len(colors)]
        body += f'  <path d="M {x} 92 Q {x + 4} {92 - h / 2} {x} {92 - h}" fill="none" stroke="{leaf}" stroke-width="4"/>\n'
        body += f'  <polygon points="{star_points(x, 92 - h, 12, 6, 5)}" fill="{c}" stroke="{OUT}" stroke-width="2.5" stroke-linejoin="round"/>\n'
        body += f'  <circle cx="{x}" cy="{92 - h}" r="4" fill="#ffe45a"/>\n'
    return svg(160, 100, body)


def bush(c1, c2, berries=None):
    g = radial("bush", [(0, c1), (1, c2)])
    body = ('  <ellipse cx="80" cy="92" rx="72" ry="8" fill="#000000" fill-opacity="0.2"/>\n'
            f'  <path d="M 8 92 Q 4 58 34 56 Q 40 24 76 30 Q 104 14 124 44 Q 158 48 152 92 Z" fill="url(#bush)" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>\n'
            '  <ellipse cx="60" cy="46" rx="12" ry="7" fill="#ffffff" fill-opacity="0.3"/>\n')
    if berries:
        for cx, cy in ((40, 70), (70, 56), (104, 64), (126, 76), (88, 80)):
            body += f'  <circle cx="{cx}" cy="{cy}" r="6" fill="{berries}" stroke="{OUT}" stroke-width="2"/>\n'
    return svg(160, 100, body, g)


def mushroom(cap, spots="#ffffff"):
    g = radial("cap", [(0, "#ffffff"), (0.3, cap), (1, cap)])
    body = ('  <ellipse cx="70" cy="136" rx="46" ry="8" fill="#000000" fill-opacity="0.2"/>\n'
            f'  <path d="M 52 136 Q 50 96 56 76 L 84 76 Q 90 96 88 136 Z" fill="#fff3dc" stroke="{OUT}" stroke-width="5"/>\n'
            f'  <path d="M 10 80 Q 14 14 70 12 Q 126 14 130 80 Q 70 92 10 80 Z" fill="url(#cap)" stroke="{OUT}" stroke-width="5"/>\n')
    for cx, cy, r in ((44, 44, 10), (80, 30, 8), (104, 56, 9), (66, 62, 7)):
        body += f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="{spots}"/>\n'
    return svg(140, 146, body, g)


def snowman():
    g = radial("snow", [(0, "#ffffff"), (1, "#cfe3f2")])
    body = ('  <ellipse cx="70" cy="196" rx="52" ry="8" fill="#000000" fill-opacity="0.15"/>\n'
            '  <circle cx="70" cy="150" r="48" fill="url(#snow)" stroke="#5b7fa0" stroke-width="5"/>\n'
            '  <circle cx="70" cy="76" r="34" fill="url(#snow)" stroke="#5b7fa0" stroke-width="5"/>\n'
            f'  <rect x="44" y="24" width="52" height="12" rx="3" fill="#2b2b38" stroke="{OUT}" stroke-width="3"/>\n'
            f'  <rect x="52" y="0" width="36" height="28" rx="3" fill="#2b2b38" stroke="{OUT}" stroke-width="3"/>\n'
            '  <circle cx="58" cy="70" r="4" fill="#2b2b38"/>\n  <circle cx="82" cy="70" r="4" fill="#2b2b38"/>\n'
            '  <path d="M 70 80 L 96 86 L 70 88 Z" fill="#ff8a2a" stroke="#a04a00" stroke-width="2"/>\n'
            '  <path d="M 40 104 Q 70 116 100 104 L 104 116 Q 70 128 36 116 Z" fill="#e84a4a" stroke="#7a1010" stroke-width="3"/>\n'
            '  <circle cx="70" cy="140" r="5" fill="#2b2b38"/>\n  <circle cx="70" cy="162" r="5" fill="#2b2b38"/>\n')
    return svg(140, 206, body, g)


def crystal(c1, c2):
    g = linear("cry", [(0, c1), (1, c2)], x2="100%", y2="100%")
    body = '  <ellipse cx="70" cy="142" rx="56" ry="8" fill="#000000" fill-opacity="0.2"/>\n'
    for pts in ("40,142 30,70 48,40 62,72 58,142", "58,142 60,50 76,14 92,50 88,142", "86,142 92,80 108,60 118,90 106,142"):
        body += f'  <polygon points="{pts}" fill="url(#cry)" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>\n'
    body += '  <path d="M 70 40 L 76 20 L 80 60 Z" fill="#ffffff" fill-opacity="0.6"/>\n'
    return svg(140, 152, body, g)


def volcano():
    g = linear("cone", [(0, "#8a5a50"), (1, "#4a2e2a")], x2="100%", y2="0%") + linear("lava", [(0, "#ffe45a"), (1, "#ff4a1a")])
    body = ('  <circle cx="120" cy="26" r="20" fill="#9a8a86" fill-opacity="0.7"/>\n  <circle cx="146" cy="14" r="14" fill="#9a8a86" fill-opacity="0.6"/>\n'
            '  <ellipse cx="110" cy="170" rx="104" ry="10" fill="#000000" fill-opacity="0.2"/>\n'
            f'  <path d="M 6 170 L 80 50 L 140 50 L 214 170 Z" fill="url(#cone)" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>\n'
            f'  <path d="M 80 50 Q 110 40 140 50 L 132 74 Q 124 90 128 110 Q 112 96 112 80 Q 100 100 92 120 Q 88 90 88 72 Z" fill="url(#lava)" stroke="#8a1a00" stroke-width="4" stroke-linejoin="round"/>\n')
    return svg(220, 182, body, g)


def animal(kind):
    if kind == "sheep":
        body = ('  <ellipse cx="80" cy="112" rx="60" ry="8" fill="#000000" fill-opacity="0.2"/>\n'
                f'  <rect x="46" y="80" width="10" height="32" fill="#2b2b38"/>\n  <rect x="100" y="80" width="10" height="32" fill="#2b2b38"/>\n')
        for cx, cy in ((50, 66), (76, 54), (104, 62), (118, 78), (64, 84), (96, 86)):
            body += f'  <circle cx="{cx}" cy="{cy}" r="22" fill="#ffffff" stroke="#8a8a9a" stroke-width="4"/>\n'
        body += ('  <ellipse cx="30" cy="70" rx="18" ry="22" fill="#3a3a48" stroke="#1a1a24" stroke-width="3"/>\n'
                 '  <circle cx="24" cy="64" r="3.5" fill="#ffffff"/>\n  <ellipse cx="16" cy="56" rx="8" ry="4" fill="#3a3a48"/>\n')
        return svg(160, 122, body)
    if kind == "crab":
        body = ('  <ellipse cx="80" cy="104" rx="56" ry="7" fill="#000000" fill-opacity="0.2"/>\n'
                '  <path d="M 36 86 L 16 100 M 44 92 L 30 106 M 124 86 L 144 100 M 116 92 L 130 106" stroke="#b0301a" stroke-width="6" stroke-linecap="round"/>\n'
                '  <ellipse cx="80" cy="78" rx="48" ry="28" fill="#ff6a4a" stroke="#7a1a0a" stroke-width="5"/>\n'
                '  <path d="M 34 64 Q 10 54 18 30 Q 30 40 26 50 Q 40 40 34 26 Q 54 40 40 64 Z" fill="#ff6a4a" stroke="#7a1a0a" stroke-width="4"/>\n'
                '  <path d="M 126 64 Q 150 54 142 30 Q 130 40 134 50 Q 120 40 126 26 Q 106 40 120 64 Z" fill="#ff6a4a" stroke="#7a1a0a" stroke-width="4"/>\n'
                '  <line x1="66" y1="52" x2="62" y2="36" stroke="#7a1a0a" stroke-width="4"/>\n  <line x1="94" y1="52" x2="98" y2="36" stroke="#7a1a0a" stroke-width="4"/>\n'
                '  <circle cx="62" cy="34" r="7" fill="#ffffff" stroke="#7a1a0a" stroke-width="3"/>\n  <circle cx="98" cy="34" r="7" fill="#ffffff" stroke="#7a1a0a" stroke-width="3"/>\n'
                '  <circle cx="62" cy="34" r="3" fill="#1a1a24"/>\n  <circle cx="98" cy="34" r="3" fill="#1a1a24"/>\n'
                '  <path d="M 68 84 Q 80 92 92 84" fill="none" stroke="#7a1a0a" stroke-width="4" stroke-linecap="round"/>\n')
        return svg(160, 112, body)
    body = ('  <ellipse cx="60" cy="150" rx="40" ry="7" fill="#000000" fill-opacity="0.2"/>\n'
            '  <ellipse cx="60" cy="92" rx="40" ry="56" fill="#2b2b38" stroke="#101018" stroke-width="4"/>\n'
            '  <ellipse cx="60" cy="102" rx="26" ry="42" fill="#ffffff"/>\n'
            '  <circle cx="48" cy="58" r="6" fill="#ffffff"/>\n  <circle cx="72" cy="58" r="6" fill="#ffffff"/>\n'
            '  <circle cx="49" cy="58" r="3" fill="#101018"/>\n  <circle cx="71" cy="58" r="3" fill="#101018"/>\n'
            '  <path d="M 52 68 L 60 80 L 68 68 Z" fill="#ffa02a" stroke="#8a4a00" stroke-width="2"/>\n'
            '  <ellipse cx="44" cy="148" rx="12" ry="5" fill="#ffa02a"/>\n  <ellipse cx="76" cy="148" rx="12" ry="5" fill="#ffa02a"/>\n'
            '  <path d="M 20 90 Q 6 110 16 124" fill="none" stroke="#2b2b38" stroke-width="10" stroke-linecap="round"/>\n'
            '  <path d="M 100 90 Q 114 110 104 124" fill="none" stroke="#2b2b38" stroke-width="10" stroke-linecap="round"/>\n')
    return svg(120, 160, body)


def umbrella():
    body = ('  <ellipse cx="90" cy="170" rx="60" ry="8" fill="#000000" fill-opacity="0.2"/>\n'
            '  <line x1="90" y1="40" x2="96" y2="170" stroke="#8a6232" stroke-width="7"/>\n'
            f'  <path d="M 10 70 Q 90 -10 170 70 Q 150 58 130 70 Q 110 58 90 70 Q 70 58 50 70 Q 30 58 10 70 Z" fill="#ff5a5a" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>\n'
            '  <path d="M 50 70 Q 62 20 90 14 Q 78 30 70 68 Z M 130 70 Q 118 20 90 14 Q 102 30 110 68 Z" fill="#ffffff"/>\n'
            f'  <rect x="40" y="150" width="80" height="16" rx="4" fill="#5ad1ff" stroke="{OUT}" stroke-width="3"/>\n')
    return svg(180, 180, body)


THEME_PROPS = {
    "meadow": [("tree", lambda: tree_round("#9be36a", "#3f9a3c", fruit="#e84a4a")), ("house", lambda: house("#fff3dc", "#e84a4a")),
               ("sheep", lambda: animal("sheep")), ("flowers", lambda: flowers(["#ff6fa8", "#ffffff", "#ffe45a", "#8a7aff"])),
               ("bush", lambda: bush("#9be36a", "#3f9a3c", berries="#ff5a5a")), ("rock", lambda: rock("#d6d6dc", "#8a8a96"))],
    "beach": [("palm", palm), ("umbrella", umbrella), ("crab", lambda: animal("crab")), ("rock", lambda: rock("#d8cdb8", "#9a8a70")),
              ("bush", lambda: bush("#7fe07a", "#2f9a5c")), ("flowers", lambda: flowers(["#ff8a3a", "#ff4a8a", "#ffe45a"]))],
    "forest": [("pine", lambda: pine("#4fb35a", "#1f6a34")), ("tree", lambda: tree_round("#5fbf4f", "#26702c")),
               ("mushroom", lambda: mushroom("#e84a4a")), ("bush", lambda: bush("#5fbf4f", "#26702c", berries="#5a7aff")),
               ("rock", lambda: rock("#a8b49a", "#5e6a54")), ("flowers", lambda: flowers(["#ffffff", "#d6b4ff"]))],
    "candy": [("lollipop", lambda: lollipop("#ff7ab8", "#ffffff")), ("tree", lambda: tree_round("#ffb8dc", "#e0609e", trunk="#ffffff", fruit="#5ad1ff")),
              ("house", lambda: house("#d08a4a", "#ff7ab8", door="#7a4a20", gingerbread=True)),
              ("flowers", lambda: flowers(["#5ad1ff", "#ffe45a", "#7ee07a", "#ff5a5a"], leaf="#ff7ab8")),
              ("mushroom", lambda: mushroom("#8a6aff", spots="#ffe45a")), ("rock", lambda: rock("#9be8ff", "#4aa8e0", gem="#ff7ab8"))],
    "snow": [("pine", lambda: pine("#5fbf8a", "#2a6a5a", snow=True)), ("snowman", snowman), ("igloo", igloo),
             ("penguin", lambda: animal("penguin")), ("crystal", lambda: crystal("#e6f8ff", "#6ab8e8")), ("rock", lambda: rock("#e6f2fa", "#8aaac4"))],
    "desert": [("cactus", lambda: cactus()), ("pyramid", pyramid), ("palm", palm), ("rock", lambda: rock("#e8b878", "#a8703a")),
               ("bush", lambda: bush("#b8b85a", "#7a7a2c")), ("cactus2", lambda: cactus(flower=True))],
    "volcano": [("volcano", volcano), ("crystal", lambda: crystal("#ff8a6a", "#a81a1a")), ("rock", lambda: rock("#6a4a46", "#2a1a18", cracks="#ff7a2a")),
                ("pine", lambda: pine("#5a4a44", "#2a1e1a", charred=True)), ("bush", lambda: bush("#ff9a4a", "#a83a1a")),
                ("rock2", lambda: rock("#8a6a60", "#3a2624", gem="#ffe45a"))],
}


# ---------------------------------------------------------------- backdrops with the stepping-stone path

def path_points(nodes, prev_node=None, next_node=None):
    pts = ([prev_node] if prev_node else []) + list(nodes) + ([next_node] if next_node else [])
    return pts


def stones_between(a, b, rnd, stone, edge, sw):
    (x0, y0), (x1, y1) = a, b
    dx, dy = x1 - x0, y1 - y0
    dist = math.hypot(dx, dy)
    # A gentle bend, to the same side for a pair, so the path winds.
    nx, ny = -dy / dist, dx / dist
    bend = 40 if (int(x0 + y0) // 7) % 2 else -40
    cx, cy = (x0 + x1) / 2 + nx * bend, (y0 + y1) / 2 + ny * bend
    count = max(2, int(dist / 58))
    out = ""
    for i in range(1, count):
        t = i / count
        x = (1 - t) ** 2 * x0 + 2 * (1 - t) * t * cx + t * t * x1
        y = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * cy + t * t * y1
        if math.hypot(x - x0, y - y0) < 85 or math.hypot(x - x1, y - y1) < 85:
            continue
        rx, ry = 24 + rnd.randint(-3, 3), 15 + rnd.randint(-2, 2)
        ang = math.degrees(math.atan2(dy, dx)) + rnd.randint(-15, 15)
        out += (f'  <ellipse cx="{x:.0f}" cy="{y + 6:.0f}" rx="{rx}" ry="{ry}" fill="#000000" fill-opacity="0.18" transform="rotate({ang:.0f} {x:.0f} {y + 6:.0f})"/>\n'
                f'  <ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{rx}" ry="{ry}" fill="{stone}" stroke="{edge}" stroke-width="{sw}" transform="rotate({ang:.0f} {x:.0f} {y:.0f})"/>\n')
    return out


def backdrop(height, theme, next_theme, nodes_svg, seed, extra_bottom=0):
    """nodes_svg: node places in SVG coordinates (y down) through which the stones run."""
    g0, gd, gl, stone, edge = PALETTES[theme]
    n0 = PALETTES[next_theme][0]
    rnd = random.Random(seed)
    blend = 420 / height
    defs = linear("ground", [(0, n0), (f"{blend:.3f}", g0), (1, g0)])
    defs += linear("hill", [(0, gl), (1, g0)])
    body = f'  <rect x="0" y="0" width="{WIDTH}" height="{height}" fill="url(#ground)"/>\n'
    # Rolling patches of a lighter and a darker shade.
    for _ in range(int(height / 260)):
        x, y = rnd.randint(-80, WIDTH + 80), rnd.randint(380, height)
        rx, ry = rnd.randint(160, 320), rnd.randint(70, 140)
        body += f'  <ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="url(#hill)" fill-opacity="0.55"/>\n'
    for _ in range(int(height / 420)):
        x, y = rnd.randint(0, WIDTH), rnd.randint(420, height)
        body += f'  <ellipse cx="{x}" cy="{y}" rx="{rnd.randint(90, 180)}" ry="{rnd.randint(30, 60)}" fill="{gd}" fill-opacity="0.35"/>\n'
    if theme == "beach":
        # The sea along the right edge, with a foam line.
        pts = " ".join(f"{WIDTH - 120 + 40 * math.sin(y / 140):.0f},{y}" for y in range(300, height + 40, 40))
        body += f'  <polygon points="{WIDTH},300 {pts} {WIDTH},{height}" fill="#4ec3ef"/>\n'
        body += f'  <polyline points="{pts}" fill="none" stroke="#ffffff" stroke-width="12" stroke-linecap="round"/>\n'
    if theme == "volcano":
        for _ in range(int(height / 600)):
            x, y = rnd.randint(40, WIDTH - 40), rnd.randint(480, height)
            body += f'  <path d="M {x} {y} q 40 -20 80 0 t 80 10" fill="none" stroke="#ff7a2a" stroke-width="10" stroke-linecap="round" stroke-opacity="0.8"/>\n'
    # Tufts, pebbles, snowflakes or sprinkles.
    dot = {"meadow": gd, "beach": "#d8b46a", "forest": gd, "candy": "#ffffff", "snow": "#bcdcef", "desert": gd, "volcano": "#ff9a4a"}[theme]
    for _ in range(int(height / 40)):
        x, y = rnd.randint(0, WIDTH), rnd.randint(300, height)
        if theme in ("meadow", "forest"):
            body += f'  <path d="M {x} {y} l 6 -18 l 4 16 l 6 -14 l 2 16 Z" fill="{dot}" fill-opacity="0.8"/>\n'
        else:
            body += f'  <circle cx="{x}" cy="{y}" r="{rnd.randint(3, 7)}" fill="{dot}" fill-opacity="0.7"/>\n'
    sw = 4
    for a, b in zip(nodes_svg, nodes_svg[1:]):
        body += stones_between(a, b, rnd, stone, edge, sw)
    # A pad under each node.
    for x, y in nodes_svg:
        if -100 < y < height + 100:
            body += f'  <ellipse cx="{x}" cy="{y + 34}" rx="86" ry="34" fill="#000000" fill-opacity="0.16"/>\n'
    return svg(WIDTH, height, body, defs)


def part_svg_nodes(part):
    """Node places of piece `part` in its backdrop's SVG coordinates, with the neighbours' nodes."""
    flip = lambda x, y: (x, PART_HEIGHT - y)
    pts = []
    if part == 0:
        sx, sy = START_NODES[-1]
        pts.append(flip(sx, sy - START_HEIGHT - OFFSET))
    else:
        x, y = PART_NODES[-1]
        pts.append(flip(x, y - PART_HEIGHT))
    pts += [flip(x, y) for x, y in PART_NODES]
    x, y = PART_NODES[0]
    pts.append(flip(x, y + PART_HEIGHT))
    return pts


# ---------------------------------------------------------------- templates

def rect(anchor=(0.5, 0.5), size=(100, 100), pos=(0, 0), pivot=None, stretch=False):
    if stretch:
        return {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}
    r = {"anchorMin": list(anchor), "anchorMax": list(anchor), "size": list(size), "position": list(pos)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def image(sprite, raycast=False, **kw):
    c = {"type": "Image", "sprite": sprite, "raycastTarget": raycast}
    c.update(kw)
    return c


def text(t, size, color="#FFFFFFFF", outline="#3A2410FF", font="Fonts/NotoSans-Bold", align="MiddleCenter", best=None):
    c = {"type": "Text", "text": t, "font": font, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}
    if outline:
        c.update({"effect": "Outline", "effectColor": outline, "effectDistance": [2, -2]})
    if best:
        c.update({"resizeTextForBestFit": True, "resizeTextMinSize": best, "resizeTextMaxSize": size})
    return c


def icon_node(name, sprite, state, clip):
    return {"name": name, "active": False, "rect": rect((0.5, 0.5), (92, 92), (58, 58)),
            "children": [{"name": "Anim", "rect": rect(stretch=True),
                          "components": [image(sprite), {"type": "SpriteAnimator", "states": {state: clip}}, {"type": "AnimationEvent"}]}]}


def level_node(name, x, y, base):
    """base: the node's path from the template's root (references are root-relative)."""
    stars = []
    for i, (sx, sy, rot) in enumerate(((-46, -58, 18), (0, -70, 0), (46, -58, -18))):
        r = rect((0.5, 0.5), (48, 48), (sx, sy))
        r["rotation"] = rot
        stars.append({"name": f"Star{i}", "rect": r,
                      "components": [image("Textures/Map/star_off")],
                      "children": [{"name": "On", "rect": rect(stretch=True), "components": [image("Textures/Map/star_on")]}]})
    return {
        "name": name, "tag": "Button",
        "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "size": [NODE_SIZE, NODE_SIZE], "position": [x, y]},
        "components": [image("Textures/Map/level_unclickable", raycast=True), {"type": "Button"},
                       {"type": "MapPartLevel", "m_LevelIdText": f"{base}/Label", "m_Bg": base, "locationEffect": f"{base}/Glow"}],
        "children": [
            {"name": "Glow", "active": False, "rect": rect((0.5, 0.5), (250, 250), (0, 6)), "components": [image("Textures/Map/glow")]},
            {"name": "Label", "rect": rect((0.5, 0.5), (130, 80), (0, 8)), "components": [text("1", 52, best=30)]},
            {"name": "stars", "rect": rect((0.5, 0.5), (150, 40), (0, 0)), "children": stars},
            icon_node("Treasure", "Textures/Map/chest", "Treasure1", "Animations/Map/Treasure1"),
            icon_node("MoneyIcon", "Textures/Map/cash", "MoneyMove1", "Animations/Map/MoneyMove1"),
            icon_node("GlodenEgg", "Textures/Map/egg", "Treasure1", "Animations/Map/EggTreasure1"),
        ]}


def slot_places(nodes, count, seed, height):
    """Decoration places away from the nodes and the path between them."""
    rnd = random.Random(seed)
    chosen = []
    path = []
    for (x0, y0), (x1, y1) in zip(nodes, nodes[1:]):
        for t in (0.25, 0.5, 0.75):
            path.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))
    tries = 0
    while len(chosen) < count and tries < 20000:
        tries += 1
        x, y = rnd.randint(90, WIDTH - 90), rnd.randint(140, height - 200)
        if any(math.hypot(x - nx, y - ny) < 200 for nx, ny in nodes + path):
            continue
        if any(math.hypot(x - cx, y - cy) < 230 for cx, cy in chosen):
            continue
        chosen.append((x, y))
    chosen.sort(key=lambda p: p[1])
    return chosen


def garniture_template(name, sprite, size):
    return {"name": name, "rect": rect((0.5, 0), size, (0, 0), pivot=(0.5, 0)), "components": [image(sprite)]}


def feature_object(name, sprite, pos, active=True):
    o = {"name": name, "rect": rect((0, 0), (330, 270), pos), "components": [image(sprite)]}
    if not active:
        o["active"] = False
    return o


def part_template(slots):
    nodes = [level_node(f"Level_{i}", x, y, f"Levels/Level_{i}") for i, (x, y) in enumerate(PART_NODES)]
    slot_objs = [{"name": "Slot_0", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                  "components": [{"type": "MapPartGarniture", "m_GarnitureId": 0}]}]
    for g, (x, y) in enumerate(slots, start=1):
        slot_objs.append({"name": f"Slot_{g}", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "size": [10, 10], "position": [x, y]},
                          "components": [{"type": "MapPartGarniture", "m_GarnitureId": g}]})
    new_garn = {"name": "Newgarnitures", "active": False, "rect": rect(stretch=True), "children": [
        feature_object("BicolorSign", "Textures/Map/feature_bicolor", (870, 130)),
        feature_object("BicolorMask", "Textures/Map/feature_mask", (870, 130)),
        feature_object("BicolorAni", "Textures/Map/feature_burst", (870, 130), False),
        feature_object("PigSign", "Textures/Map/feature_pig", (200, 430)),
        feature_object("PigMask", "Textures/Map/feature_mask", (200, 430)),
        feature_object("PigAni", "Textures/Map/feature_burst", (200, 430), False),
        feature_object("LightningSign", "Textures/Map/feature_lightning", (820, 3000), False),
        feature_object("LightningAni", "Textures/Map/feature_burst", (820, 3000), False),
        feature_object("EggMask", "Textures/Map/feature_mask", (-400, 0), False),
        feature_object("EggAni", "Textures/Map/feature_burst", (-400, 0), False),
    ]}
    garn = {"name": "garnitures", "rect": rect(stretch=True)}
    return {
        "name": "MapPart",
        "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "size": [WIDTH, PART_HEIGHT], "position": [0, FIRST_PART_BOTTOM]},
        "components": [{"type": "MapPart",
                        "SpecialLevelRelativeBicolorMask": "Newgarnitures/BicolorMask", "SpecialLevelRelativeBicolorAni": "Newgarnitures/BicolorAni",
                        "SpecialLevelRelativePigMask": "Newgarnitures/PigMask", "SpecialLevelRelativePigAni": "Newgarnitures/PigAni",
                        "SpecialLevelRelativeLightning": "Newgarnitures/LightningSign", "SpecialLevelRelativeLightningAni": "Newgarnitures/LightningAni",
                        "SpecialLevelRelativeEggMask": "Newgarnitures/EggMask", "SpecialLevelRelativeEggAni": "Newgarnitures/EggAni"}],
        "children": [{"name": "Slots", "rect": rect(stretch=True), "children": slot_objs}, garn, new_garn,
                     {"name": "Levels", "rect": rect(stretch=True), "children": nodes}],
    }


def content_height(levels=320):
    idx = (levels - 6) % 21
    part = (levels - 6) // 21
    return PART_NODES[idx][1] + PART_HEIGHT * part + FIRST_PART_BOTTOM + 600


def map_layer_template(start_slots):
    content_path = "MapRoot/MapView/Content"
    start_nodes = [level_node(f"Level_{i}", x, y, f"{content_path}/MapStartPart/Levels/Level_{i}") for i, (x, y) in enumerate(START_NODES)]
    start_deco = []
    props = THEME_PROPS["meadow"]
    for i, (x, y) in enumerate(start_slots):
        key, _ = props[i % len(props)]
        start_deco.append({"name": f"garnitures_{i}", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0], "size": PROP_SIZES["meadow"][key], "position": [x, y]},
                           "components": [image(f"Textures/Map/Props/meadow_{key}")]})
    start = {
        "name": "MapStartPart",
        "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "size": [WIDTH, START_HEIGHT], "position": [0, OFFSET]},
        "components": [{"type": "MapStartPart"}],
        "children": [{"name": "Backdrop", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                      "children": [{"name": "Image", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [0, START_HEIGHT + OFFSET], "position": [0, -OFFSET]},
                                    "components": [image("Textures/Map/backdrop_start")]}]},
                     {"name": "garnitures", "rect": rect(stretch=True), "children": start_deco},
                     {"name": "Levels", "rect": rect(stretch=True), "children": start_nodes}],
    }
    marker = {
        "name": "MaxLevelEffect",
        "rect": rect((0.5, 0), (10, 10), (0, 0)),
        "components": [{"type": "MaxLevelEffect", "userAnimator": f"{content_path}/MaxLevelEffect/Offset/Avatar",
                        "userIconImage": f"{content_path}/MaxLevelEffect/Offset/Avatar/Frame/Icon", "mask": "MarkerMask"}],
        "children": [{"name": "Offset", "rect": rect((0.5, 0.5), (10, 10), (0, 50)),
                      "children": [{"name": "Avatar", "rect": rect((0.5, 0.5), (10, 10), (0, 0)),
                                    "components": [{"type": "SpriteAnimator", "states": {f"Avatar_Guidelines_{k}": f"Animations/Map/Avatar_Guidelines_{k}" for k in range(1, 27)}},
                                                   {"type": "AvatarWalk"}],
                                    "children": [{"name": "Frame", "rect": rect((0.5, 0), (150, 182), (0, 40), pivot=(0.5, 0)),
                                                  "components": [image("Textures/Map/avatar_frame")],
                                                  "children": [{"name": "Icon", "rect": rect((0.5, 1), (112, 112), (0, -19), pivot=(0.5, 1)),
                                                                "components": [image("Textures/RankPlayerIcon/Headportrait_1")]}]}]}]}],
    }
    # Placed at the last node's height: the picture stands clear above it.
    end = {"name": "EndImage", "rect": rect((0.5, 0), (900, 390), (0, 0), pivot=(0.5, -0.3)), "components": [image("Textures/Map/map_end")]}
    height = content_height()
    content = {"name": "Content", "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "size": [WIDTH, height], "position": [0, 0]},
               "children": [start, end, marker]}
    scroll = {
        "name": "MapView",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        "components": [image("", raycast=True, color="#7FC8F0FF"),
                       {"type": "ScrollRect", "content": content_path, "horizontal": False, "vertical": True, "movementType": "Clamped",
                        "inertia": True, "decelerationRate": 0.135},
                       {"type": "MapScrollRectController", "m_PartCount": PART_COUNT, "m_MapPartPrefab": "Layers/Prefab/Map/MapPart",
                        "m_Content": content_path, "m_MapLayer": ".", "imageOffset": 200}],
        "children": [content],
    }
    root_map = {"name": "MapRoot", "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [WIDTH, 1920], "position": [0, 0],
                                            "scale": [720 / WIDTH, 720 / WIDTH]}, "children": [scroll]}
    top = {"name": "Top", "tag": "Button",
           "rect": rect((1, 0), (112, 112), (-70, 250)),
           "components": [image("Textures/Map/top_button", raycast=True), {"type": "Button"}, {"type": "MapButton", "m_Orientation": 0}]}
    import make_hub
    layer = {"type": "MapLayer", "m_MapScrollRectController": "MapRoot/MapView", "endImage": "MapRoot/MapView/Content/EndImage",
             "mask": "Mask", "m_BannerLayoutEnable": True}
    layer.update(make_hub.hub_fields())
    return {
        "name": "Map",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        "components": [layer],
        "children": [root_map, top, *make_hub.hub_children(), {"template": "Layers/Prefab/Widgets/HP", "name": "HP"},
                     {"name": "MarkerMask", "active": False, "rect": rect(stretch=True), "components": [image("", raycast=True, color="#00000000")]},
                     {"name": "Mask", "active": False, "rect": rect(stretch=True), "components": [image("", raycast=True, color="#00000000")]}],
    }


PROP_SIZES = {}


def write_props():
    for theme, props in THEME_PROPS.items():
        PROP_SIZES[theme] = {}
        for key, make in props:
            text_ = make()
            w = float(text_.split('width="')[1].split('"')[0])
            h = float(text_.split('height="')[1].split('"')[0])
            scale = 1.45
            PROP_SIZES[theme][key] = [round(w * scale), round(h * scale)]
            write(TEX / "Props" / f"{theme}_{key}.svg", text_)
            write(GARN / f"{theme}_{key}.json",
                  json.dumps(garniture_template(f"{theme}_{key}", f"Textures/Map/Props/{theme}_{key}", PROP_SIZES[theme][key]), indent=1) + "\n")


def write_backdrops():
    manifest = []
    slots = slot_places(list(PART_NODES), GARNITURES_PER_PART - 1, 7, PART_HEIGHT)
    for part in range(PART_COUNT + 1):
        theme = theme_of(part)
        nxt = theme_of(part + 1) if part < PART_COUNT else theme  # the last piece has none above it
        name = f"backdrop_{part}"
        write(TEX / f"{name}.svg", backdrop(PART_HEIGHT, theme, nxt, part_svg_nodes(part), 100 + part))
        write(GARN / f"{name}.json", json.dumps({"name": name, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                                                  "components": [image(f"Textures/Map/{name}")]}, indent=1) + "\n")
        manifest.append(f"Layers/Prefab/Map/Garnitures/{name}")
        props = THEME_PROPS[theme]
        for g in range(1, GARNITURES_PER_PART):
            # A few slots stay empty so the pieces do not look stamped.
            if (g * 7 + part * 3) % 11 == 0:
                manifest.append(None)
                continue
            key, _ = props[(g + part) % len(props)]
            manifest.append(f"Layers/Prefab/Map/Garnitures/{theme}_{key}")
    write(DATA / "Configs" / "map" / "garniture_manifest.json",
          json.dumps({"perMapPartGarnituresCount": GARNITURES_PER_PART, "garnituresList": manifest}, indent=1) + "\n")
    return slots


def write_start_backdrop():
    h = START_HEIGHT + OFFSET
    nodes = [(x, h - (y + OFFSET)) for x, y in START_NODES]
    x0, y0 = PART_NODES[0]
    nodes.append((x0, h - (y0 + FIRST_PART_BOTTOM)))
    write(TEX / "backdrop_start.svg", backdrop(h, "meadow", "meadow", nodes, 99))
    return slot_places([(x, y) for x, y in START_NODES], 5, 3, START_HEIGHT)


def clip(frames, fps=10):
    return json.dumps({"frames": frames, "fps": fps, "loop": False,
                       "events": [{"frame": len(frames) - 1, "method": "OnAnimationEventTrigger", "arg": ""}]}) + "\n"


def write_art():
    write(TEX / "level_clickable.svg", node_pad("clickable"))
    write(TEX / "level_unclickable.svg", node_pad("locked"))
    write(TEX / "star_on.svg", star_art(True))
    write(TEX / "star_off.svg", star_art(False))
    write(TEX / "glow.svg", glow_art())
    for f in range(3):
        suffix = "" if f == 0 else f"_{f}"
        write(TEX / f"chest{suffix}.svg", chest_art(f))
        write(TEX / f"cash{suffix}.svg", cash_art(f))
        write(TEX / f"egg{suffix}.svg", egg_art(f))
    write(TEX / "avatar_frame.svg", avatar_frame_art())
    write(TEX / "top_button.svg", top_button_art())
    write(TEX / "map_end.svg", end_art())
    for kind in ("bicolor", "pig", "lightning"):
        write(TEX / f"feature_{kind}.svg", feature_sign(kind, "sign"))
    write(TEX / "feature_mask.svg", feature_sign("", "mask"))
    write(TEX / "feature_burst.svg", feature_sign("", "ani"))
    for i in range(1, 13):
        write(AVATARS / f"Headportrait_{i}.svg", headportrait(i))
    write(ANIM / "Treasure1.json", clip(["Textures/Map/chest_1", "Textures/Map/chest", "Textures/Map/chest_1", "Textures/Map/chest_2",
                                         "Textures/Map/chest_2", "Textures/Map/chest_2", "Textures/Map/chest"]))
    write(ANIM / "MoneyMove1.json", clip(["Textures/Map/cash_1", "Textures/Map/cash_2", "Textures/Map/cash_1", "Textures/Map/cash_2",
                                          "Textures/Map/cash", "Textures/Map/cash"]))
    write(ANIM / "EggTreasure1.json", clip(["Textures/Map/egg_1", "Textures/Map/egg_2", "Textures/Map/egg_1", "Textures/Map/egg_2",
                                            "Textures/Map/egg", "Textures/Map/egg"]))


def main():
    write_art()
    write_props()
    slots = write_backdrops()
    start_slots = write_start_backdrop()
    write(PREFAB / "MapPart.json", json.dumps(part_template(slots), indent=1) + "\n")
    write(PREFAB / "MapLayer.json", json.dumps(map_layer_template(start_slots), indent=1) + "\n")
    import make_dialogs
    make_dialogs.main()
    import make_hub
    make_hub.main()


if __name__ == "__main__":
    main()
