"""Writes the reward summary: its template with eight goods rows and a money row, and the two icons it lacks."""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "map"))
from make_map import DATA, DIALOGS, image, linear, radial, rect, svg, text, write  # noqa: E402

TEX = DATA / "Textures" / "Pack"
ROWS = [("Coin", "UIRes/coin"), ("Bomb", "Art/Booster/icon_bomb_on"), ("Beam", "Art/Booster/icon_beam_on"),
        ("Hammer", "Textures/Pack/hammer"), ("Shuriken", "Art/Booster/icon_dart_on"), ("Potion", "Art/Booster/icon_potion_on"),
        ("Sock", "Textures/Map/sock"), ("Dice", "Textures/Pack/dice")]


def hammer_art():
    g = linear("head", [(0, "#c8d0e0"), (1, "#6a7890")])
    body = ('  <rect x="44" y="38" width="14" height="54" rx="6" fill="#b0702a" stroke="#3a2410" stroke-width="4"/>\n'
            '  <rect x="14" y="12" width="74" height="32" rx="8" fill="url(#head)" stroke="#2a3448" stroke-width="5"/>\n'
            '  <rect x="22" y="18" width="58" height="7" rx="3" fill="#ffffff" fill-opacity="0.5"/>\n')
    return svg(100, 100, body, g)


def dice_art():
    g = radial("die", [(0, "#ffffff"), (1, "#d8dce8")])
    body = '  <rect x="10" y="10" width="80" height="80" rx="16" fill="url(#die)" stroke="#3a2410" stroke-width="5"/>\n'
    for x, y in ((30, 30), (70, 30), (50, 50), (30, 70), (70, 70)):
        body += f'  <circle cx="{x}" cy="{y}" r="7" fill="#c0202a"/>\n'
    return svg(100, 100, body, g)


def row(name, sprite, i):
    col, line = i % 2, i // 2
    return {"name": name, "rect": rect((0.5, 0.5), (250, 100), (-130 + col * 260, 220 - line * 110)),
            "components": [image("UIRes/panel", imageType="Sliced", color="#FFF3DCFF")],
            "children": [{"name": "Icon", "rect": rect((0, 0.5), (80, 80), (50, 0)), "components": [image(sprite, preserveAspect=True)]},
                         {"name": "Text", "rect": rect((1, 0.5), (140, 70), (-80, 0)), "components": [text("0", 44, color="#FFF7B8FF", outline="#7E3A06FF", best=20)]}]}


def pack():
    rows = [row(n, s, i) for i, (n, s) in enumerate(ROWS)]
    rows.append({"name": "Money", "active": False, "rect": rect((0.5, 0.5), (510, 90), (0, -230)),
                 "components": [image("UIRes/panel", imageType="Sliced", color="#E4FFDCFF")],
                 "children": [{"name": "Icon", "rect": rect((0, 0.5), (80, 80), (50, 0)), "components": [image("Textures/Map/cash", preserveAspect=True)]},
                              {"name": "Text", "rect": rect((0.5, 0.5), (320, 70), (40, 0)), "components": [text("", 44, color="#FFFFFFFF", outline="#1F5A1CFF", best=20)]}]})
    fields = {f"{n[0].lower() + n[1:]}Text": f"Panel/Rows/{n}/Text" for n, _ in ROWS}
    fields["moneyText"] = "Panel/Rows/Money/Text"
    comp = {"type": "PackGetDialog", "canClickButton": True, "okText": "Panel/btn_ok/Text", "titleText": "Panel/Ribbon/Title", "coinEffect": "Panel/CoinEffect"}
    comp.update(fields)
    return {
        "name": "PackGetDialog", "rect": rect(stretch=True), "components": [comp],
        "children": [{"name": "Shade", "rect": rect(stretch=True), "components": [image("", raycast=True, color="#00000099")]},
                     {"name": "Panel", "rect": rect((0.5, 0.5), (600, 820), (0, 0)), "components": [image("UIRes/panel", imageType="Sliced")],
                      "children": [
                          {"name": "Ribbon", "rect": rect((0.5, 1), (520, 120), (0, -60)), "components": [image("Textures/Map/title_ribbon")],
                           "children": [{"name": "Title", "rect": rect((0.5, 0.5), (440, 70), (0, 6)), "components": [text("", 44, color="#FFFFFFFF", outline="#8A3A10FF", best=20)]}]},
                          {"name": "Rows", "rect": rect((0.5, 0.5), (560, 600), (0, 0)), "children": rows},
                          {"name": "CoinEffect", "active": False, "rect": rect((0.5, 1), (600, 150), (0, 30)), "components": [image("Textures/Complete/confetti")]},
                          {"name": "btn_ok", "tag": "Button", "rect": rect((0.5, 0), (280, 110), (0, 80)),
                           "components": [image("UIRes/button_green", raycast=True, imageType="Sliced"), {"type": "Button"}],
                           "children": [{"name": "Text", "rect": rect(stretch=True), "components": [text("OK", 48, best=20)]}]},
                          {"name": "btn_close", "tag": "Button", "rect": rect((1, 1), (84, 84), (-20, -20)),
                           "components": [image("Textures/Map/close", raycast=True), {"type": "Button"}]}]}],
    }


def main():
    write(TEX / "hammer.svg", hammer_art())
    write(TEX / "dice.svg", dice_art())
    write(DIALOGS / "PackGetDialog.json", json.dumps(pack(), indent=1) + "\n")


if __name__ == "__main__":
    main()
