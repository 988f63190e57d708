"""Writes the skill screen and the skill discount's promotion: their templates and pictures.

Run by hand after changing the layout: python3 tools/screens/make_skill.py
"""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "map"))
from make_map import DATA, DIALOGS, OUT, image, linear, radial, rect, star_points, svg, text, write  # noqa: E402

TEX = DATA / "Textures" / "Skill"
BROWN = "#5A3A1EFF"
ROW = (620, 236)


# ---------------------------------------------------------------- pictures

def skill_art(kind):
    """The three skill bubbles: two-colour, lightning, black hole."""
    if kind == "bicolor":
        g = linear("a", [(0, "#ff7a7a"), (1, "#d0202a")]) + linear("b", [(0, "#7ac8ff"), (1, "#1f60d0")])
        body = ('  <path d="M 80 8 A 72 72 0 0 0 80 152 Z" fill="url(#a)"/>\n'
                '  <path d="M 80 8 A 72 72 0 0 1 80 152 Z" fill="url(#b)"/>\n')
    elif kind == "lightning":
        g = radial("a", [(0, "#fff7a0"), (0.6, "#ffcf2a"), (1, "#e08a00")])
        body = ('  <circle cx="80" cy="80" r="72" fill="url(#a)"/>\n'
                '  <path d="M 92 22 L 50 88 L 78 88 L 64 140 L 112 68 L 84 68 Z" fill="#ffffff" stroke="#b05a00" stroke-width="5" stroke-linejoin="round"/>\n')
    else:
        g = radial("a", [(0, "#000000"), (0.45, "#3a0a6a"), (1, "#b04aff")])
        body = '  <circle cx="80" cy="80" r="72" fill="url(#a)"/>\n'
        for i in range(3):
            r = 56 - i * 16
            body += f'  <path d="M {80 - r} 80 A {r} {r * 0.7:.0f} 0 0 1 {80 + r} 80" fill="none" stroke="#e0b0ff" stroke-opacity="0.7" stroke-width="5" stroke-linecap="round" transform="rotate({i * 60} 80 80)"/>\n'
    body += (f'  <circle cx="80" cy="80" r="72" fill="none" stroke="{OUT}" stroke-width="6"/>\n'
             '  <ellipse cx="58" cy="46" rx="22" ry="12" fill="#ffffff" fill-opacity="0.55" transform="rotate(-30 58 46)"/>\n')
    return svg(160, 160, body, g)


def launcher_art(skin):
    """The launcher skins: two bubbles, three bubbles, the rainbow."""
    g = linear("base", [(0, "#9ad8ff"), (1, "#2a78c8")])
    body = f'  <path d="M 20 150 Q 80 96 140 150 Z" fill="url(#base)" stroke="{OUT}" stroke-width="6" stroke-linejoin="round"/>\n'
    cols = {1: ["#ff5a5a", "#4aa0ff"], 2: ["#ff5a5a", "#4aa0ff", "#5ac84a"], 3: None}[skin]
    if cols is None:
        for i, c in enumerate(["#ff4a4a", "#ff9a2a", "#ffe45a", "#5ac84a", "#4aa0ff", "#a04aff"]):
            body += f'  <path d="M {30 + i * 6} 110 A {50 - i * 6} {50 - i * 6} 0 0 1 {130 - i * 6} 110" fill="none" stroke="{c}" stroke-width="7"/>\n'
        body += f'  <circle cx="80" cy="100" r="20" fill="#ffffff" stroke="{OUT}" stroke-width="5"/>\n'
    else:
        xs = [60, 100] if len(cols) == 2 else [44, 80, 116]
        for x, c in zip(xs, cols):
            body += (f'  <circle cx="{x}" cy="96" r="20" fill="{c}" stroke="{OUT}" stroke-width="5"/>\n'
                     f'  <circle cx="{x - 6}" cy="89" r="6" fill="#ffffff" fill-opacity="0.6"/>\n')
    return svg(160, 160, body, g)


def card_art():
    g = linear("card", [(0, "#fff7e0"), (1, "#f2d8a8")])
    body = (f'  <rect x="5" y="5" width="{ROW[0] - 10}" height="{ROW[1] - 10}" rx="26" fill="url(#card)" stroke="#b07a3a" stroke-width="6"/>\n'
            f'  <rect x="22" y="16" width="{ROW[0] - 44}" height="18" rx="9" fill="#ffffff" fill-opacity="0.6"/>\n')
    return svg(*ROW, body, g)


def tab_art(on):
    top, bottom = ("#ffe08a", "#f0a020") if on else ("#c9b79a", "#9a8466")
    g = linear("tab", [(0, top), (1, bottom)])
    body = (f'  <path d="M 8 86 L 8 28 Q 8 8 28 8 L 252 8 Q 272 8 272 28 L 272 86 Z" fill="url(#tab)" stroke="{OUT}" stroke-width="6" stroke-linejoin="round"/>\n'
            '  <rect x="24" y="16" width="232" height="14" rx="7" fill="#ffffff" fill-opacity="0.4"/>\n')
    return svg(280, 90, body, g)


def grey_button_art():
    g = linear("grey", [(0, "#d8d8d8"), (1, "#8a8a8a")])
    body = ('  <rect x="4" y="4" width="152" height="92" rx="26" fill="url(#grey)" stroke="#4a4a4a" stroke-width="6"/>\n'
            '  <rect x="18" y="12" width="124" height="20" rx="10" fill="#ffffff" fill-opacity="0.45"/>\n')
    return svg(160, 100, body, g)


def arrow_art():
    body = '  <path d="M 6 22 L 34 22 L 34 10 L 56 30 L 34 50 L 34 38 L 6 38 Z" fill="#5ac84a" stroke="#1f5a1c" stroke-width="4" stroke-linejoin="round"/>\n'
    return svg(62, 60, body)


def strike_art():
    body = '  <path d="M 4 26 L 96 8" stroke="#d0202a" stroke-width="6" stroke-linecap="round"/>\n'
    return svg(100, 34, body)


def badge_art():
    g = radial("red", [(0, "#ff8a6a"), (1, "#c0202a")])
    body = (f'  <polygon points="{star_points(90, 90, 86, 70, 14)}" fill="url(#red)" stroke="#5a0010" stroke-width="5" stroke-linejoin="round"/>\n')
    return svg(180, 180, body, g)


def spark_art():
    body = f'  <polygon points="{star_points(16, 16, 15, 5, 4)}" fill="#ffffff"/>\n'
    return svg(32, 32, body)


# ---------------------------------------------------------------- templates

def t(name, size, pos, value, fs, anchor=(0.5, 0.5), color=BROWN, outline=None, best=14, align="MiddleCenter", children=None):
    n = {"name": name, "rect": rect(anchor, size, pos), "components": [text(value, fs, color=color, outline=outline, align=align, best=best)]}
    if children:
        n["children"] = children
    return n


def button(name, sprite, size, pos, children, anchor=(0.5, 0.5)):
    return {"name": name, "tag": "Button", "rect": rect(anchor, size, pos),
            "components": [image(sprite, raycast=True, imageType="Sliced"), {"type": "Button"}], "children": children}


def particles(color, sorting):
    return {"name": "Sparks", "rect": rect((0.5, 0.5), (10, 10), (0, 0)),
            "components": [{"type": "ParticleSystem", "duration": 1.0, "loop": True, "playOnAwake": True, "startLifetime": 0.6,
                            "startLifetimeMax": 1.0, "startSpeed": 30, "startSpeedMax": 60, "startSize": 14, "startSizeMax": 22,
                            "startColor": color, "rateOverTime": 10, "bursts": [], "shape": "Circle", "radius": 60,
                            "colorOverLifetime": True, "colorStart": color, "colorEnd": color[:7] + "00", "sizeOverLifetime": True,
                            "sizeStart": 1, "sizeEnd": 0.2, "sortingOrder": sorting, "maxParticles": 30, "sprite": "Textures/Skill/spark"}]}


SKILLS = [("bicolor", "#FFB0D0FF"), ("lightning", "#FFF3A0FF"), ("blackhole", "#E0B0FFFF")]


def skill_card(i, y):
    kind, spark = SKILLS[i]
    path = f"Panel/Column/BubblePage/Skill{i + 1}"
    buy = button(f"Buy{i + 1}", "UIRes/button_green", (170, 100), (212, -40), [
        {"name": "Price", "rect": rect((0.5, 0.5), (150, 50), (0, 10)), "children": [
            {"name": "Coin", "rect": rect((0.5, 0.5), (40, 40), (-44, 0)), "components": [image("UIRes/coin", preserveAspect=True)]},
            t("Price", (90, 50), (18, 0), "0", 34, color="#FFFFFFFF", outline="#1F5A1CFF")]},
        {"name": "OffPrice", "rect": rect((0.5, 0.5), (150, 34), (0, -28)), "children": [
            t("Price", (90, 34), (18, 0), "0", 24, color="#FFE0E0FF", outline="#5A0010FF"),
            {"name": "Strike", "rect": rect((0.5, 0.5), (70, 24), (18, 0)), "components": [image("Textures/Skill/strike")]}]},
        t("Unlock", (150, 80), (0, 0), "", 42, color="#FFFFFFFF", outline="#3A2410FF")])
    return {"name": f"Skill{i + 1}", "rect": rect((0.5, 1), ROW, (0, y), pivot=(0.5, 1)),
            "components": [image("Textures/Skill/card"), {"type": "SkillBubbleParam",
                           "level1": f"{path}/LevelGroup/Level1", "level2": f"{path}/LevelGroup/Level2", "arrow": f"{path}/LevelGroup/Arrow",
                           "buyBtn": f"{path}/Buy{i + 1}", "description": f"{path}/Description", "unlockDescription": f"{path}/UnlockDescription",
                           "itemName": f"{path}/ItemName", "levelGroup": f"{path}/LevelGroup", "bubbleImage": f"{path}/BubbleImage"}],
            "children": [
                {"name": "BubbleImage", "rect": rect((0.5, 0.5), (150, 150), (-222, 0)), "components": [image(f"Textures/Skill/skill_{kind}", preserveAspect=True)],
                 "children": [particles(spark, 5)]},
                {"name": "ItemName", "rect": dict(rect((0.5, 0.5), (300, 56), (-10, 82)), scale=0.5), "components": [image("", preserveAspect=True)]},
                {"name": "LevelGroup", "rect": rect((0.5, 0.5), (360, 44), (-10, 30)),
                 "components": [{"type": "HorizontalLayoutGroup", "spacing": 10, "childAlignment": "MiddleCenter", "childControlWidth": False,
                                 "childControlHeight": False, "childForceExpandWidth": False, "childForceExpandHeight": False}],
                 "children": [t("Level1", (160, 44), (0, 0), "", 30, color="#A8A8A8FF", outline="#3A2410FF"),
                              {"name": "Arrow", "rect": rect((0.5, 0.5), (46, 44), (0, 0)), "components": [image("Textures/Skill/arrow", preserveAspect=True)]},
                              t("Level2", (60, 44), (0, 0), "", 32, color="#5AC84AFF", outline="#1F5A1CFF")]},
                t("Description", (270, 60), (-12, -22), "", 28, children=[t("Note", (270, 44), (0, -52), "", 25, color="#2F7A2AFF")]),
                t("UnlockDescription", (270, 110), (-12, -40), "", 30),
                buy]}


def launcher_card(skin, y):
    path = f"Panel/Column/LauncherPage/Launcher{skin}"
    return {"name": f"Launcher{skin}", "rect": rect((0.5, 1), ROW, (0, y), pivot=(0.5, 1)),
            "components": [image("Textures/Skill/card"), {"type": "LauncherParam", "selectBtn": f"{path}/Select{skin}",
                                                           "itemName": f"{path}/ItemName", "description": f"{path}/Description"}],
            "children": [
                {"name": "Picture", "rect": rect((0.5, 0.5), (150, 150), (-222, 0)), "components": [image(f"Textures/Skill/launcher_{skin}", preserveAspect=True)]},
                t("ItemName", (290, 56), (-12, 78), "", 34, color="#FFF7B8FF", outline="#7E3A06FF"),
                t("Description", (270, 56), (-12, 24), "", 23, children=[t("Note", (270, 80), (0, -66), "", 23, color="#2F7A2AFF")]),
                button(f"Select{skin}", "UIRes/button_green", (170, 100), (212, -40), [t("Text", (150, 80), (0, 0), "", 42, color="#FFFFFFFF", outline=None)])]}


def skill_dialog():
    rows = [-10, -256, -502]
    tab = lambda name, x: button(name, "Textures/Skill/tab_on", (280, 90), (x, 0), [t("Text", (250, 70), (0, 0), "", 36, outline="#FFFFFFFF")])
    column = {"name": "Column", "rect": rect((0.5, 1), (620, 900), (0, -250), pivot=(0.5, 1)),
              "components": [{"type": "VerticalLayoutGroup", "spacing": 0, "childAlignment": "UpperCenter", "childControlWidth": False,
                              "childControlHeight": False, "childForceExpandWidth": False, "childForceExpandHeight": False}],
              "children": [{"name": "Spacing", "rect": rect((0.5, 1), (620, 30), (0, 0))},
                           t("CountDown", (600, 44), (0, 0), "", 36, anchor=(0.5, 1), color="#FFFFFFFF", outline="#B3202AFF"),
                           {"name": "BubblePage", "rect": rect((0.5, 1), (620, 760), (0, 0)), "children": [skill_card(i, rows[i]) for i in range(3)]},
                           {"name": "LauncherPage", "active": False, "rect": rect((0.5, 1), (620, 760), (0, 0)),
                            "children": [launcher_card(s, rows[s - 1]) for s in (1, 2, 3)]}]}
    return {
        "name": "SkillBubbleDialog", "rect": rect(stretch=True),
        "components": [{"type": "SkillBubbleDialog", "canClickButton": True,
                        "skillBubbles": [f"Panel/Column/BubblePage/Skill{i}" for i in (1, 2, 3)],
                        "launcherItems": [f"Panel/Column/LauncherPage/Launcher{s}" for s in (1, 2, 3)],
                        "buttonSprites": ["Textures/Skill/button_grey", "UIRes/button_green", "UIRes/button_orange"],
                        "delayTime": 0.3, "bubblePage": "Panel/Column/BubblePage", "launcherPage": "Panel/Column/LauncherPage",
                        "btnImages": ["Panel/Tabs/Bubble", "Panel/Tabs/Launcher"], "btnTexts": ["Panel/Tabs/Bubble/Text", "Panel/Tabs/Launcher/Text"],
                        "btnSprites": ["Textures/Skill/tab_on", "Textures/Skill/tab_off"], "spacing": "Panel/Column/Spacing",
                        "countDownTime": "Panel/Column/CountDown", "dialogTitle": "Panel/Ribbon/Title"}],
        "children": [{"name": "Shade", "rect": rect(stretch=True), "components": [image("", raycast=True, color="#00000099")]},
                     {"name": "Panel", "rect": rect((0.5, 0.5), (680, 1150), (0, -20)), "components": [image("UIRes/panel", imageType="Sliced")],
                      "children": [
                          {"name": "Ribbon", "rect": rect((0.5, 1), (560, 130), (0, -60)), "components": [image("Textures/Map/title_ribbon")],
                           "children": [{"name": "Title", "rect": rect((0.5, 0.5), (420, 80), (0, 6)), "components": [image("", preserveAspect=True)]}]},
                          {"name": "Tabs", "rect": rect((0.5, 1), (600, 90), (0, -185)), "children": [tab("Bubble", -150), tab("Launcher", 150)]},
                          column,
                          {"name": "Exit", "tag": "Button", "rect": rect((1, 1), (84, 84), (-20, -20)),
                           "components": [image("Textures/Map/close", raycast=True), {"type": "Button"}]}]}],
    }


def discount_dialog():
    pics = [{"name": kind, "rect": rect((0.5, 0.5), (130, 130), (x, 0)), "components": [image(f"Textures/Skill/skill_{kind}", preserveAspect=True)]}
            for kind, x in (("bicolor", -160), ("lightning", 0), ("blackhole", 160))]
    return {
        "name": "DiscountDialog", "rect": rect(stretch=True),
        "components": [{"type": "DiscountDialog", "titleImg": "Panel/Ribbon/Title", "descriptionTitleImg": "Panel/Name",
                        "discountImg": "Panel/Badge/Off", "description": "Panel/Description", "goText": "Panel/Go/Text"}],
        "children": [{"name": "Shade", "rect": rect(stretch=True), "components": [image("", raycast=True, color="#00000099")]},
                     {"name": "Panel", "rect": rect((0.5, 0.5), (640, 760), (0, 0)), "components": [image("UIRes/panel", imageType="Sliced")],
                      "children": [
                          {"name": "Ribbon", "rect": rect((0.5, 1), (560, 130), (0, -60)), "components": [image("Textures/Map/title_ribbon")],
                           "children": [{"name": "Title", "rect": rect((0.5, 0.5), (420, 80), (0, 6)), "components": [image("", preserveAspect=True)]}]},
                          {"name": "Name", "rect": dict(rect((0.5, 0.5), (520, 70), (-40, 200)), scale=0.8), "components": [image("", preserveAspect=True)]},
                          {"name": "Skills", "rect": rect((0.5, 0.5), (560, 150), (0, 60)), "children": pics},
                          {"name": "Badge", "rect": rect((0.5, 0.5), (150, 150), (235, 250)), "components": [image("Textures/Skill/badge")],
                           "children": [{"name": "Off", "rect": dict(rect((0.5, 0.5), (130, 80), (0, 0)), scale=0.8), "components": [image("", preserveAspect=True)]}]},
                          t("Description", (580, 60), (0, -80), "", 36, color="#FFFFFFFF", outline="#B3202AFF"),
                          button("Go", "UIRes/button_green", (300, 110), (0, -240), [t("Text", (270, 90), (0, 0), "", 60, color="#FFFFFFFF", outline="#1F5A1CFF")]),
                          {"name": "Exit", "tag": "Button", "rect": rect((1, 1), (84, 84), (-20, -20)),
                           "components": [image("Textures/Map/close", raycast=True), {"type": "Button"}]}]}],
    }


def main():
    for kind, _ in SKILLS:
        write(TEX / f"skill_{kind}.svg", skill_art(kind))
    for skin in (1, 2, 3):
        write(TEX / f"launcher_{skin}.svg", launcher_art(skin))
    write(TEX / "card.svg", card_art())
    write(TEX / "tab_on.svg", tab_art(True))
    write(TEX / "tab_off.svg", tab_art(False))
    write(TEX / "button_grey.svg", grey_button_art())
    write(TEX / "arrow.svg", arrow_art())
    write(TEX / "strike.svg", strike_art())
    write(TEX / "badge.svg", badge_art())
    write(TEX / "spark.svg", spark_art())
    write(DIALOGS / "SkillBubbleDialog.json", json.dumps(skill_dialog(), indent=1, ensure_ascii=False) + "\n")
    write(DIALOGS / "DiscountDialog.json", json.dumps(discount_dialog(), indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
