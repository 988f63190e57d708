"""Writes the settings, rating and update dialogs (templates and pictures) and sets the language
dialog's labels in the fonts of their scripts.

Run by hand after changing the layout: python3 tools/screens/make_service_dialogs.py
"""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "map"))
from make_map import DATA, DIALOGS, OUT, image, linear, radial, rect, star_points, svg, text, write  # noqa: E402

TEX = DATA / "Textures" / "Setting"
BROWN = "#5A3A1EFF"


# ---------------------------------------------------------------- pictures

def round_button_art(top, bottom, stroke):
    g = radial("b", [(0, top), (1, bottom)])
    body = (f'  <circle cx="60" cy="60" r="54" fill="url(#b)" stroke="{stroke}" stroke-width="6"/>\n'
            '  <ellipse cx="60" cy="28" rx="34" ry="12" fill="#ffffff" fill-opacity="0.4"/>\n')
    return svg(120, 120, body, g)


ICONS = {
    "rate": f'  <polygon points="{star_points(40, 42, 34, 14)}" fill="#ffe45a" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>\n',
    "language": ('  <circle cx="40" cy="40" r="32" fill="#7ad0ff" stroke="#0f4f98" stroke-width="5"/>\n'
                 '  <ellipse cx="40" cy="40" rx="14" ry="32" fill="none" stroke="#0f4f98" stroke-width="4"/>\n'
                 '  <path d="M 8 40 L 72 40 M 14 24 L 66 24 M 14 56 L 66 56" stroke="#0f4f98" stroke-width="4"/>\n'),
    "email": ('  <rect x="6" y="16" width="68" height="48" rx="6" fill="#ffffff" stroke="#0f4f98" stroke-width="5"/>\n'
              '  <path d="M 8 20 L 40 46 L 72 20" fill="none" stroke="#0f4f98" stroke-width="5" stroke-linejoin="round"/>\n'),
    "privacy": ('  <path d="M 40 6 L 70 18 Q 70 56 40 74 Q 10 56 10 18 Z" fill="#5ac84a" stroke="#1f5a1c" stroke-width="5" stroke-linejoin="round"/>\n'
                '  <path d="M 26 40 L 36 50 L 56 28" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>\n'),
    "terms": ('  <path d="M 16 6 L 52 6 L 66 20 L 66 74 L 16 74 Z" fill="#ffffff" stroke="#5a3a1e" stroke-width="5" stroke-linejoin="round"/>\n'
              '  <path d="M 26 30 L 56 30 M 26 44 L 56 44 M 26 58 L 46 58" stroke="#b07a3a" stroke-width="5" stroke-linecap="round"/>\n'),
    "restore": ('  <path d="M 62 40 A 22 22 0 1 1 52 22" fill="none" stroke="#ffffff" stroke-width="9" stroke-linecap="round"/>\n'
                '  <path d="M 44 8 L 64 20 L 44 32 Z" fill="#ffffff"/>\n'),
}


def icon_art(kind):
    return svg(80, 80, ICONS[kind])


def field_art():
    body = ('  <rect x="4" y="4" width="392" height="72" rx="20" fill="#fff7e0" stroke="#b07a3a" stroke-width="6"/>\n'
            '  <rect x="18" y="12" width="364" height="14" rx="7" fill="#ffffff" fill-opacity="0.7"/>\n')
    return svg(400, 80, body)


def chosen_art():
    body = ('  <circle cx="70" cy="70" r="64" fill="none" stroke="#5ac84a" stroke-width="10"/>\n'
            '  <circle cx="112" cy="112" r="22" fill="#5ac84a" stroke="#1f5a1c" stroke-width="5"/>\n'
            '  <path d="M 100 112 L 109 121 L 124 104" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>\n')
    return svg(140, 140, body)


def update_art():
    g = linear("box", [(0, "#7ad0ff"), (1, "#1f78d0")])
    body = (f'  <rect x="30" y="20" width="140" height="150" rx="24" fill="url(#box)" stroke="{OUT}" stroke-width="6"/>\n'
            '  <path d="M 100 46 L 100 120 M 72 94 L 100 124 L 128 94" fill="none" stroke="#ffffff" stroke-width="14" stroke-linecap="round" stroke-linejoin="round"/>\n'
            '  <rect x="64" y="138" width="72" height="12" rx="6" fill="#ffffff"/>\n')
    return svg(200, 190, body, g)


def gift_art():
    g = linear("box", [(0, "#ff7a7a"), (1, "#c0202a")])
    body = (f'  <rect x="36" y="70" width="128" height="100" rx="10" fill="url(#box)" stroke="{OUT}" stroke-width="6"/>\n'
            f'  <rect x="26" y="48" width="148" height="32" rx="8" fill="url(#box)" stroke="{OUT}" stroke-width="6"/>\n'
            f'  <rect x="90" y="48" width="20" height="122" fill="#ffe45a" stroke="{OUT}" stroke-width="4"/>\n'
            f'  <path d="M 100 48 Q 60 10 64 46 Z M 100 48 Q 140 10 136 46 Z" fill="#ffe45a" stroke="{OUT}" stroke-width="4"/>\n')
    return svg(200, 190, body, g)


# ---------------------------------------------------------------- templates

def t(name, size, pos, value, fs, color=BROWN, outline=None, best=14, font="Fonts/NotoSans-Bold"):
    return {"name": name, "rect": rect((0.5, 0.5), size, pos), "components": [text(value, fs, color=color, outline=outline, font=font, best=best)]}


def button(name, sprite, size, pos, children=(), sliced=True):
    img = image(sprite, raycast=True, imageType="Sliced") if sliced else image(sprite, raycast=True)
    return {"name": name, "tag": "Button", "rect": rect((0.5, 0.5), size, pos), "components": [img, {"type": "Button"}], "children": list(children)}


def icon(kind, size=72):
    return {"name": "Icon", "rect": rect((0.5, 0.5), (size, size), (0, 0)), "components": [image(f"Textures/Setting/icon_{kind}")]}


def shell(name, panel, children, component):
    return {"name": name, "rect": rect(stretch=True), "components": [component],
            "children": [{"name": "Shade", "rect": rect(stretch=True), "components": [image("", raycast=True, color="#00000099")]},
                         {"name": "Panel", "rect": rect((0.5, 0.5), panel, (0, 0)), "components": [image("UIRes/panel", imageType="Sliced")],
                          "children": [{"name": "Ribbon", "rect": rect((0.5, 1), (560, 130), (0, -60)), "components": [image("Textures/Map/title_ribbon")],
                                        "children": [{"name": "Title", "rect": rect((0.5, 0.5), (420, 80), (0, 6)), "components": [image("", preserveAspect=True)]}]}]
                          + children}]}


def close(name="Exit"):
    return {"name": name, "tag": "Button", "rect": rect((1, 1), (84, 84), (-20, -20)),
            "components": [image("Textures/Map/close", raycast=True), {"type": "Button"}]}


def switch(name, kind, x, y):
    ic = {"name": "Icon", "rect": rect((0.5, 0.5), (72, 72), (0, 4)), "components": [image(f"Art/Dialogs/icon_{kind}")]}
    return button(name, "Art/Dialogs/switch_base", (130, 130), (x, y), [
        ic, {"name": "Off", "rect": rect((0.5, 0.5), (72, 72), (0, 4)), "components": [image("Art/Dialogs/switch_off")]},
        {"name": "On", "rect": rect((0.5, 0.5), (130, 130), (0, 0)), "components": [image("Art/Dialogs/switch_on")], "children": [dict(ic)]}])


def avatar(i):
    return {"name": str(i), "tag": "Button", "rect": rect((0, 1), (140, 140), (0, 0)),
            "components": [image(f"Textures/RankPlayerIcon/Headportrait_{i}", raycast=True, preserveAspect=True), {"type": "Button"}, {"type": "HeadItem"}],
            "children": [{"name": "Chosen", "active": False, "rect": rect(stretch=True), "components": [image("Textures/Setting/chosen")]}]}


def setting_dialog():
    field = {"name": "Field", "rect": rect((0.5, 0.5), (400, 80), (0, 170)),
             "components": [image("Textures/Setting/field", raycast=True), {"type": "InputField", "characterLimit": 12,
                                                                             "textComponent": "Panel/Field/Text", "placeholder": "Panel/Field/Placeholder"}],
             "children": [t("Text", (360, 64), (0, 0), "", 36),
                          t("Placeholder", (360, 64), (0, 0), "...", 36, color="#5A3A1E60")]}
    scroll = {"name": "Scroll", "rect": rect((0.5, 0.5), (600, 170), (0, 20)),
              "components": [image("UIRes/panel", raycast=True, imageType="Sliced", color="#FFFFFF40"), {"type": "RectMask2D"},
                             {"type": "ScrollRect", "content": "Panel/Scroll/Content", "horizontal": True, "vertical": False, "movementType": "Elastic"},
                             {"type": "OneCenterScrollView", "padding": 0}],
              "children": [{"name": "Content", "rect": rect((0.5, 0.5), (140, 150), (0, 0), pivot=(0.5, 0.5)),
                            "components": [{"type": "GridLayoutGroup", "cellSize": [140, 140], "spacing": [30, 0], "childAlignment": "MiddleCenter",
                                            "constraint": "FixedRowCount", "constraintCount": 1}],
                            "children": [avatar(i) for i in range(1, 7)]}]}
    grid = [("Evaluate", "rate", -200, -230), ("Language", "language", 0, -230), ("Email", "email", 200, -230),
            ("Privacy", "privacy", -200, -370), ("Restore", "restore", 200, -370)]
    buttons = [button(n, "Textures/Setting/round_blue", (120, 120), (x, y), [icon(k)], sliced=False) for n, k, x, y in grid]
    terms = button("Terms", "UIRes/button_blue", (160, 110), (0, -370), [
        {"name": "Icon", "rect": rect((0.5, 0.5), (44, 44), (0, 22)), "components": [image("Textures/Setting/icon_terms")]},
        t("Text", (150, 44), (0, -26), "", 24, color="#FFFFFFFF", outline="#0F4F98FF", best=12)])
    children = [switch("BGM", "music", -100, 330), switch("SOUND", "sound", 100, 330),
                t("Tip", (500, 50), (0, 235), "", 34), field, scroll,
                button("Save", "UIRes/button_green", (240, 90), (0, -100), [{"name": "Icon", "rect": rect((0.5, 0.5), (70, 70), (0, 0)), "components": [image("Textures/Daily/check")]}])] \
        + buttons + [terms, close()]
    return shell("SettingDialog", (640, 1120), children, {
        "type": "SettingDialog", "dialogTitle": "Panel/Ribbon/Title", "termsText": "Panel/Terms/Text", "tipText": "Panel/Tip",
        "ratingBtn": "Panel/Evaluate", "bgmHighLight": "Panel/BGM/On", "soundHighLight": "Panel/SOUND/On", "content": "Panel/Scroll/Content",
        "OneCenterScrollViewRef": "Panel/Scroll", "field": "Panel/Field"})


def rating_dialog():
    stars = []
    for i in range(1, 6):
        stars.append({"name": f"Star{i}", "rect": rect((0.5, 0.5), (100, 100), (-220 + (i - 1) * 110, 0)),
                      "components": [image("Textures/Map/star_off", raycast=True), {"type": "StarClickHandler", "Grade": i}],
                      "children": [{"name": "On", "active": False, "rect": rect(stretch=True), "components": [image("Textures/Map/star_on")]}]})
    children = [t("Description", (540, 160), (0, 150), "", 34),
                {"name": "Stars", "rect": rect((0.5, 0.5), (560, 110), (0, -10)),
                 "components": [{"type": "StarChanging", "Stars": [f"Panel/Stars/Star{i}" for i in range(1, 6)], "OKBtn": "Panel/OK"}], "children": stars},
                button("OK", "UIRes/button_green", (280, 100), (0, -170), [t("Text", (250, 80), (0, 0), "", 60, color="#FFFFFFFF", outline="#1F5A1CFF")]),
                close()]
    return shell("RatingDialog", (640, 620), children, {
        "type": "RatingDialog", "starChanging": "Panel/Stars", "dialogTitle": "Panel/Ribbon/Title", "description": "Panel/Description", "btnOK": "Panel/OK/Text"})


def update_dialog(name, art, btn, closer):
    children = [{"name": "Picture", "rect": rect((0.5, 0.5), (200, 190), (0, 120)), "components": [image(f"Textures/Setting/{art}")]},
                t("Des", (540, 130), (0, -50), "", 34),
                button(btn, "UIRes/button_green", (300, 100), (0, -190), [t("Text", (270, 80), (0, 0), "", 44, color="#FFFFFFFF", outline="#1F5A1CFF")])]
    if closer:
        children.append(close("Close"))
    return shell(name, (640, 640), children, {"type": name, "m_DestroyOnClose": True, "Title": "Panel/Ribbon/Title", "Des": "Panel/Des",
                                               "UpdateButtonText": f"Panel/{btn}/Text"})


def language_fonts():
    path = DIALOGS / "LanguageDialog.json"
    doc = json.loads(path.read_text())
    for toggle in doc["children"][1]["children"][1]["children"]:
        for child in toggle["children"]:
            if child["name"] == "Label":
                child["components"][0]["font"] = "Fonts/NotoSansArabic-Bold" if toggle["name"] == "1" else "Fonts/NotoSans-Bold"
    write(path, json.dumps(doc, indent=1, ensure_ascii=False) + "\n")


def main():
    write(TEX / "round_blue.svg", round_button_art("#9ad8ff", "#2a78c8", "#0f4f98"))
    for kind in ICONS:
        write(TEX / f"icon_{kind}.svg", icon_art(kind))
    write(TEX / "field.svg", field_art())
    write(TEX / "chosen.svg", chosen_art())
    write(TEX / "update.svg", update_art())
    write(TEX / "gift.svg", gift_art())
    write(DIALOGS / "SettingDialog.json", json.dumps(setting_dialog(), indent=1, ensure_ascii=False) + "\n")
    write(DIALOGS / "RatingDialog.json", json.dumps(rating_dialog(), indent=1, ensure_ascii=False) + "\n")
    write(DIALOGS / "UpdateGameDialog.json", json.dumps(update_dialog("UpdateGameDialog", "update", "Update", True), indent=1, ensure_ascii=False) + "\n")
    write(DIALOGS / "UpdateSuccessDialog.json", json.dumps(update_dialog("UpdateSuccessDialog", "gift", "Ok", False), indent=1, ensure_ascii=False) + "\n")
    language_fonts()


if __name__ == "__main__":
    main()
