# The six arenas BACK1-BACK6, painted as 640 x 480 colour fields. The battle
# screen writes white over the top band and the centre column, so every arena
# is dimmed there (darken_hud_areas) and keeps its detail to the sides.
import math

import numpy as np

from .art_common import (blend, darken_hud_areas, glow, grid, shape_mask,
                        smoothstep, value_noise, vertical_gradient)

W, H = 640, 480


def scaled(pts, s):
    return [(x * s, y * s) for x, y in pts]


def poly_mask(pts, blur=0.0):
    return shape_mask(W, H, lambda d, s: d.polygon(scaled(pts, s), fill=255),
                      blur=blur)


def ellipse_mask(box, blur=0.0):
    return shape_mask(W, H, lambda d, s: d.ellipse(
        [v * s for v in box], fill=255), blur=blur)


def multi_mask(fn, blur=0.0):
    return shape_mask(W, H, fn, blur=blur)


# ---- BACK1: a dojo ---------------------------------------------------------

def dojo(rng):
    x, y = grid(W, H)
    img = vertical_gradient(W, H, [(0, (70, 44, 26)), (0.55, (120, 82, 48)),
                                   (1, (60, 36, 20))])
    # Back wall: plaster between dark beams, shoji panels glowing softly.
    wall_bottom = 280
    img = blend(img, (176, 150, 112), (y < wall_bottom).astype(np.float32))
    def shoji(d, s):
        for i in range(8):
            x0 = 8 + i * 79
            d.rectangle([x0 * s, 74 * s, (x0 + 70) * s, 262 * s], fill=255)
    panels = multi_mask(shoji)
    paper = 0.85 + 0.15 * value_noise(W, H, 16, rng, 3)
    img = blend(img, (236, 222, 186), panels * paper)
    def lattice(d, s):
        for i in range(8):
            x0 = 8 + i * 79
            for k in range(1, 4):
                xx = x0 + k * 70 / 4
                d.line([(xx * s, 74 * s), (xx * s, 262 * s)], fill=255, width=2 * s)
            for k in range(1, 6):
                yy = 74 + k * 188 / 6
                d.line([(x0 * s, yy * s), ((x0 + 70) * s, yy * s)], fill=255, width=2 * s)
    img = blend(img, (96, 62, 34), multi_mask(lattice) * panels)
    def beams(d, s):
        d.rectangle([0, 60 * s, W * s, 74 * s], fill=255)
        d.rectangle([0, 262 * s, W * s, 280 * s], fill=255)
        d.rectangle([0, 0, W * s, 22 * s], fill=255)
        for i in range(9):
            x0 = i * 79
            d.rectangle([x0 * s, 0, (x0 + 8) * s, 280 * s], fill=255)
    img = blend(img, (58, 34, 18), multi_mask(beams))
    # Floor: polished planks converging on the wall's centre.
    floor = (y >= wall_bottom).astype(np.float32)
    depth = np.clip((y - wall_bottom) / (H - wall_bottom), 0, 1)
    wood = vertical_gradient(W, H, [(0, (120, 76, 40)), (0.58, (150, 98, 52)),
                                    (1, (104, 62, 30))])
    u = (x - 320) / np.maximum(depth * 1.2 + 0.25, 0.05)
    seams = np.abs(((u / 46) % 1.0) - 0.5) > 0.47
    grain = value_noise(W, H, 8, rng, 3)
    wood = wood * (0.9 + 0.2 * grain[:, :, None])
    wood = np.where(seams[:, :, None], wood * 0.55, wood)
    img = img * (1 - floor[:, :, None]) + wood * floor[:, :, None]
    # Light from the shoji reflected on the floor.
    img += (floor * np.exp(-depth * 3) * 40)[:, :, None] * np.array([1, 0.8, 0.5])
    # A dark alcove in the middle of the wall with a dim banner.
    img = blend(img, (52, 32, 20), poly_mask([(244, 74), (396, 74), (396, 262), (244, 262)]))
    img = blend(img, (30, 18, 12), poly_mask([(254, 84), (386, 84), (386, 262), (254, 262)]))
    img = blend(img, (92, 26, 22), poly_mask([(294, 94), (346, 94), (346, 200), (320, 214), (294, 200)]))
    ring = np.clip(ellipse_mask((304, 122, 336, 154)) - ellipse_mask((309, 127, 331, 149)), 0, 1)
    img = blend(img, (170, 130, 60), ring)
    # Paper lanterns hanging from the beam at each side.
    for cx in (44, 596):
        img += (glow(W, H, cx, 130, 80) * 80)[:, :, None] * np.array([1, 0.7, 0.3])
        img = blend(img, (40, 24, 14), poly_mask([(cx - 1, 22), (cx + 1, 22), (cx + 1, 96), (cx - 1, 96)]))
        lamp = ellipse_mask((cx - 22, 94, cx + 22, 166))
        img = blend(img, (252, 196, 110), lamp)
        def ribs(d, s, cx=cx):
            for k in range(1, 6):
                yy = 94 + k * 12
                d.line([((cx - 22) * s, yy * s), ((cx + 22) * s, yy * s)], fill=255, width=s)
        img = blend(img, (200, 120, 60), multi_mask(ribs) * lamp)
        img = blend(img, (50, 26, 16), poly_mask([(cx - 12, 90), (cx + 12, 90), (cx + 12, 98), (cx - 12, 98)]))
        img = blend(img, (50, 26, 16), poly_mask([(cx - 12, 162), (cx + 12, 162), (cx + 12, 170), (cx - 12, 170)]))
    vign = 1 - 0.45 * smoothstep(0.55, 1.1, np.hypot((x - 320) / 320, (y - 260) / 260))
    return img * vign[:, :, None]


# ---- BACK2: a bamboo forest -------------------------------------------------

def bamboo(rng):
    x, y = grid(W, H)
    img = vertical_gradient(W, H, [(0, (150, 196, 150)), (0.5, (92, 150, 100)),
                                   (0.72, (60, 104, 60)), (1, (40, 64, 34))])
    mist = value_noise(W, H, 64, rng, 3)
    img += (mist * 30)[:, :, None]
    layers = [(34, 3, 6, (120, 170, 120), 0.6), (22, 6, 10, (74, 130, 70), 0.8),
              (12, 12, 20, (40, 88, 38), 1.0)]
    for count, wmin, wmax, col, shade in layers:
        xs = rng.uniform(-20, W + 20, count)
        widths = rng.uniform(wmin, wmax, count)
        tilts = rng.uniform(-0.05, 0.05, count)
        def stalks(d, s, xs=xs, widths=widths, tilts=tilts):
            for cx, bw, tl in zip(xs, widths, tilts):
                top = (cx + tl * -480, -10)
                d.line([(top[0] * s, top[1] * s), (cx * s, 490 * s)], fill=255,
                       width=int(bw * s))
        m = multi_mask(stalks)
        lit = 0.75 + 0.35 * np.sin(x / 3.0 + y / 40.0) ** 2
        img = img * (1 - m[:, :, None]) + (np.array(col) * lit[:, :, None]) * m[:, :, None]
        def nodes(d, s, xs=xs, widths=widths, tilts=tilts):
            for cx, bw, tl in zip(xs, widths, tilts):
                for ny in np.arange(rng.uniform(10, 70), 480, rng.uniform(60, 95)):
                    nx = cx + tl * -(480 - ny)
                    d.line([((nx - bw / 2) * s, ny * s), ((nx + bw / 2) * s, ny * s)],
                           fill=255, width=max(1, int(bw * 0.25 * s)))
        img = blend(img, tuple(c * 0.55 for c in col), multi_mask(nodes) * shade)
    # Leaf sprays.
    def leaves(d, s):
        for _ in range(140):
            lx, ly = rng.uniform(0, W), rng.uniform(-10, 230)
            a = rng.uniform(0.3, 2.8)
            ln = rng.uniform(14, 30)
            tip = (lx + math.cos(a) * ln, ly + math.sin(a) * ln)
            nx, ny = -math.sin(a) * ln * 0.12, math.cos(a) * ln * 0.12
            mid = ((lx + tip[0]) / 2, (ly + tip[1]) / 2)
            d.polygon(scaled([(lx, ly), (mid[0] + nx, mid[1] + ny), tip,
                              (mid[0] - nx, mid[1] - ny)], s), fill=255)
    img = blend(img, (30, 80, 34), multi_mask(leaves) * 0.9)
    # Shafts of light.
    for sx in (120, 470):
        shaft = smoothstep(60, 0, np.abs((x - sx) - (y - 0) * 0.45)) * 0.22
        img += (shaft * 255)[:, :, None] * np.array([1.0, 0.95, 0.7])
    # Ground: a mossy path.
    ground = smoothstep(395, 410, y)
    moss = vertical_gradient(W, H, [(0, (60, 80, 40)), (1, (36, 50, 24))])
    moss *= (0.8 + 0.4 * value_noise(W, H, 12, rng, 3))[:, :, None]
    img = img * (1 - ground[:, :, None]) + moss * ground[:, :, None]
    path = ground * smoothstep(120, 60, np.abs(x - 320) - (y - 400) * 1.6)
    img = blend(img, (120, 104, 72), path * 0.8)
    return img * 0.85


# ---- BACK3: a harbour at dusk ----------------------------------------------

def harbour(rng):
    x, y = grid(W, H)
    horizon = 300
    img = vertical_gradient(W, H, [(0, (30, 26, 70)), (0.3, (96, 50, 110)),
                                   (0.5, (214, 100, 80)), (horizon / H, (252, 186, 96)),
                                   (horizon / H + 0.001, (60, 40, 80)), (1, (24, 20, 44))])
    # Streaks of cloud lit from below.
    n = value_noise(W, H, 48, rng, 4)
    streak = smoothstep(0.55, 0.75, n) * smoothstep(40, 120, y) * (y < horizon - 20)
    img = blend(img, (250, 150, 110), streak * 0.55)
    sun = ellipse_mask((110, horizon - 44, 210, horizon + 56)) * (y < horizon)
    img = blend(img, (255, 236, 170), sun)
    img += (glow(W, H, 160, horizon, 160) * 80 * (y < horizon))[:, :, None] * np.array([1, 0.6, 0.3])
    # Distant hills and a lighthouse.
    hills = poly_mask([(0, horizon), (0, 270), (40, 262), (90, 284), (100, horizon)])
    hills = np.maximum(hills, poly_mask([(430, horizon), (470, 268), (540, 240), (600, 256), (640, 246), (640, horizon)]))
    img = blend(img, (58, 30, 70), hills)
    img = blend(img, (230, 220, 210), poly_mask([(556, 246), (564, 190), (572, 190), (580, 246)]))
    img = blend(img, (170, 40, 40), poly_mask([(559, 226), (561, 214), (571, 214), (577, 226)]))
    img += (glow(W, H, 568, 186, 20) * 200)[:, :, None] * np.array([1, 0.9, 0.6])
    # Water: darker with a shimmering column under the sun.
    water = (y >= horizon).astype(np.float32)
    ripple = np.sin(y * 1.3 + value_noise(W, H, 24, rng, 2) * 14) * 0.5 + 0.5
    column = smoothstep(110, 10, np.abs(x - 160) * (1 - 0.5 * (y - horizon) / 180)) * water
    img = blend(img, (255, 190, 110), column * smoothstep(0.55, 0.9, ripple) * 0.8)
    wave = smoothstep(0.8, 1.0, value_noise(W, H, 10, rng, 2) * ripple) * water
    img = blend(img, (140, 90, 130), wave * 0.6)
    # Boats silhouettes on the water.
    for bx, by, bs in ((290, 318, 0.8), (470, 330, 1.2)):
        hull = poly_mask([(bx - 40 * bs, by), (bx + 44 * bs, by), (bx + 30 * bs, by + 12 * bs), (bx - 30 * bs, by + 12 * bs)])
        mast = poly_mask([(bx - 2, by), (bx - 2, by - 70 * bs), (bx + 2, by - 70 * bs), (bx + 2, by)])
        sail = poly_mask([(bx + 4, by - 66 * bs), (bx + 4, by - 8), (bx + 38 * bs, by - 10)])
        img = blend(img, (30, 18, 40), np.maximum(np.maximum(hull, mast), sail * 0.95))
    # Wooden pier in the foreground with lantern posts.
    pier_top = 400
    deck = (y >= pier_top).astype(np.float32)
    planks = vertical_gradient(W, H, [(0, (100, 64, 50)), (1, (60, 36, 30))])
    board = np.abs(((x + (y - pier_top) * 0.0) / 40) % 1.0 - 0.5) > 0.46
    planks = np.where(board[:, :, None], planks * 0.6, planks)
    planks *= (0.85 + 0.3 * value_noise(W, H, 6, rng, 2))[:, :, None]
    img = img * (1 - deck[:, :, None]) + planks * deck[:, :, None]
    img = blend(img, (40, 24, 22), ((y >= pier_top) & (y < pier_top + 6)).astype(np.float32))
    for px in (30, 210, 430, 610):
        post = poly_mask([(px - 6, pier_top + 4), (px - 6, 300), (px + 6, 300), (px + 6, pier_top + 4)])
        img = blend(img, (44, 26, 24), post)
        img += (glow(W, H, px, 296, 26) * 190)[:, :, None] * np.array([1, 0.7, 0.35])
        img = blend(img, (255, 210, 130), ellipse_mask((px - 9, 282, px + 9, 306)))
    return img


# ---- BACK4: a temple courtyard ----------------------------------------------

def temple(rng):
    x, y = grid(W, H)
    img = vertical_gradient(W, H, [(0, (60, 70, 130)), (0.45, (150, 130, 170)),
                                   (0.62, (220, 170, 150)), (1, (200, 160, 150))])
    # The hall: stone base, red pillars, wide dark roof with upturned eaves.
    base = poly_mask([(150, 300), (490, 300), (500, 318), (140, 318)])
    wall = poly_mask([(170, 200), (470, 200), (470, 300), (170, 300)])
    img = blend(img, (90, 50, 46), wall)
    def pillars(d, s):
        for px in range(180, 470, 48):
            d.rectangle([px * s, 196 * s, (px + 10) * s, 300 * s], fill=255)
    img = blend(img, (190, 50, 36), multi_mask(pillars))
    door_glow = poly_mask([(290, 224), (350, 224), (350, 300), (290, 300)])
    img = blend(img, (250, 190, 100), door_glow * 0.9)
    img = blend(img, (150, 140, 130), base)
    roof = poly_mask([(100, 196), (150, 150), (230, 110), (410, 110), (490, 150),
                      (540, 196), (500, 186), (460, 176), (180, 176), (140, 186)])
    img = blend(img, (40, 38, 54), roof)
    ridge = poly_mask([(220, 112), (420, 112), (424, 100), (216, 100)])
    img = blend(img, (30, 28, 40), ridge)
    # Paving in perspective.
    ground = (y >= 318).astype(np.float32)
    depth = np.clip((y - 300) / 180, 0.05, 1)
    u = (x - 320) / depth
    v = 1 / depth
    tiles = (np.abs((u / 60) % 1 - 0.5) > 0.47) | (np.abs((v * 1.4) % 1 - 0.5) > 0.45)
    stone = vertical_gradient(W, H, [(0, (170, 150, 150)), (1, (110, 96, 100))])
    stone *= (0.85 + 0.25 * value_noise(W, H, 10, rng, 3))[:, :, None]
    stone = np.where(tiles[:, :, None], stone * 0.65, stone)
    img = img * (1 - ground[:, :, None]) + stone * ground[:, :, None]
    # Stone lanterns on each side.
    for lx in (70, 570):
        parts = [poly_mask([(lx - 26, 400), (lx + 26, 400), (lx + 18, 388), (lx - 18, 388)]),
                 poly_mask([(lx - 8, 388), (lx + 8, 388), (lx + 8, 330), (lx - 8, 330)]),
                 poly_mask([(lx - 22, 330), (lx + 22, 330), (lx + 22, 296), (lx - 22, 296)]),
                 poly_mask([(lx - 36, 298), (lx + 36, 298), (lx, 268)])]
        for m in parts:
            img = blend(img, (96, 92, 96), m)
        img = blend(img, (255, 210, 120), poly_mask([(lx - 12, 324), (lx + 12, 324), (lx + 12, 304), (lx - 12, 304)]))
        img += (glow(W, H, lx, 314, 40) * 120)[:, :, None] * np.array([1, 0.75, 0.4])
    # Cherry trees at the edges, blossoms and falling petals.
    def trunks(d, s):
        for tx, sign in ((10, 1), (630, -1)):
            d.line(scaled([(tx, 480), (tx + sign * 20, 300), (tx + sign * 60, 180), (tx + sign * 110, 120)], s),
                   fill=255, width=16 * s, joint="curve")
            d.line(scaled([(tx + sign * 20, 300), (tx + sign * 90, 250)], s), fill=255, width=9 * s)
    img = blend(img, (60, 36, 40), multi_mask(trunks))
    def blossoms(d, s):
        for cx, cy, r in ((40, 120, 90), (120, 80, 60), (600, 120, 90), (520, 80, 60),
                          (80, 230, 40), (560, 230, 40)):
            for _ in range(90):
                a, rr = rng.uniform(0, 2 * math.pi), r * math.sqrt(rng.random())
                bx, by, br = cx + math.cos(a) * rr, cy + math.sin(a) * rr * 0.7, rng.uniform(6, 14)
                d.ellipse([(bx - br) * s, (by - br) * s, (bx + br) * s, (by + br) * s], fill=255)
    bl = multi_mask(blossoms)
    shade = 0.8 + 0.3 * value_noise(W, H, 8, rng, 2)
    img = img * (1 - bl[:, :, None]) + (np.array([246, 170, 196]) * shade[:, :, None]) * bl[:, :, None]
    def petals(d, s):
        for _ in range(70):
            px, py = rng.uniform(0, W), rng.uniform(0, H)
            d.ellipse([(px - 2) * s, (py - 1.4) * s, (px + 2) * s, (py + 1.4) * s], fill=255)
    img = blend(img, (255, 200, 220), multi_mask(petals))
    return img


# ---- BACK5: a volcanic plain ------------------------------------------------

def volcano(rng):
    x, y = grid(W, H)
    img = vertical_gradient(W, H, [(0, (30, 10, 12)), (0.4, (110, 30, 16)),
                                   (0.6, (180, 70, 24)), (1, (40, 16, 12))])
    smoke = value_noise(W, H, 70, rng, 5)
    img = blend(img, (40, 24, 24), smoothstep(0.45, 0.8, smoke) * (y < 260) * 0.8)
    cone = poly_mask([(120, 310), (260, 150), (290, 140), (350, 140), (380, 150), (540, 310)])
    img = blend(img, (46, 20, 18), cone)
    img += (glow(W, H, 320, 130, 70) * 230)[:, :, None] * np.array([1, 0.55, 0.15])
    def lava(d, s):
        d.line(scaled([(300, 144), (292, 190), (270, 230), (250, 290)], s), fill=255, width=6 * s, joint="curve")
        d.line(scaled([(338, 144), (350, 200), (372, 250), (400, 300)], s), fill=255, width=5 * s, joint="curve")
        d.line(scaled([(320, 144), (322, 180), (316, 220)], s), fill=255, width=4 * s, joint="curve")
    img = blend(img, (255, 150, 40), multi_mask(lava, blur=0.6))
    img = blend(img, (255, 230, 140), multi_mask(lava, blur=0.2) * 0.5)
    # Dark basalt plain with glowing cracks.
    ground = smoothstep(300, 312, y)
    rock = vertical_gradient(W, H, [(0, (60, 34, 30)), (1, (28, 16, 16))])
    rock *= (0.75 + 0.5 * value_noise(W, H, 14, rng, 3))[:, :, None]
    img = img * (1 - ground[:, :, None]) + rock * ground[:, :, None]
    cracks = value_noise(W, H, 40, rng, 4)
    line = smoothstep(0.025, 0.0, np.abs(cracks - 0.5)) * ground
    img = blend(img, (255, 120, 30), line)
    img += (smoothstep(0.08, 0.0, np.abs(cracks - 0.5)) * ground * 60)[:, :, None] * np.array([1, 0.4, 0.1])
    # Drifting embers.
    def embers(d, s):
        for _ in range(120):
            ex, ey, er = rng.uniform(0, W), rng.uniform(0, H), rng.uniform(0.8, 2.2)
            d.ellipse([(ex - er) * s, (ey - er) * s, (ex + er) * s, (ey + er) * s], fill=255)
    img = blend(img, (255, 190, 80), multi_mask(embers) * 0.9)
    return img


# ---- BACK6: a starry shrine, the hidden round ------------------------------

def star_shrine(rng):
    x, y = grid(W, H)
    img = vertical_gradient(W, H, [(0, (8, 8, 30)), (0.5, (34, 20, 70)),
                                   (0.75, (70, 40, 100)), (1, (20, 14, 40))])
    band = np.exp(-((y - 0.45 * x - 40) / 70) ** 2) * value_noise(W, H, 30, rng, 4)
    img += (band * 90)[:, :, None] * np.array([0.8, 0.7, 1.0])
    stars = np.zeros((H, W), np.float32)
    for _ in range(520):
        sx, sy = rng.integers(0, W), rng.integers(0, 330)
        stars[sy, sx] = max(stars[sy, sx], rng.uniform(0.3, 1.0))
    for _ in range(40):
        sx, sy = rng.uniform(0, W), rng.uniform(0, 300)
        stars = np.maximum(stars, glow(W, H, sx, sy, rng.uniform(1.2, 2.4)))
    img = blend(img, (255, 250, 230), np.clip(stars, 0, 1))
    moon = ellipse_mask((500, 40, 570, 110))
    bite = ellipse_mask((520, 32, 590, 102))
    img += (glow(W, H, 535, 75, 80) * 50)[:, :, None] * np.array([0.8, 0.8, 1])
    img = blend(img, (250, 240, 200), moon * (1 - bite))
    # Hill with stone steps up to a small shrine, torii on the way.
    hill = poly_mask([(0, 480), (0, 330), (120, 300), (240, 262), (400, 262), (520, 300), (640, 330), (640, 480)])
    img = blend(img, (20, 16, 34), hill)
    steps = poly_mask([(280, 480), (360, 480), (336, 262), (304, 262)])
    img = blend(img, (60, 54, 80), steps)
    def stair_lines(d, s):
        for k in range(14):
            t = k / 13
            yy = 262 + (480 - 262) * t * t
            half = 16 + 24 * t * t
            d.line([((320 - half) * s, yy * s), ((320 + half) * s, yy * s)], fill=255, width=2 * s)
    img = blend(img, (30, 26, 46), multi_mask(stair_lines))
    shrine = [poly_mask([(280, 262), (360, 262), (360, 226), (280, 226)]),
              poly_mask([(266, 230), (374, 230), (352, 206), (288, 206)])]
    img = blend(img, (140, 40, 46), shrine[0])
    img = blend(img, (30, 24, 40), shrine[1])
    img = blend(img, (255, 200, 120), poly_mask([(310, 262), (330, 262), (330, 238), (310, 238)]))
    for ty, sc in ((300, 1.0), (370, 1.5)):
        def torii(d, s, ty=ty, sc=sc):
            hw = 44 * sc
            d.rectangle([(320 - hw + 8 * sc) * s, (ty - 60 * sc) * s, (320 - hw + 15 * sc) * s, ty * s], fill=255)
            d.rectangle([(320 + hw - 15 * sc) * s, (ty - 60 * sc) * s, (320 + hw - 8 * sc) * s, ty * s], fill=255)
            d.rectangle([(320 - hw) * s, (ty - 62 * sc) * s, (320 + hw) * s, (ty - 54 * sc) * s], fill=255)
            d.rectangle([(320 - hw + 6 * sc) * s, (ty - 46 * sc) * s, (320 + hw - 6 * sc) * s, (ty - 41 * sc) * s], fill=255)
        img = blend(img, (200, 50, 50), multi_mask(torii))
    # Floating spirit lights.
    for _ in range(26):
        fx, fy = rng.uniform(0, W), rng.uniform(250, 470)
        r = rng.uniform(3, 7)
        img += (glow(W, H, fx, fy, r) * 220)[:, :, None] * np.array([0.7, 1.0, 0.8])
    return img


ARENAS = [("BACK1", dojo, 11), ("BACK2", bamboo, 12), ("BACK3", harbour, 13),
          ("BACK4", temple, 14), ("BACK5", volcano, 15), ("BACK6", star_shrine, 16)]


def make_arena(fn, seed):
    rng = np.random.default_rng(seed)
    return darken_hud_areas(fn(rng))
