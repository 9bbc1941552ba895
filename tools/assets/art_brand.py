# LOGO, our maker's mark for the intro ("Korvessa Works"), and TITLE, the
# game's title picture. The title keeps a light scroll under the black prompt
# that the title scene writes at (128, 320), 384 x 32 pixels at size 32.
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from .art_fighters import TADPOLE, ZEV
from .art_poses import paint_figure
from .art_common import (MINCHO, SERIF_BOLD, blend, glow, grid, shape_mask,
                        smoothstep, to_image, value_noise, vertical_gradient)

W, H = 640, 480


def text_layer(text, font_path, size, centre, spacing=0, stroke=0):
    """A coverage mask of centred text (with an optional outline)."""
    font = ImageFont.truetype(font_path, size)
    img = Image.new("L", (W, H), 0)
    d = ImageDraw.Draw(img)
    widths = [d.textlength(ch, font=font) for ch in text]
    total = sum(widths) + spacing * (len(text) - 1)
    x = centre[0] - total / 2
    top, bottom = font.getbbox("Hg")[1], font.getbbox("Hg")[3]
    y = centre[1] - (top + bottom) / 2
    for ch, w in zip(text, widths):
        d.text((x, y), ch, font=font, fill=255, stroke_width=stroke, stroke_fill=255)
        x += w + spacing
    return np.asarray(img, np.float32) / 255


def emblem_mask(cx, cy, r):
    def draw(d, s):
        def pt(u, v):
            return ((cx + u * r) * s, (cy + v * r) * s)
        d.ellipse([pt(-1, -1), pt(1, 1)], fill=255)
        d.ellipse([pt(-0.84, -0.84), pt(0.84, 0.84)], fill=0)
        # A "K" cut like a blade: an upright stroke and two wedges.
        d.polygon([pt(-0.42, -0.6), pt(-0.18, -0.6), pt(-0.18, 0.6), pt(-0.42, 0.6)], fill=255)
        d.polygon([pt(-0.12, -0.02), pt(0.42, -0.62), pt(0.58, -0.5), pt(0.06, 0.06)], fill=255)
        d.polygon([pt(-0.02, -0.08), pt(0.58, 0.6), pt(0.36, 0.62), pt(-0.14, 0.06)], fill=255)
        for k in range(4):
            a = k * math.pi / 2 + math.pi / 4
            d.polygon([pt(math.cos(a) * 0.92, math.sin(a) * 0.92),
                       pt(math.cos(a + 0.08) * 1.12, math.sin(a + 0.08) * 1.12),
                       pt(math.cos(a - 0.08) * 1.12, math.sin(a - 0.08) * 1.12)], fill=255)
    return shape_mask(W, H, draw)


def make_logo():
    rng = np.random.default_rng(21)
    x, y = grid(W, H)
    img = vertical_gradient(W, H, [(0, (10, 14, 34)), (0.6, (22, 28, 60)), (1, (8, 10, 24))])
    img += (glow(W, H, 320, 200, 240) * 50)[:, :, None] * np.array([0.6, 0.7, 1.0])
    img *= (0.92 + 0.08 * value_noise(W, H, 40, rng, 3))[:, :, None]
    gold = vertical_gradient(W, H, [(0, (255, 236, 160)), (0.4, (240, 190, 70)), (0.6, (200, 140, 40)),
                                    (1, (255, 220, 120))])
    mark = emblem_mask(320, 180, 82)
    img = blend(img, (0, 0, 0), np.roll(mark, (4, 4), axis=(0, 1)) * 0.6)
    img = img * (1 - mark[:, :, None]) + gold * mark[:, :, None]
    name = text_layer("KORVESSA WORKS", SERIF_BOLD, 46, (320, 314), spacing=4)
    img = blend(img, (0, 0, 0), np.roll(name, (3, 3), axis=(0, 1)) * 0.7)
    img = img * (1 - name[:, :, None]) + gold * name[:, :, None]
    rule = ((np.abs(y - 350) < 1.0) & (np.abs(x - 320) < 170)).astype(np.float32)
    img = blend(img, (200, 150, 60), rule * smoothstep(170, 100, np.abs(x - 320)))
    kana = text_layer("コルヴェッサ・ワークス", MINCHO, 24, (320, 378), spacing=6)
    img = blend(img, (210, 214, 236), kana)
    return to_image(img)


def silhouette(style, pose, height):
    art = paint_figure(style, pose)
    alpha = art.split()[3]
    k = height / art.height
    return alpha.resize((max(1, int(art.width * k)), int(height)), Image.BOX)


def place(mask_img, left, top, flip=False):
    m = np.zeros((H, W), np.float32)
    a = np.asarray(mask_img, np.float32) / 255
    if flip:
        a = a[:, ::-1]
    h, w = a.shape
    x0, y0 = max(0, left), max(0, top)
    x1, y1 = min(W, left + w), min(H, top + h)
    m[y0:y1, x0:x1] = a[y0 - top:y1 - top, x0 - left:x1 - left]
    return m


def make_title():
    rng = np.random.default_rng(22)
    x, y = grid(W, H)
    img = vertical_gradient(W, H, [(0, (70, 20, 60)), (0.35, (200, 70, 60)),
                                   (0.62, (250, 170, 80)), (0.8, (255, 214, 140)), (1, (120, 60, 50))])
    img = blend(img, (255, 236, 170), shape_mask(W, H, lambda d, s: d.ellipse(
        [200 * s, 40 * s, 440 * s, 280 * s], fill=255)) * 0.55)
    img += (glow(W, H, 320, 160, 200) * 60)[:, :, None] * np.array([1, 0.7, 0.4])
    clouds = smoothstep(0.55, 0.75, value_noise(W, H, 60, rng, 4)) * (y < 260)
    img = blend(img, (255, 190, 150), clouds * 0.35)
    ridge = shape_mask(W, H, lambda d, s: d.polygon([(0, 480 * s), (0, 330 * s), (90 * s, 290 * s), (170 * s, 320 * s),
                                                    (260 * s, 280 * s), (350 * s, 312 * s), (450 * s, 270 * s),
                                                    (560 * s, 310 * s), (640 * s, 290 * s), (640 * s, 480 * s)], fill=255))
    img = blend(img, (120, 50, 70), ridge * 0.8)
    ground = shape_mask(W, H, lambda d, s: d.rectangle([0, 410 * s, 640 * s, 480 * s], fill=255))
    img = blend(img, (50, 20, 36), ground)
    figures = np.maximum(place(silhouette(ZEV, "ready", 300), -6, 132),
                         place(silhouette(TADPOLE, "healthy", 280), 520, 152, flip=True))
    img = blend(img, (36, 14, 30), figures)
    # The name, gold with a dark red edge and a soft shadow.
    title = text_layer("Korvessa", SERIF_BOLD, 112, (320, 150), spacing=2)
    edge = text_layer("Korvessa", SERIF_BOLD, 112, (320, 150), spacing=2, stroke=6)
    img = blend(img, (30, 6, 16), np.roll(edge, (6, 6), axis=(0, 1)) * 0.5)
    img = blend(img, (110, 16, 30), edge)
    gold = vertical_gradient(W, H, [(0, (255, 250, 210)), (0.22, (255, 220, 110)), (0.36, (220, 140, 30)),
                                    (1, (255, 220, 120))])
    img = img * (1 - title[:, :, None]) + gold * title[:, :, None]
    sub = text_layer("連打格闘伝", MINCHO, 34, (320, 248), spacing=14)
    sub_edge = text_layer("連打格闘伝", MINCHO, 34, (320, 248), spacing=14, stroke=3)
    img = blend(img, (60, 10, 20), sub_edge)
    img = blend(img, (255, 246, 230), sub)
    # The light scroll under the prompt.
    scroll = shape_mask(W, H, lambda d, s: d.rounded_rectangle(
        [108 * s, 308 * s, 532 * s, 364 * s], radius=14 * s, fill=255))
    inner = shape_mask(W, H, lambda d, s: d.rounded_rectangle(
        [112 * s, 312 * s, 528 * s, 360 * s], radius=11 * s, fill=255))
    img = blend(img, (20, 6, 12), np.roll(scroll, (4, 4), axis=(0, 1)) * 0.5)
    img = blend(img, (150, 30, 40), scroll)
    paper = 0.96 + 0.04 * value_noise(W, H, 12, rng, 2)
    img = img * (1 - inner[:, :, None]) + (np.array([252, 244, 222]) * paper[:, :, None]) * inner[:, :, None]
    return to_image(img)
