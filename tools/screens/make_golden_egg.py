"""Writes the golden-egg dialog: its template with nine eggs and the guide, the egg pictures and the three egg clips."""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "map"))
from make_map import DATA, DIALOGS, image, linear, radial, rect, star_points, svg, text, write  # noqa: E402

TEX = DATA / "Textures" / "GoldenEgg"
ANIM = DATA / "Animations" / "GoldenEgg"
EGG = "M 80 18 C 126 18 138 96 134 116 C 126 150 34 150 26 116 C 22 96 34 18 80 18 Z"
REWARDS = [("Coin", "UIRes/coin"), ("Bomb", "Art/Booster/icon_bomb_on"), ("Beam", "Art/Booster/icon_beam_on"),
           ("Hammer", "Textures/Pack/hammer"), ("Cash", "Textures/Map/cash")]
GOLD = radial("gold", [(0, "#fff8c8"), (0.5, "#ffd54a"), (1, "#d58a08")])


def shadow():
    return '  <ellipse cx="80" cy="172" rx="52" ry="10" fill="#000000" fill-opacity="0.25"/>\n'


def egg_art(tilt=0, cracks=0):
    body = shadow() + f'  <g transform="rotate({tilt} 80 160)">\n'
    body += f'    <path d="{EGG}" fill="url(#gold)" stroke="#8a5200" stroke-width="6"/>\n'
    body += '    <path d="M 36 90 L 54 76 L 70 92 L 88 76 L 106 92 L 124 78" fill="none" stroke="#c0392b" stroke-width="6" stroke-linejoin="round"/>\n'
    body += '    <ellipse cx="58" cy="48" rx="10" ry="18" fill="#ffffff" fill-opacity="0.65"/>\n'
    for x, y in ((96, 112), (60, 124), (110, 56)):
        body += f'    <polygon points="{star_points(x, y, 7, 3)}" fill="#fffbe0" fill-opacity="0.8"/>\n'
    if cracks >= 1:
        body += '    <path d="M 80 20 L 72 44 L 88 58 L 76 80" fill="none" stroke="#5a3000" stroke-width="5" stroke-linejoin="round" stroke-linecap="round"/>\n'
    if cracks >= 2:
        body += ('    <path d="M 76 80 L 96 96 L 84 118 M 88 58 L 112 64 M 72 44 L 48 56 L 40 78" fill="none" stroke="#5a3000" stroke-width="5" '
                 'stroke-linejoin="round" stroke-linecap="round"/>\n')
    body += '  </g>\n'
    return svg(160, 190, body, GOLD)


def shell_art():
    body = shadow()
    # The lower half with a jagged rim, two shards beside it.
    body += ('  <path d="M 28 104 L 44 88 L 58 104 L 72 86 L 88 104 L 102 88 L 118 104 L 132 90 C 138 120 126 152 80 152 C 34 152 22 122 28 104 Z" '
             'fill="url(#gold)" stroke="#8a5200" stroke-width="6" stroke-linejoin="round"/>\n')
    body += '  <path d="M 40 118 Q 80 136 120 118" fill="none" stroke="#ffffff" stroke-opacity="0.5" stroke-width="6" stroke-linecap="round"/>\n'
    body += '  <path d="M 14 150 L 26 130 L 38 150 Z" fill="url(#gold)" stroke="#8a5200" stroke-width="4" stroke-linejoin="round"/>\n'
    body += '  <path d="M 132 156 L 146 136 L 152 158 Z" fill="url(#gold)" stroke="#8a5200" stroke-width="4" stroke-linejoin="round"/>\n'
    return svg(160, 190, body, GOLD)


def glow_art():
    g = ('    <radialGradient id="glow" cx="50%" cy="50%" r="50%">\n'
         '      <stop offset="0" stop-color="#fff6b0"/>\n      <stop offset="0.55" stop-color="#ffd54a" stop-opacity="0.8"/>\n'
         '      <stop offset="1" stop-color="#ffd54a" stop-opacity="0"/>\n    </radialGradient>\n')
    body = '  <circle cx="120" cy="120" r="118" fill="url(#glow)"/>\n'
    for i in range(12):
        body += f'  <rect x="114" y="4" width="12" height="56" rx="6" fill="#fff6b0" fill-opacity="0.55" transform="rotate({i * 30} 120 120)"/>\n'
    return svg(240, 240, body, g)


def hand_art():
    g = linear("skin", [(0, "#ffe0c0"), (1, "#f0b080")])
    body = ('  <path d="M 30 10 C 42 10 44 18 44 28 L 44 62 L 80 66 C 96 68 100 78 98 92 L 92 130 C 90 140 82 146 70 146 L 44 146 '
            'C 32 146 24 140 20 128 L 8 86 C 6 76 14 70 22 76 L 20 78 L 18 28 C 18 18 20 10 30 10 Z" fill="url(#skin)" stroke="#6a3a10" '
            'stroke-width="6" stroke-linejoin="round"/>\n'
            '  <path d="M 56 64 L 56 88 M 72 66 L 72 90" stroke="#6a3a10" stroke-width="4" stroke-linecap="round"/>\n')
    return svg(110, 156, body, g)


def timer_art():
    g = linear("pill", [(0, "#7a3a9a"), (1, "#4a1a6a")])
    body = ('  <rect x="4" y="4" width="552" height="52" rx="26" fill="url(#pill)" stroke="#2a0a3a" stroke-width="5"/>\n'
            '  <rect x="20" y="10" width="520" height="12" rx="6" fill="#ffffff" fill-opacity="0.25"/>\n')
    return svg(560, 60, body, g)


def nest_art():
    g = linear("straw", [(0, "#e8b060"), (1, "#a06a20")])
    body = '  <ellipse cx="90" cy="44" rx="84" ry="30" fill="url(#straw)" stroke="#5a3410" stroke-width="5"/>\n'
    for x in range(20, 170, 22):
        body += f'  <path d="M {x} 30 Q {x + 12} 50 {x + 24} 36" fill="none" stroke="#f8d890" stroke-width="4" stroke-linecap="round"/>\n'
    return svg(180, 80, body, g)


def clip(frames, fps, loop, event=None):
    c = {"frames": [f"Textures/GoldenEgg/{f}" for f in frames], "fps": fps, "loop": loop}
    if event is not None:
        c["events"] = [{"frame": event, "method": "OnAnimationEventTrigger", "arg": ""}]
    return json.dumps(c) + "\n"


def egg_cell(n, x, y):
    icons = [{"name": name, "active": False, "rect": rect((0.5, 0.5), (96, 96), (0, 22)), "components": [image(sprite, preserveAspect=True)]}
             for name, sprite in REWARDS]
    icons.append({"name": "Value", "rect": rect((0.5, 0.5), (190, 56), (0, -48)),
                  "components": [text("", 40, color="#FFF7B8FF", outline="#7E3A06FF", font="Fonts/NumberFont", best=20)]})
    me = f"Panel/Eggs/Cell{n}/{n}"  # references go from the template's root
    return {"name": "Cell" + str(n), "rect": rect((0.5, 0.5), (190, 210), (x, y)),
            "children": [
                {"name": "Nest", "rect": rect((0.5, 0), (180, 80), (0, 34)), "components": [image("Textures/GoldenEgg/nest")]},
                {"name": str(n), "tag": "Button", "rect": rect((0.5, 0.5), (160, 190), (0, 6)),
                 "components": [image("Textures/GoldenEgg/egg", raycast=True),
                                {"type": "SpriteAnimator", "states": {s: f"Animations/GoldenEgg/{s}" for s in ("GoldenEgg1", "GoldenEgg2", "GoldenEgg3")}},
                                {"type": "AnimationEvent"},
                                {"type": "Button"},
                                {"type": "EggItem", "eggImage": me, "rewardObj": me + "/Reward", "rewardValueText": me + "/Reward/Value",
                                 "animator": me, "animEvent": me}],
                 "children": [{"name": "Reward", "active": False, "rect": rect((0.5, 0.5), (190, 190), (0, 0)), "children": icons}]}]}


def dialog():
    spots = [(x, y) for y in (200, 0, -200) for x in (-200, 0, 200)]
    cells = [egg_cell(i + 1, x, y) for i, (x, y) in enumerate(spots)]
    eggs_y = -125
    middle = -10 + eggs_y + 6  # the middle egg on the screen: the panel's, the grid's and its own offsets
    guide = {"name": "GuideMask", "active": False, "rect": rect(stretch=True),
             "components": [image("UIRes/white", raycast=True, color="#120C24E0"), {"type": "GuideMask"},
                            {"type": "Button", "onClickTargets": ["GuideMask"], "onClickMethods": ["HideMask"]}],
             "children": [
                 {"name": "Glow", "rect": rect((0.5, 0.5), (300, 300), (0, middle)), "components": [image("Textures/GoldenEgg/glow")]},
                 {"name": "Egg", "rect": rect((0.5, 0.5), (160, 190), (0, middle)), "components": [image("Textures/GoldenEgg/egg")]},
                 {"name": "Hand", "rect": rect((0.5, 0.5), (110, 156), (70, middle - 96)), "components": [image("Textures/GoldenEgg/hand")]},
                 # Over the hammers, clear of the eggs and the countdowns.
                 {"name": "Tip", "rect": rect((0.5, 0.5), (620, 110), (0, -525)), "components": [image("UIRes/panel", imageType="Sliced", color="#FFF3DCFF")],
                  "children": [{"name": "Text", "rect": rect((0.5, 0.5), (580, 96), (0, 0)),
                                "components": [dict(text("", 35, color="#5A3A1EFF", outline=None), horizontalOverflow="Wrap")]}]}]}
    comp = {"type": "GoldenEggDialog", "m_DestroyOnClose": True, "canClickButton": True,
            "title": "Panel/Ribbon/Title", "descriptionTitle": "Panel/RewardTitle", "descriptionText": "Panel/Description",
            "eventTimerText": "Panel/EventTimer/Text", "refreshTimerText": "Panel/RefreshTimer/Text",
            "hammerCountText": "Panel/Hammers/Text", "tipText": "GuideMask/Tip/Text", "eggParent": "Panel/Eggs",
            "guideMask": "GuideMask", "firstHitObj": "Panel/Eggs/Cell5/5"}
    timer = lambda name, y: {"name": name, "rect": rect((0.5, 0.5), (560, 60), (0, y)), "components": [image("Textures/GoldenEgg/timer")],
                             "children": [{"name": "Text", "rect": rect((0.5, 0.5), (530, 50), (0, 0)), "components": [text("", 36, best=20)]}]}
    return {
        "name": "GoldenEggDialog", "rect": rect(stretch=True), "components": [comp],
        "children": [
            {"name": "Shade", "rect": rect(stretch=True), "components": [image("UIRes/white", raycast=True, color="#00000099")]},
            {"name": "Panel", "rect": rect((0.5, 0.5), (680, 1140), (0, -10)), "components": [image("UIRes/panel", imageType="Sliced")],
             "children": [
                 {"name": "Ribbon", "rect": rect((0.5, 1), (580, 140), (0, -40)), "components": [image("Textures/Map/title_ribbon")],
                  "children": [{"name": "Title", "rect": rect((0.5, 0.5), (440, 84), (0, 8)), "components": [image("", preserveAspect=True)]}]},
                 {"name": "RewardTitle", "rect": rect((0.5, 0.5), (360, 56), (0, 412)), "components": [image("", preserveAspect=True)]},
                 {"name": "Description", "rect": rect((0.5, 0.5), (600, 80), (0, 350)),
                  "components": [dict(text("", 30, color="#5A3A1EFF", outline=None, best=18), horizontalOverflow="Wrap")]},
                 timer("EventTimer", 282), timer("RefreshTimer", 218),
                 {"name": "Eggs", "rect": rect((0.5, 0.5), (620, 620), (0, eggs_y)), "children": cells},
                 {"name": "Hammers", "rect": rect((0.5, 0), (260, 100), (0, 40)), "components": [image("UIRes/panel", imageType="Sliced", color="#FFE8B0FF")],
                  "children": [{"name": "Icon", "rect": rect((0, 0.5), (84, 84), (56, 0)), "components": [image("Textures/Pack/hammer", preserveAspect=True)]},
                               {"name": "Text", "rect": rect((1, 0.5), (140, 70), (-84, 0)),
                                "components": [text("0", 48, color="#FFF7B8FF", outline="#7E3A06FF", font="Fonts/NumberFont", best=20)]}]},
                 {"name": "Exit", "tag": "Button", "rect": rect((1, 1), (84, 84), (-18, -18)),
                  "components": [image("Textures/Map/close", raycast=True), {"type": "Button"}]}]},
            guide],
    }


def main():
    write(TEX / "egg.svg", egg_art())
    write(TEX / "egg_left.svg", egg_art(-6))
    write(TEX / "egg_right.svg", egg_art(6))
    write(TEX / "crack_1.svg", egg_art(0, 1))
    write(TEX / "crack_2.svg", egg_art(0, 2))
    write(TEX / "shell.svg", shell_art())
    write(TEX / "glow.svg", glow_art())
    write(TEX / "hand.svg", hand_art())
    write(TEX / "timer.svg", timer_art())
    write(TEX / "nest.svg", nest_art())
    write(ANIM / "GoldenEgg1.json", clip(["egg", "egg", "egg_left", "egg", "egg_right", "egg", "egg", "egg"], 6, True))
    # The break: two cracks, then the shell; the reward is paid when the second crack shows.
    write(ANIM / "GoldenEgg2.json", clip(["crack_1", "crack_1", "crack_2", "crack_2", "shell"], 10, False, event=2))
    write(ANIM / "GoldenEgg3.json", clip(["shell"], 1, False))
    write(DIALOGS / "GoldenEggDialog.json", json.dumps(dialog(), indent=1) + "\n")


if __name__ == "__main__":
    main()
