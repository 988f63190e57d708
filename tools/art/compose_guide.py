#!/usr/bin/env python3
"""Composes the obstacle guide pictures (data/Art/Guide/guide_<n>.svg) from the bubble art: an overdrawn
obstacle over a blue bubble, a replacing one on its own. Ids are prefixed per layer so the gradients of
the layers never clash. Run from the repository root; the output is committed."""
import re
from pathlib import Path

ART = Path("data/Art/Bubbles")
OUT = Path("data/Art/Guide")
# Page number (the obstacle tip table's id) -> layers, bottom first.
PAGES = {
    1: ["ball_blue", "obstacle_chain_2"], 2: ["ball_green", "obstacle_slime"], 3: ["obstacle_stone"],
    4: ["obstacle_diamond"], 5: ["ball_red", "obstacle_water"], 6: ["ball_yellow", "obstacle_icering"],
    7: ["ball_purple", "obstacle_eye_open"], 8: ["obstacle_bombslime"], 9: ["ball_orange", "obstacle_wings"],
    10: ["obstacle_cloud"], 11: ["ball_blue", "obstacle_colorchange"], 12: ["obstacle_fire"],
    13: ["ball_green", "obstacle_counter", "counter_5"], 14: ["obstacle_sentry"], 15: ["obstacle_colorful"],
}


def body(name: str, prefix: str) -> str:
    text = (ART / f"{name}.svg").read_text()
    inner = re.search(r"<svg[^>]*>(.*)</svg>", text, re.S).group(1)
    inner = re.sub(r'id="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', inner)
    inner = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{prefix}{m.group(1)})", inner)
    return re.sub(r'href="#([^"]+)"', lambda m: f'href="#{prefix}{m.group(1)}"', inner)


def main() -> None:
    OUT.mkdir(parents=True, exist_ok=True)
    for page, layers in PAGES.items():
        parts = [body(name, f"l{i}_") for i, name in enumerate(layers)]
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
               + "".join(parts) + "</svg>\n")
        (OUT / f"guide_{page}.svg").write_text(svg)


if __name__ == "__main__":
    main()
