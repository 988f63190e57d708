"""Writes the store: its template (pack rows, the no-ads row, sock rows, six coin tiles) and its pictures.

Run by hand after changing the layout: python3 tools/screens/make_store.py
"""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "map"))
from make_map import DATA, DIALOGS, OUT, image, linear, radial, rect, star_points, svg, text, write  # noqa: E402

TEX = DATA / "Textures" / "Store"
PANEL = (680, 1150)
ROW_W = 620

# Coin tiles: button name, coins, price, badge field (or None).
COINS = [("1", 15, "$0.99", None), ("2", 50, "$2.99", None), ("3", 160, "$8.99", "popular"),
         ("4", 400, "$17.99", None), ("5", 1200, "$49.99", "off32"), ("6", 2500, "$94.99", "off43")]
# Pack rows: field, button, art, label field (sprite text) or None, coins, goods [(icon, count)], price.
BOMB, BEAM = "Art/Booster/icon_bomb_on", "Art/Booster/icon_beam_on"
DART, POTION = "Art/Booster/icon_dart_on", "Art/Booster/icon_potion_on"
PACKS = [("pack1Item", "Pack1", "starter", "oneTime", 200, [(BOMB, 2), (BEAM, 2)], "$9.99"),
         ("pack2Item", "Pack2", "halloween", "halloweenPack", 200, [(BOMB, 4), (BEAM, 4)], "$9.99"),
         ("pack3Item", "Pack3", "halloween_daily", "halloweenDailyPack", 50, [(BOMB, 1), (BEAM, 1)], "$2.99"),
         ("christmasPack1Item", "Pack4", "christmas", "christmasPack", 200, [(DART, 2), (POTION, 2)], "$9.99"),
         ("christmasPack2Item", "Pack5", "christmas_daily", "christmasDailyPack", 50, [(DART, 2)], "$2.99")]
SOCKS = [("Sock1", 160, "$2.99"), ("Sock2", 1500, "$17.99")]


# ---------------------------------------------------------------- pictures

def coin(cx, cy, r, grad="gold"):
    return (f'  <ellipse cx="{cx}" cy="{cy + r * 0.25:.1f}" rx="{r}" ry="{r * 0.55:.1f}" fill="#a8650a"/>\n'
            f'  <ellipse cx="{cx}" cy="{cy}" rx="{r}" ry="{r * 0.55:.1f}" fill="url(#{grad})" stroke="#9a5604" stroke-width="3"/>\n'
            f'  <ellipse cx="{cx}" cy="{cy}" rx="{r * 0.62:.1f}" ry="{r * 0.32:.1f}" fill="none" stroke="#c97d0a" stroke-width="2.5"/>\n')


def pile_art(level):
    """Coin piles that grow with the pack: 1 a few coins ... 6 a heap with a sack."""
    g = radial("gold", [(0, "#fff3b0"), (0.55, "#ffc83a"), (1, "#d98b0b")])
    g += linear("sack", [(0, "#d9a066"), (1, "#9a6330")])
    body = '  <ellipse cx="80" cy="128" rx="66" ry="10" fill="#000000" fill-opacity="0.22"/>\n'
    if level >= 6:
        body += (f'  <path d="M 48 122 Q 30 84 56 62 L 50 46 Q 80 36 110 46 L 104 62 Q 130 84 112 122 Z" fill="url(#sack)" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>\n'
                 f'  <path d="M 54 56 Q 80 66 106 56" fill="none" stroke="{OUT}" stroke-width="5"/>\n'
                 '  <text x="80" y="104" font-family="sans-serif" font-size="34" font-weight="bold" fill="#fff3b0" text-anchor="middle" stroke="#7e3a06" stroke-width="2">$</text>\n')
    stacks = {1: [(80, 2)], 2: [(60, 3), (100, 2)], 3: [(48, 4), (82, 5), (116, 3)], 4: [(34, 5), (66, 6), (98, 5), (128, 4)],
              5: [(26, 6), (56, 8), (88, 9), (118, 7), (142, 5)], 6: [(20, 6), (38, 4), (122, 4), (140, 6)]}[level]
    for x, n in stacks:
        for k in range(n):
            body += coin(x, 120 - k * 10, 20)
    if level >= 3:
        body += f'  <polygon points="{star_points(138 if level < 6 else 120, 30, 12, 4, 4)}" fill="#ffffff"/>\n'
    return svg(160, 140, body, g)


def pack_art(kind):
    """A gift box per pack: the starter chest, a pumpkin box, a wrapped present; the daily ones smaller."""
    daily = kind.endswith("daily")
    base = kind.replace("_daily", "")
    colors = {"starter": ("#6fd0ff", "#1f78d0", "#ffe45a"), "halloween": ("#ffa040", "#c0500a", "#5a2a8a"),
              "christmas": ("#ff5a5a", "#b0202a", "#3f9a3c")}[base]
    g = linear("box", [(0, colors[0]), (1, colors[1])]) + linear("rib", [(0, colors[2]), (1, colors[2])])
    s = 0.8 if daily else 1.0
    w, h = 110 * s, 80 * s
    x0, y0 = 70 - w / 2, 124 - h
    body = '  <ellipse cx="70" cy="128" rx="56" ry="9" fill="#000000" fill-opacity="0.22"/>\n'
    body += f'  <rect x="{x0:.1f}" y="{y0:.1f}" width="{w:.1f}" height="{h:.1f}" rx="8" fill="url(#box)" stroke="{OUT}" stroke-width="5"/>\n'
    body += f'  <rect x="{x0 - 6:.1f}" y="{y0 - 22 * s:.1f}" width="{w + 12:.1f}" height="{26 * s:.1f}" rx="6" fill="url(#box)" stroke="{OUT}" stroke-width="5"/>\n'
    body += f'  <rect x="{70 - 9 * s:.1f}" y="{y0 - 22 * s:.1f}" width="{18 * s:.1f}" height="{h + 22 * s:.1f}" fill="url(#rib)" stroke="{OUT}" stroke-width="3"/>\n'
    body += (f'  <path d="M 70 {y0 - 22 * s:.1f} Q {70 - 34 * s:.1f} {y0 - 60 * s:.1f} {70 - 30 * s:.1f} {y0 - 26 * s:.1f} Z" fill="url(#rib)" stroke="{OUT}" stroke-width="4"/>\n'
             f'  <path d="M 70 {y0 - 22 * s:.1f} Q {70 + 34 * s:.1f} {y0 - 60 * s:.1f} {70 + 30 * s:.1f} {y0 - 26 * s:.1f} Z" fill="url(#rib)" stroke="{OUT}" stroke-width="4"/>\n')
    if base == "halloween":  # a jack-o'-lantern face on the box
        cy = y0 + h / 2
        body += (f'  <path d="M {52 * 1:.1f} {cy - 6:.1f} l 8 -10 l 8 10 Z M {72:.1f} {cy - 6:.1f} l 8 -10 l 8 10 Z" fill="#ffe45a" stroke="#3a1a00" stroke-width="2"/>\n'
                 f'  <path d="M 48 {cy + 8:.1f} Q 70 {cy + 26:.1f} 92 {cy + 8:.1f} L 84 {cy + 12:.1f} L 78 {cy + 6:.1f} L 70 {cy + 13:.1f} L 62 {cy + 6:.1f} L 56 {cy + 12:.1f} Z" fill="#ffe45a" stroke="#3a1a00" stroke-width="2"/>\n')
    elif base == "christmas":  # snow on the lid
        body += f'  <path d="M {x0 - 6:.1f} {y0 - 18 * s:.1f} q 20 -10 40 0 q 20 -10 40 0 q 20 -10 {w - 68:.1f} 0" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>\n'
    else:  # the starter chest shines
        body += f'  <polygon points="{star_points(118, 30, 14, 5, 4)}" fill="#ffffff"/>\n'
    return svg(140, 140, body, g)


def noads_art():
    g = linear("tv", [(0, "#8ad0ff"), (1, "#2f78c0")])
    body = ('  <ellipse cx="60" cy="112" rx="46" ry="8" fill="#000000" fill-opacity="0.22"/>\n'
            f'  <rect x="14" y="26" width="92" height="70" rx="12" fill="url(#tv)" stroke="{OUT}" stroke-width="5"/>\n'
            '  <rect x="26" y="36" width="68" height="50" rx="6" fill="#dff3ff"/>\n'
            '  <text x="60" y="72" font-family="sans-serif" font-size="26" font-weight="bold" fill="#1f5a9a" text-anchor="middle">AD</text>\n'
            f'  <path d="M 44 26 L 34 8 M 76 26 L 86 8" stroke="{OUT}" stroke-width="5" stroke-linecap="round"/>\n'
            '  <circle cx="60" cy="61" r="44" fill="none" stroke="#d0302a" stroke-width="9"/>\n'
            '  <path d="M 29 30 L 91 92" stroke="#d0302a" stroke-width="9" stroke-linecap="round"/>\n')
    return svg(120, 120, body, g)


def badge_art(color1, color2):
    """A ribbon band for the row badges (one-time, discounts, most popular, holiday names)."""
    g = linear("rib", [(0, color1), (1, color2)])
    body = (f'  <path d="M 0 14 L 26 14 L 26 62 L 0 62 L 12 38 Z" fill="{color2}" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>\n'
            f'  <path d="M 300 14 L 274 14 L 274 62 L 300 62 L 288 38 Z" fill="{color2}" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>\n'
            f'  <rect x="16" y="4" width="268" height="56" rx="14" fill="url(#rib)" stroke="{OUT}" stroke-width="5"/>\n'
            '  <rect x="28" y="10" width="244" height="12" rx="6" fill="#ffffff" fill-opacity="0.35"/>\n')
    return svg(300, 68, body, g)


def corner_art(color1, color2):
    """A corner flag for a coin tile's badge."""
    g = linear("c", [(0, color1), (1, color2)])
    body = (f'  <path d="M 6 6 L 190 6 L 174 30 L 190 54 L 6 54 Z" fill="url(#c)" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>\n'
            '  <path d="M 14 14 L 170 14" stroke="#ffffff" stroke-opacity="0.4" stroke-width="5" stroke-linecap="round"/>\n')
    return svg(196, 60, body, g)


def row_back_art(c1, c2, edge):
    g = linear("row", [(0, c1), (1, c2)])
    body = (f'  <rect x="4" y="4" width="612" height="{132}" rx="22" fill="url(#row)" stroke="{edge}" stroke-width="6"/>\n'
            '  <rect x="18" y="12" width="584" height="18" rx="9" fill="#ffffff" fill-opacity="0.35"/>\n')
    return svg(620, 140, body, g)


def tile_art():
    g = linear("tile", [(0, "#fff8e4"), (1, "#ffe0a8")])
    body = (f'  <rect x="4" y="4" width="192" height="{222}" rx="22" fill="url(#tile)" stroke="#c98a3a" stroke-width="6"/>\n'
            '  <rect x="16" y="12" width="168" height="16" rx="8" fill="#ffffff" fill-opacity="0.5"/>\n')
    return svg(200, 230, body, g)


def sock_pile_art(big):
    g = linear("sock", [(0, "#ff5a5a"), (1, "#b0202a")]) + linear("sock2", [(0, "#5ad06a"), (1, "#1f8a2c")])
    body = '  <ellipse cx="70" cy="128" rx="56" ry="9" fill="#000000" fill-opacity="0.22"/>\n'
    socks = [(30, 20, "sock", -12), (60, 14, "sock2", 8)] + ([(88, 24, "sock", 18), (48, 34, "sock2", -4)] if big else [])
    for x, y, grad, rot in socks:
        body += (f'  <g transform="rotate({rot} {x + 30} {y + 50})">\n'
                 f'    <path d="M {x} {y} L {x + 34} {y} L {x + 34} {y + 62} Q {x + 54} {y + 70} {x + 50} {y + 88} Q {x + 44} {y + 102} {x + 22} {y + 96} L {x} {y + 86} Z" fill="url(#{grad})" stroke="#5a0010" stroke-width="4" stroke-linejoin="round"/>\n'
                 f'    <rect x="{x - 3}" y="{y - 4}" width="40" height="18" rx="5" fill="#ffffff" stroke="#8a8a9a" stroke-width="3"/>\n'
                 '  </g>\n')
    return svg(140, 140, body, g)


# ---------------------------------------------------------------- template

def layout(h):
    return {"type": "LayoutElement", "preferredHeight": h, "minHeight": h}


def price_button(name, price, w=170, h=78, pos=(-100, 0), anchor=(1, 0.5)):
    return {"name": name, "tag": "Button", "rect": rect(anchor, (w, h), pos),
            "components": [image("UIRes/button_green", raycast=True, imageType="Sliced"), {"type": "Button"}],
            "children": [{"name": "Price", "rect": rect(stretch=True), "components": [text(price, 40, outline="#1F5A1CFF", best=20)]}]}


def goods(coins, items):
    out = [{"name": "Coin", "rect": rect((0, 0.5), (42, 42), (21, 0)), "components": [image("UIRes/coin", preserveAspect=True)]},
           {"name": "CoinNum", "rect": rect((0, 0.5), (70, 42), (80, 0)), "components": [text(str(coins), 34, color="#FFF7B8FF", outline="#7E3A06FF", best=18)]}]
    for i, (icon, n) in enumerate(items):
        x = 140 + i * 82
        out.append({"name": f"Item{i}", "rect": rect((0, 0.5), (40, 40), (x, 0)), "components": [image(icon, preserveAspect=True)]})
        out.append({"name": f"Item{i}Num", "rect": rect((0, 0.5), (44, 40), (x + 40, 0)), "components": [text(f"x{n}", 30, best=16)]})
    return {"name": "Goods", "rect": rect((0, 0.5), (290, 56), (140, -28), pivot=(0, 0.5)), "children": out}


def pack_row(field, button, art, label, coins, items, price, back):
    children = [{"name": "Icon", "rect": rect((0, 0.5), (120, 120), (78, 0)), "components": [image(f"Textures/Store/pack_{art}", preserveAspect=True)]},
                {"name": "Label", "rect": rect((0, 0.5), (290, 64), (285, 30)), "components": [image(f"Textures/Store/badge_{back}")],
                 "children": [{"name": "Text", "rect": dict(rect((0.5, 0.5), (250, 46), (0, 2)), scale=0.6), "components": [image("", preserveAspect=True)]}]},
                goods(coins, items),
                price_button(button, price)]
    return {"name": field[0].upper() + field[1:], "rect": rect((0.5, 1), (ROW_W, 140)),
            "components": [image(f"Textures/Store/row_{back}"), layout(140)], "children": children}


def noads_row():
    return {"name": "NoAdsItem", "rect": rect((0.5, 1), (ROW_W, 120)),
            "components": [image("Textures/Store/row_blue"), layout(120)],
            "children": [{"name": "Icon", "rect": rect((0, 0.5), (100, 100), (70, 0)), "components": [image("Textures/Store/noads", preserveAspect=True)]},
                         {"name": "Tip", "rect": rect((0, 0.5), (300, 90), (280, 0)),
                          "components": [text("", 34, color="#FFFFFFFF", outline="#1D5AA6FF", best=18)]},
                         price_button("NoAds", "$1.99")]}


def sock_row(name, count, price):
    return {"name": f"{name}Item", "rect": rect((0.5, 1), (ROW_W, 110)),
            "components": [image("Textures/Store/row_green"), layout(110)],
            "children": [{"name": "Icon", "rect": rect((0, 0.5), (100, 100), (70, 0)),
                          "components": [image(f"Textures/Store/socks_{'big' if count > 500 else 'small'}", preserveAspect=True)]},
                         {"name": "Count", "rect": rect((0, 0.5), (200, 60), (230, 0)),
                          "components": [text(f"x{count}", 44, color="#FFFFFFFF", outline="#1F5A1CFF", best=20)]},
                         price_button(name, price)]}


def coin_tile(name, coins, price, badge, i):
    col, line = i % 3, i // 3
    children = [{"name": "Pile", "rect": rect((0.5, 1), (160, 120), (0, -70)), "components": [image(f"Textures/Store/pile_{i + 1}", preserveAspect=True)]},
                {"name": "Coins", "rect": rect((0.5, 0.5), (180, 38), (0, -33)), "components": [text(str(coins), 36, color="#FFF7B8FF", outline="#7E3A06FF", best=18)]},
                {"name": "Price", "rect": rect((0.5, 0), (170, 56), (0, 32)),
                 "components": [image("UIRes/button_green", imageType="Sliced")],
                 "children": [{"name": "Text", "rect": rect(stretch=True), "components": [text(price, 34, outline="#1F5A1CFF", best=16)]}]}]
    if badge:
        children.append({"name": "Badge", "rect": rect((0, 1), (170, 52), (82, -10)), "components": [image("Textures/Store/corner_" + ("red" if badge != "popular" else "purple"))],
                         "children": [{"name": "Text", "rect": dict(rect((0.5, 0.5), (140, 36), (-6, 2)), scale=0.55), "components": [image("", preserveAspect=True)]}]})
    return {"name": name, "tag": "Button", "rect": rect((0.5, 1), (196, 226), (-206 + col * 206, -118 - line * 236)),
            "components": [image("Textures/Store/tile", raycast=True), {"type": "Button"}], "children": children}


def store():
    rows = [pack_row(*p[:7], back) for p, back in zip(PACKS, ("blue", "orange", "orange", "red", "red"))]
    rows.insert(1, noads_row())
    rows += [sock_row(*s) for s in SOCKS]
    tiles = [coin_tile(n, c, p, b, i) for i, (n, c, p, b) in enumerate(COINS)]
    rows.append({"name": "Coins", "rect": rect((0.5, 1), (ROW_W, 480)), "components": [layout(480)], "children": tiles})
    comp = {"type": "StoreDialog", "canClickButton": True, "dialogTitle": "Panel/Ribbon/Title", "noAdsTip": "Panel/Rows/NoAdsItem/Tip",
            "sockItems": ["Panel/Rows/Sock1Item", "Panel/Rows/Sock2Item"]}
    for field, *_ in PACKS:
        comp[field] = "Panel/Rows/" + field[0].upper() + field[1:]
    comp["NoAdsItem"] = "Panel/Rows/NoAdsItem"
    for field, _, _, label, *_ in PACKS:
        comp[label] = "Panel/Rows/" + field[0].upper() + field[1:] + "/Label/Text"
    for name, _, _, badge in COINS:
        if badge:
            comp[badge] = f"Panel/Rows/Coins/{name}/Badge/Text"
    return {
        "name": "StoreDialog", "rect": rect(stretch=True), "components": [comp],
        "children": [{"name": "Shade", "rect": rect(stretch=True), "components": [image("", raycast=True, color="#000000A0")]},
                     {"name": "Panel", "rect": rect((0.5, 0.5), PANEL, (0, -40)), "components": [image("UIRes/panel", imageType="Sliced")],
                      "children": [
                          {"name": "Ribbon", "rect": rect((0.5, 1), (560, 130), (0, -10)), "components": [image("Textures/Map/title_ribbon")],
                           "children": [{"name": "Title", "rect": rect((0.5, 0.5), (400, 80), (0, 10)), "components": [image("", preserveAspect=True)]}]},
                          {"name": "Rows", "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "size": [ROW_W, PANEL[1] - 150], "position": [0, -130]},
                           "components": [{"type": "VerticalLayoutGroup", "spacing": 10, "childAlignment": "UpperCenter",
                                           "childControlWidth": False, "childControlHeight": True,
                                           "childForceExpandWidth": False, "childForceExpandHeight": False}],
                           "children": rows},
                          {"name": "Exit", "tag": "Button", "rect": rect((1, 1), (84, 84), (-10, -10)),
                           "components": [image("Textures/Map/close", raycast=True), {"type": "Button"}]}]}],
    }


def main():
    for i in range(1, 7):
        write(TEX / f"pile_{i}.svg", pile_art(i))
    for kind in ("starter", "halloween", "halloween_daily", "christmas", "christmas_daily"):
        write(TEX / f"pack_{kind}.svg", pack_art(kind))
    write(TEX / "noads.svg", noads_art())
    write(TEX / "socks_small.svg", sock_pile_art(False))
    write(TEX / "socks_big.svg", sock_pile_art(True))
    write(TEX / "tile.svg", tile_art())
    colors = {"blue": ("#6fd0ff", "#1f78d0"), "orange": ("#ffb347", "#e8680c"), "red": ("#ff7a5a", "#c0202a"), "purple": ("#c08aff", "#6a2ac0")}
    for name in ("blue", "orange", "red"):
        write(TEX / f"badge_{name}.svg", badge_art(*colors[name]))
    for name in ("red", "purple"):
        write(TEX / f"corner_{name}.svg", corner_art(*colors[name]))
    for name, c1, c2, edge in (("blue", "#dff3ff", "#9fd0f5", "#1f78d0"), ("orange", "#fff0d8", "#ffc98a", "#c0500a"),
                               ("red", "#ffe4e0", "#ffb0a0", "#b0202a"), ("green", "#e4ffdc", "#a8e8a0", "#1f8a2c")):
        write(TEX / f"row_{name}.svg", row_back_art(c1, c2, edge))
    write(DIALOGS / "StoreDialog.json", json.dumps(store(), indent=1) + "\n")


if __name__ == "__main__":
    main()
