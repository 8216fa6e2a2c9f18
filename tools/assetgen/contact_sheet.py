"""Contact sheet: every generated picture as a labelled tile on one PNG.

Rebuilt only when a picture changed (its key is a hash of the pictures' stamps).
Depends on: Pillow, look.py.
"""
import hashlib
import math
import os

from PIL import Image, ImageDraw, ImageFont

import look

TILE_W, TILE_H, LABEL_H, COLS = 150, 120, 26, 16


def make(out, review_dir, names):
    os.makedirs(review_dir, exist_ok=True)
    target = os.path.join(review_dir, 'contact_sheet_assets.png')
    h = hashlib.sha256()
    for n in names:
        try:
            h.update(str(os.stat(os.path.join(out, n)).st_mtime_ns).encode() + n.encode())
        except OSError:
            h.update(b'missing' + n.encode())
    key = h.hexdigest()
    keyfile = target + '.key'
    if os.path.exists(target) and os.path.exists(keyfile) and open(keyfile).read() == key:
        return
    rows = math.ceil(len(names) / COLS)
    sheet = Image.new('RGBA', (COLS * TILE_W, rows * (TILE_H + LABEL_H)), (236, 236, 240, 255))
    font = ImageFont.truetype(look.FONT_BOLD, 9)
    d = ImageDraw.Draw(sheet)
    for i, n in enumerate(names):
        x = (i % COLS) * TILE_W; y = (i // COLS) * (TILE_H + LABEL_H)
        # checkerboard so that white and transparent art both show
        for cy in range(0, TILE_H, 10):
            for cx in range(0, TILE_W, 10):
                if (cx // 10 + cy // 10) % 2:
                    d.rectangle((x + cx, y + cy, x + cx + 9, y + cy + 9), fill=(222, 222, 228, 255))
        try:
            im = Image.open(os.path.join(out, n)).convert('RGBA')
            im.thumbnail((TILE_W - 6, TILE_H - 6))
            sheet.alpha_composite(im, (x + (TILE_W - im.size[0]) // 2, y + (TILE_H - im.size[1]) // 2))
        except OSError:
            d.text((x + 10, y + 50), 'MISSING', fill=(200, 0, 0, 255), font=font)
        label = n if len(n) <= 30 else n[:28] + '..'
        d.text((x + TILE_W // 2, y + TILE_H + LABEL_H // 2), label, fill=(40, 30, 30, 255),
               font=font, anchor='mm')
    look.save_png(sheet.convert('RGB'), target)
    with open(keyfile, 'w') as f:
        f.write(key)
