"""Writes the power-ball lottery's art and templates: number balls (free, chosen, taken, red, matched),
drum balls and digits, the round drum with its edge cage, the reveal and chute clips, the map panel
and the four dialogs (pick, status, prize table, draw). Run by hand; deterministic."""
import json
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "map"))
from make_map import DATA, DIALOGS, image, linear, radial, rect, star_points, svg, text, write  # noqa: E402

TEX = DATA / "Textures" / "PowerBall"
ANIM = DATA / "Animations" / "PowerBall"
PREFAB_MAP = DATA / "Layers" / "Prefab" / "Map"
T = "Textures/PowerBall/"
OUT = "#3a2410"
DRUM_R = 170          # drum radius (reference pixels)
BALL_R = 19           # drum ball radius
DRUM_BALLS = 25
DARK = "#3A2410FF"

# Seven-segment digits drawn as paths (nanosvg draws no text): segments a..g.
SEGMENTS = {"0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd", "6": "afgedc", "7": "abc", "8": "abcdefg", "9": "abcfgd"}


def digit_art(d, color="#2a1a0a"):
    w, h, t = 40, 64, 9
    seg = {"a": (8, 6, 32, 6), "b": (34, 8, 34, 30), "c": (34, 34, 34, 56), "d": (8, 58, 32, 58),
           "e": (6, 34, 6, 56), "f": (6, 8, 6, 30), "g": (8, 32, 32, 32)}
    body = ""
    for s in SEGMENTS[d]:
        x1, y1, x2, y2 = seg[s]
        body += f'  <line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{color}" stroke-width="{t}" stroke-linecap="round"/>\n'
    return svg(w, h, body)


def ball_art(top, bottom, rim, ring=None, star=False):
    g = radial("b", [(0, "#ffffff"), (0.35, top), (1, bottom)], cx="38%", cy="32%", r="70%")
    body = (f'  <circle cx="50" cy="50" r="44" fill="url(#b)" stroke="{rim}" stroke-width="6"/>\n'
            '  <circle cx="50" cy="50" r="27" fill="#ffffff" fill-opacity="0.92"/>\n'
            '  <path d="M 26 30 Q 36 16 54 16" fill="none" stroke="#ffffff" stroke-opacity="0.8" stroke-width="6" stroke-linecap="round"/>\n')
    if ring:
        body += f'  <circle cx="50" cy="50" r="47" fill="none" stroke="{ring}" stroke-width="5"/>\n'
    if star:
        body += f'  <polygon points="{star_points(80, 20, 16, 7)}" fill="#ffe45a" stroke="#8a5a00" stroke-width="3"/>\n'
    return svg(100, 100, body, g)


def drum_art():
    s = 2 * DRUM_R + 24
    c = s / 2
    g = radial("glass", [(0, "#eaf6ff"), (0.8, "#bfe0f8"), (1, "#7fb6e0")], cx="40%", cy="35%", r="70%")
    body = (f'  <circle cx="{c}" cy="{c}" r="{DRUM_R}" fill="url(#glass)" fill-opacity="0.55" stroke="#1f5a9a" stroke-width="10"/>\n'
            f'  <circle cx="{c}" cy="{c}" r="{DRUM_R - 12}" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="4"/>\n')
    for i in range(12):
        a = math.radians(i * 30)
        body += (f'  <line x1="{c + (DRUM_R - 6) * math.cos(a):.1f}" y1="{c + (DRUM_R - 6) * math.sin(a):.1f}" '
                 f'x2="{c + (DRUM_R + 6) * math.cos(a):.1f}" y2="{c + (DRUM_R + 6) * math.sin(a):.1f}" stroke="#ffd04a" stroke-width="8" stroke-linecap="round"/>\n')
    body += f'  <path d="M {c - 60} {c - DRUM_R + 30} Q {c - 20} {c - DRUM_R + 10} {c + 30} {c - DRUM_R + 22}" fill="none" stroke="#ffffff" stroke-opacity="0.85" stroke-width="10" stroke-linecap="round"/>\n'
    return svg(int(s), int(s), body, g)


def stand_art():
    g = linear("st", [(0, "#ffb347"), (1, "#c0500a")])
    body = ('  <path d="M 40 10 L 260 10 L 290 110 L 10 110 Z" fill="url(#st)" stroke="#5a2000" stroke-width="6" stroke-linejoin="round"/>\n'
            '  <rect x="30" y="96" width="240" height="20" rx="8" fill="#8a3a10"/>\n')
    return svg(300, 120, body, g)


def cover_art(frame):
    """The reveal cover over the winning row: six rolling balls with '?' marks, the lit one moving."""
    body = '  <rect x="4" y="4" width="592" height="92" rx="46" fill="#1f3a6a" stroke="#0b1f3f" stroke-width="6"/>\n'
    for i in range(6):
        lit = i == frame % 6
        fill = "#ffe45a" if lit else ("#e8262e" if i == 5 else "#ffffff")
        body += f'  <circle cx="{55 + i * 98}" cy="50" r="36" fill="{fill}" stroke="#0b1f3f" stroke-width="4"/>\n'
        body += (f'  <path d="M {45 + i * 98} 40 Q {45 + i * 98} 28 {55 + i * 98} 28 Q {67 + i * 98} 28 {67 + i * 98} 40 '
                 f'Q {67 + i * 98} 48 {55 + i * 98} 52 L {55 + i * 98} 58" fill="none" stroke="#3a2410" stroke-width="6" stroke-linecap="round"/>\n'
                 f'  <circle cx="{55 + i * 98}" cy="68" r="4" fill="#3a2410"/>\n')
    return svg(600, 100, body)


def clear_art():
    return svg(8, 8, "")


def chute_art(frame):
    """The chute under the drum: balls roll out one by one; frame n shows n balls out (the 6th red)."""
    body = ('  <path d="M 10 20 Q 150 90 290 40" fill="none" stroke="#8a3a10" stroke-width="34" stroke-linecap="round"/>\n'
            '  <path d="M 10 20 Q 150 90 290 40" fill="none" stroke="#ffb347" stroke-width="22" stroke-linecap="round"/>\n')
    for i in range(min(frame, 6)):
        x = 30 + i * 46
        y = 20 + 70 * (x / 300) * (1 - x / 300) * 2 + 8
        fill = "#e8262e" if i == 5 else "#ffffff"
        body += f'  <circle cx="{x}" cy="{y:.1f}" r="15" fill="{fill}" stroke="#3a2410" stroke-width="4"/>\n'
    return svg(300, 110, body)


def panel_bg_art():
    g = linear("p", [(0, "#3a7be0"), (1, "#1a3f8a")])
    body = ('  <rect x="4" y="4" width="142" height="182" rx="24" fill="url(#p)" stroke="#0b1f3f" stroke-width="6"/>\n'
            '  <rect x="16" y="12" width="118" height="16" rx="8" fill="#ffffff" fill-opacity="0.25"/>\n')
    return svg(150, 190, body, g)


def ticket_art():
    g = linear("t", [(0, "#ffe45a"), (1, "#e8900c")])
    body = ('  <path d="M 6 16 L 94 16 L 94 36 Q 84 44 94 52 L 94 72 L 6 72 L 6 52 Q 16 44 6 36 Z" fill="url(#t)" stroke="#7a3a00" stroke-width="5" stroke-linejoin="round"/>\n'
            '  <circle cx="36" cy="44" r="12" fill="#ffffff" stroke="#7a3a00" stroke-width="3"/>\n'
            '  <circle cx="66" cy="44" r="12" fill="#e8262e" stroke="#7a3a00" stroke-width="3"/>\n')
    return svg(100, 88, body, g)


def button(name, size, pos, label_path=None, label="", anchor=(0.5, 0.5), sprite="UIRes/button_green"):
    children = []
    if label_path is not None:
        children.append({"name": "Text", "rect": rect(stretch=True), "components": [text(label, 44, best=20)]})
    return {"name": name, "tag": "Button", "rect": rect(anchor, size, pos),
            "components": [image(sprite, raycast=True, imageType="Sliced"), {"type": "Button"}], "children": children}


def close_button():
    return {"name": "Exit", "tag": "Button", "rect": rect((1, 1), (84, 84), (-20, -20)),
            "components": [image("Textures/Map/close", raycast=True), {"type": "Button"}]}


def ball_item(name, x, red=False, size=70):
    sprite = T + ("ball_red" if red else "ball_white")
    return {"name": name, "rect": rect((0.5, 0.5), (size, size), (x, 0)), "components": [{"type": "BallItem"}],
            "children": [{"name": "Ball", "rect": rect(stretch=True), "children": [
                {"name": "Image", "rect": rect(stretch=True), "components": [image(sprite)]},
                {"name": "Text", "rect": rect(stretch=True), "components": [text("", int(size * 0.45), color="#2A1A0AFF", outline=None)]}]}]}


def ball_panel(name, pos, spacing=84, size=70, width=540):
    start = -spacing * 2.5
    return {"name": name, "rect": rect((0.5, 0.5), (width, size + 10), pos), "components": [{"type": "BallPanel"}],
            "children": [ball_item(f"Ball{i}", start + i * spacing, red=i == 5, size=size) for i in range(6)]}


def label(name, pos, size, t, fs, color="#5A3A1EFF", outline=None, anchor=(0.5, 0.5), best=18):
    return {"name": name, "rect": rect(anchor, size, pos), "components": [text(t, fs, color=color, outline=outline, best=best)]}


def dialog_root(name, comp, panel_children, size=(660, 960)):
    return {"name": name, "rect": rect(stretch=True), "components": [comp],
            "children": [{"name": "Shade", "rect": rect(stretch=True), "components": [image("", raycast=True, color="#00000099")]},
                         {"name": "Panel", "rect": rect((0.5, 0.5), size, (0, 0)), "components": [image("UIRes/panel", imageType="Sliced")],
                          "children": panel_children}]}


def title_block():
    return {"name": "Ribbon", "rect": rect((0.5, 1), (560, 130), (0, -60)), "components": [image("Textures/Map/title_ribbon")],
            "children": [{"name": "Title", "rect": rect((0.5, 0.5), (440, 80), (0, 6)), "components": [image("", preserveAspect=True)]}]}


def choose_dialog():
    buttons = []
    cols = 7
    for n in range(49):
        r, c = divmod(n, cols)
        buttons.append({"name": str(n), "tag": "Button", "rect": rect((0.5, 0.5), (72, 72), (-234 + c * 78, 0 - r * 78)),
                        "components": [image(T + "pick_free", raycast=True), {"type": "Button"}],
                        "children": [{"name": "Num", "rect": rect(stretch=True), "components": [text(str(n), 30, color="#2A1A0AFF", outline=None)]}]})
    children = [
        title_block(),
        label("Description", (0, -150), (580, 60), "", 30, anchor=(0.5, 1)),
        {"name": "Numbers", "rect": rect((0.5, 1), (560, 560), (0, -480)), "children": buttons},
        label("YourNum", (0, 250), (560, 40), "", 30, anchor=(0.5, 0)),
        dict(ball_panel("UserNums", (0, 0), spacing=78, size=62), rect=rect((0.5, 0), (540, 72), (0, 190))),
        button("OK", (280, 100), (0, 70), label_path="Text", anchor=(0.5, 0)),
        close_button(),
    ]
    comp = {"type": "PowerBallChooseDialog", "canClickButton": True, "title": "Panel/Ribbon/Title", "descriptionText": "Panel/Description",
            "userNumText": "Panel/YourNum", "pickText": "Panel/OK/Text", "userNumPanel": "Panel/UserNums", "numParent": "Panel/Numbers",
            "ballIcons": [T + "pick_free", T + "pick_chosen", T + "pick_taken", T + "pick_red"]}
    # The number grid hangs from the top: shift rows into the panel.
    for b in buttons:
        b["rect"]["position"][1] -= 40
        b["rect"]["anchorMin"] = b["rect"]["anchorMax"] = [0.5, 1]
    return dialog_root("PowerBallChooseDialog", comp, children, size=(660, 1060))


def status_dialog():
    children = [
        title_block(),
        label("Description", (0, -150), (580, 50), "", 36, anchor=(0.5, 1)),
        {"name": "Timer", "rect": rect((0.5, 1), (360, 70), (0, -210)), "components": [image("UIRes/panel", imageType="Sliced", color="#1F3A6AFF")],
         "children": [label("Text", (0, 0), (340, 60), " 00:00:00 ", 40, color="#FFFFFFFF", outline="#0B1F3FFF")]},
        label("YourNum", (0, -300), (560, 44), "", 32, anchor=(0.5, 1)),
        ball_panel("UserNums", (0, 10), size=72),
        label("UserTip", (0, -60), (580, 60), "", 28, color="#C0202AFF"),
        label("WinningNum", (0, 300), (580, 44), "", 36, anchor=(0.5, 0)),
        dict(ball_panel("WinningNums", (0, 0), size=72), rect=rect((0.5, 0), (540, 82), (0, 250))),
        button("OK", (280, 100), (-120, 70), label_path="Text", anchor=(0.5, 0)),
        {"name": "Tip", "tag": "Button", "rect": rect((0.5, 0), (110, 100), (160, 70)),
         "components": [image(T + "ticket", raycast=True, preserveAspect=True), {"type": "Button"}]},
        close_button(),
    ]
    comp = {"type": "PowerBallDialog", "canClickButton": True, "title": "Panel/Ribbon/Title", "descriptionText": "Panel/Description",
            "eventTimerText": "Panel/Timer/Text", "winningNumText": "Panel/WinningNum", "winningNumPanel": "Panel/WinningNums",
            "userNumText": "Panel/YourNum", "userNumPanel": "Panel/UserNums", "userNumTipText": "Panel/UserTip", "okText": "Panel/OK/Text"}
    return dialog_root("PowerBallDialog", comp, children, size=(660, 900))


def tip_row(i, arabic):
    # Arabic: the prize on the left, the match text on the right.
    mx, rx = (130, -150) if arabic else (-130, 150)
    align_m = "MiddleRight" if arabic else "MiddleLeft"
    reward = {0: "+100", 1: "+1"}.get(i, "")
    prize_icon = {0: "UIRes/coin", 1: "Art/Booster/icon_bomb_on"}.get(i)
    row = {"name": f"Row{i}", "rect": rect((0.5, 1), (560, 84), (0, -42 - i * 92)), "components": [image("UIRes/panel", imageType="Sliced", color="#FFF3DCFF"), {"type": "PowerBallTipItem"}],
           "children": [{"name": "Match", "rect": rect((0.5, 0.5), (300, 70), (mx, 0)),
                         "components": [dict(text("", 32, color="#5A3A1EFF", outline=None, best=18), alignment=align_m)]},
                        {"name": "Reward", "rect": rect((0.5, 0.5), (230, 70), (rx, 0)),
                         "components": [text(reward, 36, color="#1F5A1CFF", outline=None, best=18)]}]}
    if prize_icon:
        row["children"].append({"name": "Icon", "rect": rect((0.5, 0.5), (56, 56), (rx + (70 if not arabic else -70), 0)), "components": [image(prize_icon, preserveAspect=True)]})
    return row


def tip_dialog():
    groups = []
    for g, arabic in enumerate((False, True)):
        groups.append({"name": f"Group{g}", "active": not arabic, "rect": rect((0.5, 1), (560, 560), (0, -500)), "children": [tip_row(i, arabic) for i in range(6)]})
    children = [title_block(), label("Description", (0, -160), (580, 80), "", 33, anchor=(0.5, 1))] + groups + [close_button()]
    comp = {"type": "PowerBallTipDialog", "canClickButton": True, "title": "Panel/Ribbon/Title", "descriptionText": "Panel/Description",
            "group": ["Panel/Group0", "Panel/Group1"]}
    return dialog_root("PowerBallTipDialog", comp, children, size=(640, 880))


def drum_ball(i):
    a = i * 2.399963  # golden-angle spiral fills the lower drum
    r = 22 + 120 * math.sqrt((i + 0.5) / DRUM_BALLS)
    x, y = r * math.cos(a), -abs(r * math.sin(a)) * 0.6 - 20
    digit = lambda n, dx: {"name": f"D{n}", "rect": rect((0.5, 0.5), (14, 22), (dx, 0)), "components": [image(T + "digit_0")]}  # noqa: E731
    return {"name": f"Ball{i}", "rect": rect((0.5, 0.5), (2 * BALL_R, 2 * BALL_R), (round(x, 1), round(y, 1))),
            "components": [image(T + "drum_ball"), {"type": "CircleCollider2D", "radius": BALL_R},
                           {"type": "Rigidbody2D", "gravityScale": 80, "mass": 1, "angularDrag": 0.5}, {"type": "PhysicsBall"}],
            "children": [{"name": "Num1", "rect": rect(stretch=True), "children": [digit(0, 0)]},
                         {"name": "Num2", "active": False, "rect": rect(stretch=True), "children": [digit(0, -7), digit(1, 7)]}]}


def cage_points(n=36):
    return [[round(DRUM_R * math.cos(2 * math.pi * k / n), 2), round(DRUM_R * math.sin(2 * math.pi * k / n), 2)] for k in range(n + 1)]


def draw_dialog():
    drum = {"name": "Drum", "rect": rect((0.5, 1), (2 * DRUM_R + 24, 2 * DRUM_R + 24), (0, -360)),
            "components": [image(T + "drum"), {"type": "Rigidbody2D", "bodyType": 1}, {"type": "EdgeCollider2D", "points": cage_points()},
                           {"type": "BallContainerMove", "speed": 40}],
            "children": [{"name": "Balls", "rect": rect(stretch=True), "children": [drum_ball(i) for i in range(DRUM_BALLS)]}]}
    nums = {"name": "NumAnim", "active": False, "rect": rect((0.5, 0), (560, 94), (0, 322)),
            "components": [image(T + "cover_0"), {"type": "SpriteAnimator", "states": {f"Nums{k}": f"Animations/PowerBall/Nums{k}" for k in (1, 2, 3)}},
                           {"type": "AnimationEvent"}]}
    chute = {"name": "Chute", "active": False, "rect": rect((0.5, 1), (300, 110), (0, -650)),
             "components": [image(T + "chute_0"), {"type": "SpriteAnimator", "states": {"Snake": "Animations/PowerBall/Snake"}, "defaultState": "Snake"},
                            {"type": "AnimationEvent"}]}
    children = [
        title_block(),
        {"name": "Stand", "rect": rect((0.5, 1), (300, 120), (0, -540)), "components": [image(T + "stand")]},
        drum, chute,
        label("JackPot", (-150, -150), (240, 44), "", 32, color="#C0202AFF", anchor=(0.5, 1)),
        label("Money", (-150, -196), (240, 56), "", 44, color="#1F5A1CFF", anchor=(0.5, 1)),
        label("JackPotTip", (170, -190), (260, 90), "", 26, anchor=(0.5, 1)),
        label("WinningNum", (0, 385), (580, 40), "", 32, anchor=(0.5, 0)),
        dict(ball_panel("WinningNums", (0, 0), size=72), rect=rect((0.5, 0), (540, 82), (0, 322))),
        nums,
        label("YourNum", (0, 255), (580, 40), "", 32, anchor=(0.5, 0)),
        dict(ball_panel("UserNums", (0, 0), size=72), rect=rect((0.5, 0), (540, 82), (0, 190))),
        button("OK", (260, 96), (0, 50), label_path="Text", label="OK", anchor=(0.5, 0)),
        close_button(),
    ]
    comp = {"type": "PowerBallDrawDialog", "canClickButton": True, "title": "Panel/Ribbon/Title", "winningNumText": "Panel/WinningNum",
            "winningNumPanel": "Panel/WinningNums", "userNumText": "Panel/YourNum", "userNumPanel": "Panel/UserNums", "jackPotText": "Panel/JackPot",
            "moneyText": "Panel/Money", "jackPotTipText": "Panel/JackPotTip", "ballsParent": "Panel/Drum/Balls",
            "numIcons": [T + f"digit_{d}" for d in range(10)], "ballFlagIcon": T + "ball_flag", "lastBallIcon": T + "drum_ball_red",
            "numAnimationEvent": "Panel/NumAnim", "snakeAnimationEvent": "Panel/Chute", "exitBtn": "Panel/Exit", "moveController": "Panel/Drum"}
    return dialog_root("PowerBallDrawDialog", comp, children, size=(660, 1120))


def panel():
    """The map panel in the right edge's event column (150 wide), one view per state."""
    white = dict(color="#FFFFFFFF", outline="#0B1F3FFF")
    views = [
        {"name": "Start", "rect": rect(stretch=True), "children": [label("UnlockTip", (0, -10), (136, 80), "", 22, best=12, **white)]},
        {"name": "Choose", "active": False, "rect": rect(stretch=True), "children": [
            dict(ball_panel("Balls", (0, 0), spacing=23, size=22, width=140), rect=rect((0.5, 0.5), (140, 26), (0, 14))),
            label("ChooseTip", (0, -20), (140, 44), "", 30, best=10, **white)]},
        {"name": "Wait", "active": False, "rect": rect(stretch=True), "children": [
            label("CountDownTip", (0, -6), (136, 50), "", 24, best=12, **white)]},
        {"name": "Draw", "active": False, "rect": rect(stretch=True), "children": [
            label("DrawTip1", (0, 10), (140, 40), "", 20, best=10, color="#FFE45AFF", outline="#0B1F3FFF"),
            label("DrawTip2", (0, -30), (136, 40), "", 24, best=12, color="#FFFFFFFF", outline="#1F5A1CFF")]},
    ]
    return {"name": "PowerBall", "active": False, "rect": rect((0.5, 1), (150, 190), (0, -600)),
            "components": [image(T + "panel_bg", raycast=True), {"type": "Button"}, {"type": "MapButton", "m_Orientation": 0},
                           {"type": "PowerBallPanel", "itemParent": "Views", "unlockTip": "Views/Start/UnlockTip",
                            "chooseTip": "Views/Choose/ChooseTip", "ballPanel": "Views/Choose/Balls",
                            "CountDownTip": "Views/Wait/CountDownTip", "CountDownTimer": "Timer",
                            "DrawTip1": "Views/Draw/DrawTip1", "DrawTip2": "Views/Draw/DrawTip2"}],
            "children": [{"name": "Icon", "rect": rect((0.5, 1), (76, 66), (0, -30)), "components": [image(T + "ticket", preserveAspect=True)]},
                         {"name": "Views", "rect": rect((0.5, 0.5), (150, 110), (0, -20)), "children": views},
                         label("Timer", (0, 18), (140, 30), " 00:00:00 ", 22, best=12, anchor=(0.5, 0), **white)]}


def clips():
    # Reveal: 20 frames at 2 fps (10 s), the cover rolling, cleared on the last frame with its event.
    for k, step in ((1, 1), (2, 5), (3, 2)):
        frames = [T + f"cover_{(i * step) % 6}" for i in range(19)] + [T + "clear"]
        write(ANIM / f"Nums{k}.json", json.dumps({"frames": frames, "fps": 2, "loop": False,
                                                  "events": [{"frame": 19, "method": "OnAnimationEventTrigger", "arg": ""}]}) + "\n")
    # Chute: a ball out every 1.5 s; the red (last) one at 7.5 s calls the event.
    frames = [T + f"chute_{min(i // 3, 6)}" for i in range(21)]
    write(ANIM / "Snake.json", json.dumps({"frames": frames, "fps": 2, "loop": False,
                                           "events": [{"frame": 15, "method": "OnAnimationEventTrigger", "arg": ""}]}) + "\n")


def main():
    for d in "0123456789":
        write(TEX / f"digit_{d}.svg", digit_art(d))
    write(TEX / "ball_white.svg", ball_art("#ffffff", "#c8d4e4", "#3a4a6a"))
    write(TEX / "ball_red.svg", ball_art("#ff7a6a", "#c0202a", "#5a0010"))
    write(TEX / "ball_flag.svg", ball_art("#fff39a", "#e8a417", "#7a4a00", ring="#ffffff", star=True))
    write(TEX / "pick_free.svg", ball_art("#ffffff", "#c8d4e4", "#3a4a6a"))
    write(TEX / "pick_chosen.svg", ball_art("#b8ff9a", "#3fae2a", "#1f5a1c", ring="#ffe45a"))
    write(TEX / "pick_taken.svg", ball_art("#b0b0b8", "#6a6a78", "#3a3a44"))
    write(TEX / "pick_red.svg", ball_art("#ff9a8a", "#d0302a", "#5a0010"))
    write(TEX / "drum_ball.svg", ball_art("#ffffff", "#d8e0ee", "#3a4a6a"))
    write(TEX / "drum_ball_red.svg", ball_art("#ff7a6a", "#c0202a", "#5a0010"))
    write(TEX / "drum.svg", drum_art())
    write(TEX / "stand.svg", stand_art())
    write(TEX / "panel_bg.svg", panel_bg_art())
    write(TEX / "ticket.svg", ticket_art())
    write(TEX / "clear.svg", clear_art())
    for f in range(6):
        write(TEX / f"cover_{f}.svg", cover_art(f))
    for f in range(7):
        write(TEX / f"chute_{f}.svg", chute_art(f))
    clips()
    write(DIALOGS / "PowerBallChooseDialog.json", json.dumps(choose_dialog(), indent=1) + "\n")
    write(DIALOGS / "PowerBallDialog.json", json.dumps(status_dialog(), indent=1) + "\n")
    write(DIALOGS / "PowerBallTipDialog.json", json.dumps(tip_dialog(), indent=1) + "\n")
    write(DIALOGS / "PowerBallDrawDialog.json", json.dumps(draw_dialog(), indent=1) + "\n")
    write(PREFAB_MAP / "PowerBallPanel.json", json.dumps(panel(), indent=1) + "\n")


if __name__ == "__main__":
    main()
