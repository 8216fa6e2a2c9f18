"""Pictures of the sleeping activity: the night room (its backdrop taller than
the screen, since it swings up and down), bed parts, sheets, shaker toys, the
button panel and the tilt hint's frames.

Depends on: look.py, common.py, registry.py.
"""
import math
import random

from common import badge, crescent, ground_shadow, place
from look import PAL, Canvas, alpha, dark, light
from registry import picture

SHEETS = [PAL['sky'], PAL['pink'], PAL['mint'], PAL['lilac'], PAL['yellow']]


def backdrop(c):
    """1024 x 1400: drawn at (512, 634) it swings between y 634 and 684, so it
    must reach 684 units below its centre to keep the bottom of the screen covered."""
    c.rrect(0, 0, c.w, c.h, PAL['night'], r=0, outline=False, shade=False)
    c.rrect(0, c.h * 0.55, c.w, c.h, light(PAL['night'], 0.12), r=0, outline=False, shade=False)
    rnd = random.Random(7)
    for _ in range(60):
        x, y = rnd.uniform(0, c.w), rnd.uniform(0, c.h * 0.6)
        c.star(x, y, rnd.uniform(5, 12), PAL['star'], ow=2)
    c.circle(160, 220, 70, PAL['star'])
    c.circle(190, 200, 60, PAL['night'], outline=False, shade=False)


def window(c):
    w, h = c.w, c.h
    c.rrect(4, 4, w - 4, h - 4, PAL['lilac'], r=30)
    c.rrect(20, 20, w - 20, h - 20, dark(PAL['night'], 0.1), r=20, shade=False)
    c.circle(w * 0.66, h * 0.38, h * 0.16, PAL['star'])
    c.circle(w * 0.72, h * 0.33, h * 0.13, dark(PAL['night'], 0.1), outline=False, shade=False)
    for x, y in ((0.25, 0.3), (0.4, 0.62), (0.8, 0.7)):
        c.star(w * x, h * y, 9, PAL['star'], ow=2)
    c.line([(w / 2, 20), (w / 2, h - 20)], width=6)


def garland(c):
    w, h = c.w, c.h
    pts = [(x, 10 + 28 * math.sin(math.pi * x / w)) for x in range(0, w + 1, 20)]
    c.line(pts, PAL['outline'], 3)
    for i, x in enumerate(range(30, w, 60)):
        y = 10 + 28 * math.sin(math.pi * x / w)
        col = [PAL['pink'], PAL['yellow'], PAL['mint'], PAL['blue']][i % 4]
        c.poly([(x - 16, y), (x + 16, y), (x, y + 36)], col)


def lamp(c):
    w, h = c.w, c.h
    c.rrect(w * 0.1, h * 0.82, w * 0.9, h * 0.97, PAL['wood'], r=8)
    c.rrect(w * 0.45, h * 0.35, w * 0.55, h * 0.84, PAL['grey'], r=4)
    for k in range(4):                                   # soft glow, kept inside the picture
        c.oval(w / 2, h * 0.24, w * (0.48 - 0.06 * k), h * (0.22 - 0.03 * k), alpha(PAL['star'], 30), outline=False,
               shade=False)
    c.poly([(w * 0.22, h * 0.36), (w * 0.32, h * 0.08), (w * 0.68, h * 0.08), (w * 0.78, h * 0.36)], PAL['yellow'])


def night_tint(c):
    """Full screen, mostly clear: a faint blue dusk over the room, darker at the edges."""
    c.rrect(0, 0, c.w, c.h, alpha(PAL['night'], 18), r=0, outline=False, shade=False)
    for k in range(6):
        m = 40 * k
        c.rrect(m - 260, m - 260, c.w - m + 260, c.h - m + 260, (0, 0, 0, 0), r=260, outline=True, shade=False,
                ow=40, ocolor=alpha(PAL['night'], 14))


# Where the baby lies on screen (the sleeping rig in rigs.py puts it there): its head
# on the pillow at HEAD, its body under the sheet towards the lower left, along U.
HEAD = (640, 372)
_LIE = math.radians(22)
U = (math.cos(_LIE), math.sin(_LIE))       # from the feet towards the head
N = (-U[1], U[0])                          # across the body
HEM = 96                                   # the sheet's turned-down hem lies this far below the head's centre
HEM_BAND = 34


def along(p, du, dn=0.0):
    """The point du along the body and dn across it from p (scene units)."""
    return (p[0] + du * U[0] + dn * N[0], p[1] + du * U[1] + dn * N[1])


def _rounded(pts, r):
    """A closed outline through the corners `pts` with each corner turned into an arc
    of radius r (less where an edge is too short for it)."""
    out = []
    n = len(pts)
    for i, (x, y) in enumerate(pts):
        (ax, ay), (bx, by) = pts[i - 1], pts[(i + 1) % n]
        la, lb = math.hypot(ax - x, ay - y), math.hypot(bx - x, by - y)
        ua, ub = ((ax - x) / la, (ay - y) / la), ((bx - x) / lb, (by - y) / lb)
        turn = math.acos(max(-1.0, min(1.0, ua[0] * ub[0] + ua[1] * ub[1])))   # the corner's inner angle
        d = min(r / math.tan(turn / 2), la / 2, lb / 2)                         # tangent points' distance
        rr = d * math.tan(turn / 2)
        p0, p1 = (x + ua[0] * d, y + ua[1] * d), (x + ub[0] * d, y + ub[1] * d)
        bis = (ua[0] + ub[0], ua[1] + ub[1]); bl = math.hypot(*bis)
        cx, cy = x + bis[0] / bl * rr / math.sin(turn / 2), y + bis[1] / bl * rr / math.sin(turn / 2)
        a0, a1 = math.atan2(p0[1] - cy, p0[0] - cx), math.atan2(p1[1] - cy, p1[0] - cx)
        span = (a1 - a0 + math.pi) % (2 * math.pi) - math.pi                     # the short way round
        out += [(cx + rr * math.cos(a0 + span * k / 8), cy + rr * math.sin(a0 + span * k / 8)) for k in range(9)]
    return out


def _tilted_oval(P, centre, ru, rn):
    return [P(*along(centre, ru * math.cos(2 * math.pi * k / 40), rn * math.sin(2 * math.pi * k / 40)))
            for k in range(40)]


def bed(c):
    """Full screen: the headboard at the right end, the frame and mattress, and the
    pillow under the baby's head."""
    P = place(c, 512, 384)
    x0, y0 = P(752, 640); x1, y1 = P(878, 300)           # the headboard rises behind the pillow
    c.rrect(x0, y0, x1, y1, PAL['wood'], r=40)
    c.rrect(x0 + 18, y0 + 22, x1 - 18, y0 + 150, light(PAL['wood'], 0.3), r=26, shade=False)
    crescent(c, (x0 + x1) / 2 - 4, y0 + 86, 36, PAL['star'])
    x0, y0 = P(150, 470); x1, y1 = P(880, 86)
    c.rrect(x0, y0, x1, y1, PAL['wood'], r=30)
    mx0, my0 = P(172, 444); mx1, my1 = P(858, 106)
    c.rrect(mx0, my0, mx1, my1, PAL['white'], r=24)
    px, py = P(706, 378)
    c.oval(px, py, 118, 60, PAL['cream'])
    c.arc(px, py, 96, 40, 200, 340, light(PAL['grey'], 0.3), 3)


def bed_foot(c):
    """The footboard at the left end, lower than the headboard."""
    w, h = c.w, c.h
    c.rrect(w * 0.04, h * 0.2, w * 0.84, h * 0.98, PAL['wood'], r=40)
    c.rrect(w * 0.14, h * 0.29, w * 0.74, h * 0.66, light(PAL['wood'], 0.3), r=28)
    c.star(w * 0.44, h * 0.475, w * 0.17, PAL['star'])


def bed_front(c):
    w, h = c.w, c.h
    c.rrect(w * 0.02, h * 0.45, w * 0.98, h * 0.9, PAL['wood'], r=24)
    for i in range(9):
        x = w * (0.1 + 0.1 * i)
        c.circle(x, h * 0.67, 10, light(PAL['wood'], 0.35), ow=2.5, shade=False)
    for x in (0.06, 0.94):
        c.rrect(w * (x - 0.03), h * 0.1, w * (x + 0.03), h * 0.98, dark(PAL['wood'], 0.05), r=10)


def sheet(c, n):
    """The sheet tucked over the baby from its shoulders to the foot of the bed: its
    turned-down hem across the shoulders, the body's shape beneath, a pattern; the
    pillow end is left clear."""
    P = place(c, 490, 295, 0.95)
    col = SHEETS[n - 1]
    shoulders = along(HEAD, -HEM)
    slope = N[0] / N[1]                       # x change per unit of y along the hem

    def hem_x(y, back=0.0):
        return shoulders[0] - back * U[0] + (y - shoulders[1] + back * U[1]) * slope
    bottom, top, left = 170, 420, 194
    outline = [(left, bottom), (hem_x(bottom), bottom), (hem_x(top), top), (left, top)]
    c.poly(_rounded([P(*q) for q in outline], 18), col)
    body = along(HEAD, -190)                   # the body and legs under the sheet
    c.poly(_tilted_oval(P, body, 95, 62), light(col, 0.22), outline=False, shade=False)
    for side in (-1, 1):                        # the sheet's folds along the body
        c.line([P(*along(body, du, side * (72 - 0.002 * du * du))) for du in range(-90, 81, 15)],
               dark(col, 0.18), 3)
    rnd = random.Random(n)
    for i in range(7):
        for j in range(4):
            x, y = 215 + 62 * i + rnd.uniform(-6, 6), 200 + 66 * j + rnd.uniform(-6, 6)
            if x > hem_x(y, HEM_BAND + 26) or y > top - 14:
                continue
            qx, qy = P(x, y)
            if n == 1:
                c.star(qx, qy, 14, PAL['white'], ow=2)
            elif n == 2:
                c.heart(qx, qy, 13, PAL['white'], ow=2)
            elif n == 3:
                c.circle(qx, qy, 11, PAL['white'], ow=2, shade=False)
            elif n == 4:
                c.poly([(qx - 12, qy + 8), (qx, qy - 12), (qx + 12, qy + 8)], PAL['white'], ow=2)
            else:
                c.oval(qx, qy, 16, 9, PAL['white'], ow=2, shade=False)
    band = [(hem_x(bottom, HEM_BAND), bottom), (hem_x(bottom), bottom), (hem_x(top), top),
            (hem_x(top, HEM_BAND), top)]
    c.poly(_rounded([P(*q) for q in band], 10), light(col, 0.55))


def shaker(c, n):
    """A baby rattle: a bead-filled head (ball, star, heart, block, flower or ball
    again), a collar, and a striped handle that ends in a knob."""
    w, h = c.w, c.h
    cols = [PAL['pink'], PAL['mint'], PAL['yellow'], PAL['lilac'], PAL['orange'], PAL['blue']]
    col = cols[n - 1]
    hx, hy = w / 2, h * 0.3
    c.circle(w / 2, h * 0.92, w * 0.11, col, gloss=True)
    c.rrect(w * 0.43, h * 0.5, w * 0.57, h * 0.9, PAL['wood'], r=7)
    for y in (0.62, 0.74):
        c.rrect(w * 0.43, h * y, w * 0.57, h * (y + 0.04), light(col, 0.2), r=2, ow=2, shade=False)
    if n in (1, 6):
        c.circle(hx, hy, w * 0.38, col, gloss=True)
    elif n == 2:
        c.star(hx, hy + h * 0.01, w * 0.46, col)
    elif n == 3:
        c.heart(hx, hy + h * 0.01, w * 0.4, col)
    elif n == 4:
        c.rrect(w * 0.14, h * 0.08, w * 0.86, h * 0.5, col, r=20, gloss=True)
    else:
        for k in range(6):
            a = math.radians(60 * k)
            c.circle(hx + w * 0.22 * math.cos(a), hy + w * 0.22 * math.sin(a), w * 0.17, col)
    c.circle(hx, hy, w * 0.2, alpha(light(col, 0.6), 235), ow=2.5, shade=False)   # window on the beads
    for (dx, dy), bead in zip(((-0.08, 0.06), (0.07, 0.07), (0.0, -0.06), (0.1, -0.04), (-0.09, -0.05)),
                              ('red', 'blue', 'yellow', 'mint', 'pink')):
        c.circle(hx + w * dx, hy + w * dy, w * 0.055, PAL[bead if PAL[bead] != col else 'white'], ow=1.5,
                 shade=False)
    c.rrect(w * 0.36, h * 0.47, w * 0.64, h * 0.54, light(PAL['wood'], 0.2), r=4)


def panel(c):
    c.rrect(6, 6, c.w - 6, c.h - 6, light(PAL['night'], 0.3), r=34)
    c.rrect(18, 18, c.w - 18, c.h - 18, light(PAL['night'], 0.45), r=26, shade=False)


def panel_button(c, what):
    cx, cy, r = badge(c, {'shaker': PAL['pink'], 'carousel': PAL['yellow'], 'bed': PAL['mint']}[what])
    if what == 'shaker':   # a white rattle with beads, shaking
        c.circle(cx, cy + r * 0.66, r * 0.11, PAL['white'], shade=False, ow=2.5)
        c.rrect(cx - r * 0.1, cy + r * 0.05, cx + r * 0.1, cy + r * 0.6, PAL['white'], r=4, shade=False, ow=2.5)
        c.circle(cx, cy - r * 0.2, r * 0.38, PAL['white'], shade=False, ow=2.5)
        for dx, dy in ((-0.13, -0.12), (0.13, -0.12), (0.0, -0.34), (0.0, 0.0)):
            c.circle(cx + dx * r, cy - r * 0.2 + (dy + 0.17) * r, r * 0.08, PAL['pink'], shade=False, ow=1.5)
        for f in (-1, 1):
            c.arc(cx, cy - r * 0.2, r * 0.55, r * 0.55, 90 - f * 90 - 30, 90 - f * 90 + 30, PAL['white'], 3.5)
    elif what == 'carousel':
        c.line([(cx, cy - r * 0.7), (cx, cy - r * 0.35)], PAL['white'], 5)
        c.oval(cx, cy - r * 0.3, r * 0.6, r * 0.14, PAL['white'], shade=False, ow=2.5)
        for dx in (-0.45, 0, 0.45):
            c.line([(cx + dx * r, cy - r * 0.25), (cx + dx * r, cy + r * 0.2)], PAL['white'], 3)
            c.star(cx + dx * r, cy + r * 0.35, r * 0.16, PAL['white'], ow=2)
    else:
        c.rrect(cx - r * 0.7, cy - r * 0.1, cx + r * 0.7, cy + r * 0.4, PAL['white'], r=6, shade=False, ow=2.5)
        c.oval(cx - r * 0.4, cy - r * 0.2, r * 0.25, r * 0.14, PAL['white'], shade=False, ow=2.5)
        c.rrect(cx - r * 0.75, cy - r * 0.5, cx - r * 0.6, cy + r * 0.6, PAL['white'], r=3, shade=False, ow=2.5)


def tilt_hint(c, frame):
    """A tablet rocking from side to side, with arrows."""
    w, h = c.w, c.h
    angle = [-14, 0, 14, 0][frame - 1]
    t = Canvas(150, 100)
    t.rrect(4, 4, 146, 96, PAL['grey'], r=16)
    t.rrect(18, 14, 132, 86, light(PAL['sky'], 0.3), r=8, shade=False)
    t.circle(75, 50, 14, PAL['yellow'], ow=2.5)
    c.paste(t, w / 2, h * 0.45, angle=angle)
    for side in (-1, 1):
        x = w / 2 + side * w * 0.42
        c.arc(x - side * 20, h * 0.45, 24, 34, 150 if side < 0 else -30, 210 if side < 0 else 30, PAL['white'], 6)


picture('Sleeping_Ipad_BG2.png', 1024, 1400, backdrop, cost=3)
picture('Sleeping_Bg_Extra_1.png', 300, 260, window)
picture('Sleeping_Bg_Extra_2.png', 520, 70, garland)
picture('Sleeping_Bg_Extra_3.png', 150, 250, lamp)
picture('Sleeping_Bg_Extra_black.png', 1024, 768, night_tint, cost=2)
picture('Sleeping_Bed_Shadow.png', 720, 120, ground_shadow, a=60, margin=4)
picture('Sleeping_Bed_1.png', 1024, 768, bed, cost=2)
picture('Sleeping_Bed_2.png', 740, 180, bed_front)
picture('Sleeping_Bed_3.png', 200, 320, bed_foot)
for _n in range(1, 6):
    picture('Sleeping_BedSheet_%d.png' % _n, 640, 280, sheet, n=_n)
for _n in range(1, 7):
    picture('Sleeping_Toy_%d.png' % _n, 110, 160, shaker, n=_n)
picture('Sleeping_Panel.png', 150, 520, panel)
picture('Sleeping_Panel_ToyTool.png', 110, 110, panel_button, what='shaker')
picture('Sleeping_Panel_Toy.png', 110, 110, panel_button, what='carousel')
picture('Sleeping_Panel_Bed.png', 110, 110, panel_button, what='bed')
for _f in range(1, 5):
    picture('Sleeping_I_Pad_Rotate_%02d.png' % _f, 220, 160, tilt_hint, frame=_f)
