"""Writes the daily-reward dialog: its template with seven day cells and their pictures."""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "map"))
from make_map import DATA, DIALOGS, image, linear, rect, svg, text, write  # noqa: E402

TEX = DATA / "Textures" / "Daily"


def cell_art(prize):
    top, bottom = ("#ffe08a", "#f0a020") if prize else ("#bfe8ff", "#5aa8e8")
    g = linear("cell", [(0, top), (1, bottom)])
    w = 380 if prize else 170
    body = (f'  <rect x="5" y="5" width="{w - 10}" height="210" rx="22" fill="url(#cell)" stroke="#3a2410" stroke-width="6"/>\n'
            f'  <rect x="18" y="14" width="{w - 36}" height="22" rx="11" fill="#ffffff" fill-opacity="0.45"/>\n')
    return svg(w, 220, body, g)


def check_art():
    body = ('  <circle cx="50" cy="50" r="44" fill="#5ac84a" stroke="#1f5a1c" stroke-width="6"/>\n'
            '  <path d="M 28 52 L 44 68 L 74 34" fill="none" stroke="#ffffff" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>\n')
    return svg(100, 100, body)


def cell(day, x, y, prize):
    w = 380 if prize else 170
    btn = lambda name, sprite, active: {
        "name": name, "tag": "Button", "active": active, "rect": rect((0.5, 0), (w - 30, 56), (0, 34)),
        "components": [image(sprite, raycast=True, imageType="Sliced"), {"type": "Button"}] if name == "Button" else [image(sprite, imageType="Sliced", color="#B0B0B0FF")],
        "children": [{"name": "Label", "rect": rect(stretch=True), "components": [text("", 30, best=16)]}]}
    return {"name": str(day), "rect": rect((0.5, 0.5), (w, 220), (x, y)),
            "components": [image(f"Textures/Daily/{'cell_prize' if prize else 'cell'}"),
                           {"type": "DayRewardControl", "imgs": ["UIRes/coin", "Textures/Map/chest"]}],
            "children": [
                {"name": "Day", "rect": rect((0.5, 1), (w - 40, 40), (0, -34)), "components": [image("", preserveAspect=True)]},
                {"name": "Image", "rect": rect((0.5, 0.5), (84, 84), (0, 16)), "components": [image("UIRes/coin", preserveAspect=True)]},
                {"name": "Text", "rect": rect((0.5, 0.5), (w - 20, 36), (0, -40)), "components": [text("", 28, best=14)]},
                btn("Button", "UIRes/button_green", False), btn("Button1", "UIRes/button_green", True),
                {"name": "Collected", "active": False, "rect": rect((0.5, 0.5), (90, 90), (0, 10)), "components": [image("Textures/Daily/check")]},
            ]}


def daily():
    spots = [(-190, 250), (0, 250), (190, 250), (-190, 10), (0, 10), (190, 10)]
    cells = [cell(i + 1, x, y, False) for i, (x, y) in enumerate(spots)] + [cell(7, 0, -230, True)]
    return {
        "name": "DailyRewardDialog", "rect": rect(stretch=True),
        "components": [{"type": "DailyRewardDialog", "canClickButton": True,
                        "days": [f"Panel/Days/{i}" for i in range(1, 8)], "dialogTitle": "Panel/Ribbon/Title"}],
        "children": [{"name": "Shade", "rect": rect(stretch=True), "components": [image("", raycast=True, color="#00000099")]},
                     {"name": "Panel", "rect": rect((0.5, 0.5), (640, 900), (0, 0)), "components": [image("UIRes/panel", imageType="Sliced")],
                      "children": [
                          {"name": "Ribbon", "rect": rect((0.5, 1), (560, 130), (0, -70)), "components": [image("Textures/Map/title_ribbon")],
                           "children": [{"name": "Title", "rect": rect((0.5, 0.5), (420, 80), (0, 6)), "components": [image("", preserveAspect=True)]}]},
                          {"name": "Days", "rect": rect((0.5, 0.5), (600, 720), (0, -40)), "children": cells},
                          {"name": "Exit", "tag": "Button", "rect": rect((1, 1), (84, 84), (-20, -20)),
                           "components": [image("Textures/Map/close", raycast=True), {"type": "Button"}]}]}],
    }


def main():
    write(TEX / "cell.svg", cell_art(False))
    write(TEX / "cell_prize.svg", cell_art(True))
    write(TEX / "check.svg", check_art())
    write(DIALOGS / "DailyRewardDialog.json", json.dumps(daily(), indent=1) + "\n")


if __name__ == "__main__":
    main()
