"""Drawing pieces shared by several scenes: buttons, hands, clouds, tiles.

Depends on: look.py. Each function draws into a Canvas it is given.
"""
import math
import random

from look import PAL, alpha, dark, light, mix


def place(c, cx, cy, scale=1.0):
    """Maps scene points (y up) to this picture's pixels, for a picture whose
    centre sits at (cx, cy) in the 1024 x 768 scene, drawn at `scale`."""
    def P(x, y):
        return ((x - cx) / scale + c.w / 2, (cy - y) / scale + c.h / 2)
    return P


def crescent(c, cx, cy, r, col, **kw):
    """A moon: a disc of radius r less a smaller disc shifted to its upper right."""
    bx, by, br = cx + r * 0.42, cy - r * 0.42, r * 0.82
    angles = [math.radians(k) for k in range(360)]
    bitten = [math.hypot(cx + r * math.cos(a) - bx, cy + r * math.sin(a) - by) < br for a in angles]
    i = next(k for k in range(360) if bitten[k - 1] and not bitten[k])
    pts = []
    while not bitten[i % 360]:
        pts.append((cx + r * math.cos(angles[i % 360]), cy + r * math.sin(angles[i % 360])))
        i += 1
    e = math.atan2(pts[-1][1] - by, pts[-1][0] - bx)
    s = math.atan2(pts[0][1] - by, pts[0][0] - bx)
    span = (s - e) % (2 * math.pi)                   # back along the bite, the way inside the disc
    mid = e + span / 2
    if math.hypot(bx + br * math.cos(mid) - cx, by + br * math.sin(mid) - cy) > r:
        span -= 2 * math.pi
    pts += [(bx + br * math.cos(e + span * k / 24), by + br * math.sin(e + span * k / 24)) for k in range(1, 24)]
    c.poly(pts, col, **kw)


def badge(c, color, round_=True, shadow=True):
    """A round or rounded-square button face with a small shadow beneath."""
    w, h = c.w, c.h
    m = 4
    if shadow:
        c.shadow(w / 2, h - m - h * 0.06, w * 0.38, h * 0.06, a=70)
    box = (m, m, w - m, h - m - h * 0.1)
    if round_:
        c.ellipse(*box, color, gloss=True)
    else:
        c.rrect(*box, color, r=min(w, h) * 0.22, gloss=True)
    return (box[0] + box[2]) / 2, (box[1] + box[3]) / 2, (box[2] - box[0]) / 2


def icon_gear(c, cx, cy, r, col=None):
    col = col or PAL['white']
    pts = []
    for i in range(48):
        a = 2 * math.pi * i / 48
        rr = r if (i // 3) % 2 == 0 else r * 0.78
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    c.poly(pts, col, shade=False, ow=2.5)
    c.circle(cx, cy, r * 0.36, PAL['blue'], shade=False, ow=2.5)


def icon_home(c, cx, cy, r, col=None):
    col = col or PAL['white']
    c.poly([(cx - r, cy), (cx, cy - r * 0.95), (cx + r, cy)], col, shade=False, ow=2.5)
    c.rrect(cx - r * 0.7, cy - r * 0.1, cx + r * 0.7, cy + r * 0.85, col, r=4, shade=False, ow=2.5)
    c.rrect(cx - r * 0.2, cy + r * 0.3, cx + r * 0.2, cy + r * 0.85, PAL['orange'], r=3, shade=False, ow=2)


def icon_speaker(c, cx, cy, r, on=True, col=None):
    col = col or PAL['white']
    c.poly([(cx - r * 0.8, cy - r * 0.3), (cx - r * 0.35, cy - r * 0.3), (cx + r * 0.15, cy - r * 0.8),
            (cx + r * 0.15, cy + r * 0.8), (cx - r * 0.35, cy + r * 0.3), (cx - r * 0.8, cy + r * 0.3)],
           col, shade=False, ow=2.5)
    if on:
        for k in (0.45, 0.75):
            c.arc(cx + r * 0.2, cy, r * k, r * k, -50, 50, col, width=r * 0.13)
    else:
        c.line([(cx + r * 0.35, cy - r * 0.4), (cx + r * 0.9, cy + r * 0.4)], PAL['red'], r * 0.18)
        c.line([(cx + r * 0.9, cy - r * 0.4), (cx + r * 0.35, cy + r * 0.4)], PAL['red'], r * 0.18)


def icon_play(c, cx, cy, r, col=None):
    col = col or PAL['white']
    c.poly([(cx - r * 0.5, cy - r * 0.8), (cx + r * 0.85, cy), (cx - r * 0.5, cy + r * 0.8)], col,
           shade=False, ow=3)


def icon_back(c, cx, cy, r, col=None):
    col = col or PAL['white']
    c.poly([(cx - r * 0.9, cy), (cx - r * 0.1, cy - r * 0.75), (cx - r * 0.1, cy - r * 0.3),
            (cx + r * 0.8, cy - r * 0.3), (cx + r * 0.8, cy + r * 0.3), (cx - r * 0.1, cy + r * 0.3),
            (cx - r * 0.1, cy + r * 0.75)], col, shade=False, ow=3)


def icon_close(c, cx, cy, r, col=None):
    col = col or PAL['white']
    c.line([(cx - r * 0.6, cy - r * 0.6), (cx + r * 0.6, cy + r * 0.6)], PAL['outline'], r * 0.42)
    c.line([(cx + r * 0.6, cy - r * 0.6), (cx - r * 0.6, cy + r * 0.6)], PAL['outline'], r * 0.42)
    c.line([(cx - r * 0.6, cy - r * 0.6), (cx + r * 0.6, cy + r * 0.6)], col, r * 0.26)
    c.line([(cx + r * 0.6, cy - r * 0.6), (cx - r * 0.6, cy + r * 0.6)], col, r * 0.26)


def hand(c, cx, cy, s, flip=False, skin=None):
    """A pointing hand, index finger up-left (or up-right when flipped)."""
    skin = skin or PAL['skin']
    f = -1 if flip else 1

    def X(x):
        return cx + f * x * s
    c.rrect(min(X(-0.35), X(0.55)), cy - 0.05 * s, max(X(-0.35), X(0.55)), cy + 0.75 * s, skin, r=0.3 * s)
    c.rrect(min(X(-0.38), X(-0.08)), cy - 0.85 * s, max(X(-0.38), X(-0.08)), cy + 0.2 * s, skin, r=0.15 * s)
    for i, dx in enumerate((0.0, 0.22, 0.42)):
        c.oval(X(dx + 0.08), cy + 0.05 * s, 0.12 * s, 0.16 * s, skin, shade=False, ow=2.5)
    c.rrect(min(X(0.3), X(0.7)), cy + 0.3 * s, max(X(0.3), X(0.7)), cy + 0.55 * s, skin, r=0.12 * s)
    c.rrect(min(X(-0.45), X(0.65)), cy + 0.7 * s, max(X(-0.45), X(0.65)), cy + 0.95 * s, PAL['blue'], r=0.1 * s)


def ground_shadow(c, a=70, margin=2):
    """A soft shadow filling its picture, laid under a piece that stands on it."""
    c.shadow(c.w / 2, c.h / 2, c.w / 2 - margin, c.h / 2 - margin, a=a)


def hint_hand(c):
    """The hint picture of a scene: the pointing hand filling its frame."""
    hand(c, c.w * 0.48, c.h * 0.5, c.h * 0.46)


def cloud(c, x0, y0, x1, y1, col=None):
    col = col or PAL['white']
    w, h = x1 - x0, y1 - y0
    c.shadow(x0 + w * 0.5, y1 - h * 0.08, w * 0.42, h * 0.08, a=40)
    blobs = [(0.25, 0.62, 0.22), (0.45, 0.42, 0.3), (0.68, 0.5, 0.25), (0.82, 0.66, 0.17), (0.5, 0.68, 0.25)]
    for bx, by, br in blobs:
        c.circle(x0 + w * bx, y0 + h * by, br * w * 0.9, col, outline=True, shade=False, ow=3)
    for bx, by, br in blobs:
        c.circle(x0 + w * bx, y0 + h * by, br * w * 0.9 - 3.5, col, outline=False, shade=False)
    c.oval(x0 + w * 0.4, y0 + h * 0.36, w * 0.12, h * 0.08, light(col, 0.5), outline=False, shade=False)


def tiles(c, x0, y0, x1, y1, col, size=64, grout=None, r=10):
    grout = grout or dark(col, 0.12)
    c.rrect(x0, y0, x1, y1, grout, r=0, outline=False, shade=False)
    y = y0
    row = 0
    while y < y1:
        x = x0 - (size / 2 if row % 2 else 0)
        while x < x1:
            c.rrect(x + 3, y + 3, x + size - 3, y + size - 3, col, r=r, outline=False, shade=False)
            c.rrect(x + 8, y + 7, x + size * 0.45, y + size * 0.2, light(col, 0.35), r=5, outline=False,
                    shade=False)
            x += size
        y += size
        row += 1


def sparkle(c, cx, cy, r, col=None):
    col = col or PAL['white']
    c.star(cx, cy, r, col, points=4, inner=0.3, ow=2)


def bubbles(c, pts, rmin, rmax, seed=1):
    rnd = random.Random(seed)
    for x, y in pts:
        r = rnd.uniform(rmin, rmax)
        c.circle(x, y, r, alpha(PAL['white'], 150), ow=2, ocolor=alpha(PAL['blue'], 200), shade=False)
        c.circle(x - r * 0.35, y - r * 0.35, r * 0.25, PAL['white'], outline=False, shade=False)


def towel(c, x0, y0, x1, y1, col, stripes=None):
    c.rrect(x0, y0, x1, y1, col, r=14)
    stripes = stripes or light(col, 0.5)
    h = y1 - y0
    for k in (0.72, 0.82):
        c.rrect(x0 + 4, y0 + h * k, x1 - 4, y0 + h * k + h * 0.05, stripes, r=2, outline=False, shade=False)
