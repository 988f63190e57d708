"""Writes the piggy bank's art and templates: three pigs of growing splendour (clay, silver, gold) with
their wobble, break and coin-arrival clips, the complete window's layout states, the coin systems that
fly into the pig, and the bank dialog with its three pages, discount ribbon and timer.
make_complete.py nests the window's piggy nodes (complete_piggy_nodes) in the complete window."""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "map"))
from make_map import DATA, DIALOGS, image, linear, radial, rect, star_points, svg, text, write  # noqa: E402

TEX = DATA / "Textures" / "Piggy"
ANIM = DATA / "Animations" / "Piggy"
KINDS = ("clay", "silver", "gold")
# body light, body mid, body dark, outline, snout, accent
PIG_COLOURS = {
    "clay": ("#f6c2a0", "#d98a5c", "#a85a34", "#5a2a14", "#e8a07a", "#8a4a2a"),
    "silver": ("#ffffff", "#cfd8e2", "#8a98a8", "#3a4656", "#e4eaf0", "#5a6a7e"),
    "gold": ("#fff6b0", "#ffd23a", "#d49a10", "#6a4600", "#ffe27a", "#b07a00"),
}


def pig_body(kind, squash=1.0, crack=0):
    light, mid, dark, out, snout, accent = PIG_COLOURS[kind]
    g = radial("body", [(0, light), (0.55, mid), (1, dark)], cx="40%", cy="35%", r="70%")
    sy = squash
    body = f'  <g transform="translate(100 {96 + (1 - sy) * 60:.1f}) scale(1 {sy:.2f})">\n'
    body += (f'    <ellipse cx="0" cy="62" rx="70" ry="10" fill="#000000" fill-opacity="0.18"/>\n'
             f'    <path d="M -44 40 L -44 60 M -16 46 L -16 62 M 18 46 L 18 62 M 44 40 L 44 60" stroke="{out}" stroke-width="14" stroke-linecap="round"/>\n'
             f'    <path d="M -44 40 L -44 58 M -16 46 L -16 60 M 18 46 L 18 60 M 44 40 L 44 58" stroke="{dark}" stroke-width="8" stroke-linecap="round"/>\n'
             f'    <ellipse cx="0" cy="0" rx="78" ry="58" fill="url(#body)" stroke="{out}" stroke-width="6"/>\n'
             f'    <path d="M -44 -46 L -36 -78 L -14 -54 Z" fill="{mid}" stroke="{out}" stroke-width="5" stroke-linejoin="round"/>\n'
             f'    <path d="M 10 -56 L 26 -80 L 38 -50 Z" fill="{mid}" stroke="{out}" stroke-width="5" stroke-linejoin="round"/>\n'
             f'    <rect x="-20" y="-52" width="40" height="9" rx="4.5" fill="{out}"/>\n'
             f'    <ellipse cx="66" cy="6" rx="20" ry="17" fill="{snout}" stroke="{out}" stroke-width="5"/>\n'
             f'    <ellipse cx="60" cy="5" rx="4" ry="5" fill="{out}"/>\n'
             f'    <ellipse cx="72" cy="7" rx="4" ry="5" fill="{out}"/>\n'
             f'    <circle cx="34" cy="-18" r="7" fill="{out}"/>\n'
             f'    <circle cx="36" cy="-20" r="2.4" fill="#ffffff"/>\n'
             f'    <path d="M -78 -6 Q -96 -18 -90 -34" fill="none" stroke="{out}" stroke-width="5" stroke-linecap="round"/>\n'
             f'    <path d="M -52 -26 Q -30 -44 0 -44" fill="none" stroke="#ffffff" stroke-opacity="0.55" stroke-width="9" stroke-linecap="round"/>\n')
    if kind == "silver":
        body += f'    <path d="M -60 20 Q 0 44 60 20" fill="none" stroke="{accent}" stroke-width="7"/>\n'
    if kind == "gold":
        body += (f'    <path d="M -62 18 Q 0 46 62 18" fill="none" stroke="{accent}" stroke-width="8"/>\n'
                 f'    <polygon points="{star_points(0, 30, 13, 6)}" fill="#ffffff" stroke="{accent}" stroke-width="3"/>\n'
                 f'    <polygon points="{star_points(-30, -16, 8, 3)}" fill="#ffffff" fill-opacity="0.9"/>\n')
    if crack >= 1:
        body += f'    <path d="M -4 -50 L 6 -24 L -8 -6 L 10 14 L -2 40" fill="none" stroke="{out}" stroke-width="5" stroke-linejoin="round"/>\n'
    if crack >= 2:
        body += (f'    <path d="M 6 -24 L 34 -30 M -8 -6 L -40 4 M 10 14 L 40 22" fill="none" stroke="{out}" stroke-width="4" stroke-linejoin="round"/>\n'
                 '    <circle cx="0" cy="-4" r="26" fill="#fff6b0" fill-opacity="0.5"/>\n')
    body += '  </g>\n'
    return svg(200, 180, body, g)


def pig_broken(kind):
    light, mid, dark, out, snout, accent = PIG_COLOURS[kind]
    body = ''
    shards = [(-50, 40, -20), (10, 56, 15), (58, 34, 40), (-20, -10, -35), (40, -20, 60)]
    for i, (x, y, r) in enumerate(shards):
        body += (f'  <path d="M {100 + x} {110 + y} l 26 -8 l 10 22 l -30 10 Z" fill="{mid if i % 2 else dark}" stroke="{out}" '
                 f'stroke-width="4" stroke-linejoin="round" transform="rotate({r} {100 + x} {110 + y})"/>\n')
    for i in range(7):
        body += f'  <circle cx="{40 + i * 20}" cy="{150 - (i % 3) * 8}" r="11" fill="#ffd23a" stroke="#8a5a00" stroke-width="3"/>\n'
    return svg(200, 180, body)


def coin_in_art(scale):
    body = ''
    for i, (x, y, r) in enumerate([(50, 30, 16), (24, 56, 10), (78, 58, 11), (50, 76, 8)]):
        r *= scale
        body += f'  <polygon points="{star_points(x, y, r, r * 0.4, 4, -90)}" fill="#fff6b0" stroke="#ffb000" stroke-width="2"/>\n'
    return svg(100, 100, body)


def layout_art(kind, bright):
    if kind == "rest":
        g = linear("band", [(0, "#fff3dc"), (1, "#f3d9a8")])
        return svg(600, 230, '  <rect x="8" y="8" width="584" height="214" rx="40" fill="url(#band)" fill-opacity="0.55"/>\n', g)
    light, mid, dark, out, _, _ = PIG_COLOURS[kind]
    g = radial("glow", [(0, light), (0.7, mid), (1, dark)], cx="18%", cy="50%", r="60%")
    op = "0.95" if bright else "0.5"
    body = (f'  <rect x="8" y="8" width="584" height="214" rx="40" fill="#fff3dc" fill-opacity="0.55"/>\n'
            f'  <rect x="14" y="18" width="190" height="194" rx="36" fill="url(#glow)" fill-opacity="{op}" stroke="{out}" stroke-width="5"/>\n')
    if bright:
        body += ''.join(f'  <polygon points="{star_points(x, y, 9, 3.5)}" fill="#ffffff"/>\n' for x, y in [(40, 44), (180, 60), (170, 190)])
    return svg(600, 230, body, g)


def ribbon_art():
    g = linear("rib", [(0, "#ff6a5a"), (1, "#c0202a")])
    body = ('  <path d="M 10 20 L 250 20 L 230 60 L 250 100 L 10 100 L 30 60 Z" fill="url(#rib)" stroke="#5a0010" stroke-width="6" stroke-linejoin="round"/>\n'
            '  <circle cx="108" cy="44" r="11" fill="none" stroke="#ffffff" stroke-width="7"/>\n'
            '  <circle cx="152" cy="76" r="11" fill="none" stroke="#ffffff" stroke-width="7"/>\n'
            '  <path d="M 156 34 L 104 86" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>\n'
            f'  <polygon points="{star_points(60, 60, 16, 7)}" fill="#ffe45a"/>\n'
            f'  <polygon points="{star_points(200, 60, 16, 7)}" fill="#ffe45a"/>\n')
    return svg(260, 120, body, g)


def timer_art():
    g = linear("tm", [(0, "#3a4a7a"), (1, "#1f2a4a")])
    body = ('  <rect x="4" y="4" width="472" height="72" rx="36" fill="url(#tm)" stroke="#ffe45a" stroke-width="5"/>\n'
            '  <circle cx="42" cy="40" r="24" fill="#ffffff" stroke="#1f2a4a" stroke-width="4"/>\n'
            '  <path d="M 42 24 L 42 40 L 54 48" fill="none" stroke="#1f2a4a" stroke-width="5" stroke-linecap="round"/>\n')
    return svg(480, 80, body, g)


def gem_plate_art():
    g = linear("gp", [(0, "#6a3a9a"), (1, "#3a1a5a")])
    body = ('  <rect x="4" y="4" width="172" height="52" rx="26" fill="url(#gp)" stroke="#ffe45a" stroke-width="4"/>\n'
            '  <circle cx="30" cy="30" r="17" fill="#ffd23a" stroke="#8a5a00" stroke-width="3"/>\n')
    return svg(180, 60, body, g)


def clip(frames, fps, loop=False, events=None):
    c = {"frames": frames, "fps": fps, "loop": loop}
    if events:
        c["events"] = events
    return json.dumps(c) + "\n"


def write_art():
    for k, kind in enumerate(KINDS):
        write(TEX / f"pig_{kind}.svg", pig_body(kind))
        write(TEX / f"pig_{kind}_squash.svg", pig_body(kind, squash=0.88))
        write(TEX / f"pig_{kind}_crack.svg", pig_body(kind, crack=1))
        write(TEX / f"pig_{kind}_crack2.svg", pig_body(kind, crack=2))
        write(TEX / f"pig_{kind}_broken.svg", pig_broken(kind))
        write(TEX / f"layout_{kind}.svg", layout_art(kind, False))
        write(TEX / f"layout_{kind}_on.svg", layout_art(kind, True))
        p = f"Textures/Piggy/pig_{kind}"
        write(ANIM / f"Pig_{kind}.json", clip([f"{p}_squash", p], 8))
        # The break: cracks, then the coins burst out (the event) as it falls apart.
        write(ANIM / f"Pig1_{kind}.json", clip([p, f"{p}_crack", f"{p}_crack2", f"{p}_broken"], 4,
                                              events=[{"frame": 2, "method": "OnAnimationEventTrigger", "arg": ""}]))
        write(ANIM / f"Layout{k + 5}.json", clip([f"Textures/Piggy/layout_{kind}", f"Textures/Piggy/layout_{kind}_on"], 4))
    write(TEX / "layout_rest.svg", layout_art("rest", False))
    write(TEX / "coin_in.svg", coin_in_art(1.0))
    write(TEX / "coin_in_1.svg", coin_in_art(1.5))
    write(ANIM / "CoinIn.json", clip(["Textures/Piggy/coin_in", "Textures/Piggy/coin_in_1"], 8))
    write(TEX / "ribbon.svg", ribbon_art())
    write(TEX / "timer.svg", timer_art())
    write(TEX / "gem_plate.svg", gem_plate_art())


def gem_text(name, y):
    return {"name": name, "rect": rect((0.5, 0.5), (180, 60), (0, y)), "components": [image("Textures/Piggy/gem_plate")],
            "children": [{"name": "Text", "rect": rect((0.5, 0.5), (120, 50), (18, 0)), "components": [text("0/30", 30, best=14)]}]}


def coin_system(name, x, y, relay):
    return {"name": name, "active": False, "rect": rect((0.5, 0.5), (10, 10), (x, y)),
            "components": [{"type": "ParticleSystem", "enabled": False, "playOnAwake": False, "loop": False, "duration": 3,
                            "shape": "Cone", "angle": 5, "radius": 3, "startSize": 44, "startSpeed": 400, "startLifetime": 0.6,
                            "maxParticles": 60, "sprite": "UIRes/coin"},
                           {"type": "UIParticleView", "raycastTarget": False}, {"type": relay}]}


STAR_SPOTS = [(-150, 184), (0, 212), (150, 184)]


def complete_piggy_nodes():
    """The complete window's piggy side: the layout's two anchors, the score's two anchors (the score
    block itself is given by make_complete.py), the pig frame and the two coin sets."""
    anchor = lambda name, x, y: {"name": name, "rect": rect((0.5, 0.5), (10, 10), (x, y)), "children": []}
    layout = {"name": "Layout", "rect": rect((0.5, 0.5), (560, 220), (0, 0)),
              "components": [image("Textures/Piggy/layout_rest"),
                             {"type": "SpriteAnimator", "states": {f"Layout{k + 5}": f"Animations/Piggy/Layout{k + 5}" for k in range(3)}}]}
    l0 = anchor("LayoutPos0", 0, -20)
    l0["children"].append(layout)
    pigs = []
    for k, kind in enumerate(KINDS):
        pigs.append({"name": f"Pig{k}", "active": False, "rect": rect((0.5, 0.5), (170, 153), (0, 16)),
                     "components": [image(f"Textures/Piggy/pig_{kind}", preserveAspect=True),
                                    {"type": "SpriteAnimator", "enabled": False, "states": {"Pig": f"Animations/Piggy/Pig_{kind}"}}],
                     "children": [{"name": "CoinIn", "active": False, "rect": rect((0.5, 0.5), (100, 100), (0, 60)),
                                   "components": [image("Textures/Piggy/coin_in"), {"type": "SpriteAnimator", "states": {"CoinIn": "Animations/Piggy/CoinIn"}}]},
                                  gem_text("Gems", -86)]})
    frame = {"name": "PiggyFrame", "active": False, "rect": rect((0.5, 0.5), (200, 200), (-215, -10)), "children": pigs}
    collect = {"name": "CoinCollect", "active": False, "rect": rect((0.5, 0.5), (10, 10), (0, 0)),
               "children": [coin_system(f"Star{i}", x, y, "ParticleTriggerHandler") for i, (x, y) in enumerate(STAR_SPOTS)]}
    spill = {"name": "CoinSpill", "rect": rect((0.5, 0.5), (10, 10), (0, 0)),
             "children": [coin_system(f"Star{i}", x, y, "ParticleHandler") for i, (x, y) in enumerate(STAR_SPOTS)]}
    fields = {
        "layoutAnimator": "Panel/LayoutPos0/Layout",
        "layoutContainer": ["Panel/LayoutPos0", "Panel/LayoutPos1"],
        "scoreContainer": ["Panel/ScoreAnchor0", "Panel/ScoreAnchor1"],
        "piggyAnimators": [f"Panel/PiggyFrame/Pig{k}" for k in range(3)],
        "coinInEffects": [f"Panel/PiggyFrame/Pig{k}/CoinIn" for k in range(3)],
        "bankJewelTexts": [f"Panel/PiggyFrame/Pig{k}/Gems/Text" for k in range(3)],
        "coinParticles1": [f"Panel/CoinCollect/Star{i}" for i in range(3)],
        "coinParticles2": [f"Panel/CoinSpill/Star{i}" for i in range(3)],
    }
    return [l0, anchor("LayoutPos1", 20, -20)], [anchor("ScoreAnchor0", 0, -20), anchor("ScoreAnchor1", 100, -20)], [frame, collect, spill], fields


def bank_dialog():
    def page(name, children):
        return {"name": name, "active": False, "rect": rect((0.5, 0.5), (600, 700), (0, -10)), "children": children}

    def para(name, y, size=34):
        return {"name": name, "rect": rect((0.5, 0.5), (540, 70), (0, y)), "components": [text("", size, color="#5A2A14FF", outline=None, best=16)]}

    def pic(name, y, w=440, h=80):
        return {"name": name, "rect": rect((0.5, 0.5), (w, h), (0, y)), "components": [image("", preserveAspect=True)]}

    pos = lambda y: {"name": "PigPos", "rect": rect((0.5, 0.5), (10, 10), (0, y)), "children": []}
    unlock = page("Unlock", [pic("UnlockTitle", 270), pos(80), para("Text1", -135), para("Text2", -205)])
    normal = page("Normal", [pic("ListTitle", 270), pos(80), para("NormalText", -135), para("LevelText", -205, 28)])
    full = page("Full", [pos(130), para("FullText", -110),
                         {"name": "Hammer", "rect": rect((0.5, 0.5), (90, 90), (-200, -180)), "components": [image("Textures/Pack/hammer", preserveAspect=True)]},
                         {"name": "HammerText", "rect": rect((0.5, 0.5), (380, 70), (30, -180)), "components": [text("", 34, color="#C0202AFF", outline=None, best=16)]}])
    pigs = []
    for k, kind in enumerate(KINDS):
        pigs.append({"name": f"Pig{k}", "active": False, "rect": rect((0.5, 0.5), (300, 270), (0, 0)),
                     "components": [image(f"Textures/Piggy/pig_{kind}", preserveAspect=True),
                                    {"type": "SpriteAnimator", "states": {"Pig": f"Animations/Piggy/Pig_{kind}", "Pig1": f"Animations/Piggy/Pig1_{kind}"}},
                                    {"type": "AnimationEvent"}],
                     "children": [gem_text("Gems", -150)]})
    burst = {"name": "CoinEffect", "active": False, "rect": rect((0.5, 0.5), (10, 10), (0, 10)),
             "components": [{"type": "ParticleSystem", "enabled": False, "playOnAwake": False, "loop": False, "duration": 0.2,
                             "bursts": [{"time": 0, "count": 26}], "shape": "Circle", "radius": 30, "startSize": 46, "startSizeMax": 60,
                             "startSpeed": 300, "startSpeedMax": 620, "startLifetime": 1.2, "gravityModifier": 60, "sprite": "UIRes/coin"},
                            {"type": "UIParticleView", "raycastTarget": False}]}
    piggy = {"name": "PiggyObj", "rect": rect((0.5, 0.5), (300, 270), (0, 0)), "children": pigs + [burst]}
    unlock["children"][1]["children"].append(piggy)
    discount = {"name": "Discount", "active": False, "rect": rect(stretch=True), "children": [
        {"name": "Ribbon", "rect": rect((1, 1), (220, 100), (-100, -330)), "components": [image("Textures/Piggy/ribbon")]},
        {"name": "TimerBox", "rect": rect((0.5, 0), (480, 80), (0, 200)), "components": [image("Textures/Piggy/timer")],
         "children": [{"name": "Timer", "rect": rect((0.5, 0.5), (400, 60), (24, 0)), "components": [text("", 32, best=14)]}]}]}
    buy = {"name": "Buy", "tag": "Button", "rect": rect((0.5, 0), (300, 110), (0, 80)),
           "components": [image("UIRes/button_green", raycast=True, imageType="Sliced"), {"type": "Button"}],
           "children": [{"name": "Label", "rect": rect((0.5, 0.5), (260, 90), (0, 4)), "components": [text("", 50, best=18)]}]}
    panel_children = [
        {"name": "Ribbon", "rect": rect((0.5, 1), (560, 130), (0, -70)), "components": [image("Textures/Map/title_ribbon")],
         "children": [{"name": "Title", "rect": rect((0.5, 0.5), (420, 80), (0, 6)), "components": [image("", preserveAspect=True)]}]},
        unlock, normal, full, discount, buy,
        {"name": "Tip", "tag": "Button", "rect": rect((0, 1), (84, 84), (60, -150)),
         "components": [image("Textures/Hub/btn_help", raycast=True), {"type": "Button"}]},
        {"name": "Exit", "tag": "Button", "rect": rect((1, 1), (84, 84), (-20, -20)),
         "components": [image("Textures/Map/close", raycast=True), {"type": "Button"}]},
    ]
    return {
        "name": "PiggyBankDialog", "rect": rect(stretch=True),
        "components": [{"type": "PiggyBankDialog", "canClickButton": True,
                        "unlockContent": "Panel/Unlock", "normalContent": "Panel/Normal", "fullContent": "Panel/Full",
                        "title": "Panel/Ribbon/Title", "unlockTitle": "Panel/Unlock/UnlockTitle", "listTitle": "Panel/Normal/ListTitle",
                        "unlockText1": "Panel/Unlock/Text1", "unlockText2": "Panel/Unlock/Text2",
                        "normalText": "Panel/Normal/NormalText", "levelText": "Panel/Normal/LevelText",
                        "fullText": "Panel/Full/FullText", "hammerText": "Panel/Full/HammerText",
                        "buyBtn": "Panel/Buy", "buyBtnText": "Panel/Buy/Label", "discountTimerText": "Panel/Discount/TimerBox/Timer",
                        "bankJewelTexts": [f"Panel/Unlock/PigPos/PiggyObj/Pig{k}/Gems/Text" for k in range(3)],
                        "piggyContainers": ["Panel/Unlock/PigPos", "Panel/Normal/PigPos", "Panel/Full/PigPos"],
                        "piggyObj": "Panel/Unlock/PigPos/PiggyObj",
                        "piggyBanks": [f"Panel/Unlock/PigPos/PiggyObj/Pig{k}" for k in range(3)],
                        "coinEffect": "Panel/Unlock/PigPos/PiggyObj/CoinEffect"}],
        "children": [{"name": "Shade", "rect": rect(stretch=True), "components": [image("", raycast=True, color="#00000099")]},
                     {"name": "Panel", "rect": rect((0.5, 0.5), (640, 900), (0, 0)), "components": [image("UIRes/panel", imageType="Sliced")],
                      "children": panel_children}],
    }


def main():
    write_art()
    write(DIALOGS / "PiggyBankDialog.json", json.dumps(bank_dialog(), indent=1) + "\n")


if __name__ == "__main__":
    main()
