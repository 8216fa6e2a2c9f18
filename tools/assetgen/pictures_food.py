"""Pictures of the feeding activity: warm yellow kitchen, high chair, table,
bowl, spoon, milk bottle, glass, tissue and their drinking frames.

Depends on: look.py, common.py, registry.py. Child pictures (food layers, bottle
parts, shadows) are sized to sit at the offsets their parents place them at.
"""
import math

from common import ground_shadow, hint_hand, tiles
from look import PAL, Canvas, alpha, dark, light, smooth
from registry import picture

MILK = PAL['cream']
WATER = alpha(PAL['water'], 200)
GLASS = alpha(light(PAL['sky'], 0.6), 150)


def kitchen(c):
    c.rrect(0, 0, c.w, 520, light(PAL['yellow'], 0.55), r=0, outline=False, shade=False)
    tiles(c, 0, 380, c.w, 520, light(PAL['yellow'], 0.3), size=56, r=8)
    c.rrect(-8, 520, c.w + 8, c.h + 8, PAL['wood'], r=0, shade=False)   # outlined along its top only
    for x in range(0, c.w, 120):
        c.line([(x, 520), (x - 60, c.h)], dark(PAL['wood'], 0.15), 3)
    c.rrect(700, 60, 960, 300, PAL['white'], r=20)
    c.rrect(718, 78, 942, 282, PAL['sky'], r=14, shade=False)
    c.line([(830, 78), (830, 282)], width=6)
    for i, col in enumerate((PAL['red'], PAL['mint'], PAL['orange'])):
        c.rrect(80 + i * 90, 160, 150 + i * 90, 250, col, r=14)
        c.rrect(92 + i * 90, 140, 138 + i * 90, 165, PAL['white'], r=6)
    c.rrect(60, 250, 360, 270, PAL['wood'], r=6)


def high_chair(c):
    """A high chair: the padded back around the baby, the seat under it and long
    splayed legs with a foot bar that show on the floor below the table."""
    w, h = c.w, c.h
    top, seat = h * 0.208, h * 0.652  # the back's top edge; the seat, behind the table
    for x0, x1 in ((0.3, 0.08), (0.7, 0.92)):
        c.line([(w * x0, seat), (w * x1, h * 0.975)], PAL['outline'], 26)
        c.line([(w * x0, seat), (w * x1, h * 0.975)], PAL['wood'], 17)
    c.line([(w * 0.12, h * 0.952), (w * 0.88, h * 0.952)], PAL['outline'], 18)
    c.line([(w * 0.12, h * 0.952), (w * 0.88, h * 0.952)], PAL['wood'], 10)
    c.rrect(w * 0.1, top, w * 0.9, seat, PAL['pink'], r=60)
    c.rrect(w * 0.18, top + h * 0.025, w * 0.82, seat - h * 0.03, light(PAL['pink'], 0.4), r=50, shade=False)


def table(c):
    """The table seen a little from above: a wide top (the bowl, the bottle and the
    glass stand on its back part, the spoon lies on its front part) and its edge."""
    w, h = c.w, c.h
    c.rrect(w * 0.06, h * 0.56, w * 0.94, h * 0.96, dark(PAL['orange'], 0.08), r=20)
    for x in range(1, 8):
        c.circle(w * x / 8, h * 0.78, 10, PAL['white'], shade=False, ow=2.5)
    c.rrect(w * 0.02, h * 0.03, w * 0.98, h * 0.62, light(PAL['orange'], 0.15), r=26)
    c.rrect(w * 0.05, h * 0.08, w * 0.95, h * 0.5, light(PAL['orange'], 0.35), r=20, outline=False, shade=False)


def bowl(c, front):
    w, h = c.w, c.h
    if front:
        c.shape('poly', [(w * 0.02, h * 0.1)] + [(w / 2 - w * 0.48 * math.cos(math.radians(a)),
                                                 h * 0.1 + h * 0.85 * math.sin(math.radians(a))) for a in range(0, 181, 10)],
                PAL['blue'])
        c.rrect(w * 0.02, h * 0.02, w * 0.98, h * 0.2, light(PAL['blue'], 0.3), r=8)
        for k in range(3):
            c.star(w * (0.3 + 0.2 * k), h * 0.55, h * 0.14, PAL['yellow'], ow=2)
    else:
        c.oval(w / 2, h * 0.55, w * 0.48, h * 0.38, dark(PAL['blue'], 0.1))
        c.oval(w / 2, h * 0.45, w * 0.44, h * 0.25, light(PAL['blue'], 0.5), shade=False)


def food(c):
    w, h = c.w, c.h
    pts = [(w * 0.04, h * 0.7)]
    for i in range(9):
        x = w * (0.1 + 0.8 * i / 8)
        pts.append((x, h * (0.25 + 0.12 * math.sin(i * 1.7))))
    pts.append((w * 0.96, h * 0.7))
    c.poly(pts + [(w * 0.5, h * 0.86)], PAL['orange'])
    c.circle(w * 0.35, h * 0.4, h * 0.1, PAL['yellow'], ow=2, shade=False)
    c.circle(w * 0.62, h * 0.45, h * 0.08, PAL['red'], ow=2, shade=False)


def spoon(c):
    """Bowl of the spoon at (0.15, 0.15) from the lower-left, handle to the upper right."""
    w, h = c.w, c.h
    bx, by = w * 0.15, h * 0.85
    c.line([(bx + 20, by - 10), (w * 0.9, h * 0.14)], PAL['outline'], 18)
    c.line([(bx + 20, by - 10), (w * 0.9, h * 0.14)], PAL['grey'], 11)
    c.oval(bx, by - 4, 23, 15, PAL['grey'])
    c.oval(bx, by - 6, 16, 8, light(PAL['grey'], 0.5), outline=False, shade=False)


def spoon_food(c):
    c.oval(c.w / 2, c.h / 2, c.w / 2 - 2, c.h / 2 - 2, PAL['orange'], ow=2.5)


def bottle_body(c):
    w, h = c.w, c.h
    c.rrect(w * 0.08, h * 0.18, w * 0.92, h * 0.98, GLASS, r=18)
    for k in range(4):
        c.line([(w * 0.66, h * (0.35 + 0.15 * k)), (w * 0.86, h * (0.35 + 0.15 * k))], PAL['outline'], 2.5)


TEAT = light(PAL['orange'], 0.4)


def teat(c, cx, base, tw, th):
    """A bottle's teat standing on its ring: a wide soft base, a narrow neck and
    a round tip with its hole; `base` is the y of its foot, tw x th its size."""
    half = [(0.5, 0.0), (0.4, -0.3), (0.2, -0.48), (0.17, -0.7), (0.2, -0.88), (0.0, -1.0)]
    right = [(cx + tw * u, base + th * v) for u, v in half]
    left = [(cx - tw * u, base + th * v) for u, v in reversed(half[:-1])]
    c.poly(smooth(right + left, steps=5), TEAT)
    c.circle(cx, base - th * 0.93, max(1.2, tw * 0.04), dark(TEAT, 0.35), outline=False, shade=False)


def bottle_ring(c, x0, y0, x1, y1):
    c.rrect(x0, y0, x1, y1, PAL['pink'], r=(y1 - y0) * 0.4)
    for k in range(1, 6):
        x = x0 + (x1 - x0) * k / 6
        c.line([(x, y0 + (y1 - y0) * 0.25), (x, y1 - (y1 - y0) * 0.25)], light(PAL['pink'], 0.45), 2)


def bottle_teat(c):
    w, h = c.w, c.h
    teat(c, w / 2, h * 0.56, w * 0.62, h * 0.47)
    bottle_ring(c, w * 0.04, h * 0.5, w * 0.96, h * 0.95)


def bottle_milk(c):
    c.rrect(2, 2, c.w - 2, c.h - 2, MILK, r=14, outline=False)


def bottle_shine(c):
    c.rrect(c.w * 0.3, 4, c.w * 0.7, c.h - 4, alpha(PAL['white'], 170), r=8, outline=False, shade=False)


# Where the food rig puts the baby's mouth (head (22, 730), radius 250, mouth 0.42
# radius below the head's centre, node (535.02, 151.35) at scale 0.5), as an offset
# from the centre of each picture at the mouth (its scene position), y up.
MOUTH = (546.02, 463.85)
BOTTLE_AT_MOUTH = (554.96, 405.89)
GLASS_AT_MOUTH = (533.89, 372.98)


def mouth_point(c, centre):
    """The mouth in the picture's own pixels (y down), a little inside the lips."""
    return c.w / 2 + MOUTH[0] - centre[0], c.h / 2 - (MOUTH[1] - 3 - centre[1])


def turned(pts, centre, angle, at):
    """Points of an upright drawing with centre `centre`, turned `angle` degrees
    anticlockwise (as it looks) and moved so that centre lands on `at` (y down)."""
    a = math.radians(angle)
    cs, sn = math.cos(a), math.sin(a)
    return [(at[0] + (x - centre[0]) * cs + (y - centre[1]) * sn,
             at[1] - (x - centre[0]) * sn + (y - centre[1]) * cs) for x, y in pts]


def tip_at(t, tip, angle, target):
    """Where to paste the upright drawing `t` so that its point `tip` lands on `target`."""
    centre = (t.w / 2, t.h / 2)
    (dx, dy), = turned([tip], centre, angle, (0, 0))
    return target[0] - dx, target[1] - dy


def below(pts, level):
    """The part of a polygon under the horizontal line y = level (y down)."""
    out = []
    for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
        if y0 >= level:
            out.append((x0, y0))
        if (y0 >= level) != (y1 >= level):
            k = (level - y0) / (y1 - y0)
            out.append((x0 + (x1 - x0) * k, level))
    return out


def liquid(c, inner, fill, col):
    """The liquid in a container outline `inner` (picture pixels), filled to `fill`
    of its height, with a level surface and a light line on it."""
    ys = [y for _, y in inner]
    level = max(ys) - (max(ys) - min(ys)) * fill
    part = below(inner, level)
    if len(part) >= 3:
        c.poly(part, col, outline=False, shade=False)
        xs = [x for x, y in part if abs(y - level) < 0.5]
        if len(xs) >= 2:
            c.line([(min(xs) + 4, level + 2), (max(xs) - 4, level + 2)], light(col, 0.6), 3)


def drink_fill(frame):
    """Frames 1..5 of a drink: full to nearly empty."""
    return 1.0 - (frame - 1) / 5


def bottle_at_mouth(c, frame):
    """The bottle held up to the mouth, its teat between the lips and its body tilted
    down and away; the milk goes down frame by frame."""
    t = Canvas(68, 150)
    t.rrect(6, 40, 62, 148, GLASS, r=16)
    for k in range(4):
        t.line([(44, 70 + 18 * k), (56, 70 + 18 * k)], PAL['outline'], 2.5)
    teat(t, 34, 31, 36, 30)
    bottle_ring(t, 4, 28, 64, 46)
    angle = 22
    at = tip_at(t, (34, 3), angle, mouth_point(c, BOTTLE_AT_MOUTH))
    liquid(c, turned([(11, 48), (57, 48), (57, 142), (11, 142)], (34, 75), angle, at), drink_fill(frame), MILK)
    c.paste(t, at[0], at[1], angle=-angle)


def glass(c):
    w, h = c.w, c.h
    c.poly([(w * 0.08, h * 0.04), (w * 0.92, h * 0.04), (w * 0.8, h * 0.96), (w * 0.2, h * 0.96)], GLASS)
    c.poly([(w * 0.14, h * 0.3), (w * 0.86, h * 0.3), (w * 0.79, h * 0.92), (w * 0.21, h * 0.92)], WATER,
           outline=False)
    c.line([(w * 0.28, h * 0.15), (w * 0.33, h * 0.8)], alpha(PAL['white'], 200), 6)


def glass_at_mouth(c, frame):
    """The glass tipped to the mouth, one corner of its rim at the lips; the water,
    level in the tipped glass, goes down frame by frame."""
    t = Canvas(100, 124)
    t.poly([(6, 4), (94, 4), (82, 120), (18, 120)], GLASS)
    t.line([(24, 16), (30, 100)], alpha(PAL['white'], 200), 6)
    angle = 35
    at = tip_at(t, (92, 6), angle, mouth_point(c, GLASS_AT_MOUTH))
    liquid(c, turned([(12, 10), (88, 10), (81, 116), (19, 116)], (50, 62), angle, at), drink_fill(frame) * 0.7,
           WATER)
    c.paste(t, at[0], at[1], angle=-angle)


def napkin(c):
    w, h = c.w, c.h
    c.rrect(w * 0.06, h * 0.1, w * 0.94, h * 0.9, PAL['white'], r=16)
    c.line([(w * 0.06, h * 0.1), (w * 0.94, h * 0.9)], light(PAL['grey'], 0.3), 3)
    for x, y in ((0.3, 0.65), (0.7, 0.3)):
        c.heart(w * x, h * y, w * 0.08, PAL['pink'], ow=2)


def smear(c):
    """Food smeared round the lower lip and on the chin (the lip at the top middle)."""
    w, h = c.w, c.h
    col = alpha(light(PAL['orange'], 0.1), 235)
    for x, y, r in ((0.26, 0.24, 0.13), (0.5, 0.34, 0.17), (0.74, 0.22, 0.12), (0.4, 0.62, 0.1),
                    (0.64, 0.6, 0.08), (0.14, 0.5, 0.06), (0.86, 0.46, 0.05)):
        c.circle(w * x, h * y, w * r, col, ow=2, shade=False)
    c.circle(w * 0.48, h * 0.3, w * 0.05, alpha(PAL['yellow'], 235), outline=False, shade=False)


def foot_shadow(c, a=60):
    """A shadow at the bottom of its picture, under the foot of the piece above it."""
    c.shadow(c.w / 2, c.h - 12, c.w / 2 - 4, 10, a=a)


picture('Food_View_ipad-size.png', 1024, 768, kitchen, cost=3)
picture('Food_View_table-shadow.png', 700, 80, ground_shadow, margin=4)
picture('Food_View_baby-chair.png', 380, 820, high_chair)
picture('Food_View_table.png', 760, 236, table)
picture('Food_View_bowl.png', 0, 0, bowl, front=False)
picture('Food_View_bowl_front.png', 209, 70, bowl, front=True)
picture('Food_View_blow-shadow.png', 210, 30, ground_shadow, a=60)
picture('Food_View_bowl_food.png', 170, 46, food)
picture('Food_View_bowl_food-1.png', 160, 40, food)
picture('Food_View_spoon1.png', 0, 0, spoon)
picture('Food_View_spoon-food-2.png', 40, 24, spoon_food)
picture('Food_View_spoon-food-1.png', 34, 20, spoon_food)
picture('Food_View_1.png', 0, 0, bottle_body)
picture('Food_View_2.png', 56, 50, bottle_teat)
picture('Food_View_4.png', 54, 64, bottle_milk)
picture('Food_View_5.png', 26, 60, bottle_shine)
for _f in range(1, 6):
    picture('Food_View_milkBottle%d.png' % _f, 160, 210, bottle_at_mouth, frame=_f)
    picture('Food_View_G%d.png' % _f, 190, 230, glass_at_mouth, frame=_f)
picture('Food_View_glass.png', 0, 0, glass)
picture('Food_View_glass-shadow.png', 130, 96, foot_shadow)
picture('Food_View_tissue-paper.png', 0, 0, napkin)
picture('Food_View_mouth-dust.png', 64, 48, smear)
picture('Orvanta Hand.png', 300, 320, hint_hand)  # 120 x 128 at its 0.4 u, as in the bath and care: big enough to follow
