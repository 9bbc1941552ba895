# CHIKARA, the four power icons: sword, shield, lightning and a golden heart,
# each in its 63 x 60 cell at x 0, 63, 126 and 189 on exact magenta. The
# fourth cell's last two columns lie past the image, so its art stays in 61.
import math

from PIL import Image, ImageDraw

from .art_common import flatten_sprite

S = 4
CELL_W, CELL_H = 63, 60
INK = (34, 26, 40)


class Icon:
    def __init__(self, width=CELL_W):
        self.img = Image.new("RGBA", (width * S, CELL_H * S), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)

    def poly(self, pts, fill, ink=2.2):
        q = [(x * S, y * S) for x, y in pts]
        if ink:
            self.d.line(q + [q[0], q[1]], fill=INK, width=int(ink * 2 * S), joint="curve")
            for x, y in q:
                r = ink * S
                self.d.ellipse([x - r, y - r, x + r, y + r], fill=INK)
        self.d.polygon(q, fill=fill)

    def circle(self, c, r, fill, ink=2.2):
        if ink:
            self.d.ellipse([(c[0] - r - ink) * S, (c[1] - r - ink) * S,
                            (c[0] + r + ink) * S, (c[1] + r + ink) * S], fill=INK)
        self.d.ellipse([(c[0] - r) * S, (c[1] - r) * S, (c[0] + r) * S, (c[1] + r) * S], fill=fill)


def rotated(pts, c, deg):
    a = math.radians(deg)
    return [(c[0] + (x - c[0]) * math.cos(a) - (y - c[1]) * math.sin(a),
             c[1] + (x - c[0]) * math.sin(a) + (y - c[1]) * math.cos(a)) for x, y in pts]


def sword():
    ic = Icon()
    c = (31.5, 31)
    def r(pts):
        return rotated(pts, c, 45)
    ic.poly(r([(31.5, -4), (36.5, 2), (36.5, 38), (26.5, 38), (26.5, 2)]), (214, 226, 240))
    ic.poly(r([(31.5, 0), (34.5, 3), (34.5, 36), (31.5, 36)]), (150, 170, 200), ink=0)
    ic.poly(r([(17, 38), (46, 38), (46, 44), (17, 44)]), (240, 190, 40))
    ic.poly(r([(28.5, 44), (34.5, 44), (34.5, 57), (28.5, 57)]), (140, 60, 40))
    ic.circle(r([(31.5, 60)])[0], 4, (240, 190, 40))
    return ic.img


def shield():
    ic = Icon()
    outline = [(31.5, 4), (54, 11), (52, 32), (31.5, 56), (11, 32), (9, 11)]
    ic.poly(outline, (230, 184, 40))
    ic.poly([(31.5, 9), (49, 14), (47.5, 31), (31.5, 50), (15.5, 31), (14, 14)], (40, 90, 190), ink=0)
    ic.poly([(31.5, 9), (49, 14), (47.5, 31), (31.5, 50)], (200, 40, 44), ink=0)
    ic.poly([(29.5, 14), (33.5, 14), (33.5, 44), (29.5, 44)], (250, 240, 210), ink=0)
    ic.poly([(19, 24), (44, 24), (44, 28), (19, 28)], (250, 240, 210), ink=0)
    return ic.img


def lightning():
    ic = Icon()
    ic.circle((31.5, 30), 26, (60, 40, 120), ink=2.0)
    ic.poly([(37, 4), (17, 33), (29, 33), (24, 56), (47, 24), (34, 24), (42, 4)], (255, 228, 40))
    ic.poly([(37.5, 7), (21, 31), (27, 31), (37, 9)], (255, 250, 200), ink=0)
    return ic.img


def heart():
    ic = Icon()
    c = (31, 31)
    for k in range(12):
        a = math.radians(k * 30 + 15)
        tip = (c[0] + math.cos(a) * 27, c[1] + math.sin(a) * 27)
        l = (c[0] + math.cos(a - 0.16) * 16, c[1] + math.sin(a - 0.16) * 16)
        rr = (c[0] + math.cos(a + 0.16) * 16, c[1] + math.sin(a + 0.16) * 16)
        ic.poly([l, tip, rr], (255, 236, 150), ink=1.4)
    pts = []
    for k in range(40):
        t = 2 * math.pi * k / 40
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        pts.append((c[0] + x * 1.2, c[1] + 1 + y * 1.2))
    ic.poly(pts, (250, 184, 30))
    ic.circle((c[0] - 8, c[1] - 6), 4, (255, 246, 200), ink=0)
    return ic.img


def make_power_icons():
    sheet = Image.new("RGBA", (250, 62), (255, 0, 255, 255))
    for i, fn in enumerate((sword, shield, lightning, heart)):
        cell = flatten_sprite(fn(), S)
        if i == 3:
            cell = cell.crop((0, 0, 61, CELL_H))
        sheet.paste(cell, (i * CELL_W, 0))
    return sheet
