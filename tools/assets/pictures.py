# Generates every picture resource: resources/JPEG (BACK1-BACK6, LOGO, TITLE)
# and resources/PNG (CHARA1-CHARA7, CHIKARA), then checks each file against
# what the game needs. Deterministic: every random source has a fixed seed.
import pathlib
import sys

import numpy as np
from PIL import Image

from . import REPO
from .art_backgrounds import ARENAS, make_arena
from .art_brand import make_logo, make_title
from .art_common import MAGENTA, save_jpeg, to_image
from .art_fighters import FIGHTERS
from .art_icons import make_power_icons
from .art_sheets import make_sheet


def save_png(img, path):
    img.convert("RGBA").save(path, "PNG", optimize=True)


def check_jpeg(path):
    data = path.read_bytes()
    i = 2
    while i < len(data):
        marker = data[i + 1]
        length = int.from_bytes(data[i + 2:i + 4], "big")
        if marker == 0xC0:
            h = int.from_bytes(data[i + 5:i + 7], "big")
            w = int.from_bytes(data[i + 7:i + 9], "big")
            assert (data[i + 4], w, h, data[i + 9]) == (8, 640, 480, 3), path
            return
        assert marker not in (0xC1, 0xC2, 0xC3), f"{path}: not baseline"
        i += 2 + length
    raise AssertionError(f"{path}: no SOF0")


def check_png(path, size):
    img = Image.open(path)
    assert img.mode == "RGBA" and img.size == size, path
    assert not img.info.get("interlace"), path
    a = np.asarray(img).astype(np.int16)
    assert (a[..., 3] == 255).all(), f"{path}: a pixel is not opaque"
    key = (a[..., 0] == 255) & (a[..., 1] == 0) & (a[..., 2] == 255)
    near = (np.abs(a[..., 0] - 255) <= 60) & (a[..., 1] <= 60) & (np.abs(a[..., 2] - 255) <= 60)
    assert not (near & ~key).any(), f"{path}: almost-magenta pixels"
    assert key[0, 0] and key[-1, -1], f"{path}: corners are not background"


def main():
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else REPO
    jpeg, png = root / "resources" / "JPEG", root / "resources" / "PNG"
    jpeg.mkdir(parents=True, exist_ok=True)
    png.mkdir(parents=True, exist_ok=True)
    for name, fn, seed in ARENAS:
        save_jpeg(to_image(make_arena(fn, seed)), jpeg / f"{name}.jpg")
    save_jpeg(make_logo(), jpeg / "LOGO.jpg")
    save_jpeg(make_title(), jpeg / "TITLE.jpg")
    for i, (name, style) in enumerate(FIGHTERS):
        save_png(make_sheet(style, face_left=i > 0), png / f"{name}.png")
    save_png(make_power_icons(), png / "CHIKARA.png")
    for path in sorted(jpeg.glob("*.jpg")):
        check_jpeg(path)
    for path in sorted(png.glob("*.png")):
        check_png(path, (250, 62) if path.stem == "CHIKARA" else (600, 780))
    print(f"pictures: {len(list(jpeg.glob('*.jpg')))} JPEG, {len(list(png.glob('*.png')))} PNG")
    assert MAGENTA == (255, 0, 255)


if __name__ == "__main__":
    main()
