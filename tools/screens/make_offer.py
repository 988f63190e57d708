"""Writes the offer banner of the level complete window: its template (the no-ads, pack and coin views
with the buy button) and its backdrop. The views reuse the store's pictures.

Run by hand after changing the layout: python3 tools/screens/make_offer.py
"""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "map"))
from make_map import DATA, OUT, image, linear, rect, star_points, svg, text, write  # noqa: E402

TEX = DATA / "Textures" / "Offer"
PREFAB = DATA / "Layers" / "Prefab" / "Offer"
SIZE = (580, 150)
BOMB, BEAM = "Art/Booster/icon_bomb_on", "Art/Booster/icon_beam_on"
DART, POTION = "Art/Booster/icon_dart_on", "Art/Booster/icon_potion_on"


def backdrop_art():
    g = linear("band", [(0, "#fff3c4"), (1, "#ffd36a")]) + linear("edge", [(0, "#ffb347"), (1, "#e8680c")])
    body = (f'  <rect x="6" y="6" width="568" height="138" rx="26" fill="url(#edge)" stroke="{OUT}" stroke-width="6"/>\n'
            '  <rect x="18" y="18" width="544" height="114" rx="18" fill="url(#band)"/>\n'
            '  <rect x="30" y="24" width="520" height="16" rx="8" fill="#ffffff" fill-opacity="0.5"/>\n')
    for x, y, r in ((40, 120, 9), (548, 34, 11), (300, 128, 6)):
        body += f'  <polygon points="{star_points(x, y, r, r * 0.4, 4)}" fill="#ffffff" fill-opacity="0.9"/>\n'
    return svg(580, 150, body, g)


def row(name, icon, x):
    return {"name": name, "rect": rect((0, 0.5), (90, 50), (x, -28)),
            "children": [{"name": "Icon", "rect": rect((0, 0.5), (42, 42), (21, 0)), "components": [image(icon, preserveAspect=True)]},
                         {"name": "Text", "rect": rect((0, 0.5), (52, 40), (70, 0)), "components": [text("*2", 30, best=16)]}]}


def views():
    noads = {"name": "NoAdsView", "active": False, "rect": rect(stretch=True),
             "children": [{"name": "Icon", "rect": rect((0, 0.5), (110, 110), (80, 0)), "components": [image("Textures/Store/noads", preserveAspect=True)]},
                          {"name": "Tip", "rect": rect((0, 0.5), (260, 110), (280, 0)),
                           "components": [text("", 50, color="#FFFFFFFF", outline="#1D5AA6FF", best=18)]}]}
    pack = {"name": "PackView", "active": False, "rect": rect(stretch=True),
            "children": [{"name": "Icon", "rect": rect((0, 0.5), (120, 120), (80, 0)), "components": [image("Textures/Store/pack_starter", preserveAspect=True)]},
                         {"name": "Coin", "rect": rect((0, 0.5), (160, 50), (225, 26)),
                          "children": [{"name": "Icon", "rect": rect((0, 0.5), (46, 46), (23, 0)), "components": [image("UIRes/coin", preserveAspect=True)]},
                                       {"name": "Text", "rect": rect((0, 0.5), (100, 46), (104, 0)),
                                        "components": [text("200", 38, color="#FFF7B8FF", outline="#7E3A06FF", best=18)]}]},
                         # A pack holds bombs and beams or shurikens and potions, never both pairs: they share places.
                         row("Bomb", BOMB, 170), row("Beam", BEAM, 270), row("Shuriken", DART, 170), row("Potion", POTION, 270)]}
    coins = {"name": "CoinView", "active": False, "rect": rect(stretch=True),
             "children": [{"name": "Pile", "rect": rect((0, 0.5), (150, 132), (90, 8)), "components": [image("Textures/Store/pile_3", preserveAspect=True)]},
                          {"name": "Coin", "rect": rect((0, 0.5), (64, 64), (230, 0)), "components": [image("UIRes/coin", preserveAspect=True)]},
                          {"name": "Text", "rect": rect((0, 0.5), (140, 70), (330, 0)),
                           "components": [text("50", 60, color="#FFF7B8FF", outline="#7E3A06FF", best=24)]}]}
    return [noads, pack, coins]


def offer():
    comp = {"type": "RecommendItem", "items": ["NoAdsView", "PackView", "CoinView"],
            "coinText": "PackView/Coin/Text", "bombText": "PackView/Bomb/Text", "beamText": "PackView/Beam/Text",
            "shurikenText": "PackView/Shuriken/Text", "potionText": "PackView/Potion/Text", "packIcon": "PackView/Icon",
            "packIcons": ["Textures/Store/pack_starter", "Textures/Store/pack_halloween", "Textures/Store/pack_christmas"],
            "noAdsTip": "NoAdsView/Tip", "price": "Buy/Price"}
    buy = {"name": "Buy", "tag": "Button", "rect": rect((1, 0.5), (150, 80), (-92, 0)),
           "components": [image("UIRes/button_green", raycast=True, imageType="Sliced"), {"type": "Button"}],
           "children": [{"name": "Price", "rect": rect(stretch=True), "components": [text("1.99", 40, outline="#1F5A1CFF", best=18)]}]}
    return {"name": "Offer", "active": False, "rect": rect((0.5, 0.5), SIZE, (0, 0)),
            "components": [image("Textures/Offer/backdrop"), comp], "children": views() + [buy]}


def main():
    write(TEX / "backdrop.svg", backdrop_art())
    write(PREFAB / "RecommendItem.json", json.dumps(offer(), indent=1) + "\n")


if __name__ == "__main__":
    main()
