#!/usr/bin/python3
"""Makes the game's number font from its bold face: the same glyphs, with the currency signs of the
cash texts drawn at code points 165 to 190 (letter signs set narrow, so a sign and an amount fit a
chest label). Usage: make_number_font.py BOLD.ttf OUT.ttf"""
import sys

from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._g_l_y_f import Glyph, GlyphComponent

# Code point -> the sign's text; single symbols keep their width, letter signs are narrowed.
SIGNS = {
    165: "¥", 166: "R$", 167: "€", 168: "₹", 169: "AED", 170: "DA", 171: "£", 172: "Rp", 173: "IQD",
    174: "JD", 175: "₩", 176: "MAD", 177: "RM", 178: "Rs", 179: "₽", 180: "SAR", 181: "S", 182: "฿",
    183: "DT", 184: "₫", 186: "YER", 187: "₱", 188: "₺", 189: "₴", 190: "Mex$",
}
NARROW = 0.72  # horizontal scale of the letters of a letter sign


def main(src, out):
    font = TTFont(src)
    cmap = font.getBestCmap()
    glyf, hmtx = font["glyf"], font["hmtx"]
    order = list(font.getGlyphOrder())

    def component(name, x, scale):
        c = GlyphComponent()
        c.glyphName = name
        c.x, c.y = int(round(x)), 0
        c.flags = 0x4  # round x and y to the grid
        if scale != 1:
            c.transform = [[scale, 0], [0, 1]]
        return c

    new_names = {}
    for code, sign in SIGNS.items():
        letters = len(sign) > 1 or sign.isalpha()
        parts = []
        if sign == "฿":  # not in the face: a B struck through, as the sign is drawn
            parts = [("B", 1.0), ("bar", 0.0)]
        else:
            parts = [(cmap[ord(ch)], NARROW if letters else 1.0) for ch in sign]
        g = Glyph()
        g.numberOfContours = -1
        g.components = []
        x = 0
        width = 0
        for name, scale in parts:
            adv = hmtx[name][0]
            if scale == 0.0:  # an overlay centred on what came before
                g.components.append(component(name, (width - adv) / 2, 1.0))
                continue
            g.components.append(component(name, x, scale))
            x += adv * scale
            width = x
        name = f"currency{code}"
        glyf[name] = g
        hmtx[name] = (int(round(width)), 0)
        order.append(name)
        new_names[code] = name
    font.setGlyphOrder(order)
    for table in font["cmap"].tables:
        if table.isUnicode():
            table.cmap.update(new_names)
    for record in font["name"].names:
        if record.nameID in (1, 4, 16):
            record.string = "Bubbles Numbers"
        elif record.nameID == 6:
            record.string = "BubblesNumbers-Bold"
    font["maxp"].numGlyphs = len(order)
    font.save(out)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
