"""Pictures of the dress-up activity: the lilac room, the category panel and its
buttons, the standing baby's body, the face pieces of the live face, and every
cap, dress, pair of glasses, hair style and pair of shoes.

Depends on: look.py, common.py, registry.py.

Everything worn is drawn over one shared description of the baby (GEOMETRY
below), so items sit on the head, eyes, body and feet wherever the scene puts
their pictures. The face pieces live in the face overlay's own units: the
overlay is a 1024 x 768 layer at (-26, -150) scaled 0.7 about the screen centre,
its head group is placed by its lower-left corner at (205, 120) and the face
group, inside it, by its lower-left corner at (9.94, 415). A face-group point f
therefore lands on the screen at FACE_ORIGIN + 0.7 f.
"""
import math

from PIL import Image, ImageChops, ImageDraw

from common import badge, place
from look import PAL, Canvas, alpha, dark, light, mix
from registry import picture

# ---- geometry (screen and face-group units, y up) ----------------------------
FACE_SCALE = 0.7
FACE_ORIGIN = (486 + 0.7 * (205 + 9.941742 - 512), 234 + 0.7 * (120 + 415 - 384))
HEAD = (182, 122, 190, 192)            # face group: centre x, y, radii of the head
EYES = {  # face group: the hole in the face, the eye white, eyeball, eyelid and shadow places
    'L': dict(hole=(89, 131), white=(89, 131), ball=(86, 131), lid=(87, 135), shade=(92, 135)),
    'R': dict(hole=(282, 125), white=(282, 125), ball=(279, 120), lid=(280, 124), shade=(278, 126)),
}
HOLE = (44, 50)                        # eye hole radii, face group units
BROWS = {'L': (97, 219), 'R': (258, 219)}
EARS = {'L': (-14, 109), 'R': (370, 105)}
FACE_AT = (178, 124)                   # face picture's place in the face group
DEFAULT_HAIR_AT = (176, 343)
NOSE_AT, LIPS_AT = (183, 86), (182, 8)
BODY_FOOT = (404, 132)                 # body and dress hang from these points (anchor (0.5, 0))
DRESS_FOOT = (401, 127)
FEET = [(364, 150), (444, 150)]        # screen: the feet's middles, radii 32 x 16
HANDS = [(282, 222), (526, 222)]
NAPPY = (322, 222, 486, 186)           # screen: left, top, right, bottom of the body's nappy
WORN = {'hair': (387, 537), 'glasses': (406, 463), 'cap': (407, 545), 'shoes': (400, 162),
        'default_hair': (411, 565)}


def screen(fx, fy):
    return FACE_ORIGIN[0] + FACE_SCALE * fx, FACE_ORIGIN[1] + FACE_SCALE * fy


def head_on_screen():
    cx, cy = screen(HEAD[0], HEAD[1])
    return cx, cy, HEAD[2] * FACE_SCALE, HEAD[3] * FACE_SCALE


def eye_on_screen(side):
    return screen(*EYES[side]['hole'])


def placed(c, x, y, ay=0.5):
    """Pixel mapping for a picture whose anchor (0.5, ay) sits at (x, y)."""
    return place(c, x, y + (0.5 - ay) * c.h)


def head_x(y, widen=0.0):
    """Half width of the head (screen units) at screen height y."""
    cx, cy, rx, ry = head_on_screen()
    d = (y - cy) / (ry + widen)
    return (rx + widen) * math.sqrt(max(0.0, 1 - d * d))


SKIN = PAL['skin']
HAIR_COLS = [PAL['hair'], PAL['yellow'], PAL['orange'], dark(PAL['hair'], 0.35), PAL['pink'], PAL['lilac'],
             PAL['hair'], dark(PAL['orange'], 0.15), PAL['yellow'], PAL['mint'], PAL['hair']]


# ---- room, panel and buttons --------------------------------------------------

def room(c):
    P = place(c, 512, 384)
    wall = light(PAL['lilac'], 0.45)
    c.rrect(0, 0, c.w, c.h, wall, r=0, outline=False, shade=False)
    for i, x in enumerate(range(0, c.w + 1, 64)):
        c.rrect(x - 14, 0, x + 14, P(0, 300)[1], light(PAL['lilac'], 0.6), r=0, outline=False, shade=False)
        for y in range(60 + 40 * (i % 2), 460, 80):
            c.heart(x + 32, P(0, 768 - y)[1], 9, light(PAL['pink'], 0.35), outline=False, shade=False)
    fy = P(0, 300)[1]
    c.rrect(0, fy, c.w, c.h, light(PAL['wood'], 0.1), r=0, outline=False, shade=False)
    for y in range(int(fy) + 40, c.h, 46):
        c.line([(0, y), (c.w, y)], dark(PAL['wood'], 0.12), 3)
    c.rrect(0, fy - 18, c.w, fy + 4, PAL['white'], r=0)
    # window with curtains, upper right
    x0, y0 = P(610, 700); x1, y1 = P(900, 470)
    c.rrect(x0, y0, x1, y1, PAL['white'], r=18)
    c.rrect(x0 + 14, y0 + 14, x1 - 14, y1 - 14, PAL['sky'], r=10, shade=False)
    c.circle(x1 - 70, y0 + 60, 28, PAL['yellow'], ow=3)
    c.line([((x0 + x1) / 2, y0 + 14), ((x0 + x1) / 2, y1 - 14)], width=5)
    for side in (-1, 1):
        xa = x0 - 20 if side < 0 else x1 - 50
        c.poly([(xa, y0 - 10), (xa + 70, y0 - 10), (xa + 50 + 20 * side, y1 + 30), (xa + 10 + 20 * side, y1 + 30)],
               PAL['pink'])
    c.rrect(x0 - 40, y0 - 26, x1 + 40, y0 - 8, PAL['wood'], r=8)
    # mirror on the left wall, behind the panel's right edge
    mx, my = P(230, 560)
    c.oval(mx, my, 60, 80, PAL['yellow'])
    c.oval(mx, my, 46, 66, light(PAL['sky'], 0.55), shade=False)
    c.line([(mx - 20, my - 30), (mx + 8, my - 50)], PAL['white'], 6)
    # rug under the baby
    rx, ry = P(404, 140)
    c.oval(rx, ry, 230, 56, PAL['pink'], ow=3)
    c.oval(rx, ry, 190, 40, light(PAL['pink'], 0.45), outline=False, shade=False)


def toy_box(c):
    w, h = c.w, c.h
    c.shadow(w / 2, h - 12, w * 0.44, 10, a=60)
    c.circle(w * 0.3, h * 0.3, h * 0.16, PAL['red'], gloss=True)            # ball
    c.rrect(w * 0.5, h * 0.12, w * 0.7, h * 0.4, PAL['yellow'], r=8)       # block
    c.star(w * 0.76, h * 0.24, h * 0.14, PAL['mint'])
    c.rrect(w * 0.06, h * 0.36, w * 0.94, h * 0.94, PAL['blue'], r=18)
    c.rrect(w * 0.02, h * 0.32, w * 0.98, h * 0.46, dark(PAL['blue'], 0.1), r=12)
    c.heart(w * 0.5, h * 0.68, h * 0.13, PAL['pink'])


def clothes_basket(c):
    w, h = c.w, c.h
    c.shadow(w / 2, h - 12, w * 0.45, 8, a=60)
    c.oval(w * 0.35, h * 0.3, w * 0.2, h * 0.18, PAL['mint'])              # folded shirts
    c.oval(w * 0.62, h * 0.26, w * 0.2, h * 0.16, PAL['pink'])
    c.rrect(w * 0.12, h * 0.34, w * 0.88, h * 0.92, PAL['wood'], r=24)
    for k in range(1, 6):
        x = w * (0.12 + 0.76 * k / 6)
        c.line([(x, h * 0.4), (x, h * 0.86)], dark(PAL['wood'], 0.2), 4)
    c.rrect(w * 0.08, h * 0.3, w * 0.92, h * 0.42, light(PAL['wood'], 0.2), r=10)


def side_panel(c):
    c.rrect(6, 6, c.w - 6, c.h - 6, PAL['lilac'], r=34)
    c.rrect(16, 16, c.w - 16, c.h - 16, light(PAL['lilac'], 0.5), r=26, shade=False)


def category_button(c, what):
    cx, cy, r = badge(c, CATEGORY_COLS[what], round_=False)
    s = r * 0.62
    white = PAL['white']
    if what == 'hair':   # a little face under a white bob with a fringe of bangs
        hair = [(cx + s * 1.0 * math.cos(math.radians(a)), cy + s * 0.05 + s * 0.95 * math.sin(math.radians(a)))
                for a in range(160, 381, 10)]
        c.poly([(cx + s * 0.98, cy + s * 0.85)] + [(cx - s * 0.98, cy + s * 0.85)] + hair, white, shade=False,
               ow=2.5)
        c.circle(cx, cy + s * 0.28, s * 0.58, SKIN, shade=False, ow=2.5)
        c.poly([(cx - s * 0.62, cy)] + [(cx - s * 0.62 + s * 0.31 * k, cy + (s * 0.14 if k % 2 else 0))
                                       for k in range(5)] + [(cx + s * 0.62, cy - s * 0.4), (cx - s * 0.62, cy - s * 0.4)],
               white, shade=False, outline=False)
        c.line([(cx - s * 0.62 + s * 0.31 * k, cy + (s * 0.14 if k % 2 else 0)) for k in range(5)], PAL['outline'],
               2.5)
        for dx in (-0.22, 0.22):
            c.circle(cx + dx * s, cy + s * 0.36, s * 0.07, PAL['dark'], outline=False, shade=False)
        c.arc(cx, cy + s * 0.5, s * 0.16, s * 0.1, 20, 160, width=2.2)
    elif what == 'cap':
        c.shape('poly', [(cx - s, cy + s * 0.3)] + [(cx + s * math.cos(math.radians(a)), cy + s * 0.3 - s * 1.1 *
                                                     math.sin(math.radians(a))) for a in range(180, -1, -15)],
                white, shade=False, ow=2.5)
        c.rrect(cx - s * 0.2, cy + s * 0.15, cx + s * 1.5, cy + s * 0.5, white, r=6, shade=False, ow=2.5)
    elif what == 'glasses':
        for dx in (-0.6, 0.6):
            c.circle(cx + dx * s, cy, s * 0.45, alpha(white, 120), ow=3.5, ocolor=white, shade=False)
        c.line([(cx - s * 0.15, cy - s * 0.1), (cx + s * 0.15, cy - s * 0.1)], white, 4)
    elif what == 'dress':
        c.poly([(cx - s * 0.35, cy - s), (cx + s * 0.35, cy - s), (cx + s * 0.45, cy - s * 0.3),
                (cx + s, cy + s * 0.9), (cx - s, cy + s * 0.9), (cx - s * 0.45, cy - s * 0.3)], white,
               shade=False, ow=2.5)
    else:
        c.shape('poly', [(cx - s, cy - s * 0.7), (cx - s * 0.3, cy - s * 0.7), (cx - s * 0.2, cy),
                         (cx + s * 0.9, cy + s * 0.25), (cx + s, cy + s * 0.65), (cx - s, cy + s * 0.65)],
                white, shade=False, ow=2.5)


CATEGORY_COLS = {'hair': PAL['orange'], 'cap': PAL['red'], 'glasses': PAL['blue'], 'dress': PAL['pink'],
                 'shoes': PAL['mint']}


# ---- the body -------------------------------------------------------------------

def body(c):
    P = placed(c, *BODY_FOOT, ay=0.0)
    for (hx, hy), sx in zip(HANDS, (325, 483)):                     # arms, shoulder to hand
        c.line([P(sx, 282), P(hx, hy)], PAL['outline'], 40)
        c.line([P(sx, 282), P(hx, hy)], SKIN, 33)
        c.circle(*P(hx, hy), 19, SKIN)
    for (fx, fy), lx in zip(FEET, (372, 436)):                       # legs and feet
        x0, y0 = P(lx - 22, 215); x1, y1 = P(lx + 22, fy + 4)
        c.rrect(x0, y0, x1, y1, SKIN, r=18)
        c.oval(*P(fx, fy), 32, 16, SKIN)
    x0, y0 = P(316, 310); x1, y1 = P(492, 186)
    c.rrect(x0, y0, x1, y1, PAL['white'], r=60)                     # vest
    x0, y0 = P(NAPPY[0], NAPPY[1]); x1, y1 = P(NAPPY[2], NAPPY[3])
    c.rrect(x0, y0, x1, y1, light(PAL['aqua'], 0.3), r=18)            # nappy


# ---- the face pieces (face-group units) ------------------------------------------

def face(c):
    P = place(c, *FACE_AT)
    hx, hy, rx, ry = HEAD
    cx, cy = P(hx, hy)
    c.oval(cx, cy, rx, ry, SKIN)
    for side in ('L', 'R'):                                          # cheeks under the eyes
        ex, ey = EYES[side]['hole']
        c.oval(*P(ex + (-18 if side == 'L' else 18), ey - 78), 40, 24, alpha(PAL['cheek'], 150),
               outline=False, shade=False)
    # eye holes: the whites and eyeballs beneath show through
    m = Image.new('L', c.img.size, 255)
    d = ImageDraw.Draw(m)
    for side in ('L', 'R'):
        ex, ey = P(*EYES[side]['hole'])
        d.ellipse([(ex - HOLE[0]) * c.s, (ey - HOLE[1]) * c.s, (ex + HOLE[0]) * c.s, (ey + HOLE[1]) * c.s], fill=0)
    r, g, b, a = c.img.split()
    c.img = Image.merge('RGBA', (r, g, b, ImageChops.multiply(a, m)))
    for side in ('L', 'R'):
        ex, ey = P(*EYES[side]['hole'])
        c.stroke('ellipse', (ex - HOLE[0], ey - HOLE[1], ex + HOLE[0], ey + HOLE[1]), ow=4)


def ear(c, side):
    P = place(c, *EARS[side])
    x, y = P(EARS[side][0] + (4 if side == 'L' else -4), EARS[side][1])
    c.oval(x, y, c.w / 2 - 8, c.h / 2 - 6, SKIN)
    c.oval(x + (4 if side == 'L' else -4), y, c.w * 0.2, c.h * 0.26, light(PAL['cheek'], 0.3), shade=False, ow=2.5)


def eye_white(c, side):
    P = place(c, *EYES[side]['white'])
    x, y = P(*EYES[side]['hole'])
    c.oval(x, y, HOLE[0] + 4, HOLE[1] + 4, PAL['white'], outline=False, shade=False)
    c.oval(x + 6, y + 10, HOLE[0] - 6, HOLE[1] - 10, mix(PAL['white'], PAL['sky'], 0.12), outline=False, shade=False)


def eyeball(c):
    w = c.w
    c.circle(w / 2, w / 2, w / 2 - 2, PAL['dark'], shade=False, ow=2)
    c.circle(w / 2, w / 2, w * 0.3, mix(PAL['dark'], PAL['hair'], 0.5), outline=False, shade=False)
    c.circle(w * 0.36, w * 0.34, w * 0.14, PAL['white'], outline=False, shade=False)
    c.circle(w * 0.64, w * 0.64, w * 0.06, PAL['white'], outline=False, shade=False)


def eye_shade(c, side):
    """A soft lid shade over the top of the eye."""
    P = place(c, *EYES[side]['shade'])
    x, y = P(*EYES[side]['hole'])
    rx, ry = HOLE[0] + 9, HOLE[1] + 9
    pts = [(x + rx * math.cos(math.radians(a)), y - ry * math.sin(math.radians(a))) for a in range(200, -21, -10)]
    inner = [(x + (HOLE[0] + 2) * math.cos(math.radians(a)), y - (HOLE[1] + 2) * math.sin(math.radians(a)))
             for a in range(-20, 201, 10)]
    c.poly(pts + inner, alpha(light(PAL['lilac'], 0.2), 150), outline=False, shade=False)


def eyelid(c, side, frame):
    """Blink frames: 1 shut, 2 half shut, 3 open (only the upper lid line and lashes)."""
    P = place(c, *EYES[side]['lid'])
    x, y = P(*EYES[side]['hole'])
    rx, ry = HOLE[0] + 3, HOLE[1] + 3
    lash = 1 if side == 'R' else -1
    if frame == 1:
        c.oval(x, y, rx, ry, SKIN, outline=False, shade=False)
        c.arc(x, y + 6, rx * 0.85, ry * 0.35, 15, 165, PAL['outline'], 5)
        for k in (-1, 0, 1):
            bx = x + lash * rx * 0.7 + k * 10
            c.line([(bx, y + 6 + ry * 0.3), (bx + lash * 6, y + 20 + ry * 0.3)], PAL['outline'], 3.5)
        return
    if frame == 2:
        top = [(x + rx * math.cos(math.radians(a)), y - ry * math.sin(math.radians(a))) for a in range(0, 181, 10)]
        c.poly(top + [(x - rx, y + 2), (x + rx, y + 2)], SKIN, outline=False, shade=False)
        c.line([(x - rx + 4, y + 2), (x + rx - 4, y + 2)], PAL['outline'], 5)
        return
    c.arc(x, y, HOLE[0] + 1, HOLE[1] + 1, 200, 340, PAL['outline'], 6)
    for a in ((292, 310, 328) if side == 'R' else (248, 230, 212)):
        px, py = x + (HOLE[0] + 1) * math.cos(math.radians(a)), y + (HOLE[1] + 1) * math.sin(math.radians(a))
        c.line([(px, py), (px + lash * 8, py - 10)], PAL['outline'], 4)


def brow(c, side):
    w, h = c.w, c.h
    f = 1 if side == 'L' else -1
    pts = [(w / 2 - f * w * 0.36, h * 0.7), (w / 2, h * 0.3), (w / 2 + f * w * 0.36, h * 0.55)]
    c.line(pts, PAL['outline'], h * 0.5)
    c.line(pts, PAL['hair'], h * 0.3)


def nose(c):
    c.oval(c.w / 2, c.h / 2, c.w / 2 - 3, c.h / 2 - 3, dark(SKIN, 0.1), shade=False, ow=3)
    c.oval(c.w * 0.4, c.h * 0.4, c.w * 0.12, c.h * 0.12, light(SKIN, 0.5), outline=False, shade=False)


def lips(c):
    w, h = c.w, c.h
    pts = [(w * 0.12, h * 0.22)] + [(w / 2 - w * 0.38 * math.cos(math.radians(a)),
                                      h * 0.22 + h * 0.68 * math.sin(math.radians(a))) for a in range(0, 181, 10)]
    c.poly(pts, dark(PAL['red'], 0.1))
    c.oval(w / 2, h * 0.7, w * 0.18, h * 0.12, PAL['pink'], outline=False, shade=False)
    c.rrect(w * 0.3, h * 0.2, w * 0.7, h * 0.34, PAL['white'], r=4, outline=False, shade=False)


def default_hair(c):
    """The baby's own curly tuft on top of the head."""
    w, h = c.w, c.h
    col = PAL['hair']
    for k, (x, y, r) in enumerate(((0.26, 0.62, 0.2), (0.5, 0.5, 0.26), (0.74, 0.62, 0.2), (0.38, 0.32, 0.18),
                                   (0.62, 0.32, 0.18))):
        c.circle(w * x, h * y, w * r, col, ow=3)
    c.oval(w * 0.5, h * 0.62, w * 0.4, h * 0.22, col, outline=False, shade=False)
    c.arc(w * 0.5, h * 0.2, w * 0.08, h * 0.11, 150, 420, PAL['outline'], 8)
    c.arc(w * 0.5, h * 0.2, w * 0.08, h * 0.11, 150, 420, col, 4)
    for x in (0.3, 0.5, 0.7):
        c.arc(w * x, h * 0.58, w * 0.06, h * 0.08, 200, 340, dark(col, 0.3), 3)


# ---- hair styles (scene units, drawn over the face) ------------------------------

def hair_mass(c, P, col, side=430, t=14, bumps=0.0, nb=10, fringe=512, spikes=0, fringe_dip=8):
    """Hair over the top of the head down to height `side`, open over the face.

    The inner edge keeps clear of the eyes and brows: it follows the face edge up
    to the temples and crosses the forehead at `fringe` (above the brows).
    """
    cx, cy, rx, ry = head_on_screen()
    outer = []
    lo = math.asin(max(-1.0, min(1.0, (side - cy) / (ry + t)))) if side >= cy else 0.0
    if side < cy:
        outer.append((cx - rx - t, side))
    n = 48
    for i in range(n + 1):
        a = math.pi - lo - (math.pi - 2 * lo) * i / n
        extra = bumps * abs(math.sin(nb * a))
        if spikes and 0.25 * math.pi < a < 0.75 * math.pi:
            extra += spikes * (1 - abs(((a * 18 / math.pi) % 2) - 1))
        outer.append((cx + (rx + t + extra) * math.cos(a), cy + (ry + t + extra) * math.sin(a)))
    if side < cy:
        outer.append((cx + rx + t, side))
    inner = []
    y_top = 470
    ys = [side + (y_top - side) * k / 6 for k in range(7)] if side < y_top else [side]
    for y in ys:
        inner.append((cx + max(head_x(y) * 0.97, 0.8 * rx), y))
    inner.append((cx + 0.75 * rx, fringe - 6))
    m = 8
    for k in range(m + 1):
        x = cx + 0.75 * rx - 1.5 * rx * k / m
        inner.append((x, fringe - fringe_dip * abs(math.sin(math.pi * k / 2))))
    inner.append((cx - 0.75 * rx, fringe - 6))
    for y in reversed(ys):
        inner.append((cx - max(head_x(y) * 0.97, 0.8 * rx), y))
    c.poly([P(x, y) for x, y in outer + inner], col)
    # a few strands for texture
    for dx in (-0.45, -0.1, 0.25):
        x0, y0 = P(cx + dx * rx, fringe + 40)
        c.arc(x0, y0, rx * 0.22, ry * 0.18, 200, 320, dark(col, 0.25), 3)


def bunch(c, x, y, rx, ry, col, angle=0):
    t = Canvas(int(rx * 2 + 12), int(ry * 2 + 12))
    t.oval(t.w / 2, t.h / 2, rx, ry, col)
    t.arc(t.w / 2, t.h / 2, rx * 0.6, ry * 0.6, 200, 300, dark(col, 0.25), 3)
    c.paste(t, x, y, angle=angle)


def bow(c, x, y, s, col):
    c.poly([(x, y), (x - s, y - s * 0.6), (x - s, y + s * 0.6)], col)
    c.poly([(x, y), (x + s, y - s * 0.6), (x + s, y + s * 0.6)], col)
    c.circle(x, y, s * 0.3, light(col, 0.2))


def flower(c, x, y, r, col, centre=None):
    for k in range(5):
        a = math.radians(72 * k - 90)
        c.circle(x + r * 0.62 * math.cos(a), y + r * 0.62 * math.sin(a), r * 0.45, col, ow=2.5, shade=False)
    c.circle(x, y, r * 0.35, centre or PAL['yellow'], ow=2.5, shade=False)


def hair(c, n):
    P = placed(c, *WORN['hair'])
    cx, cy, rx, ry = head_on_screen()
    col = HAIR_COLS[n - 1]
    top = cy + ry
    if n == 1:                                   # short curls
        hair_mass(c, P, col, side=440, t=10, bumps=9, nb=11)
    elif n == 2:                                 # pigtails with bows
        for f in (-1, 1):
            bx, by = P(cx + f * (rx + 28), 500)
            bunch(c, bx, by, 36, 58, col, angle=f * 25)
        hair_mass(c, P, col, side=450)
        for f in (-1, 1):
            bow(c, *P(cx + f * (rx + 6), 540), 20, PAL['pink'])
    elif n == 3:                                 # top bun
        c.circle(*P(cx, top + 26), 40, col)
        hair_mass(c, P, col, side=450, t=8)
        x0, y0 = P(cx - 30, top + 2); x1, y1 = P(cx + 30, top - 12)
        c.rrect(x0, y0, x1, y1, PAL['mint'], r=6)
    elif n == 4:                                 # long and straight
        hair_mass(c, P, col, side=340, t=16, fringe_dip=3)
    elif n == 5:                                 # spiky
        hair_mass(c, P, col, side=450, t=8, spikes=34)
    elif n == 6:                                 # bob with a headband
        hair_mass(c, P, col, side=385, t=18, fringe_dip=2)
        c.arc(*P(cx, cy), rx + 6, ry + 6, 212, 328, PAL['outline'], 16)
        c.arc(*P(cx, cy), rx + 6, ry + 6, 212, 328, PAL['mint'], 10)
    elif n == 7:                                 # side ponytail
        bunch(c, *P(cx + rx + 34, 470), 34, 74, col, angle=-18)
        hair_mass(c, P, col, side=440)
        c.circle(*P(cx + rx + 14, 530), 14, PAL['yellow'])
    elif n == 8:                                 # big curly cloud
        hair_mass(c, P, col, side=400, t=34, bumps=14, nb=13)
    elif n == 9:                                 # two braids
        for f in (-1, 1):
            for k in range(5):
                c.oval(*P(cx + f * (rx + 4), 450 - k * 22), 18, 15, col)
            c.circle(*P(cx + f * (rx + 4), 450 - 5 * 22 + 8), 10, PAL['red'])
        hair_mass(c, P, col, side=440)
    elif n == 10:                                # quiff
        hair_mass(c, P, col, side=450, t=10)
        c.poly([P(cx - 70, top - 6), P(cx - 40, top + 50), P(cx + 40, top + 64), P(cx + 20, top + 30),
                P(cx + 70, top - 4)], col)
    else:                                        # long waves with a flower
        hair_mass(c, P, col, side=345, t=18, bumps=6, nb=16)
        flower(c, *P(cx + rx * 0.7, top - 44), 22, PAL['pink'])


# ---- caps (220 x 140 at the head's top) -----------------------------------------

BRIM = 512                                       # screen height of a cap's lower edge


def dome(c, P, col, hw=102, height=86, base=BRIM, gloss=False):
    """The crown of a cap: half an ellipse standing on the brim line, over the head's top."""
    cx = head_on_screen()[0]
    pts = [(cx + hw * math.cos(math.pi * i / 40), base + height * math.sin(math.pi * i / 40)) for i in range(41)]
    c.poly([P(x, y) for x, y in pts], col)
    if gloss:
        c.oval(*P(cx - hw * 0.42, base + height * 0.7), 18, 9, alpha(PAL['white'], 170), outline=False, shade=False)


def band(c, P, col, y0, y1, hw=102):
    cx = head_on_screen()[0]
    x0, yy0 = P(cx - hw, y1); x1, yy1 = P(cx + hw, y0)
    c.rrect(x0, yy0, x1, yy1, col, r=8)


def cap(c, n):
    P = placed(c, *WORN['cap'])
    cx, cy, rx, ry = head_on_screen()
    if n == 1:                                   # baseball cap
        dome(c, P, PAL['red'], gloss=True)
        c.arc(*P(cx, BRIM), 30, 86, 200, 340, PAL['white'], 4)
        c.oval(*P(cx + 26, BRIM + 2), 84, 13, dark(PAL['red'], 0.15))
        c.circle(*P(cx, BRIM + 86), 8, PAL['white'])
    elif n == 2:                                 # striped beanie with a pompom
        dome(c, P, PAL['blue'], height=80)
        for k in (0.45, 0.75):
            c.arc(*P(cx, BRIM), 102 * math.sqrt(1 - k * k), 80 * k, 190, 350, PAL['white'], 6)
        c.line([P(cx - 84, BRIM + 36), P(cx + 84, BRIM + 36)], PAL['white'], 6)
        band(c, P, light(PAL['blue'], 0.3), BRIM - 4, BRIM + 18)
        c.circle(*P(cx, BRIM + 82), 18, PAL['white'])
    elif n == 3:                                 # sun hat with a ribbon
        c.oval(*P(cx, BRIM + 4), 104, 22, PAL['yellow'])
        dome(c, P, PAL['yellow'], hw=80, height=70, base=BRIM + 8)
        band(c, P, PAL['pink'], BRIM + 8, BRIM + 22, 80)
        flower(c, *P(cx + 56, BRIM + 18), 14, PAL['white'])
    elif n == 4:                                 # crown
        pts = [(cx - 92, BRIM), (cx - 96, 585), (cx - 52, 555), (cx, 605), (cx + 52, 555), (cx + 96, 585),
               (cx + 92, BRIM)]
        c.poly([P(x, y) for x, y in pts], PAL['yellow'])
        for x, col in ((-50, PAL['red']), (0, PAL['blue']), (50, PAL['mint'])):
            c.circle(*P(cx + x, BRIM + 20), 10, col)
        for x, y in ((-96, 585), (0, 605), (96, 585)):
            c.circle(*P(cx + x, y), 7, PAL['white'])
    elif n == 5:                                 # party cone
        base = [(cx - 80, BRIM), (cx, 598), (cx + 80, BRIM)]
        c.poly([P(x, y) for x, y in base], PAL['lilac'])
        for k in range(1, 4):
            y = BRIM + (598 - BRIM) * k / 4
            hw = 80 * (1 - k / 4)
            c.line([P(cx - hw, y), P(cx + hw, y)], PAL['yellow'], 7)
        c.circle(*P(cx, 598), 13, PAL['pink'])
    elif n == 6:                                 # chef's hat
        for x, y, r in ((-52, 565, 34), (52, 565, 34), (0, 575, 38)):
            c.circle(*P(cx + x, y), r, PAL['white'])
        band(c, P, PAL['white'], BRIM, BRIM + 34, 96)
    elif n == 7:                                 # bunny ears
        for f in (-1, 1):
            t = Canvas(46, 100)
            t.oval(23, 50, 19, 46, PAL['white'])
            t.oval(23, 53, 9, 32, light(PAL['pink'], 0.2), outline=False, shade=False)
            c.paste(t, *P(cx + f * 42, 560), angle=f * 12)
        c.arc(*P(cx, cy), rx - 2, ry - 2, 226, 314, PAL['outline'], 16)
        c.arc(*P(cx, cy), rx - 2, ry - 2, 226, 314, PAL['pink'], 10)
    elif n == 8:                                 # cowboy hat
        for f in (-1, 1):
            c.oval(*P(cx + f * 82, BRIM + 22), 20, 12, dark(PAL['wood'], 0.1))
        c.oval(*P(cx, BRIM + 8), 96, 16, dark(PAL['wood'], 0.1))
        x0, y0 = P(cx - 58, 600); x1, y1 = P(cx + 58, BRIM + 10)
        c.rrect(x0, y0, x1, y1, PAL['wood'], r=26)
        c.line([P(cx - 12, 596), P(cx, 584), P(cx + 12, 596)], dark(PAL['wood'], 0.3), 4)
        band(c, P, PAL['red'], BRIM + 14, BRIM + 28, 58)
    elif n == 9:                                 # top hat
        c.oval(*P(cx, BRIM + 4), 100, 16, dark(PAL['lilac'], 0.45))
        x0, y0 = P(cx - 62, 606); x1, y1 = P(cx + 62, BRIM + 6)
        c.rrect(x0, y0, x1, y1, dark(PAL['lilac'], 0.45), r=12)
        x0, y0 = P(cx - 62, BRIM + 34); x1, y1 = P(cx + 62, BRIM + 16)
        c.rrect(x0, y0, x1, y1, PAL['pink'], r=4)
    elif n == 10:                                # flower wreath
        for k in range(9):
            a = math.radians(180 - 180 * k / 8)
            x, y = cx + 82 * math.cos(a), BRIM + 34 - 20 * math.sin(a)
            c.oval(*P(x + 8 * math.cos(a), y - 6), 12, 6, PAL['leaf'], ow=2)
        for k in range(7):
            a = math.radians(165 - 150 * k / 6)
            x, y = cx + 84 * math.cos(a), BRIM + 36 - 22 * math.sin(a)
            flower(c, *P(x, y), 17, [PAL['pink'], PAL['yellow'], PAL['white'], PAL['lilac']][k % 4],
                   PAL['orange'])
    elif n == 11:                                # wizard hat with stars
        pts = [(cx - 84, BRIM + 6), (cx - 20, 585), (cx + 20, 606), (cx + 50, 596), (cx + 22, 580),
               (cx + 84, BRIM + 6)]
        c.poly([P(x, y) for x, y in pts], PAL['blue'])
        c.oval(*P(cx, BRIM + 4), 104, 14, dark(PAL['blue'], 0.15))
        for x, y, r in ((-30, 545, 12), (22, 560, 9), (40, 530, 8)):
            c.star(*P(cx + x, y), r, PAL['star'], ow=2)
    elif n == 12:                                # sailor hat
        dome(c, P, PAL['white'], hw=102, height=66, base=BRIM + 8)
        band(c, P, PAL['blue'], BRIM + 4, BRIM + 22, 104)
        c.poly([P(cx + 70, BRIM + 12), P(cx + 96, BRIM - 10), P(cx + 84, BRIM + 12)], PAL['blue'])
        c.star(*P(cx, 548), 12, PAL['yellow'], ow=2)
    elif n == 13:                                # bear beanie
        for f in (-1, 1):
            c.circle(*P(cx + f * 72, 580), 24, PAL['orange'])
            c.circle(*P(cx + f * 72, 580), 12, light(PAL['orange'], 0.4), shade=False, ow=2)
        dome(c, P, PAL['orange'], gloss=True)
        band(c, P, dark(PAL['orange'], 0.12), BRIM - 4, BRIM + 16)
    else:                                        # a little bow clipped in the hair
        bow(c, *P(cx + 52, 532), 26, PAL['pink'])


# ---- glasses (240 x 160, lenses over the eyes) ----------------------------------

GLASSES = [  # frame shape, frame colour, lens tint (alpha)
    ('round', PAL['red'], 60), ('heart', PAL['pink'], 70), ('star', PAL['yellow'], 60),
    ('round', PAL['blue'], 190), ('square', PAL['mint'], 60), ('cat', PAL['lilac'], 60),
    ('flower', PAL['orange'], 60), ('goggle', PAL['aqua'], 80), ('oval', PAL['yellow'], 50),
    ('square', PAL['pink'], 150), ('wire', PAL['outline'], 40),
]


def lens(c, kind, x, y, r, frame, tint):
    glass = alpha(light(PAL['sky'], 0.3) if tint < 120 else PAL['night'], tint)
    ow = 2.5 if kind == 'wire' else 9
    if kind == 'heart':
        c.heart(x, y + 2, r * 1.1, frame, ow=3)
        c.heart(x, y + 2, r * 0.8, glass, outline=False, shade=False)
    elif kind == 'star':
        c.star(x, y, r * 1.25, frame, inner=0.62, ow=3)
        c.circle(x, y, r * 0.72, glass, outline=False, shade=False)
    elif kind == 'flower':
        for k in range(6):
            a = math.radians(60 * k)
            c.circle(x + r * 0.8 * math.cos(a), y + r * 0.8 * math.sin(a), r * 0.42, frame, ow=3, shade=False)
        c.circle(x, y, r * 0.85, glass, ow=3, ocolor=dark(frame, 0.3), shade=False)
    else:
        shape = {'square': 'rrect', 'cat': 'poly'}.get(kind, 'ellipse')
        ry = r * (0.8 if kind in ('oval', 'goggle') else 1.0)
        rx = r * (1.12 if kind in ('oval', 'goggle') else 1.0)
        if shape == 'poly':
            geom = [(x - r, y - r * 0.9), (x + r * 0.8, y - r * 0.55), (x + r * 0.8, y + r * 0.5),
                    (x - r * 0.6, y + r * 0.75)]
            if x > c.w / 2:
                geom = [(2 * x - px, py) for px, py in geom]
        else:
            geom = (x - rx, y - ry, x + rx, y + ry)
        c.shape(shape, geom, glass, outline=False, shade=False, r=12)
        c.stroke(shape, geom, PAL['outline'], ow + 3, r=12)
        c.stroke(shape, geom, frame, ow, r=12)
    c.arc(x - r * 0.35, y - r * 0.3, r * 0.35, r * 0.3, 200, 280, alpha(PAL['white'], 220), 4)


def glasses(c, n):
    kind, frame, tint = GLASSES[n - 1]
    P = placed(c, *WORN['glasses'])
    (lx, ly), (rx_, ry_) = P(*eye_on_screen('L')), P(*eye_on_screen('R'))
    r = 38
    if kind == 'goggle':
        c.line([(12, ly + 4), (c.w - 12, ry_ + 4)], PAL['outline'], 16)
        c.line([(12, ly + 4), (c.w - 12, ry_ + 4)], PAL['blue'], 10)
    else:
        for x, y, e in ((lx - r, ly - 6, 9), (rx_ + r, ry_ - 6, c.w - 9)):
            c.line([(x, y), (e, y - 4)], PAL['outline'], 7 if kind != 'wire' else 4)
            c.line([(x, y), (e, y - 4)], frame, 3 if kind != 'wire' else 1.5)
    bridge = [(lx + r * 0.8, ly - 8), ((lx + rx_) / 2, (ly + ry_) / 2 - 16), (rx_ - r * 0.8, ry_ - 8)]
    c.line(bridge, PAL['outline'], 10 if kind != 'wire' else 5)
    c.line(bridge, frame, 5 if kind != 'wire' else 2.5)
    lens(c, kind, lx, ly, r, frame, tint)
    lens(c, kind, rx_, ry_, r, frame, tint)
    if n == 10:                                  # party glasses: little stars on top
        for x, y in ((lx - 20, ly - 52), (rx_ + 20, ry_ - 52), ((lx + rx_) / 2, ly - 60)):
            c.star(x, y, 12, PAL['yellow'], ow=2)


# ---- shoes (200 x 76 over the feet) ---------------------------------------------

SHOES = [  # kind, colour
    ('strap', PAL['red']), ('sneaker', PAL['blue']), ('ballet', PAL['pink']), ('boot', PAL['yellow']),
    ('sandal', PAL['mint']), ('sneaker', PAL['lilac']), ('furry', PAL['orange']), ('bunny', PAL['white']),
    ('boot', PAL['wood']), ('strap', PAL['yellow']), ('sock', PAL['white']),
]


def shoe(c, x, y, f, kind, col):
    """One shoe; (x, y) is the foot's middle in pixels, f = -1 for the left foot."""
    if kind in ('boot', 'furry'):
        c.rrect(x - 22 - f * 4, y - 42, x + 22 - f * 4, y + 6, col, r=12)
        if kind == 'furry':
            c.oval(x - f * 4, y - 40, 28, 10, PAL['cream'], shade=False)
        else:
            c.line([(x - 18 - f * 4, y - 32), (x + 18 - f * 4, y - 32)], dark(col, 0.25), 4)
    if kind == 'sock':
        c.rrect(x - 20, y - 34, x + 20, y + 4, col, r=12)
        c.rrect(x - 21, y - 36, x + 21, y - 24, PAL['pink'], r=6)
    c.oval(x, y, 36, 17, col, gloss=kind in ('strap', 'ballet', 'boot'))
    if kind == 'sneaker':
        c.oval(x, y + 10, 36, 6, PAL['white'], ow=2.5, shade=False)
        for k in (-1, 0, 1):
            c.line([(x + k * 9 - 6, y - 10), (x + k * 9 + 6, y - 6)], PAL['white'], 3.5)
    elif kind == 'strap':
        c.line([(x - 24, y - 10), (x + 24, y - 12)], dark(col, 0.3), 6)
        c.circle(x + f * 22, y - 11, 5, PAL['white'], ow=2, shade=False)
        if col == PAL['yellow']:
            for k in (-1, 1):
                c.star(x + k * 16, y + 3, 6, PAL['white'], ow=1.5)
    elif kind == 'ballet':
        bow(c, x, y - 12, 10, PAL['white'])
    elif kind == 'sandal':
        for k in (-1, 1):
            c.line([(x + k * 22, y + 4), (x + k * 10, y - 14)], dark(col, 0.3), 6)
        c.oval(x, y + 10, 36, 6, PAL['wood'], ow=2.5, shade=False)
        for k in range(-2, 3):
            c.circle(x + k * 10, y - 14 + abs(k) * 2, 4, SKIN, ow=2, shade=False)
    elif kind == 'bunny':
        for k in (-1, 1):
            c.oval(x + k * 10, y - 24, 7, 16, PAL['white'])
            c.oval(x + k * 10, y - 24, 3, 10, PAL['pink'], outline=False, shade=False)
        c.circle(x - 8, y - 4, 3, PAL['dark'], outline=False, shade=False)
        c.circle(x + 8, y - 4, 3, PAL['dark'], outline=False, shade=False)
        c.circle(x, y + 2, 4, PAL['pink'], outline=False, shade=False)


def shoes(c, n):
    kind, col = SHOES[n - 1]
    P = placed(c, *WORN['shoes'])
    for (fx, fy), f in zip(FEET, (-1, 1)):
        x, y = P(fx, fy)
        shoe(c, x, y, f, kind, col)


# ---- dresses (300 x 260 hanging from the dress point) ---------------------------

DRESSES = [  # top and skirt (or trouser) colours, hem height, hem half width (0: trousers), collar, motif
    dict(top=PAL['pink'], skirt=PAL['pink'], hem=186, hw=96, collar=PAL['white'], motif='hearts'),
    dict(top=PAL['yellow'], skirt=PAL['blue'], hem=172, hw=0, bib=PAL['blue'], motif='buttons'),
    dict(top=PAL['yellow'], skirt=PAL['yellow'], hem=186, hw=100, motif='dots'),
    dict(top=PAL['mint'], skirt=PAL['blue'], hem=176, hw=0, motif='star'),
    dict(top=PAL['lilac'], skirt=light(PAL['lilac'], 0.35), hem=196, hw=118, motif='tutu'),
    dict(top=PAL['white'], skirt=PAL['white'], hem=186, hw=94, collar=PAL['blue'], motif='sailor'),
    dict(top=PAL['orange'], skirt=PAL['lilac'], hem=174, hw=0, motif='stripes'),
    dict(top=PAL['red'], skirt=PAL['red'], hem=184, hw=100, motif='rainbow'),
    dict(top=PAL['leaf'], skirt=dark(PAL['blue'], 0.2), hem=170, hw=0, motif='hoodie'),
    dict(top=PAL['pink'], skirt=light(PAL['pink'], 0.25), hem=154, hw=112, collar=PAL['yellow'], motif='gown'),
]
WAIST = 238
CX = BODY_FOOT[0]


def garment_top(P, hem=WAIST):
    return [P(CX - 40, 304), P(CX - 84, 294), P(CX - 86, 262), P(CX - 78, hem), P(CX + 78, hem), P(CX + 86, 262),
            P(CX + 84, 294), P(CX + 40, 304)]


def skirt_pts(P, hem, hw):
    return [P(CX - 76, WAIST + 4), P(CX - hw, hem), P(CX + hw, hem), P(CX + 76, WAIST + 4)]


def dress(c, n):
    d = DRESSES[n - 1]
    P = placed(c, *DRESS_FOOT, ay=0.0)
    for sx in (-1, 1):                              # sleeves over the shoulders
        t = Canvas(60, 52)
        t.oval(30, 26, 26, 21 if d['motif'] != 'gown' else 24, d['top'])
        c.paste(t, *P(CX + sx * 84, 278), angle=-sx * 30)
    if d['hw']:
        if d['motif'] == 'tutu':
            pts = [P(CX - 76, WAIST + 6)]
            for k in range(13):
                x = CX - d['hw'] + 2 * d['hw'] * k / 12
                pts.append(P(x, d['hem'] + (10 if k % 2 else 0)))
            pts.append(P(CX + 76, WAIST + 6))
            c.poly(pts, d['skirt'])
        else:
            c.poly(skirt_pts(P, d['hem'], d['hw']), d['skirt'])
    else:                                           # trousers or shorts
        for lx in (372, 436):
            x0, y0 = P(lx - 27, WAIST + 6); x1, y1 = P(lx + 27, d['hem'])
            c.rrect(x0, y0, x1, y1, d['skirt'], r=10)
        # the seat covers the whole nappy (NAPPY), so none of it peeks out
        x0, y0 = P(NAPPY[0] - 4, WAIST + 8); x1, y1 = P(NAPPY[2] + 4, NAPPY[3] - 4)
        c.rrect(x0, y0, x1, y1, d['skirt'], r=14)
    c.poly(garment_top(P, WAIST - (12 if d['motif'] in ('stripes', 'hoodie') else 0)), d['top'])
    motif = d['motif']
    if d.get('collar'):
        for sx in (-1, 1):
            c.poly([P(CX, 300), P(CX + sx * 44, 304), P(CX + sx * 36, 280)], d['collar'])
    if motif == 'hearts':
        for x, y in ((-40, 210), (20, 200), (60, 222), (-10, 268)):
            c.heart(*P(CX + x, y), 9, PAL['white'], ow=2)
    elif motif == 'buttons':
        x0, y0 = P(CX - 46, 286); x1, y1 = P(CX + 46, WAIST - 4)
        c.rrect(x0, y0, x1, y1, d['bib'], r=10)
        for sx in (-1, 1):
            c.line([P(CX + sx * 38, 284), P(CX + sx * 62, 302)], d['bib'], 10)
            c.circle(*P(CX + sx * 34, 278), 6, PAL['yellow'], ow=2, shade=False)
        x0, y0 = P(CX - 20, 270); x1, y1 = P(CX + 20, 250)
        c.rrect(x0, y0, x1, y1, light(d['bib'], 0.3), r=5, ow=2.5)
    elif motif == 'dots':
        for x, y in ((-52, 206), (-14, 198), (28, 206), (64, 196), (-30, 226), (12, 228), (50, 226),
                     (-40, 266), (0, 280), (40, 264)):
            c.circle(*P(CX + x, y), 7, PAL['white'], ow=2, shade=False)
    elif motif == 'star':
        c.star(*P(CX, 268), 22, PAL['yellow'])
    elif motif == 'tutu':
        for x, y in ((-50, 214), (10, 206), (60, 216), (-20, 224)):
            c.star(*P(CX + x, y), 8, PAL['white'], ow=2)
        c.line([P(CX - 78, WAIST + 4), P(CX + 78, WAIST + 4)], PAL['pink'], 8)
    elif motif == 'sailor':
        c.poly([P(CX - 10, 290), P(CX + 10, 290), P(CX, 272)], PAL['red'])
        for y in (200, 210):
            hw = 94 - (y - 186) * 0.4
            c.line([P(CX - hw + 4, y), P(CX + hw - 4, y)], PAL['blue'], 5)
    elif motif == 'stripes':
        for y in (244, 262, 280):
            c.line([P(CX - 80, y), P(CX + 80, y)], PAL['yellow'], 7)
    elif motif == 'rainbow':
        for k, col in enumerate((PAL['orange'], PAL['yellow'], PAL['mint'], PAL['blue'], PAL['lilac'])):
            y = WAIST - 4 - k * 10
            hw = 76 + (WAIST - y) * (100 - 76) / (WAIST - 184)
            c.line([P(CX - hw + 6, y), P(CX + hw - 6, y)], col, 8)
    elif motif == 'hoodie':
        c.arc(*P(CX, 296), 54, 20, 0, 180, dark(d['top'], 0.2), 8)
        x0, y0 = P(CX - 40, 254); x1, y1 = P(CX + 40, 232)
        c.rrect(x0, y0, x1, y1, dark(d['top'], 0.12), r=10)
        for sx in (-1, 1):
            c.line([P(CX + sx * 14, 298), P(CX + sx * 16, 270)], PAL['white'], 4)
    elif motif == 'gown':
        c.line([P(CX - 76, WAIST), P(CX + 76, WAIST)], PAL['yellow'], 8)
        for x, y in ((-60, 176), (-20, 200), (30, 170), (70, 196), (0, 222), (-80, 206)):
            c.star(*P(CX + x, y), 7, PAL['white'], points=4, inner=0.35, ow=1.5)


# ---- registration ----------------------------------------------------------------

picture('Dressup_ipad-size.png', 1024, 768, room, cost=3)
picture('Dressup_Extra_toy-box.png', 260, 220, toy_box)
picture('Dressup_Extra_3.png', 280, 150, clothes_basket)
picture('Dressup_Panel.png', 150, 580, side_panel)
for _what, _name in (('hair', 'Hair'), ('cap', 'Cap'), ('glasses', 'Glass'), ('dress', 'Dress'), ('shoes', 'Shoes')):
    picture('Dressup_Panel_%s.png' % _name, 110, 80, category_button, what=_what)
picture('Baby_dressup_Body.png', 300, 260, body)
picture('Baby_dressup_face_crop.png', 400, 400, face)
picture('Dressup_Default_Hair.png', 160, 110, default_hair)
for _side, _ear in (('L', 'left_ear'), ('R', 'right_ear')):
    picture('Baby_dressup_%s.png' % _ear, 80, 100, ear, side=_side)
_EYE_NAMES = {'L': ('L_eye_whitepart', 'L_eye_boll', 'L_eyeshadow', 'L_eyebrow'),
              'R': ('R_eye_white_part', 'R_eyeboll', 'R_eyeshadow', 'R_eyebrow')}
for _side, (_white, _ball, _shade, _brow) in _EYE_NAMES.items():
    picture('Baby_dressup_%s.png' % _white, 100, 112, eye_white, side=_side)
    picture('Baby_dressup_%s.png' % _ball, 44, 44, eyeball)
    picture('Baby_dressup_%s.png' % _shade, 120, 130, eye_shade, side=_side)
    picture('Baby_dressup_%s.png' % _brow, 80, 30, brow, side=_side)
    for _f in range(1, 4):
        picture('Baby_dressup_%s_eye_ani_%d.png' % (_side, _f), 116, 128, eyelid, side=_side, frame=_f)
picture('Baby_dressup_nose.png', 40, 28, nose)
picture('Baby_dressup_Lips_happy.png', 100, 56, lips)
for _n in range(1, 15):
    picture('Dressup_Cap_%d.png' % _n, 220, 140, cap, n=_n)
for _n in range(1, 12):
    picture('Dressup_Hair_%d.png' % _n, 460, 420, hair, n=_n)
    picture('Dressup_Glass_%d.png' % _n, 240, 180, glasses, n=_n)
    picture('Dressup_Shoes_%d.png' % _n, 200, 80, shoes, n=_n)
for _n in range(1, 11):
    picture('Dressup_Dress_%d.png' % _n, 300, 260, dress, n=_n)
