"""The map hub's frame and its dialogs, in the map's style; run by make_map.py.

- data/Textures/Hub: the side buttons ("Setting", "Skill", "Piggy" in its two states, "Tip" in both
  places, "Help", the debug "Test"), the corner sprites (daily reward waiting / taken, the cash entry,
  the cash label and its "+" badge), the preview panel with one picture per "Data_UnlockTip" row, the
  help page's pictures and the locked-bank tip's picture;
- data/Textures/ObstacleTipIcon: the catalogue's 15 icons, named by the tip table's IconPath, drawn
  from data/Art/Bubbles (the layers of the obstacle guide pictures);
- data/Animations/Map/PigIcon.json, PigIcon1.json: the piggy button's two states;
- the hub children of the map layer (hub_children, hub_fields) and the templates ObstacleTipDialog,
  Template/ObstacleTipItem, GameHelpDialog and PiggyLockedDialog.
"""
import json
import re
import sys
from pathlib import Path

from make_map import DATA, DIALOGS, image, linear, radial, rect, star_points, svg, text, write

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "art"))
import compose_guide  # noqa: E402

HUB = DATA / "Textures" / "Hub"
ICONS = DATA / "Textures" / "ObstacleTipIcon"
TEMPLATE = DATA / "Layers" / "Prefab" / "Template"
ANIM = DATA / "Animations" / "Map"
BUTTON = 112
CORNER = 132


def round_button(id_, stops, glyph, size=BUTTON, ring="#0b3e75"):
    """A round glossy button with a glyph, the "Top" button's look."""
    c = size / 2
    r = c - 8
    g = radial(id_, stops)
    body = (f'  <circle cx="{c}" cy="{c + 4}" r="{r + 2}" fill="#000000" fill-opacity="0.25"/>\n'
            f'  <circle cx="{c}" cy="{c - 2}" r="{r}" fill="url(#{id_})" stroke="{ring}" stroke-width="6"/>\n'
            + glyph +
            f'  <path d="M {c - r * 0.62} {c - r * 0.36} Q {c - r * 0.3} {c - r * 0.8} {c + r * 0.2} {c - r * 0.8} '
            f'Q {c - r * 0.2} {c - r * 0.6} {c - r * 0.42} {c - r * 0.2} Z" fill="#ffffff" fill-opacity="0.45"/>\n')
    return svg(size, size, body, g)


BLUE = [(0, "#8fe6ff"), (0.6, "#2fa6f0"), (1, "#1266b8")]
GREEN = [(0, "#c8f59a"), (0.6, "#5cc63a"), (1, "#2e8a1c")]
ORANGE = [(0, "#ffe39a"), (0.6, "#ffa92e"), (1, "#d86a0c")]
PINK = [(0, "#ffd0e8"), (0.6, "#ff86bc"), (1, "#d0467e")]
PURPLE = [(0, "#e6c8ff"), (0.6, "#a46cf0"), (1, "#6a32b8")]
OUTLINE = "#0b3e75"


def gear_glyph(c):
    teeth = ""
    for i in range(8):
        teeth += f'    <rect x="{c - 7}" y="{c - 38}" width="14" height="16" rx="3" transform="rotate({i * 45} {c} {c - 2})"/>\n'
    return (f'  <g fill="#ffffff" stroke="{OUTLINE}" stroke-width="4">\n{teeth}'
            f'    <circle cx="{c}" cy="{c - 2}" r="26"/>\n  </g>\n'
            f'  <circle cx="{c}" cy="{c - 2}" r="10" fill="#2fa6f0" stroke="{OUTLINE}" stroke-width="4"/>\n')


def skill_glyph(c):
    return (f'  <circle cx="{c - 12}" cy="{c + 6}" r="20" fill="#ff5a5a" stroke="{OUTLINE}" stroke-width="4"/>\n'
            f'  <circle cx="{c + 14}" cy="{c - 8}" r="20" fill="#ffe45a" stroke="{OUTLINE}" stroke-width="4"/>\n'
            f'  <path d="M {c + 10} {c - 34} L {c - 2} {c - 6} L {c + 10} {c - 6} L {c - 4} {c + 24}" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>\n')


def pig_body(cx, cy, s=1.0, tilt=0, coins=False):
    g = (f'  <g transform="translate({cx} {cy}) rotate({tilt}) scale({s})">\n'
         '    <ellipse cx="0" cy="6" rx="34" ry="27" fill="#ffb3cf" stroke="#8a2a50" stroke-width="4"/>\n'
         '    <path d="M -20 -16 L -14 -32 L -4 -20 Z" fill="#ff8fb8" stroke="#8a2a50" stroke-width="4" stroke-linejoin="round"/>\n'
         '    <ellipse cx="28" cy="8" rx="10" ry="9" fill="#ff8fb8" stroke="#8a2a50" stroke-width="4"/>\n'
         '    <circle cx="26" cy="7" r="2.4" fill="#8a2a50"/>\n    <circle cx="31" cy="9" r="2.4" fill="#8a2a50"/>\n'
         '    <circle cx="10" cy="-4" r="4" fill="#3a1020"/>\n'
         '    <rect x="-18" y="-20" width="18" height="5" rx="2.5" fill="#8a2a50"/>\n'
         '    <path d="M -22 30 L -22 38 M 14 30 L 14 38" stroke="#8a2a50" stroke-width="7" stroke-linecap="round"/>\n')
    if coins:
        for x, y in ((-30, -34), (4, -40), (36, -28)):
            g += f'    <circle cx="{x}" cy="{y}" r="8" fill="#ffd23a" stroke="#8a5a00" stroke-width="3"/>\n'
    return g + '  </g>\n'


def tip_glyph(c):
    return (f'  <rect x="{c - 26}" y="{c - 32}" width="52" height="62" rx="6" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>\n'
            f'  <circle cx="{c}" cy="{c - 12}" r="11" fill="#2f80ed" stroke="{OUTLINE}" stroke-width="3"/>\n'
            f'  <path d="M {c - 16} {c + 8} L {c + 16} {c + 8} M {c - 16} {c + 18} L {c + 10} {c + 18}" stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round"/>\n')


def help_glyph(c):
    return (f'  <path d="M {c - 16} {c - 16} Q {c - 16} {c - 34} {c} {c - 34} Q {c + 18} {c - 34} {c + 18} {c - 18} '
            f'Q {c + 18} {c - 6} {c + 4} {c} L {c + 4} {c + 10}" fill="none" stroke="#ffffff" stroke-width="10" stroke-linecap="round"/>\n'
            f'  <circle cx="{c + 4}" cy="{c + 26}" r="7" fill="#ffffff"/>\n')


def test_glyph(c):
    return (f'  <path d="M {c - 20} {c - 24} L {c + 20} {c - 24} M {c - 12} {c - 24} L {c - 12} {c + 4} L {c - 26} {c + 26} '
            f'L {c + 26} {c + 26} L {c + 12} {c + 4} L {c + 12} {c - 24}" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>\n')


def gift_art(state):
    """The daily-reward corner: a gift box, closed and shining while a reward waits, opened with a tick once taken."""
    s = CORNER
    g = linear("box", [(0, "#ff7a7a"), (1, "#c0202a")]) + radial("halo", [(0, "#fff6b0"), (1, "#fff6b000")])
    body = ""
    if state == "waiting":
        body += f'  <circle cx="{s / 2}" cy="{s / 2}" r="{s / 2}" fill="url(#halo)"/>\n'
    body += (f'  <rect x="26" y="58" width="80" height="58" rx="8" fill="url(#box)" stroke="#5a0010" stroke-width="5"/>\n'
             f'  <rect x="60" y="58" width="12" height="58" fill="#ffd23a" stroke="#8a5a00" stroke-width="3"/>\n')
    if state == "waiting":
        body += ('  <rect x="20" y="40" width="92" height="24" rx="6" fill="url(#box)" stroke="#5a0010" stroke-width="5"/>\n'
                 '  <rect x="60" y="40" width="12" height="24" fill="#ffd23a" stroke="#8a5a00" stroke-width="3"/>\n'
                 '  <path d="M 66 40 Q 44 14 38 30 Q 36 40 66 40 Q 88 14 94 30 Q 96 40 66 40 Z" fill="#ffd23a" stroke="#8a5a00" stroke-width="4"/>\n')
    else:
        body += ('  <rect x="14" y="28" width="92" height="24" rx="6" transform="rotate(-18 60 40)" fill="url(#box)" stroke="#5a0010" stroke-width="5"/>\n'
                 '  <circle cx="98" cy="100" r="22" fill="#5cc63a" stroke="#1f5a1c" stroke-width="5"/>\n'
                 '  <path d="M 87 100 L 96 109 L 110 92" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>\n')
    return svg(s, s, body, g)


def cash_entry_art(kind):
    """The cash-reward entry: a banknote bundle on a golden coin (with level rewards), or the bare bundle."""
    s = CORNER
    g = radial("coin", [(0, "#fff2a0"), (0.6, "#ffc82e"), (1, "#d08a00")]) + linear("note", [(0, "#8ee07a"), (1, "#2e9a3c")])
    body = ""
    if kind == "level":
        body += f'  <circle cx="{s / 2}" cy="{s / 2 + 4}" r="{s / 2 - 8}" fill="url(#coin)" stroke="#7a4a00" stroke-width="6"/>\n'
    body += ('  <rect x="30" y="46" width="72" height="42" rx="6" transform="rotate(-10 66 67)" fill="url(#note)" stroke="#1a5a22" stroke-width="5"/>\n'
             '  <circle cx="66" cy="66" r="12" fill="#dff7d0" stroke="#1a5a22" stroke-width="4"/>\n'
             '  <path d="M 66 56 L 66 76 M 61 61 Q 66 57 71 61 Q 61 66 71 71 Q 66 75 61 71" fill="none" stroke="#1a5a22" stroke-width="3"/>\n')
    return svg(s, s, body, g)


def label_art(w, h, fill, edge):
    return svg(w, h, f'  <rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="{(h - 6) / 2}" fill="{fill}" stroke="{edge}" stroke-width="5"/>\n')


def badge_art():
    g = linear("b", [(0, "#ff7a5a"), (1, "#d0202a")])
    return svg(120, 52, '  <rect x="3" y="3" width="114" height="46" rx="23" fill="url(#b)" stroke="#5a0010" stroke-width="5"/>\n', g)


def preview_panel_art():
    g = linear("p", [(0, "#fff8ea"), (1, "#f3d9a8")])
    body = ('  <rect x="4" y="10" width="332" height="140" rx="26" fill="#000000" fill-opacity="0.2"/>\n'
            '  <rect x="4" y="4" width="332" height="140" rx="26" fill="url(#p)" stroke="#7a4a16" stroke-width="6"/>\n'
            '  <rect x="14" y="14" width="120" height="120" rx="20" fill="#ffffff" stroke="#c8a070" stroke-width="4"/>\n')
    return svg(340, 154, body, g)


def preview_art(kind):
    """One picture per unlock-tip row, 108 square: two-colour bubble, piggy bank, lightning and black hole."""
    s = 108
    c = s / 2
    if kind == "bicolor":
        g = radial("l", [(0, "#ffb0b0"), (1, "#d0202a")]) + radial("r", [(0, "#b0d4ff"), (1, "#1d4f96")])
        body = (f'  <path d="M {c} 10 A 44 44 0 0 0 {c} 98 Z" fill="url(#l)" stroke="#3a1020" stroke-width="4"/>\n'
                f'  <path d="M {c} 10 A 44 44 0 0 1 {c} 98 Z" fill="url(#r)" stroke="#0b2a55" stroke-width="4"/>\n'
                f'  <ellipse cx="{c - 16}" cy="32" rx="12" ry="7" fill="#ffffff" fill-opacity="0.6"/>\n')
        return svg(s, s, body, g)
    if kind == "piggy":
        return svg(s, s, pig_body(c, c + 2, 1.2, 0, True))
    if kind == "lightning":
        g = radial("y", [(0, "#fff6b0"), (1, "#ffb22e")])
        body = (f'  <circle cx="{c}" cy="{c}" r="44" fill="url(#y)" stroke="#8a5a00" stroke-width="4"/>\n'
                f'  <path d="M {c + 8} 18 L {c - 18} {c + 4} L {c - 2} {c + 4} L {c - 10} 92 L {c + 20} {c - 6} L {c + 4} {c - 6} Z" fill="#ffffff" stroke="#8a5a00" stroke-width="4" stroke-linejoin="round"/>\n')
        return svg(s, s, body, g)
    g = radial("h", [(0, "#000000"), (0.5, "#3a1a6a"), (1, "#a46cf0")])
    body = f'  <circle cx="{c}" cy="{c}" r="44" fill="url(#h)" stroke="#2a0a4a" stroke-width="4"/>\n'
    for i in range(3):
        body += f'  <path d="M {c} {c} m -{30 - i * 8} 0 a {30 - i * 8} {18 - i * 4} {i * 30} 1 1 {60 - i * 16} 0" fill="none" stroke="#e6c8ff" stroke-width="3" stroke-opacity="0.8"/>\n'
    return svg(s, s, body, g)


def icon_art(page):
    """A catalogue icon: the guide picture's layers on a rounded tile, 128 square."""
    layers = compose_guide.PAGES[page]
    parts = "".join(compose_guide.body(name, f"i{i}_") for i, name in enumerate(layers))
    g = linear("tile", [(0, "#eaf6ff"), (1, "#b8daf4")])
    body = ('  <rect x="4" y="4" width="120" height="120" rx="22" fill="url(#tile)" stroke="#1d5aa6" stroke-width="5"/>\n'
            f'  <g transform="translate(14 14) scale(0.390625)">{parts}</g>\n')
    defs = g
    return svg(128, 128, body, defs)


def help_step_art(step):
    """The help page's two steps: play levels for cash, then cash out at the target."""
    g = linear("s", [(0, "#fff8ea"), (1, "#f3e2c2")]) + radial("coin", [(0, "#fff2a0"), (1, "#d08a00")])
    body = '  <rect x="4" y="4" width="152" height="112" rx="20" fill="url(#s)" stroke="#7a4a16" stroke-width="5"/>\n'
    if step == 1:
        for i, col in enumerate(("#ff5a5a", "#2f80ed", "#5cc63a")):
            body += f'  <circle cx="{40 + i * 40}" cy="50" r="18" fill="{col}" stroke="#3a2410" stroke-width="4"/>\n'
        body += f'  <polygon points="{star_points(80, 90, 18, 8)}" fill="#ffe45a" stroke="#8a5a00" stroke-width="3"/>\n'
    else:
        body += ('  <rect x="34" y="34" width="92" height="52" rx="8" fill="#5cc63a" stroke="#1a5a22" stroke-width="5"/>\n'
                 '  <circle cx="80" cy="60" r="14" fill="#dff7d0" stroke="#1a5a22" stroke-width="4"/>\n'
                 '  <circle cx="126" cy="92" r="16" fill="url(#coin)" stroke="#7a4a00" stroke-width="4"/>\n')
    return svg(160, 120, body, g)


def locked_pig_art():
    g = radial("lockg", [(0, "#fff2a0"), (1, "#d08a00")])
    body = pig_body(110, 96, 2.2)
    body += ('  <rect x="128" y="108" width="60" height="48" rx="8" fill="url(#lockg)" stroke="#7a4a00" stroke-width="5"/>\n'
             '  <path d="M 140 108 L 140 94 A 18 18 0 0 1 176 94 L 176 108" fill="none" stroke="#7a4a00" stroke-width="7"/>\n'
             '  <circle cx="158" cy="128" r="6" fill="#7a4a00"/>\n')
    return svg(220, 180, body, g)


def clip(frames, fps, loop=True):
    return json.dumps({"frames": frames, "fps": fps, "loop": loop, "events": []}) + "\n"


def write_art():
    write(HUB / "btn_setting.svg", round_button("b", BLUE, gear_glyph(BUTTON / 2)))
    write(HUB / "btn_skill.svg", round_button("b", PURPLE, skill_glyph(BUTTON / 2)))
    write(HUB / "btn_pig.svg", round_button("b", PINK, pig_body(BUTTON / 2, BUTTON / 2 + 2, 0.95), ring="#8a2a50"))
    write(HUB / "btn_pig_full.svg", round_button("b", ORANGE, pig_body(BUTTON / 2, BUTTON / 2 + 6, 0.95, 0, True), ring="#7a4a00"))
    write(HUB / "btn_pig_full_1.svg", round_button("b", ORANGE, pig_body(BUTTON / 2, BUTTON / 2 + 6, 0.95, -10, True), ring="#7a4a00"))
    write(HUB / "btn_tip.svg", round_button("b", GREEN, tip_glyph(BUTTON / 2), ring="#1f5a1c"))
    write(HUB / "btn_tip_corner.svg", round_button("b", GREEN, tip_glyph(CORNER / 2), size=CORNER, ring="#1f5a1c"))
    write(HUB / "btn_help.svg", round_button("b", ORANGE, help_glyph(BUTTON / 2), ring="#7a4a00"))
    write(HUB / "btn_test.svg", round_button("b", BLUE, test_glyph(BUTTON / 2)))
    write(HUB / "daily_waiting.svg", gift_art("waiting"))
    write(HUB / "daily_taken.svg", gift_art("taken"))
    write(HUB / "cash_entry.svg", cash_entry_art("level"))
    write(HUB / "cash_plain.svg", cash_entry_art("plain"))
    write(HUB / "cash_label.svg", label_art(150, 46, "#1a5a22", "#0a2a10"))
    write(HUB / "cash_badge.svg", badge_art())
    write(HUB / "preview_panel.svg", preview_panel_art())
    for kind in ("bicolor", "piggy", "lightning", "blackhole"):
        write(HUB / f"preview_{kind}.svg", preview_art(kind))
    for step in (1, 2):
        write(HUB / f"help_step{step}.svg", help_step_art(step))
    write(HUB / "locked_pig.svg", locked_pig_art())
    tips = json.loads((DATA / "Excel2Json" / "Data_ObstacleTip.json").read_text())["excel"]
    for row in tips:
        write(ICONS / f"{row['IconPath']}.svg", icon_art(row["id"]))
    write(ANIM / "PigIcon.json", clip(["Textures/Hub/btn_pig"], 1))
    write(ANIM / "PigIcon1.json", clip(["Textures/Hub/btn_pig_full", "Textures/Hub/btn_pig_full_1"], 3))


# ---------------------------------------------------------------- the hub in the map layer

def side_button(name, sprite, anchor, pos, orientation, extra_children=(), active=True, size=BUTTON, components=()):
    o = {"name": name, "tag": "Button", "rect": rect(anchor, (size, size), pos),
         "components": [image(sprite, raycast=True), {"type": "Button"}, {"type": "MapButton", "m_Orientation": orientation}] + list(components),
         "children": list(extra_children)}
    if not active:
        o["active"] = False
    return o


def caption(name, t, pos=(0, -52), size=(150, 40), font=28):
    return {"name": name, "rect": rect((0.5, 0.5), size, pos), "components": [text(t, font, outline=OUTLINE, best=16)]}


def hub_children():
    left, right = 1, 0
    pig = side_button("Piggy", "Textures/Hub/btn_pig", (0, 1), (70, -430), left,
                      components=[{"type": "SpriteAnimator", "states": {"PigIcon": "Animations/Map/PigIcon", "PigIcon1": "Animations/Map/PigIcon1"},
                                   "defaultState": "PigIcon"}])
    under_place = {"name": "UnderPlace", "rect": rect((0, 0), (CORNER, CORNER), (84, 250)),
                   "components": [{"type": "MapButton", "m_Orientation": left}],
                   "children": [{"name": "Under", "tag": "Button", "rect": rect((0.5, 0.5), (CORNER, CORNER)),
                                 "components": [image("Textures/Hub/daily_waiting", raycast=True), {"type": "Button"}]},
                                {"name": "TipText", "active": False, "rect": rect((0.5, 0.5), (150, 46), (0, -62)),
                                 "components": [image("Textures/Hub/cash_label"), text("$0.00", 28, outline=None, best=16)],
                                 "children": [{"name": "Badge", "active": False, "rect": rect((0.5, 0.5), (120, 52), (24, 140)),
                                               "components": [image("Textures/Hub/cash_badge")],
                                               "children": [{"name": "AddCash", "rect": rect(stretch=True),
                                                             "components": [text("+0.00", 28, outline="#5A0010FF", best=16)]}]}]}]}
    tip_place = {"name": "TipPlace", "rect": rect((0, 0), (CORNER, CORNER), (84, 410)),
                 "components": [{"type": "MapButton", "m_Orientation": left}],
                 "children": [{"name": "Tip", "tag": "Button", "rect": rect((0.5, 0.5), (BUTTON, BUTTON)),
                               "components": [image("Textures/Hub/btn_tip", raycast=True), {"type": "Button"}]}]}
    help_btn = side_button("Help", "Textures/Hub/btn_help", (1, 0), (-70, 400), right,
                           extra_children=[caption("Text", "Help")], active=False)
    test_btn = side_button("Test", "Textures/Hub/btn_test", (1, 0), (-70, 550), right)
    preview = {"name": "Preview", "active": False, "rect": rect((0.5, 0), (340, 154), (0, 130)),
               "components": [image("Textures/Hub/preview_panel")],
               "children": [{"name": "Items", "rect": rect((0, 0.5), (108, 108), (76, 3)),
                             "children": [{"name": f"Item{i}", "active": False, "rect": rect(stretch=True),
                                           "components": [image(f"Textures/Hub/preview_{k}")]}
                                          for i, k in enumerate(("bicolor", "piggy", "lightning", "blackhole"), start=1)]},
                            {"name": "PreviewText", "rect": rect((1, 0.5), (190, 120), (-104, 3)),
                             "components": [text("", 30, color="#5A3A1EFF", outline=None, best=16)]}]}
    # The event buttons of the live events take this column.
    events = {"name": "EventButtons", "rect": {"anchorMin": [1, 0.45], "anchorMax": [1, 0.86], "pivot": [1, 0.5], "size": [150, 0], "position": [-8, 0]},
              "children": event_children()}
    return [
        side_button("Setting", "Textures/Hub/btn_setting", (0, 1), (70, -170), left),
        side_button("Skill", "Textures/Hub/btn_skill", (0, 1), (70, -300), left),
        pig, under_place, tip_place, help_btn, test_btn, preview, events,
    ]


def hub_fields():
    return {
        "underBtn": "UnderPlace/Under", "tipBtn": "TipPlace/Tip", "underBtnParent": "UnderPlace", "tipBtnParent": "TipPlace",
        "UnderBtnImages": ["Textures/Hub/cash_plain", "Textures/Hub/daily_waiting"],
        "TipBtnImages": ["Textures/Hub/btn_tip", "Textures/Hub/btn_tip_corner"],
        "TamberIcon1": "Textures/Hub/cash_entry",
        "dailyImages": ["Textures/Hub/daily_taken", "Textures/Hub/daily_waiting"],
        "tipText": "UnderPlace/TipText", "AddTamberCashText": "UnderPlace/TipText/Badge/AddCash",
        "helpBtn": "Help", "helpBtnText": "Help/Text", "fixPosBtn": "Top", "piggyAnimator": "Piggy",
        "previewItemParent": "Preview/Items", "previewTip": "Preview/PreviewText",
        **event_fields(),
    }


# ---------------------------------------------------------------- the event buttons

EVENTS = DATA / "Textures" / "Events"
RED = [(0, "#ffc0a0"), (0.6, "#ff5a3a"), (1, "#b8201a")]
GOLD = [(0, "#fff2a0"), (0.6, "#ffc82e"), (1, "#c47a00")]
TEAL = [(0, "#b8fff0"), (0.6, "#2ec4b6"), (1, "#107a70")]
NIGHT = [(0, "#c8b8ff"), (0.6, "#5a3ab8"), (1, "#2a1a6a")]


def egg_glyph(c, locked=False):
    g = (f'  <ellipse cx="{c}" cy="{c + 2}" rx="26" ry="33" fill="#ffe45a" stroke="#8a5a00" stroke-width="4"/>\n'
         f'  <path d="M {c - 24} {c + 2} L {c - 12} {c - 8} L {c} {c + 2} L {c + 12} {c - 8} L {c + 24} {c + 2}" fill="none" stroke="#ffffff" stroke-width="5" stroke-linejoin="round"/>\n'
         f'  <ellipse cx="{c - 9}" cy="{c - 16}" rx="7" ry="10" fill="#ffffff" fill-opacity="0.6"/>\n')
    if locked:
        g += (f'  <rect x="{c + 6}" y="{c + 10}" width="28" height="24" rx="5" fill="#9aa6b8" stroke="#2a3040" stroke-width="4"/>\n'
              f'  <path d="M {c + 12} {c + 10} L {c + 12} {c + 4} A 8 8 0 0 1 {c + 28} {c + 4} L {c + 28} {c + 10}" fill="none" stroke="#2a3040" stroke-width="4"/>\n')
    return g


def flame_glyph(c):
    return (f'  <path d="M {c} {c - 36} Q {c + 30} {c - 6} {c + 22} {c + 18} Q {c + 14} {c + 34} {c} {c + 34} Q {c - 18} {c + 34} {c - 24} {c + 16} '
            f'Q {c - 28} {c - 4} {c - 10} {c - 16} Q {c - 8} {c - 2} {c - 2} {c + 2} Q {c - 6} {c - 20} {c} {c - 36} Z" fill="#ffb02e" stroke="#8a2a00" stroke-width="4" stroke-linejoin="round"/>\n'
            f'  <path d="M {c} {c - 6} Q {c + 14} {c + 8} {c + 8} {c + 22} Q {c} {c + 30} {c - 8} {c + 22} Q {c - 12} {c + 10} {c} {c - 6} Z" fill="#fff27a"/>\n')


def creature_glyph(c, ghost=False):
    if ghost:
        return (f'  <path d="M {c - 26} {c + 30} L {c - 26} {c - 6} A 26 26 0 0 1 {c + 26} {c - 6} L {c + 26} {c + 30} L {c + 16} {c + 22} L {c + 6} {c + 30} '
                f'L {c - 6} {c + 22} L {c - 16} {c + 30} Z" fill="#ffffff" stroke="#2a1a4a" stroke-width="4" stroke-linejoin="round"/>\n'
                f'  <ellipse cx="{c - 10}" cy="{c - 4}" rx="5" ry="8" fill="#2a1a4a"/>\n  <ellipse cx="{c + 10}" cy="{c - 4}" rx="5" ry="8" fill="#2a1a4a"/>\n'
                f'  <ellipse cx="{c}" cy="{c + 12}" rx="6" ry="5" fill="#2a1a4a"/>\n')
    return (f'  <ellipse cx="{c}" cy="{c + 8}" rx="28" ry="22" fill="#ff8a3a" stroke="#6a2a00" stroke-width="4"/>\n'
            f'  <path d="M {c - 24} {c + 2} Q {c - 40} {c - 20} {c - 26} {c - 30} M {c + 24} {c + 2} Q {c + 40} {c - 20} {c + 26} {c - 30}" fill="none" stroke="#6a2a00" stroke-width="5" stroke-linecap="round"/>\n'
            f'  <circle cx="{c - 10}" cy="{c + 2}" r="5" fill="#2a1000"/>\n  <circle cx="{c + 10}" cy="{c + 2}" r="5" fill="#2a1000"/>\n'
            f'  <path d="M {c - 8} {c + 16} Q {c} {c + 22} {c + 8} {c + 16}" fill="none" stroke="#2a1000" stroke-width="4" stroke-linecap="round"/>\n')


def trophy_glyph(c):
    return (f'  <path d="M {c - 24} {c - 30} L {c + 24} {c - 30} L {c + 20} {c} Q {c} {c + 14} {c - 20} {c} Z" fill="#ffe45a" stroke="#7a4a00" stroke-width="4" stroke-linejoin="round"/>\n'
            f'  <path d="M {c - 22} {c - 24} Q {c - 38} {c - 22} {c - 30} {c - 6} M {c + 22} {c - 24} Q {c + 38} {c - 22} {c + 30} {c - 6}" fill="none" stroke="#7a4a00" stroke-width="4"/>\n'
            f'  <rect x="{c - 6}" y="{c + 6}" width="12" height="14" fill="#ffc82e" stroke="#7a4a00" stroke-width="4"/>\n'
            f'  <rect x="{c - 20}" y="{c + 20}" width="40" height="12" rx="4" fill="#ffc82e" stroke="#7a4a00" stroke-width="4"/>\n'
            f'  <polygon points="{star_points(c, c - 16, 9, 4)}" fill="#ffffff"/>\n')


def sock_glyph(c):
    return (f'  <path d="M {c - 10} {c - 34} L {c + 14} {c - 34} L {c + 14} {c + 6} L {c + 26} {c + 16} Q {c + 30} {c + 34} {c + 8} {c + 32} '
            f'L {c - 14} {c + 20} Q {c - 22} {c + 12} {c - 10} {c} Z" fill="#e84a4a" stroke="#5a0010" stroke-width="4" stroke-linejoin="round"/>\n'
            f'  <rect x="{c - 14}" y="{c - 38}" width="32" height="14" rx="4" fill="#ffffff" stroke="#5a0010" stroke-width="4"/>\n'
            f'  <path d="M {c - 8} {c - 10} L {c + 12} {c - 10} M {c - 8} {c - 2} L {c + 12} {c - 2}" stroke="#ffffff" stroke-width="4"/>\n')


def demon_glyph(c):
    return (f'  <circle cx="{c}" cy="{c + 4}" r="28" fill="#8e3ad0" stroke="#2a0a4a" stroke-width="4"/>\n'
            f'  <path d="M {c - 22} {c - 12} L {c - 30} {c - 38} L {c - 8} {c - 22} M {c + 22} {c - 12} L {c + 30} {c - 38} L {c + 8} {c - 22}" fill="#ffe45a" stroke="#2a0a4a" stroke-width="4" stroke-linejoin="round"/>\n'
            f'  <path d="M {c - 16} {c - 2} L {c - 4} {c + 4} M {c + 16} {c - 2} L {c + 4} {c + 4}" stroke="#2a0a4a" stroke-width="5" stroke-linecap="round"/>\n'
            f'  <circle cx="{c - 9}" cy="{c + 6}" r="4" fill="#ffe45a"/>\n  <circle cx="{c + 9}" cy="{c + 6}" r="4" fill="#ffe45a"/>\n'
            f'  <path d="M {c - 12} {c + 18} L {c - 6} {c + 14} L {c} {c + 18} L {c + 6} {c + 14} L {c + 12} {c + 18}" fill="none" stroke="#ffffff" stroke-width="4"/>\n')


def dice_glyph(c):
    body = (f'  <path d="M {c - 30} {c + 24} Q {c - 10} {c + 40} {c + 10} {c + 24} Q {c + 30} {c + 8} {c + 34} {c + 28}" fill="none" stroke="#3fa63c" stroke-width="8" stroke-linecap="round"/>\n'
            f'  <rect x="{c - 24}" y="{c - 32}" width="48" height="48" rx="10" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4" transform="rotate(-10 {c} {c - 8})"/>\n')
    for dx, dy in ((-12, -20), (12, 4), (0, -8), (12, -20), (-12, 4)):
        body += f'  <circle cx="{c + dx}" cy="{c + dy}" r="5" fill="#e84a4a" transform="rotate(-10 {c} {c - 8})"/>\n'
    return body


def ball_panel_art():
    """The power-ball panel: a drum window with a red and two white balls on a gold plate."""
    g = linear("pp", [(0, "#fff4c8"), (1, "#f2c060")]) + radial("red", [(0, "#ffb0b0"), (1, "#c0202a")]) + radial("wh", [(0, "#ffffff"), (1, "#c8d4e0")])
    body = ('  <rect x="6" y="10" width="128" height="128" rx="28" fill="#000000" fill-opacity="0.2"/>\n'
            '  <rect x="6" y="4" width="128" height="128" rx="28" fill="url(#pp)" stroke="#7a4a00" stroke-width="6"/>\n'
            '  <circle cx="70" cy="64" r="44" fill="#7ac8ff" stroke="#0b3e75" stroke-width="5"/>\n'
            '  <circle cx="52" cy="76" r="16" fill="url(#wh)" stroke="#2a3040" stroke-width="3"/>\n'
            '  <circle cx="86" cy="78" r="16" fill="url(#wh)" stroke="#2a3040" stroke-width="3"/>\n'
            '  <circle cx="70" cy="50" r="18" fill="url(#red)" stroke="#5a0010" stroke-width="3"/>\n'
            '  <path d="M 40 38 Q 54 22 76 22" fill="none" stroke="#ffffff" stroke-width="5" stroke-opacity="0.7" stroke-linecap="round"/>\n')
    return svg(140, 140, body, g)


def plate_art(w, h, fill, edge, glow=False):
    body = ""
    if glow:
        body += f'  <rect x="0" y="0" width="{w}" height="{h}" rx="{h / 2}" fill="#fff6b0" fill-opacity="0.9"/>\n'
    body += f'  <rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="{(h - 6) / 2}" fill="{fill}" stroke="{edge}" stroke-width="4"/>\n'
    return svg(w, h, body)


def count_badge_art():
    g = radial("cb", [(0, "#ff9a7a"), (1, "#d0202a")])
    return svg(48, 48, '  <circle cx="24" cy="24" r="21" fill="url(#cb)" stroke="#ffffff" stroke-width="4"/>\n', g)


def write_event_art():
    write(EVENTS / "btn_golden_egg.svg", round_button("b", GOLD, egg_glyph(BUTTON / 2), ring="#7a4a00"))
    write(EVENTS / "btn_golden_egg_teaser.svg", round_button("b", [(0, "#e8eef6"), (0.6, "#a8b4c8"), (1, "#5a6a80")], egg_glyph(BUTTON / 2, True), ring="#2a3040"))
    write(EVENTS / "btn_winning.svg", round_button("b", RED, flame_glyph(BUTTON / 2), ring="#5a0010"))
    write(EVENTS / "btn_collect.svg", round_button("b", ORANGE, creature_glyph(BUTTON / 2), ring="#6a2a00"))
    write(EVENTS / "btn_collect_halloween.svg", round_button("b", NIGHT, creature_glyph(BUTTON / 2, True), ring="#1a0a3a"))
    write(EVENTS / "btn_star_rank.svg", round_button("b", PURPLE, trophy_glyph(BUTTON / 2), ring="#3a1a6a"))
    write(EVENTS / "btn_sock.svg", round_button("b", GREEN, sock_glyph(BUTTON / 2), ring="#1f5a1c"))
    write(EVENTS / "btn_boss.svg", round_button("b", [(0, "#ffb0d0"), (0.6, "#d03a6a"), (1, "#6a0a2a")], demon_glyph(BUTTON / 2), ring="#3a0010"))
    write(EVENTS / "btn_snake.svg", round_button("b", TEAL, dice_glyph(BUTTON / 2), ring="#0a4a44"))
    write(EVENTS / "power_ball_panel.svg", ball_panel_art())
    write(EVENTS / "timer_plate.svg", plate_art(150, 36, "#2a1a4a", "#0a0a1a"))
    write(EVENTS / "caption_plate.svg", plate_art(150, 40, "#7a3a0a", "#3a1a00"))
    write(EVENTS / "rank_plate.svg", plate_art(150, 40, "#3a1a6a", "#1a0a3a"))
    write(EVENTS / "rank_plate_glow.svg", plate_art(150, 40, "#6a3ab8", "#1a0a3a", glow=True))
    write(EVENTS / "count_badge.svg", count_badge_art())
    write(ANIM / "Rankingchange.json", clip(["Textures/Events/rank_plate_glow", "Textures/Events/rank_plate", "Textures/Events/rank_plate_glow",
                                             "Textures/Events/rank_plate"], 6, loop=False))


def plate_text(name, plate, t, pos, size=(150, 40), font=26, components=()):
    return {"name": name, "rect": rect((0.5, 0.5), size, pos),
            "components": [image(plate), text(t, font, outline=None, best=14)] + list(components)}


def count_badge(name="Badge"):
    return {"name": name, "active": False, "rect": rect((0.5, 0.5), (48, 48), (42, 42)),
            "components": [image("Textures/Events/count_badge")],
            "children": [{"name": "Count", "rect": rect(stretch=True), "components": [text("0", 26, outline="#5A0010FF", best=12)]}]}


def event_button(name, sprite, children, pos):
    o = side_button(name, sprite, (0.5, 1), pos, 0, extra_children=children, active=False)
    return o


def event_children():
    """The event buttons on the right edge; the rotating events share one place, since one runs at a time."""
    timer = lambda: plate_text("Timer", "Textures/Events/timer_plate", "00:00:00", (0, -94), (150, 36), 24)
    y_egg, y_turn, y_rank, y_ball = -60, -240, -420, -600
    egg = event_button("GoldenEgg", "Textures/Events/btn_golden_egg", [
        {"name": "Running", "rect": rect(stretch=True), "children": [
            plate_text("Text", "Textures/Events/caption_plate", "Golden Eggs", (0, -56), font=25), timer()]},
        {"name": "Teaser", "active": False, "rect": rect(stretch=True), "components": [image("Textures/Events/btn_golden_egg_teaser")], "children": [
            plate_text("UnlockText", "Textures/Events/caption_plate", "", (0, -56), font=28)]},
    ], (0, y_egg))
    winning = event_button("Winning", "Textures/Events/btn_winning", [], (0, y_turn))
    collect = event_button("Collect", "Textures/Events/btn_collect", [], (0, y_turn))
    sock = event_button("Sock", "Textures/Events/btn_sock", [plate_text("Tip", "Textures/Events/caption_plate", "", (0, -56), font=30)], (0, y_turn))
    boss = event_button("Boss", "Textures/Events/btn_boss", [
        plate_text("Text", "Textures/Events/caption_plate", "Demon", (0, -56)), count_badge(), timer()], (0, y_turn))
    snake = event_button("Snake", "Textures/Events/btn_snake", [
        plate_text("Tip", "Textures/Events/caption_plate", "", (0, -56), font=30), count_badge(), timer()], (0, y_turn))
    rank = event_button("StarRank", "Textures/Events/btn_star_rank", [
        {"name": "Running", "rect": rect(stretch=True), "children": [
            plate_text("Rank", "Textures/Events/rank_plate", "", (0, -56),
                       components=[{"type": "SpriteAnimator", "states": {"Rankingchange": "Animations/Map/Rankingchange"}}]), timer()]},
        {"name": "Ended", "active": False, "rect": rect(stretch=True), "children": [
            plate_text("Reward", "Textures/Events/caption_plate", "", (0, -56), font=35)]},
    ], (0, y_rank))
    ball = {"name": "PowerBall", "active": False, "rect": rect((0.5, 1), (140, 140), (0, y_ball)),
            "components": [image("Textures/Events/power_ball_panel", raycast=True), {"type": "MapButton", "m_Orientation": 0}, {"type": "PowerBallPanel"}]}
    return [egg, winning, collect, sock, boss, snake, rank, ball]


def event_fields():
    e = "EventButtons/"
    return {
        "goldenEggBtn": e + "GoldenEgg", "goldenEggItems": [e + "GoldenEgg/Running", e + "GoldenEgg/Teaser"],
        "goldenEggText": e + "GoldenEgg/Running/Text", "goldenEggUnlockText": e + "GoldenEgg/Teaser/UnlockText",
        "goldenEggTimerText": e + "GoldenEgg/Running/Timer",
        "winningStreakBtn": e + "Winning",
        "itemCollectBtn": e + "Collect", "collectSprites": ["Textures/Events/btn_collect", "Textures/Events/btn_collect_halloween"],
        "starRankBtn": e + "StarRank", "starRankText": e + "StarRank/Running/Rank", "starRankRewardText": e + "StarRank/Ended/Reward",
        "starRankTimerText": e + "StarRank/Running/Timer", "starRankLayout": [e + "StarRank/Running", e + "StarRank/Ended"],
        "powerBallPanel": e + "PowerBall",
        "sockCollectBtn": e + "Sock", "sockTipText": e + "Sock/Tip",
        "bossChallengeBtn": e + "Boss", "bossText": e + "Boss/Text", "freeBossPlayCountText": e + "Boss/Badge/Count", "bossTimerText": e + "Boss/Timer",
        "snakeLadderBtn": e + "Snake", "snakeTipText": e + "Snake/Tip", "diceCountText": e + "Snake/Badge/Count", "snakeTimerText": e + "Snake/Timer",
    }


# ---------------------------------------------------------------- dialogs

SHADE = {"name": "Shade", "rect": rect(stretch=True), "components": [image("", raycast=True, color="#00000099")]}


def panel(w, h, children, pos=(0, 0)):
    return {"name": "Panel", "rect": rect((0.5, 0.5), (w, h), pos), "components": [image("UIRes/panel", imageType="Sliced")], "children": children}


def close_button(name="Exit"):
    return {"name": name, "tag": "Button", "rect": rect((1, 1), (84, 84), (-20, -20)), "components": [image("Textures/Map/close", raycast=True), {"type": "Button"}]}


def ok_button(name, label_name="Text", pos=(0, 90)):
    return {"name": name, "tag": "Button", "rect": rect((0.5, 0), (280, 110), pos),
            "components": [image("UIRes/button_green", raycast=True, imageType="Sliced"), {"type": "Button"}],
            "children": [{"name": label_name, "rect": rect(stretch=True), "components": [text("OK", 50, outline="#1F5A1CFF", best=24)]}]}


def ribbon_title(child):
    return {"name": "Ribbon", "rect": rect((0.5, 1), (560, 130), (0, -60)), "components": [image("Textures/Map/title_ribbon")], "children": [child]}


def obstacle_tip_dialog():
    w, h = 660, 1060
    title = {"name": "Title", "rect": rect((0.5, 0.5), (420, 90), (0, 6)), "components": [image("", preserveAspect=True)]}
    scroll = {"name": "List", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-60, -230], "position": [0, -75]},
              "components": [image("", raycast=True, color="#00000000"),
                             {"type": "ScrollRect", "content": "Panel/List/Viewport/Content", "horizontal": False, "vertical": True,
                              "movementType": "Clamped", "inertia": True, "decelerationRate": 0.135},
                             {"type": "RectMask2D"}],
              "children": [{"name": "Viewport", "rect": rect(stretch=True),
                            "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 0], "position": [0, 0]},
                                          "components": [{"type": "VerticalLayoutGroup", "spacing": 12, "childAlignment": "UpperCenter",
                                                          "childForceExpandWidth": True, "childForceExpandHeight": False,
                                                          "childControlWidth": True, "childControlHeight": False},
                                                         {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]}]}]}
    return {"name": "ObstacleTipDialog", "rect": rect(stretch=True),
            "components": [{"type": "ObstacleTipDialog", "m_DestroyOnClose": True, "title": "Panel/Ribbon/Title", "content": "Panel/List/Viewport/Content"}],
            "children": [SHADE, panel(w, h, [ribbon_title(title), scroll, close_button()])]}


def obstacle_tip_item():
    return {"name": "ObstacleTipItem", "rect": rect((0.5, 1), (600, 150), pivot=(0.5, 1)),
            "components": [image("UIRes/panel", imageType="Sliced", color="#FFF3DCFF"), {"type": "LayoutElement", "preferredHeight": 150},
                           {"type": "ObstacleTipItem", "icon": "IconPlace/Icon", "title": "Title", "description": "Description"}],
            "children": [{"name": "IconPlace", "rect": rect((0, 0.5), (128, 128), (82, 0)),
                          "children": [{"name": "Icon", "rect": rect((0.5, 0.5), (128, 128)), "components": [image("")]}]},
                         {"name": "Title", "rect": rect((0, 1), (420, 46), (370, -32)),
                          "components": [text("", 34, color="#7E3A06FF", outline=None, align="MiddleLeft", best=20)]},
                         {"name": "Description", "rect": rect((0, 0), (420, 90), (370, 52)),
                          "components": [text("", 26, color="#5A3A1EFF", outline=None, align="UpperLeft", best=16)]}]}


def game_help_dialog():
    w, h = 640, 1000
    body = [
        ribbon_title({"name": "Title", "rect": rect((0.5, 0.5), (420, 80), (0, 6)), "components": [text("Help", 56, color="#FFF7B8FF", outline="#7E3A06FF", best=28)]}),
        {"name": "Step1", "rect": rect((0.5, 1), (560, 60), (0, -170)), "components": [text("", 36, color="#7E3A06FF", outline=None, best=20)]},
        {"name": "Step1Picture", "rect": rect((0, 1), (160, 120), (120, -270)), "components": [image("Textures/Hub/help_step1")]},
        {"name": "Tip1", "rect": rect((0, 1), (360, 120), (400, -270)), "components": [text("", 28, color="#5A3A1EFF", outline=None, align="MiddleLeft", best=16)]},
        {"name": "Step2", "rect": rect((0.5, 1), (560, 60), (0, -380)), "components": [text("", 36, color="#7E3A06FF", outline=None, best=20)]},
        {"name": "Step2Picture", "rect": rect((0, 1), (160, 120), (120, -480)), "components": [image("Textures/Hub/help_step2")]},
        {"name": "Tip2", "rect": rect((0, 1), (360, 120), (400, -480)), "components": [text("", 28, color="#5A3A1EFF", outline=None, align="MiddleLeft", best=16)]},
        {"name": "Tip3", "rect": rect((0.5, 1), (560, 100), (0, -600)), "components": [text("", 35, color="#C0202AFF", outline=None, best=16)]},
        {"name": "Tip4", "rect": rect((0.5, 1), (560, 120), (0, -720)), "components": [text("", 26, color="#5A3A1EFF", outline=None, best=14)]},
        ok_button("OK"),
    ]
    return {"name": "GameHelpDialog", "rect": rect(stretch=True),
            "components": [{"type": "GameHelpDialog", "m_DestroyOnClose": True, "title": "Panel/Ribbon/Title", "stepText1": "Panel/Step1",
                            "tipText1": "Panel/Tip1", "stepText2": "Panel/Step2", "tipText2": "Panel/Tip2", "tipText3": "Panel/Tip3",
                            "tipText4": "Panel/Tip4", "okBtnText": "Panel/OK/Text"}],
            "children": [SHADE, panel(w, h, body)]}


def piggy_locked_dialog():
    w, h = 600, 620
    body = [
        {"name": "Picture", "rect": rect((0.5, 1), (220, 180), (0, -150)), "components": [image("Textures/Hub/locked_pig")]},
        {"name": "UnlockText", "rect": rect((0.5, 0.5), (500, 140), (0, -20)), "components": [text("", 38, color="#5A3A1EFF", outline=None, best=20)]},
        ok_button("btn_ok"),
        close_button("btn_close"),
    ]
    return {"name": "PiggyLockedDialog", "rect": rect(stretch=True),
            "components": [{"type": "PiggyLockedDialog", "m_DestroyOnClose": True, "canClickButton": True,
                            "okText": "Panel/btn_ok/Text", "descriptionText": "Panel/UnlockText"}],
            "children": [SHADE, panel(w, h, body)]}



# ---------------------------------------------------------------- the winning streak's dialog

def fire_bubble_art():
    g = radial("fb", [(0, "#fff27a"), (0.5, "#ff8a2e"), (1, "#c0202a")])
    body = ('  <circle cx="40" cy="44" r="32" fill="url(#fb)" stroke="#6a1000" stroke-width="4"/>\n'
            '  <path d="M 40 8 Q 58 26 52 40 Q 48 30 40 28 Q 30 36 28 24 Q 26 16 40 8 Z" fill="#ffb02e" stroke="#6a1000" stroke-width="3" stroke-linejoin="round"/>\n'
            '  <ellipse cx="30" cy="36" rx="9" ry="6" fill="#ffffff" fill-opacity="0.6"/>\n')
    return svg(80, 80, body, g)


def step_art(n):
    """A step of the streak: a plate holding n fire bubbles."""
    g = linear("st", [(0, "#fff8ea"), (1, "#f3d9a8")]) + radial("fb", [(0, "#fff27a"), (0.5, "#ff8a2e"), (1, "#c0202a")])
    body = ('  <rect x="4" y="10" width="172" height="150" rx="24" fill="#000000" fill-opacity="0.2"/>\n'
            '  <rect x="4" y="4" width="172" height="150" rx="24" fill="url(#st)" stroke="#7a4a16" stroke-width="5"/>\n')
    spots = {2: [(64, 80), (116, 80)], 3: [(50, 92), (90, 60), (130, 92)], 5: [(46, 60), (90, 50), (134, 60), (66, 108), (114, 108)]}[n]
    for x, y in spots:
        body += f'  <circle cx="{x}" cy="{y}" r="20" fill="url(#fb)" stroke="#6a1000" stroke-width="3"/>\n'
    return svg(180, 160, body, g)


def arrow_art(lit):
    fill, edge = ("#ffd23a", "#8a5a00") if lit else ("#c8ccd4", "#5a6070")
    body = f'  <path d="M 40 6 L 74 44 L 54 44 L 54 74 L 26 74 L 26 44 L 6 44 Z" fill="{fill}" stroke="{edge}" stroke-width="5" stroke-linejoin="round"/>\n'
    if lit:
        body += '  <path d="M 40 16 L 60 38 L 46 38 L 46 66" fill="none" stroke="#ffffff" stroke-width="4" stroke-opacity="0.6"/>\n'
    return svg(80, 80, body)


def owl_art():
    g = radial("ow", [(0, "#e8c8a0"), (1, "#a0683a")])
    body = ('  <ellipse cx="50" cy="58" rx="38" ry="40" fill="url(#ow)" stroke="#4a2a10" stroke-width="4"/>\n'
            '  <path d="M 16 30 L 24 6 L 40 24 M 84 30 L 76 6 L 60 24" fill="#a0683a" stroke="#4a2a10" stroke-width="4" stroke-linejoin="round"/>\n'
            '  <circle cx="34" cy="44" r="15" fill="#ffffff" stroke="#4a2a10" stroke-width="3"/>\n'
            '  <circle cx="66" cy="44" r="15" fill="#ffffff" stroke="#4a2a10" stroke-width="3"/>\n'
            '  <circle cx="36" cy="46" r="7" fill="#1a1008"/>\n  <circle cx="64" cy="46" r="7" fill="#1a1008"/>\n'
            '  <path d="M 44 58 L 50 70 L 56 58 Z" fill="#ffb02e" stroke="#4a2a10" stroke-width="3" stroke-linejoin="round"/>\n'
            '  <path d="M 30 80 Q 50 92 70 80" fill="none" stroke="#4a2a10" stroke-width="3" stroke-opacity="0.5"/>\n')
    return svg(100, 100, body, g)


def write_streak_art():
    write(EVENTS / "fire_bubble.svg", fire_bubble_art())
    for n in (2, 3, 5):
        write(EVENTS / f"streak_step_{n}.svg", step_art(n))
    write(EVENTS / "streak_arrow.svg", arrow_art(False))
    write(EVENTS / "streak_arrow_lit.svg", arrow_art(True))
    write(EVENTS / "streak_owl.svg", owl_art())


def winning_streak_dialog():
    w, h = 660, 920
    steps, arrows, fire = [], [], []
    for i, (n, x) in enumerate(((2, -200), (3, 0), (5, 200))):
        steps.append({"name": f"Step{i}", "rect": rect((0.5, 0.5), (180, 160), (x, 40)),
                      "components": [image(f"Textures/Events/streak_step_{n}")],
                      "children": [{"name": "Place", "rect": rect((0.5, 1), (100, 100), (0, 30))},
                                   {"name": "Label", "rect": rect((0.5, 0), (170, 40), (0, -26)),
                                    "components": [text(f"x{n}", 32, color="#7E3A06FF", outline=None)]}]})
        arrows.append({"name": f"Arrow{i}", "rect": rect((0.5, 0.5), (80, 80), (x, -130)),
                       "components": [image("Textures/Events/streak_arrow"),
                                      {"type": "TwoImageButton", "sprites": ["Textures/Events/streak_arrow", "Textures/Events/streak_arrow_lit"],
                                       "image": f"Panel/Arrow{i}"}]})
    for i, (x, y) in enumerate(((-255, -205), (255, -215), (-270, -300), (270, -290))):
        fire.append({"name": f"Fire{i}", "rect": rect((0.5, 0.5), (80, 80), (x, y)), "components": [image("Textures/Events/fire_bubble")]})
    body = [
        # The title picture keeps its own size; scaled so that the longest language fits the ribbon.
        ribbon_title({"name": "Title", "rect": dict(rect((0.5, 0.5), (420, 90), (0, 6)), scale=[0.62, 0.62, 1]),
                      "components": [image("", preserveAspect=True)]}),
        {"name": "Description", "rect": rect((0.5, 1), (560, 130), (0, -200)), "components": [text("", 36, color="#5A3A1EFF", outline=None, best=18)]},
        *steps, *arrows,
        {"name": "Owl", "active": False, "rect": rect((0.5, 0.5), (100, 100)), "components": [image("Textures/Events/streak_owl")]},
        {"name": "Fires", "rect": rect(stretch=True), "children": fire},
        {"name": "Sparkles", "rect": rect(stretch=True)},
        {"name": "Time", "rect": rect((0.5, 0), (560, 60), (0, 90)), "components": [text("", 36, color="#C0202AFF", outline=None, best=18)]},
        close_button(),
    ]
    return {"name": "WinningStreakDialog", "rect": rect(stretch=True),
            "components": [{"type": "WinningStreakDialog", "m_DestroyOnClose": True, "canClickButton": True,
                            "title": "Panel/Ribbon/Title", "description": "Panel/Description", "descriptionTime": "Panel/Time",
                            "owlPos": "Panel/Owl", "posObj": [f"Panel/Step{i}/Place" for i in range(3)],
                            "arrows": [f"Panel/Arrow{i}" for i in range(3)], "parents": ["Panel/Sparkles"],
                            "fireBubbles": [f"Panel/Fires/Fire{i}" for i in range(4)]}],
            "children": [SHADE, panel(w, h, body)]}


def main():
    write_art()
    write_event_art()
    write_streak_art()
    write(DIALOGS / "WinningStreakDialog.json", json.dumps(winning_streak_dialog(), indent=1) + "\n")
    write(DIALOGS / "ObstacleTipDialog.json", json.dumps(obstacle_tip_dialog(), indent=1) + "\n")
    write(TEMPLATE / "ObstacleTipItem.json", json.dumps(obstacle_tip_item(), indent=1) + "\n")
    write(DIALOGS / "GameHelpDialog.json", json.dumps(game_help_dialog(), indent=1) + "\n")
    write(DIALOGS / "PiggyLockedDialog.json", json.dumps(piggy_locked_dialog(), indent=1) + "\n")
