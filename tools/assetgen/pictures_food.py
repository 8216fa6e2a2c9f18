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
    c.rrect(0, 520, c.w, c.h, PAL['wood'], r=0, shade=False)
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
    w, h = c.w, c.h
    c.rrect(w * 0.1, h * 0.02, w * 0.9, h * 0.75, PAL['pink'], r=60)
    c.rrect(w * 0.18, h * 0.08, w * 0.82, h * 0.7, light(PAL['pink'], 0.4), r=50, shade=False)
    for x in (0.22, 0.78):
        c.line([(w * x, h * 0.72), (w * (x + (0.1 if x > 0.5 else -0.1)), h * 0.98)], PAL['outline'], 22)
        c.line([(w * x, h * 0.72), (w * (x + (0.1 if x > 0.5 else -0.1)), h * 0.98)], PAL['wood'], 14)


def table(c):
    w, h = c.w, c.h
    c.rrect(w * 0.02, h * 0.06, w * 0.98, h * 0.42, PAL['orange'], r=24)
    c.rrect(w * 0.06, h * 0.38, w * 0.94, h * 0.96, light(PAL['orange'], 0.2), r=20)
    for x in range(1, 8):
        c.circle(w * x / 8, h * 0.66, 10, PAL['white'], shade=False, ow=2.5)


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
    pts = [(w * 0.04, h * 0.75)]
    for i in range(9):
        x = w * (0.1 + 0.8 * i / 8)
        pts.append((x, h * (0.25 + 0.12 * math.sin(i * 1.7))))
    pts.append((w * 0.96, h * 0.75))
    c.poly(pts + [(w * 0.5, h * 0.95)], PAL['orange'])
    c.circle(w * 0.35, h * 0.4, h * 0.1, PAL['yellow'], ow=2, shade=False)
    c.circle(w * 0.62, h * 0.45, h * 0.08, PAL['red'], ow=2, shade=False)


def spoon(c):
    """Bowl of the spoon at (0.15, 0.15) from the lower-left, handle to the upper right."""
    w, h = c.w, c.h
    bx, by = w * 0.15, h * 0.85
    c.line([(bx + 20, by - 10), (w * 0.95, h * 0.08)], PAL['outline'], 18)
    c.line([(bx + 20, by - 10), (w * 0.95, h * 0.08)], PAL['grey'], 11)
    c.oval(bx, by - 4, 28, 16, PAL['grey'])
    c.oval(bx, by - 6, 20, 9, light(PAL['grey'], 0.5), outline=False, shade=False)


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
    teat(c, w / 2, h * 0.56, w * 0.62, h * 0.54)
    bottle_ring(c, w * 0.04, h * 0.5, w * 0.96, h * 0.95)


def bottle_milk(c):
    c.rrect(2, 2, c.w - 2, c.h - 2, MILK, r=14, outline=False)


def bottle_shine(c):
    c.rrect(c.w * 0.3, 4, c.w * 0.7, c.h - 4, alpha(PAL['white'], 170), r=8, outline=False, shade=False)


def bottle_at_mouth(c, frame):
    """The bottle tilted up to the mouth, teat at the upper left; milk drops by frame."""
    t = Canvas(68, 150)
    fill = 1.0 - (frame - 1) / 5
    t.rrect(6, 40, 62, 148, GLASS, r=16)
    t.rrect(10, 148 - 104 * fill, 58, 144, MILK, r=12, outline=False)
    teat(t, 34, 31, 36, 30)
    bottle_ring(t, 4, 28, 64, 46)
    c.paste(t, c.w * 0.55, c.h * 0.55, angle=-40)


def glass(c):
    w, h = c.w, c.h
    c.poly([(w * 0.08, h * 0.04), (w * 0.92, h * 0.04), (w * 0.8, h * 0.96), (w * 0.2, h * 0.96)], GLASS)
    c.poly([(w * 0.14, h * 0.3), (w * 0.86, h * 0.3), (w * 0.79, h * 0.92), (w * 0.21, h * 0.92)], WATER,
           outline=False)
    c.line([(w * 0.28, h * 0.15), (w * 0.33, h * 0.8)], alpha(PAL['white'], 200), 6)


def glass_at_mouth(c, frame):
    t = Canvas(100, 124)
    fill = 1.0 - (frame - 1) / 5
    t.poly([(6, 4), (94, 4), (82, 120), (18, 120)], GLASS)
    if fill > 0:
        top = 120 - 100 * fill
        t.poly([(12 + 6 * (1 - fill), top), (88 - 6 * (1 - fill), top), (81, 116), (19, 116)], WATER, outline=False)
    c.paste(t, c.w * 0.55, c.h * 0.55, angle=-35)


def napkin(c):
    w, h = c.w, c.h
    c.rrect(w * 0.06, h * 0.1, w * 0.94, h * 0.9, PAL['white'], r=16)
    c.line([(w * 0.06, h * 0.1), (w * 0.94, h * 0.9)], light(PAL['grey'], 0.3), 3)
    for x, y in ((0.3, 0.65), (0.7, 0.3)):
        c.heart(w * x, h * y, w * 0.08, PAL['pink'], ow=2)


def smear(c):
    for x, y, r in ((0.3, 0.5, 0.28), (0.6, 0.45, 0.24), (0.8, 0.6, 0.16)):
        c.oval(c.w * x, c.h * y, c.w * r, c.h * r * 1.3, alpha(PAL['orange'], 220), ow=1.5, shade=False)


picture('Food_View_ipad-size.png', 1024, 768, kitchen, cost=3)
picture('Food_View_table-shadow.png', 700, 80, ground_shadow, margin=4)
picture('Food_View_baby-chair.png', 380, 500, high_chair)
picture('Food_View_table.png', 760, 200, table)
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
    picture('Food_View_milkBottle%d.png' % _f, 140, 150, bottle_at_mouth, frame=_f)
    picture('Food_View_G%d.png' % _f, 140, 150, glass_at_mouth, frame=_f)
picture('Food_View_glass.png', 0, 0, glass)
picture('Food_View_glass-shadow.png', 110, 28, ground_shadow, a=60)
picture('Food_View_tissue-paper.png', 0, 0, napkin)
picture('Food_View_mouth-dust.png', 30, 18, smear)
picture('Orvanta Hand.png', 140, 150, hint_hand)
