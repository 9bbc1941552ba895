# Character sheets: six cells of 200 x 390 in 3 x 2, flattened onto exact
# magenta with hard edges. The player faces right; opponents are mirrored
# so they face left across the arena.
from PIL import Image, ImageOps

from .art_common import flatten_sprite
from .art_poses import CELL_ORDER, paint_figure
from .art_puppet import CELL_H, CELL_W, SCALE


def make_sheet(style, face_left):
    sheet = Image.new("RGBA", (CELL_W * 3, CELL_H * 2), (255, 0, 255, 255))
    for i, name in enumerate(CELL_ORDER):
        cell = flatten_sprite(paint_figure(style, name), SCALE)
        if face_left:
            cell = ImageOps.mirror(cell)
        sheet.paste(cell, ((i % 3) * CELL_W, (i // 3) * CELL_H))
    return sheet
