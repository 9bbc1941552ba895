# Drawing helpers shared by the picture generators: numpy colour fields for
# painted backgrounds, smoothing by supersampling, and the hard-edged flatten
# that puts sprites on the exact magenta key colour without any fringe.
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

MAGENTA = (255, 0, 255)
FONT_DIR = "/usr/share/fonts/truetype/dejavu/"
SERIF_BOLD = FONT_DIR + "DejaVuSerif-Bold.ttf"
SANS_BOLD = FONT_DIR + "DejaVuSans-Bold.ttf"
SANS = FONT_DIR + "DejaVuSans.ttf"
MINCHO = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf"


def rgb(c):
    return np.array(c, dtype=np.float32)


def grid(w, h):
    """Pixel-centre coordinates: (x, y) arrays of shape (h, w)."""
    y, x = np.mgrid[0:h, 0:w].astype(np.float32)
    return x + 0.5, y + 0.5


def vertical_gradient(w, h, stops):
    """stops: [(t 0..1, colour)], blended along y."""
    t = (np.arange(h, dtype=np.float32) + 0.5) / h
    ts = [s[0] for s in stops]
    out = np.zeros((h, w, 3), np.float32)
    for ch in range(3):
        col = np.interp(t, ts, [s[1][ch] for s in stops])
        out[:, :, ch] = col[:, None]
    return out


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def value_noise(w, h, cell, rng, octaves=4):
    """Smooth fractal noise in 0..1, deterministic for a seeded rng."""
    total = np.zeros((h, w), np.float32)
    amp, norm = 1.0, 0.0
    for _ in range(octaves):
        gw, gh = w // cell + 3, h // cell + 3
        g = rng.random((gh, gw)).astype(np.float32)
        layer = Image.fromarray((g * 255).astype(np.uint8)).resize(
            (gw * cell, gh * cell), Image.BICUBIC)
        a = np.asarray(layer, np.float32)[cell:cell + h, cell:cell + w] / 255
        total += a * amp
        norm += amp
        amp *= 0.5
        cell = max(2, cell // 2)
    return total / norm


def blend(base, colour, mask):
    """Paints colour over base (h, w, 3) with coverage mask (h, w) 0..1."""
    m = mask[:, :, None]
    return base * (1 - m) + rgb(colour) * m


def shape_mask(w, h, draw_fn, scale=4, blur=0.0):
    """Coverage 0..1 of shapes drawn by draw_fn(ImageDraw, s) at scale s."""
    img = Image.new("L", (w * scale, h * scale), 0)
    draw_fn(ImageDraw.Draw(img), scale)
    if blur:
        img = img.filter(ImageFilter.GaussianBlur(blur * scale))
    img = img.resize((w, h), Image.BOX)
    return np.asarray(img, np.float32) / 255


def glow(w, h, cx, cy, radius):
    x, y = grid(w, h)
    d = np.hypot(x - cx, y - cy) / radius
    return np.exp(-d * d)


def darken_hud_areas(img, top=0.5, middle=0.58):
    """Dims the bands the battle screen writes white text over: the top band
    (names, bars) and the centre column (texts, gauge, icons), with wide soft
    edges so the dimming reads as shade rather than as a box."""
    h, w, _ = img.shape
    x, y = grid(w, h)
    band = 1 - smoothstep(56, 100, y)
    dx = np.maximum(np.abs(x - 321) - 70, 0) / 80
    dy = np.maximum(np.abs(y - 265) - 150, 0) / 80
    col = np.exp(-(dx * dx + dy * dy) * 2.2)
    factor = 1 - band * (1 - top)
    factor *= 1 - col * (1 - middle)
    return img * factor[:, :, None]


def to_image(arr):
    return Image.fromarray(np.clip(arr + 0.5, 0, 255).astype(np.uint8), "RGB")


def save_jpeg(img, path):
    img.convert("RGB").save(path, "JPEG", quality=92, optimize=False,
                            progressive=False, subsampling=0)


def flatten_sprite(rgba, scale):
    """RGBA art drawn at scale times the final size becomes opaque RGB on
    exact magenta: colours are averaged over covered samples only, and a
    pixel is art when at least half of its samples are covered."""
    a = np.asarray(rgba, np.float32)
    h, w = a.shape[0] // scale, a.shape[1] // scale
    a = a[:h * scale, :w * scale].reshape(h, scale, w, scale, 4)
    alpha = a[..., 3] / 255
    cover = alpha.mean(axis=(1, 3))
    premul = (a[..., :3] * alpha[..., None]).sum(axis=(1, 3))
    weight = alpha.sum(axis=(1, 3))[..., None]
    colour = premul / np.maximum(weight, 1e-6)
    out = np.empty((h, w, 3), np.uint8)
    out[:] = MAGENTA
    solid = cover >= 0.5
    out[solid] = np.clip(colour[solid] + 0.5, 0, 255).astype(np.uint8)
    out = keep_off_key(out, solid)
    return Image.fromarray(out, "RGB").convert("RGBA")


def keep_off_key(out, solid):
    """Art pixels never come near magenta: the game's 16-bit key match (and a
    viewer's eye) would treat them as background."""
    px = out[solid].astype(np.int16)
    near = (px[:, 0] > 200) & (px[:, 1] < 70) & (px[:, 2] > 200)
    px[near, 1] = 70
    out[solid] = px.astype(np.uint8)
    return out


def rot(p, centre, deg):
    a = math.radians(deg)
    x, y = p[0] - centre[0], p[1] - centre[1]
    return (centre[0] + x * math.cos(a) - y * math.sin(a),
            centre[1] + x * math.sin(a) + y * math.cos(a))
