"""Pictures of the bath: aqua tiled room, tub, duck, tools, spots and hints.

Depends on: look.py, common.py, registry.py, numpy, Pillow. The tub's parts are drawn in scene
coordinates (common.place) so that the separately placed pictures line up.
"""
import math

import numpy as np
from PIL import Image

from common import bubbles, hint_hand, place, tiles
from look import OUTLINE_W, PAL, Canvas, alpha, dark, light, mix, smooth, teardrop
from registry import picture

TUB = dict(x0=130, x1=860, rim_y=330, rim_ry=70, bottom=78)  # the tub in scene units
TUB_COL = PAL['white']
TUB_TRIM = PAL['pink']


def room(c):
    tiles(c, 0, 0, c.w, 520, PAL['aqua'], size=72)
    c.rrect(0, 500, c.w, 540, PAL['mint'], r=0, shade=False)
    tiles(c, 0, 540, c.w, c.h, light(PAL['blue'], 0.55), size=96, r=12)
    c.oval(520, 735, 330, 36, alpha(PAL['pink'], 230), ow=3)
    c.oval(520, 735, 290, 26, light(PAL['pink'], 0.3), outline=False, shade=False)
    # a round window with sky and a cloud
    c.circle(640, 120, 78, PAL['sky'], ow=4)
    c.oval(620, 118, 40, 18, PAL['white'], shade=False, ow=2.5)
    c.line([(562, 120), (718, 120)], width=4)
    c.line([(640, 42), (640, 198)], width=4)


def tub_back(c):
    P = place(c, 442, 270)
    t = TUB
    cx = (t['x0'] + t['x1']) / 2; rx = (t['x1'] - t['x0']) / 2
    x0, y0 = P(t['x0'], t['rim_y'] + t['rim_ry']); x1, y1 = P(t['x1'], t['rim_y'] - t['rim_ry'])
    c.ellipse(x0, y0, x1, y1, TUB_COL)
    ix0, iy0 = P(t['x0'] + 24, t['rim_y'] + t['rim_ry'] - 16); ix1, iy1 = P(t['x1'] - 24, t['rim_y'] - t['rim_ry'] + 16)
    c.ellipse(ix0, iy0, ix1, iy1, PAL['water'], shade=False, outline=False)
    # Only the back half of the water's edge is outlined: at the front the water picture
    # lies over the rim, and a second line there doubled the front's rim line.
    c.arc((ix0 + ix1) / 2, (iy0 + iy1) / 2, (ix1 - ix0) / 2 - OUTLINE_W / 2, (iy1 - iy0) / 2 - OUTLINE_W / 2,
          180, 360)
    c.ellipse(ix0 + 20, iy0 + 10, ix1 - 20, iy0 + 60, light(PAL['water'], 0.3), outline=False, shade=False)
    del cx, rx


def _rim_front(P, inset_x, inset_y):
    """The front (lower) half of the rim's ellipse, inset by (inset_x, inset_y) scene units."""
    t = TUB
    cx = (t['x0'] + t['x1']) / 2
    rx, ry = (t['x1'] - t['x0']) / 2 - inset_x, t['rim_ry'] - inset_y
    return [P(cx - rx * math.cos(math.pi * i / 48), t['rim_y'] - ry * math.sin(math.pi * i / 48)) for i in range(49)]


def tub_front(c):
    """The tub's front, from the rim's front edge down. Its top is the front half of
    the back picture's outer ellipse, and its one outline lies where that ellipse's
    outline does (inside the ellipse's box: hence the half-width inset)."""
    P = place(c, 548, 193)
    t = TUB
    cx = (t['x0'] + t['x1']) / 2; rx = (t['x1'] - t['x0']) / 2
    top = _rim_front(P, OUTLINE_W / 2, OUTLINE_W / 2)
    bottom = []
    for i in range(41):
        a = math.pi * i / 40
        x = cx + rx * 0.97 * math.cos(a)
        y = t['bottom'] + 60 * (1 - math.sin(a)) ** 2 - 40 * math.sin(a) + 40
        bottom.append(P(x, min(t['rim_y'], y)))
    for fx in (t['x0'] + 110, t['x1'] - 110):  # little feet
        fx0, fy0 = P(fx - 30, t['bottom'] + 10); fx1, fy1 = P(fx + 30, t['bottom'] - 24)
        c.rrect(fx0, fy0, fx1, fy1, PAL['yellow'], r=14)
    c.poly(top + bottom, TUB_COL, outline=False)
    sx0, sy0 = P(t['x0'] + 40, 170); sx1, sy1 = P(t['x1'] - 40, 140)
    c.rrect(sx0, sy0, sx1, sy1, TUB_TRIM, r=14)
    for k in range(6):
        bx, by = P(t['x0'] + 110 + k * 105, 155)
        c.circle(bx, by, 9, PAL['white'], shade=False, ow=2.5)
    c.line(top + bottom + [top[0]])


def water_frame(c, frame):
    P = place(c, 500, 273)
    t = TUB
    ph = 2 * math.pi * frame / 20
    pts = []
    for i in range(61):
        x = t['x0'] + 30 + (t['x1'] - t['x0'] - 60) * i / 60
        y = 300 + 6 * math.sin(ph + i * 0.55) + 3 * math.sin(2 * ph - i * 0.3)
        pts.append(P(x, y))
    low = [P(t['x1'] - 40, 240), P(t['x0'] + 40, 240)]
    # The scene lays this over the baby at opacity 100: a light, clear tint (skin stays
    # warm under it, not grey), a bright crest and shimmer lines say "water".
    c.poly(pts + low, alpha(mix(PAL['water'], PAL['sky'], 0.5), 150), outline=False, shade=False)
    c.line(pts, color=PAL['white'], width=7)
    for k, (y0, x0, x1) in enumerate(((282, 0.12, 0.34), (272, 0.5, 0.7), (262, 0.24, 0.42), (276, 0.76, 0.9))):
        ripple = [P(t['x0'] + (t['x1'] - t['x0']) * (x0 + (x1 - x0) * i / 12),
                    y0 + 3 * math.sin(ph + i * 0.9 + k)) for i in range(13)]
        c.line(ripple, color=PAL['white'], width=4)
    bpts = []
    for k in range(7):
        x = t['x0'] + 70 + ((k * 97 + frame * 7) % (t['x1'] - t['x0'] - 140))
        bpts.append(P(x, 300 + 10 * math.sin(ph + k)))
    bubbles(c, bpts, 8, 16, seed=k + frame)


def tub_shadow(c):
    P = place(c, 447, 278)
    x, y = P(500, 70)
    c.shadow(x, y, 400, 28, a=80)


def duck(c):
    w, h = c.w, c.h
    c.oval(w * 0.52, h * 0.68, w * 0.44, h * 0.26, PAL['yellow'])
    c.oval(w * 0.8, h * 0.5, w * 0.12, h * 0.14, PAL['yellow'], outline=False, shade=False)
    c.circle(w * 0.34, h * 0.34, h * 0.27, PAL['yellow'])
    c.poly([(w * 0.1, h * 0.36), (w * 0.0 + 4, h * 0.44), (w * 0.14, h * 0.48)], PAL['orange'])
    c.oval(w * 0.06 + 6, h * 0.41, w * 0.1, h * 0.06, PAL['orange'])
    c.circle(w * 0.32, h * 0.28, h * 0.06, PAL['dark'], shade=False, ow=2)
    c.circle(w * 0.31, h * 0.26, h * 0.02, PAL['white'], outline=False, shade=False)
    c.oval(w * 0.58, h * 0.64, w * 0.2, h * 0.1, dark(PAL['yellow'], 0.1), ow=2.5, shade=False)


def duck_ripple(c):
    c.oval(c.w / 2, c.h / 2, c.w / 2 - 3, c.h / 2 - 3, alpha(PAL['white'], 170), ow=2.5,
           ocolor=alpha(PAL['blue'], 200), shade=False)


def faucet(c):
    w, h = c.w, c.h
    c.rrect(w * 0.05, h * 0.15, w * 0.3, h * 0.55, PAL['grey'], r=10)
    c.rrect(w * 0.2, h * 0.25, w * 0.85, h * 0.45, PAL['grey'], r=12)
    c.rrect(w * 0.7, h * 0.3, w * 0.9, h * 0.75, PAL['grey'], r=10)
    c.circle(w * 0.45, h * 0.15, h * 0.12, PAL['red'])
    c.oval(w * 0.8, h * 0.86, w * 0.05, h * 0.08, PAL['water'], ow=2.5)


def pipe(c):
    w, h = c.w, c.h
    c.rrect(w * 0.3, h * 0.02, w * 0.7, h * 0.98, PAL['grey'], r=16)
    for k in (0.2, 0.55, 0.85):
        c.rrect(w * 0.2, h * k, w * 0.8, h * k + h * 0.06, dark(PAL['grey'], 0.1), r=6)


def shelf(c):
    w, h = c.w, c.h
    c.rrect(w * 0.03, h * 0.72, w * 0.97, h * 0.86, PAL['wood'], r=8)
    cols = [PAL['pink'], PAL['mint'], PAL['lilac'], PAL['yellow']]
    for i, col in enumerate(cols):
        x = w * (0.12 + i * 0.22)
        bh = h * (0.45 + 0.1 * (i % 2))
        c.rrect(x, h * 0.72 - bh, x + w * 0.16, h * 0.72, col, r=12)
        c.rrect(x + w * 0.04, h * 0.72 - bh - h * 0.1, x + w * 0.12, h * 0.72 - bh + 4, PAL['white'], r=4)


def shower_bar(c):
    w, h = c.w, c.h
    c.rrect(w * 0.4, h * 0.04, w * 0.6, h * 0.96, PAL['grey'], r=10)
    c.circle(w * 0.5, h * 0.06 + 8, 10, dark(PAL['grey'], 0.1))
    c.circle(w * 0.5, h * 0.94 - 8, 10, dark(PAL['grey'], 0.1))


def shower_clip(c):
    w, h = c.w, c.h
    c.rrect(w * 0.1, h * 0.3, w * 0.9, h * 0.7, PAL['blue'], r=10)
    c.circle(w * 0.5, h * 0.5, h * 0.12, PAL['white'], shade=False, ow=2.5)


def mirror(c):
    w, h = c.w, c.h
    c.circle(w / 2, h / 2, w / 2 - 4, PAL['lilac'])
    c.circle(w / 2, h / 2, w / 2 - 18, light(PAL['sky'], 0.4))
    c.line([(w * 0.3, h * 0.45), (w * 0.45, h * 0.3)], PAL['white'], 6)
    c.line([(w * 0.38, h * 0.6), (w * 0.62, h * 0.36)], PAL['white'], 6)


def towel_shelf(c):
    w, h = c.w, c.h
    c.rrect(w * 0.03, h * 0.78, w * 0.97, h * 0.92, PAL['wood'], r=8)
    folded_towel(c, w * 0.06, h * 0.54, w * 0.86, h * 0.78, PAL['pink'])
    folded_towel(c, w * 0.1, h * 0.31, w * 0.84, h * 0.55, PAL['mint'])
    folded_towel(c, w * 0.14, h * 0.08, w * 0.82, h * 0.32, PAL['yellow'])


def basket(c):
    """A wicker laundry basket with a used towel on top."""
    w, h = c.w, c.h
    folded_towel(c, w * 0.14, h * 0.08, w * 0.8, h * 0.3, PAL['lilac'])
    c.poly([(w * 0.06, h * 0.24), (w * 0.94, h * 0.24), (w * 0.84, h * 0.96), (w * 0.16, h * 0.96)], PAL['wood'])
    for k in range(4):   # the weave
        y = h * (0.38 + k * 0.15)
        c.line([(w * (0.1 + 0.02 * k), y), (w * (0.9 - 0.02 * k), y)], dark(PAL['wood'], 0.25), 3)
    c.rrect(w * 0.03, h * 0.2, w * 0.97, h * 0.3, light(PAL['wood'], 0.15), r=8)
    c.rrect(w * 0.38, h * 0.34, w * 0.62, h * 0.42, dark(PAL['wood'], 0.35), r=5, shade=False, ow=2.5)


def bucket(c):
    w, h = c.w, c.h
    c.arc(w / 2, h * 0.35, w * 0.36, h * 0.3, 180, 360, width=5)
    c.poly([(w * 0.12, h * 0.35), (w * 0.88, h * 0.35), (w * 0.78, h * 0.95), (w * 0.22, h * 0.95)], PAL['blue'])
    c.oval(w / 2, h * 0.36, w * 0.38, h * 0.08, PAL['water'])


def mug(c):
    w, h = c.w, c.h
    # Two toothbrush-like sticks, their tips inside the picture's top edge.
    c.line([(w * 0.4, h * 0.5), (w * 0.3, h * 0.12)], PAL['pink'], 8)
    c.line([(w * 0.6, h * 0.5), (w * 0.72, h * 0.14)], PAL['mint'], 8)
    c.rrect(w * 0.15, h * 0.35, w * 0.85, h * 0.96, PAL['yellow'], r=14)


def soap_bar(c, dish):
    w, h = c.w, c.h
    if dish:
        c.oval(w / 2, h * 0.78, w * 0.47, h * 0.17, PAL['blue'])
    c.rrect(w * 0.16, h * 0.22, w * 0.84, h * (0.72 if dish else 0.82), PAL['pink'], r=20, gloss=True)
    bubbles(c, [(w * 0.2, h * 0.22), (w * 0.78, h * 0.2), (w * 0.6, h * 0.16)], 5, 8, seed=3)


def _slab(x0, y0, x1, y1, rl, rr):
    """Outline points of a slab whose left end is rounded by rl and right end by rr."""
    pts = []
    for cx, cy, r, a0 in ((x1 - rr, y0 + rr, rr, -90), (x1 - rr, y1 - rr, rr, 0),
                          (x0 + rl, y1 - rl, rl, 90), (x0 + rl, y0 + rl, rl, 180)):
        for k in range(7):
            a = math.radians(a0 + 15 * k)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def folded_towel(c, x0, y0, x1, y1, col):
    """A towel folded in three, seen from the front: the soft roll of the fold on
    the left, the layered open end with its fringe on the right, two woven stripes."""
    w, h = x1 - x0, y1 - y0
    for k in range(5):   # fringe peeking out of the open end
        y = y0 + h * (0.22 + 0.14 * k)
        c.line([(x1 - 4, y), (x1 + 5, y + 1.5)], dark(col, 0.25), 2.5)
    c.poly(_slab(x0, y0, x1, y1, h * 0.5, h * 0.16), col)
    stripe = light(col, 0.6)
    for sx in (0.7, 0.8):
        x = x0 + w * sx
        c.rrect(x, y0 + 2.5, x + w * 0.045, y1 - 2.5, stripe, r=1, outline=False, shade=False)
    for ly in (1 / 3, 2 / 3):   # layer edges of the folded cloth
        c.line([(x1 - w * 0.14, y0 + h * ly), (x1 - 2, y0 + h * ly)], dark(col, 0.3), 2)
    c.arc(x0 + h * 0.42, y0 + h / 2, h * 0.22, h * 0.4, -80, 80, dark(col, 0.3), 2.5)
    c.oval(x0 + w * 0.42, y0 + h * 0.22, w * 0.16, h * 0.07, light(col, 0.45), outline=False, shade=False)


def towel_pic(c, held):
    w, h = c.w, c.h
    col = PAL['orange']
    if held:
        _held_towel(c, col)
    else:
        _hung_towel(c, col)


def _hung_towel(c, col):
    """The towel tool in its panel: a towel hung over a rail, its front falling lower
    than its back, striped and fringed at the hem. It stays a towel when the scene
    dims it over the shelf behind."""
    w, h = c.w, c.h
    back = smooth([(w * 0.2, h * 0.2), (w * 0.18, h * 0.5), (w * 0.22, h * 0.66), (w * 0.8, h * 0.66),
                   (w * 0.84, h * 0.5), (w * 0.82, h * 0.2)], steps=6)
    c.poly(back, dark(col, 0.18))
    for k in range(9):                       # the fringe of the front hem
        x = w * (0.16 + 0.085 * k)
        c.line([(x, h * 0.84), (x + 1, h * 0.93)], dark(col, 0.3), 3)
    front = smooth([(w * 0.16, h * 0.22), (w * 0.13, h * 0.55), (w * 0.15, h * 0.86), (w * 0.5, h * 0.84),
                    (w * 0.86, h * 0.86), (w * 0.88, h * 0.55), (w * 0.85, h * 0.22)], steps=6)
    c.poly(front, col, ow=4.5)
    for y in (0.64, 0.73):                   # two woven stripes near the hem
        c.line(smooth([(w * 0.16, h * y), (w * 0.5, h * (y - 0.015)), (w * 0.86, h * y)], steps=6),
               PAL['white'], h * 0.045)
    c.line(smooth([(w * 0.36, h * 0.26), (w * 0.34, h * 0.45), (w * 0.36, h * 0.58)], steps=6), dark(col, 0.2), 2.5)
    c.rrect(w * 0.07, h * 0.1, w * 0.93, h * 0.22, light(PAL['grey'], 0.2), r=h * 0.06, ow=4)   # the rail
    for x in (0.09, 0.91):
        c.circle(w * x, h * 0.16, h * 0.085, PAL['grey'], ow=3.5)
    c.line([(w * 0.12, h * 0.13), (w * 0.88, h * 0.13)], PAL['white'], 2.5)


def _held_towel(c, col):
    """A towel held up by the middle of its top edge: the top corners droop, the
    cloth falls in two soft folds to a hem with two stripes and a fringe."""
    w, h = c.w, c.h
    hem = smooth([(w * x, h * y) for x, y in
                  ((0.92, 0.8), (0.76, 0.84), (0.6, 0.8), (0.44, 0.85), (0.28, 0.8), (0.08, 0.83))], steps=6)
    for x, y in hem[2:-2:3]:
        c.line([(x, y - 2), (x, y + h * 0.09)], dark(col, 0.25), 2.5)
    right = smooth([(w * 0.5, h * 0.05), (w * 0.7, h * 0.12), (w * 0.86, h * 0.2), (w * 0.88, h * 0.5),
                    (w * 0.92, h * 0.8)], steps=6)
    left = smooth([(w * 0.08, h * 0.83), (w * 0.12, h * 0.5), (w * 0.14, h * 0.2), (w * 0.3, h * 0.12),
                   (w * 0.5, h * 0.05)], steps=6)
    c.poly(right + hem + left, col)
    stripe = light(col, 0.6)
    for dy in (0.13, 0.21):
        c.line([(x, y - h * dy) for x, y in hem[2:-2]], stripe, 5)
    for f in (-1, 1):   # the two folds falling from the hand
        c.line(smooth([(w * (0.5 + f * 0.02), h * 0.1), (w * (0.5 + f * 0.1), h * 0.24),
                       (w * (0.5 + f * 0.19), h * 0.4), (w * (0.5 + f * 0.2), h * 0.58)], steps=6),
               dark(col, 0.22), 2.5)
    c.oval(w * 0.5, h * 0.07, w * 0.05, h * 0.045, dark(col, 0.1), ow=2.5, shade=False)


def hose_tube(c, pts, fade=None):
    """The ribbed blue hose along `pts`. With `fade` = (y0, y1) it fades out between
    those picture rows: it runs on out of sight instead of ending in a cut."""
    layer = Canvas(c.w, c.h, ss=c.s)
    hose_pts = smooth(pts, steps=10)
    layer.tube(hose_pts, PAL['outline'], 16)
    layer.tube(hose_pts, light(PAL['blue'], 0.35), 9)
    for i in range(4, len(hose_pts) - 1, 5):
        (xa, ya), (xb, yb) = hose_pts[i - 1], hose_pts[i + 1]
        d = math.hypot(xb - xa, yb - ya) or 1.0
        nx, ny = -(yb - ya) / d * 5, (xb - xa) / d * 5
        x, y = hose_pts[i]
        layer.line([(x - nx, y - ny), (x + nx, y + ny)], dark(PAL['blue'], 0.1), 1.5)
    if fade:
        y0, y1 = fade[0] * c.s, fade[1] * c.s
        rows = np.clip((y1 - np.arange(layer.img.height)) / (y1 - y0), 0, 1)
        a = np.array(layer.img.getchannel('A'), dtype=np.float32) * rows[:, None]
        layer.img.putalpha(Image.fromarray(a.astype(np.uint8), 'L'))
    c.img.alpha_composite(layer.img)


def hand_shower(c, face, back, handle, grip=None):
    """A hand shower seen from the side: a bell-shaped head whose spray face (the
    line `face`, top to bottom) looks left and down, its back `back` (top, bottom)
    joined to a handle along the points `handle`, a blue grip band at `grip`."""
    metal = PAL['grey']
    (fx0, fy0), (fx1, fy1) = face
    (bx0, by0), (bx1, by1) = back
    r = math.hypot(fx1 - fx0, fy1 - fy0) / 2
    handle_pts = smooth(handle, steps=10)
    c.tube(handle_pts, PAL['outline'], r * 0.55 + 7)
    c.tube(handle_pts, metal, r * 0.55)
    c.tube([(x - r * 0.12, y) for x, y in handle_pts[2:-4]], light(metal, 0.5), r * 0.1)
    if grip:
        gx, gy = grip
        c.rrect(gx - r * 0.4, gy - r * 0.28, gx + r * 0.4, gy + r * 0.28, PAL['blue'], r=r * 0.2)
    bell = smooth([(fx0, fy0), ((fx0 + bx0) / 2, (fy0 + by0) / 2 - r * 0.12), (bx0, by0), (bx1, by1),
                   ((fx1 + bx1) / 2, (fy1 + by1) / 2 + r * 0.1), (fx1, fy1)], closed=False, steps=8)
    c.poly(bell, metal)
    c.line(smooth([(fx0 + (bx0 - fx0) * 0.3, fy0 + (by0 - fy0) * 0.3 + 4),
                   (bx0 - (bx0 - fx0) * 0.15, by0 + 5)], steps=4), light(metal, 0.6), r * 0.12)
    # the spray face edge-on: a blue plate with its nozzles
    c.line([(fx0, fy0), (fx1, fy1)], PAL['outline'], r * 0.34 + 6)
    c.line([(fx0, fy0), (fx1, fy1)], light(PAL['blue'], 0.3), r * 0.34)
    for k in range(5):
        t = 0.15 + 0.7 * k / 4
        c.circle(fx0 + (fx1 - fx0) * t, fy0 + (fy1 - fy0) * t, r * 0.07, PAL['blue'], outline=False, shade=False)


def shower_head(c, held):
    """The hand shower. Held: 240 x 360, the finger's anchor (0.08, 0.55) from the
    lower left, (19, 162) from the top, is on the grip; the spray starts at the
    finger + (-80, 100) and flies left, so the head sits at the top left, its face
    at the picture's left edge turned left, and the hose hangs down out of sight.
    In the panel the picture is half off the right edge: only its left 64 pixels
    show, so head and handle hang in that strip (the wall bar's clip crosses the
    handle at y 80) and the hose runs right to its wall outlet off screen. Both
    sizes are fixed, so the points are picture pixels."""
    if held:
        hose_tube(c, [(30, 232), (44, 284), (96, 316), (150, 322), (190, 350)], fade=(318, 352))
        hand_shower(c, ((14, 26), (30, 104)), ((66, 44), (68, 82)),
                    [(62, 76), (42, 120), (24, 160), (28, 232)], grip=(23, 166))
        for y0, y1 in ((40, 46), (62, 72), (84, 98)):       # water leaving the face towards the spray
            x0 = 14 + (y0 - 26) * 16 / 78
            c.taper([(x0 - 5, y0), (8, y1)], 5, 7, alpha(PAL['water'], 235), shade=False, ow=1.5,
                    ocolor=alpha(PAL['blue'], 200))
    else:
        c.circle(150, 226, 14, PAL['grey'], ow=3)             # the wall outlet, off screen
        hose_tube(c, [(36, 176), (42, 216), (88, 236), (140, 228)])
        hand_shower(c, ((14, 16), (24, 70)), ((54, 30), (56, 58)), [(52, 54), (42, 100), (36, 176)])


MUD = mix(PAL['hair'], PAL['orange'], 0.55)       # lighter than the hair, so it reads on it and on skin
MUD_EDGE = dark(PAL['hair'], 0.25)


def spot_dust(c):
    """A splotch of mud: one soft blob with a lighter shine and two specks beside it,
    all inside the picture and lighter than the hair it may sit on."""
    w, h = c.w, c.h
    c.blob(w * 0.47, h * 0.5, w * 0.4, h * 0.38, alpha(MUD, 240), ow=2.5, ocolor=MUD_EDGE, shade=False)
    c.circle(w * 0.88, h * 0.17, w * 0.055, alpha(MUD, 240), ow=2, ocolor=MUD_EDGE, shade=False)
    c.circle(w * 0.1, h * 0.86, w * 0.05, alpha(MUD, 240), ow=2, ocolor=MUD_EDGE, shade=False)
    c.oval(w * 0.36, h * 0.38, w * 0.15, h * 0.1, alpha(light(MUD, 0.45), 230), outline=False, shade=False)


def spot_foam(c):
    """Thick white foam: a cushion of bubbles with pale rims and bright shines."""
    w, h = c.w, c.h
    rim = light(PAL['blue'], 0.6)
    c.blob(w * 0.5, h * 0.52, w * 0.44, h * 0.42, PAL['white'], ow=2, ocolor=rim, shade=False)
    for (x, y, r) in ((0.27, 0.4, 0.18), (0.71, 0.37, 0.18), (0.49, 0.27, 0.17), (0.5, 0.6, 0.21),
                      (0.24, 0.68, 0.15), (0.77, 0.68, 0.15)):
        c.circle(w * x, h * y, r * w, PAL['white'], ow=1.6, ocolor=rim, shade=False)
        c.arc(w * x, h * y, r * w * 0.6, r * w * 0.6, 200, 260, PAL['white'], 2)
        c.circle(w * (x - r * 0.4), h * y - r * w * 0.4, r * w * 0.22, light(PAL['sky'], 0.75), outline=False,
                 shade=False)


def drop(c):
    w, h = c.w, c.h
    c.poly(teardrop(w, h, 0.38, 0.54, 0.35, n=40), alpha(PAL['water'], 230), ow=2)
    c.oval(w * 0.38, h * 0.62, w * 0.1, h * 0.12, PAL['white'], outline=False, shade=False)


def dummy(c):
    c.rrect(0, 0, c.w, c.h, alpha(PAL['white'], 255), r=1, outline=False, shade=False)


picture('bath_i-pad.png', 1024, 768, room, cost=3)
picture('bath_tub_tab.png', 850, 400, tub_back)   # wide enough for the whole rim about (442, 270)
picture('bath_tubpart_1.png', 860, 300, tub_front)
picture('bath_tub_tab-shadow.png', 920, 490, tub_shadow)   # the whole shadow about (447, 278)
for i in range(1, 21):
    picture('water%d.png' % i, 740, 140, water_frame, frame=i - 1)
picture('bath_tub_duck.png', 110, 100, duck)
picture('bath_tub_duck-c.png', 90, 24, duck_ripple)
picture('bath_tub_nal.png', 120, 110, faucet)
picture('bath_tub_paimp.png', 70, 260, pipe)
picture('bath_extratool_11.png', 200, 130, shelf)
picture('bath_extratool_5.png', 60, 300, shower_bar)
picture('bath_extratool_4.png', 90, 60, shower_clip)
picture('bath_extratool_2.png', 160, 160, mirror)
picture('bath_extratool_3.png', 170, 120, towel_shelf)
picture('bath_dust-hall.png', 120, 150, basket)
picture('bath_dut-water.png', 110, 110, bucket)
picture('bath_gelass.png', 80, 100, mug)
picture('bath_panel_soap.png', 0, 0, soap_bar, dish=True)
picture('bath_use_soap.png', 0, 0, soap_bar, dish=False)
picture('bath_panel_tawel.png', 0, 0, towel_pic, held=False)
picture('bath_use_tawel.png', 0, 0, towel_pic, held=True)
picture('bath_panel_shawer.png', 0, 0, shower_head, held=False)
picture('bath_use_shawer.png', 0, 0, shower_head, held=True)
picture('bath_dust.png', 0, 0, spot_dust)
picture('bath_foam.png', 0, 0, spot_foam)
picture('bath_water-droap.png', 0, 0, drop)
picture('bathdummy.png', 0, 0, dummy)
picture('bath_hend.png', 240, 256, hint_hand)   # 128 units tall at the scene's 0.5, as in care and feeding
