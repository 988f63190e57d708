"""Writes the pre-level window and the level banner (templates and their pictures); run by make_map.py."""
import json

from make_map import DIALOGS, OUT, TEX, image, linear, radial, rect, star_points, svg, text, write

PANEL = (640, 880)


def hard_badge_art():
    g = linear("red", [(0, "#ff7a5a"), (1, "#c0202a")])
    body = (f'  <path d="M 10 10 L 290 10 L 270 45 L 290 80 L 10 80 L 30 45 Z" fill="url(#red)" stroke="#5a0010" stroke-width="6" stroke-linejoin="round"/>\n'
            '  <path d="M 34 20 L 266 20" stroke="#ffffff" stroke-opacity="0.45" stroke-width="6" stroke-linecap="round"/>\n')
    return svg(300, 90, body, g)


def banner_art():
    g = linear("rib", [(0, "#6fd0ff"), (1, "#1f78d0")]) + linear("end", [(0, "#2f8fe0"), (1, "#0f4f98")])
    body = ('  <path d="M 0 60 L 90 60 L 90 190 L 0 190 L 36 125 Z" fill="url(#end)" stroke="#07305f" stroke-width="6" stroke-linejoin="round"/>\n'
            '  <path d="M 700 60 L 610 60 L 610 190 L 700 190 L 664 125 Z" fill="url(#end)" stroke="#07305f" stroke-width="6" stroke-linejoin="round"/>\n'
            '  <rect x="60" y="30" width="580" height="150" rx="24" fill="url(#rib)" stroke="#07305f" stroke-width="7"/>\n'
            '  <rect x="80" y="44" width="540" height="24" rx="12" fill="#ffffff" fill-opacity="0.35"/>\n')
    for x in (110, 590):
        body += f'  <polygon points="{star_points(x, 150, 14, 6)}" fill="#ffe45a" stroke="#8a5a00" stroke-width="3"/>\n'
    return svg(700, 210, body, g)


def ribbon_art():
    g = linear("rib", [(0, "#ffb347"), (1, "#e8680c")])
    body = ('  <path d="M 0 30 L 60 30 L 60 110 L 0 110 L 24 70 Z" fill="#c0500a" stroke="#5a2000" stroke-width="5" stroke-linejoin="round"/>\n'
            '  <path d="M 520 30 L 460 30 L 460 110 L 520 110 L 496 70 Z" fill="#c0500a" stroke="#5a2000" stroke-width="5" stroke-linejoin="round"/>\n'
            '  <rect x="40" y="10" width="440" height="100" rx="20" fill="url(#rib)" stroke="#5a2000" stroke-width="6"/>\n'
            '  <rect x="58" y="20" width="404" height="18" rx="9" fill="#ffffff" fill-opacity="0.35"/>\n')
    return svg(520, 120, body, g)


def cat_art():
    g = radial("fur", [(0, "#ffd08a"), (1, "#e8902c")])
    body = ('  <path d="M 24 60 L 30 8 L 62 38 Z" fill="url(#fur)" stroke="#6a3a00" stroke-width="5" stroke-linejoin="round"/>\n'
            '  <path d="M 136 60 L 130 8 L 98 38 Z" fill="url(#fur)" stroke="#6a3a00" stroke-width="5" stroke-linejoin="round"/>\n'
            '  <ellipse cx="80" cy="84" rx="64" ry="56" fill="url(#fur)" stroke="#6a3a00" stroke-width="5"/>\n'
            '  <path d="M 70 34 L 74 54 M 90 34 L 86 54" stroke="#c06a10" stroke-width="5" stroke-linecap="round"/>\n'
            '  <ellipse cx="56" cy="80" rx="9" ry="12" fill="#2a1a0a"/>\n  <ellipse cx="104" cy="80" rx="9" ry="12" fill="#2a1a0a"/>\n'
            '  <circle cx="59" cy="76" r="3" fill="#ffffff"/>\n  <circle cx="107" cy="76" r="3" fill="#ffffff"/>\n'
            '  <path d="M 74 98 L 86 98 L 80 106 Z" fill="#ff7aa0"/>\n'
            '  <path d="M 80 106 Q 72 116 64 110 M 80 106 Q 88 116 96 110" fill="none" stroke="#6a3a00" stroke-width="4" stroke-linecap="round"/>\n'
            '  <path d="M 20 96 L 50 100 M 20 110 L 50 106 M 140 96 L 110 100 M 140 110 L 110 106" stroke="#6a3a00" stroke-width="3" stroke-linecap="round"/>\n')
    return svg(160, 150, body, g)


def buff_art(n):
    g = radial("fire", [(0, "#fff39a"), (0.5, "#ff9a2a"), (1, "#d0300a")])
    body = ('  <circle cx="48" cy="52" r="40" fill="url(#fire)" stroke="#6a1a00" stroke-width="5"/>\n'
            '  <path d="M 48 20 Q 70 44 60 66 Q 56 52 48 48 Q 46 62 36 66 Q 26 44 48 20 Z" fill="#ffe45a" stroke="#a04000" stroke-width="3"/>\n')
    for i in range(n):
        body += f'  <circle cx="{18 + i * 15}" cy="90" r="5" fill="#ffe45a" stroke="#6a1a00" stroke-width="2"/>\n'
    return svg(96, 100, body, g)


def play_art():
    body = '  <path d="M 20 12 L 76 44 L 20 76 Z" fill="#ffffff" stroke="#1f5a1c" stroke-width="6" stroke-linejoin="round"/>\n'
    return svg(88, 88, body)


def close_art():
    g = radial("red", [(0, "#ff9a7a"), (1, "#d0302a")])
    body = ('  <circle cx="40" cy="40" r="34" fill="url(#red)" stroke="#5a0010" stroke-width="5"/>\n'
            '  <path d="M 26 26 L 54 54 M 54 26 L 26 54" stroke="#ffffff" stroke-width="9" stroke-linecap="round"/>\n')
    return svg(80, 80, body, g)


def star_slot(name, x, y, size, rot):
    r = rect((0.5, 0.5), (size, size), (x, y))
    r["rotation"] = rot
    return {"name": name, "rect": r, "components": [image("Textures/Map/star_off")],
            "children": [{"name": "On", "rect": rect(stretch=True), "components": [image("Textures/Map/star_on")]}]}


def level_block(name, arabic, active):
    number = {"name": "LevelIndex", "rect": rect((0.5, 0.5), (150, 90), (95 if not arabic else -120, 0)),
              "components": [text("1", 72, color="#FFF7B8FF", outline="#7E3A06FF")]}
    label = {"name": "Level", "rect": rect((0.5, 0.5), (220, 80), (-70 if not arabic else 90, 0)),
             "components": [image("", preserveAspect=True)]}
    o = {"name": name, "rect": rect((0.5, 0.5), (460, 100), (0, 0)), "children": [label, number] if not arabic else [number, label]}
    if not active:
        o["active"] = False
    return o


def get_in_game():
    w, h = PANEL
    challenge = {"name": "ChallengeLevel", "active": False, "rect": rect((0.5, 1), (480, 100), (0, -70)),
                 "components": [{"type": "HorizontalLayoutGroup", "spacing": 12, "childAlignment": "MiddleCenter",
                                 "childForceExpandWidth": False, "childForceExpandHeight": False},
                                {"type": "GetInGameLevelLayout", "levelText": "Panel/ChallengeLevel/LevelIndex", "levelImg": "Panel/ChallengeLevel/Level"}],
                 "children": [{"name": "Level", "rect": rect((0.5, 0.5), (240, 80)), "components": [image("", preserveAspect=True)]},
                              {"name": "Gap", "rect": rect((0.5, 0.5), (10, 10))},
                              {"name": "LevelIndex", "rect": rect((0.5, 0.5), (140, 90)), "components": [text("1", 72, color="#FFF7B8FF", outline="#7E3A06FF")]}]}
    panel_children = [
        {"name": "Ribbon", "rect": rect((0.5, 1), (560, 130), (0, -70)), "components": [image("Textures/Map/title_ribbon")]},
        {"name": "NormalLevels", "rect": rect((0.5, 1), (480, 100), (0, -66)),
         "children": [level_block("NormalLevelAr", True, False), level_block("NormalLevel", False, True)]},
        challenge,
        {"name": "Cat", "active": False, "rect": rect((0, 1), (150, 140), (70, -40)), "components": [image("Textures/Map/challenge_cat")]},
        {"name": "Stars", "rect": rect((0.5, 0.5), (420, 150), (0, 230)),
         "children": [star_slot("Star0", -130, -14, 110, 16), star_slot("Star1", 0, 10, 140, 0), star_slot("Star2", 130, -14, 110, -16)]},
        {"name": "HardBadge", "active": False, "rect": rect((0.5, 0.5), (300, 84), (0, 120)), "components": [image("Textures/Map/hard_badge")],
         "children": [{"name": "HardText", "rect": rect((0.5, 0.5), (220, 60), (0, 2)), "components": [text("Hard", 40, outline="#5A0010FF", best=22)]},
                      {"name": "PassRate", "rect": rect((0.5, 0), (460, 40), (0, -2), pivot=(0.5, 1)),
                       "components": [text("", 30, color="#C0202AFF", outline=None, best=18)]}]},
        {"name": "Goal", "rect": rect((0.5, 0.5), (540, 130), (0, -45)), "components": [image("UIRes/panel", imageType="Sliced", color="#FFF3DCFF")],
         "children": [
             {"name": "BubbleIcon", "rect": rect((0, 0.5), (100, 100), (70, 0)), "components": [image("UIRes/bubble_blue", preserveAspect=True)]},
             {"name": "BonusIcon", "active": False, "rect": rect((0, 0.5), (100, 100), (70, 0)), "components": [image("Textures/Map/chest", preserveAspect=True)]},
             {"name": "SockIcon", "active": False, "rect": rect((0, 0.5), (100, 100), (70, 0)), "components": [image("Textures/Map/sock", preserveAspect=True)]},
             {"name": "PlainPage", "rect": rect((0.5, 0.5), (380, 110), (65, 0)),
              "children": [{"name": "Description", "rect": rect(stretch=True), "components": [image("", preserveAspect=True)]}]},
             {"name": "BonusPage", "active": False, "rect": rect((0.5, 0.5), (380, 120), (65, 0)),
              "children": [{"name": "Text", "rect": rect(stretch=True), "components": [text("", 40, color="#5A3A1EFF", outline=None, best=20)]}]},
         ]},
        {"name": "Buffs", "rect": rect((0.5, 0.5), (100, 100), (250, 120)),
         "children": [{"name": f"Buff{i}", "active": False, "rect": rect((0.5, 0.5), (96, 100)), "components": [image(f"Textures/Map/buff_{i}")]} for i in range(1, 4)]},
        {"name": "Record", "active": False, "rect": rect((0.5, 0.5), (300, 70), (0, -150)), "components": [image("", preserveAspect=True)],
         "children": [{"name": "Score", "rect": rect((0.5, 0), (300, 56), (0, -2), pivot=(0.5, 1)),
                       "components": [text("0", 40, color="#FFFFFFFF", outline="#7E3A06FF")]}]},
        {"name": "StartPos0", "rect": rect((0.5, 0.5), (10, 10), (0, -330))},
        {"name": "StartPos1", "rect": rect((0.5, 0.5), (10, 10), (0, -260)),
         "children": [{"name": "Start", "tag": "Button", "rect": rect((0.5, 0.5), (300, 120), (0, 0)),
                       "components": [image("UIRes/button_green", raycast=True, imageType="Sliced"), {"type": "Button"}],
                       "children": [{"name": "Play", "rect": rect((0.5, 0.5), (76, 76), (0, 4)), "components": [image("Textures/Map/play")]}]}]},
        {"name": "Exit", "tag": "Button", "rect": rect((1, 1), (84, 84), (-20, -20)),
         "components": [image("Textures/Map/close", raycast=True), {"type": "Button"}]},
    ]
    return {
        "name": "GetInGameDialog", "rect": rect(stretch=True),
        "components": [{"type": "GetInGameDialog", "canClickButton": True,
                        "passRateText": "Panel/HardBadge/PassRate", "hardText": "Panel/HardBadge/HardText", "recordTag": "Panel/Record",
                        "stars": "Panel/Stars", "normalLevel": ["Panel/NormalLevels/NormalLevelAr", "Panel/NormalLevels/NormalLevel"],
                        "challengeLevel": "Panel/ChallengeLevel", "catImage": "Panel/Cat", "description": "Panel/Goal/PlainPage/Description",
                        "descriptionItems": ["Panel/Goal/PlainPage", "Panel/Goal/BonusPage"], "specialDescriptionText": "Panel/Goal/BonusPage/Text",
                        "specialDescriptionImg": "Panel/Goal/BonusIcon", "specialSprites": ["Textures/Map/cash", "Textures/Map/chest"],
                        "bubbleImg": "Panel/Goal/BubbleIcon", "sockIcon": "Panel/Goal/SockIcon",
                        "winningBuffs": ["Panel/Buffs/Buff1", "Panel/Buffs/Buff2", "Panel/Buffs/Buff3"], "startBtn": "Panel/StartPos1/Start",
                        "startBtnPos": ["Panel/StartPos0", "Panel/StartPos1"], "parents": ["Panel"]}],
        "children": [{"name": "Shade", "rect": rect(stretch=True), "components": [image("", raycast=True, color="#00000099")]},
                     {"name": "Panel", "rect": rect((0.5, 0.5), (w, h), (0, 0)), "components": [image("UIRes/panel", imageType="Sliced")],
                      "children": panel_children}],
    }


def game_info():
    return {
        "name": "GameInfoDialog", "rect": rect(stretch=True),
        "components": [{"type": "GameInfoDialog", "body": "Body", "target": "Body/Target", "hardTag": "Body/HardTag",
                        "hardText": "Body/HardTag/HardText", "passRateText": "Body/HardTag/PassRate"}],
        "children": [{"name": "Body", "active": False, "rect": rect((0.5, 0.5), (700, 210), (0, 60)), "components": [image("Textures/Map/banner")],
                      "children": [{"name": "Target", "rect": rect((0.5, 0.5), (520, 110), (0, 14)),
                                    "components": [text("", 50, outline="#07305FFF", best=24)]},
                                   {"name": "HardTag", "active": False, "rect": rect((0.5, 0), (300, 90), (0, -70)),
                                    "components": [image("Textures/Map/hard_badge")],
                                    "children": [{"name": "HardText", "rect": rect((0.5, 0.5), (220, 60), (0, 2)),
                                                  "components": [text("", 44, outline="#5A0010FF", best=20)]},
                                                 {"name": "PassRate", "rect": rect((0.5, 0), (460, 40), (0, -24), pivot=(0.5, 1)),
                                                  "components": [text("", 28, color="#FFFFFFFF", outline="#5A0010FF", best=16)]}]}]}],
    }


def sock_art():
    g = linear("sock", [(0, "#ff5a5a"), (1, "#b0202a")])
    body = ('  <path d="M 30 8 L 70 8 L 70 70 Q 92 78 88 100 Q 82 118 56 112 L 30 100 Z" fill="url(#sock)" stroke="#5a0010" stroke-width="5" stroke-linejoin="round"/>\n'
            '  <rect x="26" y="4" width="48" height="22" rx="6" fill="#ffffff" stroke="#8a8a9a" stroke-width="4"/>\n')
    return svg(100, 122, body, g)


def main():
    write(TEX / "hard_badge.svg", hard_badge_art())
    write(TEX / "banner.svg", banner_art())
    write(TEX / "title_ribbon.svg", ribbon_art())
    write(TEX / "challenge_cat.svg", cat_art())
    write(TEX / "sock.svg", sock_art())
    for i, n in enumerate((2, 3, 5), start=1):
        write(TEX / f"buff_{i}.svg", buff_art(n))
    write(TEX / "play.svg", play_art())
    write(TEX / "close.svg", close_art())
    write(DIALOGS / "GetInGameDialog.json", json.dumps(get_in_game(), indent=1) + "\n")
    write(DIALOGS / "GameInfoDialog.json", json.dumps(game_info(), indent=1) + "\n")
