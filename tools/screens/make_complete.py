"""Writes the level complete window: its template and its pictures (record stamp, home/restart/next icons)."""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "map"))
from make_map import DATA, DIALOGS, image, linear, radial, rect, star_points, svg, text, write  # noqa: E402
from make_dialogs import star_slot  # noqa: E402
from make_piggy import complete_piggy_nodes  # noqa: E402

TEX = DATA / "Textures" / "Complete"
PANEL = (640, 900)


def stamp_art():
    g = radial("red", [(0, "#ff8a6a"), (1, "#c0202a")])
    body = ('  <circle cx="90" cy="90" r="80" fill="url(#red)" stroke="#5a0010" stroke-width="8"/>\n'
            '  <circle cx="90" cy="90" r="62" fill="none" stroke="#ffe45a" stroke-width="5" stroke-dasharray="10 7"/>\n'
            f'  <polygon points="{star_points(90, 88, 40, 18)}" fill="#ffe45a" stroke="#8a5a00" stroke-width="4"/>\n')
    return svg(180, 180, body, g)


def home_art():
    body = ('  <path d="M 12 44 L 44 14 L 76 44" fill="none" stroke="#ffffff" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>\n'
            '  <path d="M 22 40 L 22 74 L 66 74 L 66 40" fill="#ffffff" stroke="#1f3a6a" stroke-width="4" stroke-linejoin="round"/>\n'
            '  <rect x="37" y="52" width="14" height="22" fill="#1f78d0"/>\n')
    return svg(88, 88, body)


def restart_art():
    body = ('  <path d="M 66 30 A 26 26 0 1 0 70 52" fill="none" stroke="#ffffff" stroke-width="10" stroke-linecap="round"/>\n'
            '  <path d="M 56 14 L 74 30 L 52 38 Z" fill="#ffffff" stroke="#7a3a00" stroke-width="3" stroke-linejoin="round"/>\n')
    return svg(88, 88, body)


def next_art():
    body = ('  <path d="M 14 30 L 46 30 L 46 14 L 78 44 L 46 74 L 46 58 L 14 58 Z" fill="#ffffff" stroke="#1f5a1c" '
            'stroke-width="5" stroke-linejoin="round"/>\n')
    return svg(92, 88, body)


def confetti_art():
    colours = ["#ff5a5a", "#ffe45a", "#5ad0ff", "#7ae05a", "#ff9ad0", "#b07aff"]
    body = ""
    for i in range(18):
        x = 20 + (i * 37) % 560
        y = 14 + (i * 53) % 120
        body += (f'  <rect x="{x}" y="{y}" width="14" height="8" rx="2" fill="{colours[i % 6]}" '
                 f'transform="rotate({(i * 41) % 180} {x + 7} {y + 4})"/>\n')
    return svg(600, 150, body)


def button(name, sprite, icon, x, w=170):
    return {"name": name, "tag": "Button", "rect": rect((0.5, 0.5), (w, 120), (x, -330)),
            "components": [image(sprite, raycast=True, imageType="Sliced"), {"type": "Button"}],
            "children": [{"name": "Icon", "rect": rect((0.5, 0.5), (76, 76), (0, 4)), "components": [image(icon)]}]}


def complete_window():
    w, h = PANEL
    layouts, scores, piggy, piggy_fields = complete_piggy_nodes()
    anchor = lambda name, x, y, child=None: {"name": name, "rect": rect((0.5, 0.5), (10, 10), (x, y)),
                                              "children": [child] if child else []}
    label = {"name": "ScoreLabel", "rect": rect((0.5, 0.5), (220, 70), (0, 0)), "components": [image("", preserveAspect=True)]}
    score = {"name": "Score", "rect": rect((0.5, 0.5), (260, 80), (0, 0)),
             "components": [text("0", 64, color="#FFF7B8FF", outline="#7E3A06FF")]}
    box = {"name": "ScoreBox", "rect": rect((0.5, 0.5), (440, 200), (0, 0)), "components": [image("UIRes/panel", imageType="Sliced", color="#FFF3DCFF")],
           "children": [anchor("LabelPos0", -100, 0, label), anchor("LabelPos1", 100, 0), anchor("ScorePos0", 100, 0, score), anchor("ScorePos1", -100, 0)]}
    scores[0]["children"].append(box)
    box_path = "Panel/ScoreAnchor0/ScoreBox"
    panel_children = [
        {"name": "Confetti", "rect": rect((0.5, 1), (600, 150), (0, 40)), "components": [image("Textures/Complete/confetti")]},
        {"name": "Ribbon", "rect": rect((0.5, 1), (560, 130), (0, -70)), "components": [image("Textures/Map/title_ribbon")],
         "children": [{"name": "Title", "rect": rect((0.5, 0.5), (420, 80), (0, 6)), "components": [image("", preserveAspect=True)]}]},
        {"name": "Stars", "rect": rect((0.5, 0.5), (480, 180), (0, 200)),
         "children": [star_slot("Star0", -150, -16, 130, 16), star_slot("Star1", 0, 12, 170, 0), star_slot("Star2", 150, -16, 130, -16)]},
        *layouts,
        *scores,
        {"name": "Record", "active": False, "rect": rect((0.5, 0.5), (150, 150), (220, 60)), "components": [image("Textures/Complete/stamp")]},
        {"name": "Buffs", "rect": rect((0.5, 0.5), (100, 100), (-240, 60)),
         "children": [{"name": f"Buff{i}", "active": False, "rect": rect((0.5, 0.5), (96, 100)), "components": [image(f"Textures/Map/buff_{i}")]} for i in range(1, 4)]},
        # The offer banner: its own template (tools/screens/make_offer.py).
        {"template": "Layers/Prefab/Offer/RecommendItem", "name": "Offer", "rect": rect((0.5, 0.5), (580, 150), (0, -200))},
        {"name": "PiggyBtn", "tag": "Button", "active": False, "rect": rect((0, 0.5), (110, 110), (70, -190)),
         "components": [image("Textures/Hub/btn_pig", raycast=True), {"type": "Button"}]},
        *piggy,
        button("Home", "UIRes/button_blue", "Textures/Complete/home", -200),
        button("Restart", "UIRes/button_orange", "Textures/Complete/restart", 0),
        button("Next", "UIRes/button_green", "Textures/Complete/next", 200),
    ]
    return {
        "name": "CompleteWindow", "rect": rect(stretch=True),
        "components": [{"type": "CompleteWindow", "canClickButton": True,
                        "stars": "Panel/Stars", "scoreText": f"{box_path}/ScorePos0/Score", "scoreObj": box_path,
                        "dialogTitle": "Panel/Ribbon/Title", "scoreImageNew": f"{box_path}/LabelPos0/ScoreLabel",
                        "scoreImageContainer": [f"{box_path}/LabelPos0", f"{box_path}/LabelPos1"],
                        "scoreTextContainer": [f"{box_path}/ScorePos0", f"{box_path}/ScorePos1"], **piggy_fields,
                        "newRecordEffect": "Panel/Record", "winningBuffs": ["Panel/Buffs/Buff1", "Panel/Buffs/Buff2", "Panel/Buffs/Buff3"],
                        "parents": ["Panel"], "recommendItem": "Panel/Offer", "piggyBtn": "Panel/PiggyBtn", "dialogMask": "Mask"}],
        "children": [{"name": "Shade", "rect": rect(stretch=True), "components": [image("", raycast=True, color="#00000099")]},
                     {"name": "Panel", "rect": rect((0.5, 0.5), (w, h), (0, 0)), "components": [image("UIRes/panel", imageType="Sliced")],
                      "children": panel_children},
                     {"name": "Mask", "active": False, "rect": rect(stretch=True), "components": [image("", raycast=True, color="#00000000")]}],
    }


def main():
    write(TEX / "stamp.svg", stamp_art())
    write(TEX / "home.svg", home_art())
    write(TEX / "restart.svg", restart_art())
    write(TEX / "next.svg", next_art())
    write(TEX / "confetti.svg", confetti_art())
    write(DIALOGS / "CompleteWindow.json", json.dumps(complete_window(), indent=1) + "\n")


if __name__ == "__main__":
    main()
