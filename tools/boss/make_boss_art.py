#!/usr/bin/env python3
"""Writes the boss's animation frames (data/Art/Bubbles/obstacle_boss_*.svg) and its two clips
(data/Animations/Bubbles/demonhit.json, demondead.json) from the boss drawing below.

The hit flinches: eyes squeezed, skin flushed red, mouth open, a few frames alternating with the
normal face. The death: dizzy X eyes, then the boss shrinks into a puff of smoke that fades; the last
frame calls the animation event that ends the run.
"""
import json
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
ART = ROOT / "data" / "Art" / "Bubbles"
ANIM = ROOT / "data" / "Animations" / "Bubbles"
OUT = "#2a0a36"

SKINS = {
    "normal": ("#e58cf5", "#a23ad0", "#55157a"),
    "hurt": ("#ffb0b0", "#e0404a", "#7a1020"),
    "dead": ("#d8c8e0", "#8a6a9a", "#3e2a4a"),
}


def defs(skin):
    a, b, c = SKINS[skin]
    return f'''  <defs>
    <radialGradient id="skin" gradientUnits="userSpaceOnUse" cx="104" cy="100" r="170">
      <stop offset="0" stop-color="{a}"/>
      <stop offset="0.5" stop-color="{b}"/>
      <stop offset="1" stop-color="{c}"/>
    </radialGradient>
    <linearGradient id="horn" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="90">
      <stop offset="0" stop-color="#fffaf0"/>
      <stop offset="1" stop-color="#d4b27c"/>
    </linearGradient>
    <radialGradient id="smoke" gradientUnits="userSpaceOnUse" cx="110" cy="110" r="130">
      <stop offset="0" stop-color="#ffffff"/>
      <stop offset="0.6" stop-color="#d9cfe2"/>
      <stop offset="1" stop-color="#8f7fa0"/>
    </radialGradient>
  </defs>'''


HEAD = f'''  <path d="M 58 78 C 40 60 22 34 22 6 C 48 26 78 40 96 54 Z" fill="url(#horn)" stroke="{OUT}" stroke-width="7" stroke-linejoin="round"/>
  <path d="M 198 78 C 216 60 234 34 234 6 C 208 26 178 40 160 54 Z" fill="url(#horn)" stroke="{OUT}" stroke-width="7" stroke-linejoin="round"/>
  <circle cx="128" cy="144" r="108" fill="url(#skin)" stroke="{OUT}" stroke-width="8"/>
  <path d="M 44 116 A 90 90 0 0 1 100 54" fill="none" stroke="#ffffff" stroke-opacity="0.55" stroke-width="11" stroke-linecap="round"/>'''

HURT_FACE = f'''  <path d="M 62 118 L 104 136 L 62 150" fill="none" stroke="{OUT}" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>
  <path d="M 194 118 L 152 136 L 194 150" fill="none" stroke="{OUT}" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>
  <ellipse cx="128" cy="192" rx="34" ry="24" fill="#3a0a2a" stroke="{OUT}" stroke-width="7"/>
  <path d="M 104 178 L 112 192 L 120 178 Z M 136 178 L 144 192 L 152 178 Z" fill="#ffffff" stroke="{OUT}" stroke-width="3" stroke-linejoin="round"/>
  <path d="M 30 60 L 14 44 M 40 44 L 34 22 M 226 60 L 242 44 M 216 44 L 222 22" stroke="#ffe14a" stroke-width="8" stroke-linecap="round"/>'''

DEAD_FACE = f'''  <path d="M 72 118 L 108 152 M 108 118 L 72 152" stroke="{OUT}" stroke-width="11" stroke-linecap="round"/>
  <path d="M 148 118 L 184 152 M 184 118 L 148 152" stroke="{OUT}" stroke-width="11" stroke-linecap="round"/>
  <path d="M 86 200 C 102 186 116 210 128 196 C 140 182 154 206 170 194" fill="none" stroke="{OUT}" stroke-width="8" stroke-linecap="round"/>
  <path d="M 150 200 C 152 218 170 222 170 204" fill="#ff7aa8" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>'''


def stars(angle):
    # Little dizzy stars circling over the head.
    out = []
    for i in range(3):
        a = angle + i * 120
        import math
        x = 128 + 70 * math.cos(math.radians(a))
        y = 34 + 16 * math.sin(math.radians(a))
        out.append(f'  <path transform="translate({x:.1f} {y:.1f})" d="M 0 -14 L 4 -4 L 14 -4 L 6 3 L 9 13 L 0 7 L -9 13 L -6 3 L -14 -4 L -4 -4 Z" '
                   f'fill="#ffe14a" stroke="{OUT}" stroke-width="3" stroke-linejoin="round"/>')
    return "\n".join(out)


def puff(opacity, scale):
    s = scale
    return (f'  <g transform="translate({128 - 128 * s:.1f} {144 - 144 * s:.1f}) scale({s})" opacity="{opacity}">\n'
            f'    <path d="M 60 190 C 20 190 20 130 62 128 C 60 80 120 70 132 104 C 150 70 214 80 204 130 '
            f'C 246 136 240 196 196 192 C 180 226 90 228 60 190 Z" fill="url(#smoke)" stroke="{OUT}" stroke-width="8" stroke-linejoin="round"/>\n'
            f'  </g>')


def svg(skin, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
            f'{defs(skin)}\n{body}\n</svg>\n')


def shrunk(content, scale, opacity=1.0):
    return (f'  <g transform="translate({128 - 128 * scale:.1f} {144 - 144 * scale:.1f}) scale({scale})" opacity="{opacity}">\n'
            f'{content}\n  </g>')


FRAMES = {
    "obstacle_boss_hit": svg("hurt", HEAD + "\n" + HURT_FACE),
    "obstacle_boss_dead1": svg("dead", HEAD + "\n" + DEAD_FACE + "\n" + stars(0)),
    "obstacle_boss_dead2": svg("dead", HEAD + "\n" + DEAD_FACE + "\n" + stars(60)),
    "obstacle_boss_dead3": svg("dead", shrunk(HEAD + "\n" + DEAD_FACE, 0.75) + "\n" + puff(0.7, 0.7)),
    "obstacle_boss_dead4": svg("dead", shrunk(HEAD + "\n" + DEAD_FACE, 0.45, 0.6) + "\n" + puff(0.9, 0.95)),
    "obstacle_boss_dead5": svg("dead", puff(0.6, 1.05)),
    "obstacle_boss_dead6": svg("dead", puff(0.25, 1.15)),
}

IDLE = "Art/Bubbles/obstacle_boss"
HIT = "Art/Bubbles/obstacle_boss_hit"
CLIPS = {
    "demonhit": {"frames": [HIT, HIT, IDLE, HIT, HIT, IDLE], "fps": 12, "loop": False},
    "demondead": {
        "frames": [HIT, "Art/Bubbles/obstacle_boss_dead1", "Art/Bubbles/obstacle_boss_dead2",
                   "Art/Bubbles/obstacle_boss_dead1", "Art/Bubbles/obstacle_boss_dead2",
                   "Art/Bubbles/obstacle_boss_dead3", "Art/Bubbles/obstacle_boss_dead4",
                   "Art/Bubbles/obstacle_boss_dead5", "Art/Bubbles/obstacle_boss_dead6"],
        "fps": 10,
        "loop": False,
        "events": [{"frame": 8, "method": "OnAnimationEventTrigger"}],
    },
}


def main():
    for name, text in FRAMES.items():
        (ART / f"{name}.svg").write_text(text)
    for name, clip in CLIPS.items():
        (ANIM / f"{name}.json").write_text(json.dumps(clip, indent=2) + "\n")
    print(f"{len(FRAMES)} frames, {len(CLIPS)} clips")


if __name__ == "__main__":
    main()
