"""Pictures of the care activity: mint nursery, tool panel, dustbin, tissue,
ointment, powder, diapers and the marks on the baby.

Depends on: look.py, common.py, registry.py.
"""
import math

from common import ground_shadow, hint_hand, tiles
from look import PAL, alpha, dark, light, smooth, teardrop
from registry import picture


def nursery(c):
    c.rrect(0, 0, c.w, 560, light(PAL['mint'], 0.35), r=0, shade=False, outline=False)
    for x in range(0, c.w, 64):
        c.rrect(x + 20, 0, x + 44, 560, light(PAL['mint'], 0.55), r=0, outline=False, shade=False)
    c.rrect(0, 540, c.w, 570, PAL['white'], r=0, shade=False)
    tiles(c, 0, 570, c.w, c.h, PAL['wood'], size=128, r=6)
    c.rrect(90, 60, 330, 300, PAL['white'], r=20)
    c.rrect(108, 78, 312, 282, PAL['sky'], r=14, shade=False)
    c.circle(260, 130, 30, PAL['yellow'], ow=3)
    c.line([(210, 78), (210, 282)], width=6); c.line([(108, 180), (312, 180)], width=6)
    c.oval(545, 700, 330, 50, PAL['pink'], ow=3)
    c.oval(545, 700, 290, 38, light(PAL['pink'], 0.35), outline=False, shade=False)
    for i, col in enumerate((PAL['yellow'], PAL['lilac'], PAL['orange'])):
        c.star(460 + i * 90, 90 + 20 * (i % 2), 26, col)


def panel(c):
    c.rrect(6, 6, c.w - 6, c.h - 6, light(PAL['mint'], 0.2), r=30)
    c.rrect(18, 18, c.w - 18, c.h - 18, light(PAL['mint'], 0.55), r=22, shade=False)


def tissue_box(c):
    w, h = c.w, c.h
    c.rrect(w * 0.06, h * 0.36, w * 0.94, h * 0.94, PAL['lilac'], r=16)
    c.heart(w * 0.5, h * 0.68, w * 0.12, PAL['pink'], ow=2.5)
    c.poly([(w * 0.3, h * 0.4), (w * 0.4, h * 0.08), (w * 0.55, h * 0.2), (w * 0.7, h * 0.05), (w * 0.72, h * 0.4)],
           PAL['white'])


def tissue(c):
    """A soft paper tissue: a sheet with wavy edges and a quilted dot pattern, one
    corner folded over."""
    w, h = c.w, c.h
    edge = []
    for i in range(64):   # a square sheet whose edges wave gently
        t = i / 64 * 4
        side, u = int(t), t - int(t)
        x, y = [(u, 0), (1, u), (1 - u, 1), (0, 1 - u)][side]
        wave = 0.018 * math.sin(u * math.pi * 4)
        x, y = x + (wave if side in (1, 3) else 0), y + (wave if side in (0, 2) else 0)
        edge.append((w * (0.1 + 0.8 * x), h * (0.08 + 0.8 * y)))
    c.shadow(w * 0.52, h * 0.93, w * 0.36, h * 0.05, a=50)
    c.poly(smooth(edge, closed=True, steps=4), PAL['white'])
    for i in range(4):
        for j in range(4):
            if i + j < 6:
                c.circle(w * (0.22 + 0.18 * i), h * (0.2 + 0.18 * j), 2.2, light(PAL['blue'], 0.7),
                         outline=False, shade=False)
    c.poly([(w * 0.9, h * 0.6), (w * 0.9, h * 0.88), (w * 0.6, h * 0.88)], light(PAL['grey'], 0.55), ow=2.5)
    c.poly([(w * 0.9, h * 0.6), (w * 0.62, h * 0.62), (w * 0.6, h * 0.88)], PAL['white'], ow=2.5)
    c.heart(w * 0.36, h * 0.4, w * 0.07, light(PAL['pink'], 0.2), ow=2)


def tube_closed(c):
    w, h = c.w, c.h
    c.poly([(w * 0.05, h * 0.2), (w * 0.72, h * 0.3), (w * 0.72, h * 0.7), (w * 0.05, h * 0.8)], PAL['white'])
    c.rrect(w * 0.05, h * 0.15, w * 0.12, h * 0.85, PAL['grey'], r=4)
    c.rrect(w * 0.72, h * 0.34, w * 0.95, h * 0.66, PAL['red'], r=8)
    c.heart(w * 0.38, h * 0.5, h * 0.16, PAL['red'], ow=2)


def tube_open(c):
    """Nozzle at (0.25, 0.15) of the picture from its lower-left corner: the tool tip."""
    w, h = c.w, c.h
    nx, ny = w * 0.25, h * 0.85
    ang = math.radians(-40)
    L, W = w * 0.72, h * 0.32   # the crimped end stays inside the picture

    def P(u, v):
        return (nx + u * math.cos(ang) - v * math.sin(ang), ny + u * math.sin(ang) + v * math.cos(ang))
    c.poly([P(18, -W * 0.28), P(L, -W * 0.55), P(L, W * 0.55), P(18, W * 0.28)], PAL['white'])
    c.poly([P(L - 8, -W * 0.6), P(L + 6, -W * 0.6), P(L + 6, W * 0.6), P(L - 8, W * 0.6)], PAL['grey'])
    c.poly([P(0, -6), P(20, -10), P(20, 10), P(0, 6)], PAL['red'])
    c.circle(nx, ny, 7, PAL['white'], ow=2.5)
    hx, hy = P(L * 0.5, 0)
    c.heart(hx, hy, h * 0.1, PAL['red'], ow=2)


def diaper_shape(c, x0, y0, x1, y1, band=None):
    """A diaper seen from the front: a wide waistband with sticky tabs at both
    corners, the leg openings curving in with frilled cuffs, the round crotch below.
    Returns nothing; draws into the box (x0, y0) - (x1, y1)."""
    band = band or PAL['mint']
    w, h = x1 - x0, y1 - y0

    def P(u, v):
        return (x0 + w * u, y0 + h * v)
    for u in (0.0, 0.86):   # the tabs stick out at the waist
        c.rrect(x0 + w * u, y0 + h * 0.1, x0 + w * (u + 0.14), y0 + h * 0.34, PAL['yellow'], r=5)
    right_leg = smooth([P(0.9, 0.4), P(0.8, 0.6), P(0.7, 0.8), P(0.62, 0.94)], steps=6)
    left_leg = smooth([P(0.38, 0.94), P(0.3, 0.8), P(0.2, 0.6), P(0.1, 0.4)], steps=6)
    c.poly([P(0.06, 0.1), P(0.94, 0.1), P(0.92, 0.36)] + right_leg + [P(0.5, 0.98)] + left_leg + [P(0.08, 0.36)],
           PAL['white'])
    for leg in (right_leg, left_leg):   # frilled elastic cuffs
        c.line([(x + (w * 0.035 if x < x0 + w / 2 else -w * 0.035), y) for x, y in leg[1:-1]],
               light(band, 0.45), 4)
    c.rrect(x0 + w * 0.05, y0 + h * 0.05, x0 + w * 0.95, y0 + h * 0.26, band, r=8)
    for k in range(1, 8):
        c.line([P(0.05 + 0.1125 * k, 0.09), P(0.05 + 0.1125 * k, 0.22)], light(band, 0.45), 2)


def diaper_pack(c):
    """The clean diaper (the pack in the panel is also the diaper that is dragged
    to the baby): a fresh diaper with little stars on it."""
    w, h = c.w, c.h
    diaper_shape(c, w * 0.04, h * 0.04, w * 0.96, h * 0.96)
    for x, y, col in ((0.36, 0.5, 'yellow'), (0.64, 0.48, 'pink'), (0.5, 0.7, 'blue')):
        c.star(w * x, h * y, h * 0.08, PAL[col], ow=2)


def diaper(c, dirty):
    w, h = c.w, c.h
    diaper_shape(c, w * 0.04, h * 0.12, w * 0.96, h * 0.98, band=PAL['mint'])
    if dirty:
        c.blob(w * 0.5, h * 0.62, w * 0.18, h * 0.16, alpha(dark(PAL['hair'], 0.05), 220), ow=2, shade=False,
               ocolor=alpha(PAL['outline'], 200))
        c.circle(w * 0.32, h * 0.5, w * 0.035, alpha(PAL['hair'], 220), ow=1.5, shade=False)
        c.circle(w * 0.7, h * 0.74, w * 0.03, alpha(PAL['hair'], 220), ow=1.5, shade=False)
        for k in range(3):   # wavy smell lines rising from its waistband
            x = w * (0.3 + 0.2 * k)
            c.line(smooth([(x, h * 0.2), (x + 4, h * 0.155), (x - 4, h * 0.115), (x, h * 0.075)], steps=5),
                   alpha(PAL['leaf'], 230), 3)


def powder_tin(c, tilt):
    w, h = c.w, c.h
    if tilt:
        c.paste(_tin(100, 120), w * 0.56, h * 0.42, angle=-50)
        for k in range(5):
            c.circle(w * (0.12 + 0.04 * k), h * (0.82 - 0.05 * k), 5 + k, alpha(PAL['white'], 200), ow=1.5,
                     ocolor=alpha(PAL['grey'], 200), shade=False)
    else:
        c.paste(_tin(w, h), w / 2, h / 2)


def _tin(w, h):
    from look import Canvas
    t = Canvas(w, h)
    t.rrect(w * 0.12, h * 0.22, w * 0.88, h * 0.96, PAL['pink'], r=14)
    t.rrect(w * 0.2, h * 0.08, w * 0.8, h * 0.26, PAL['white'], r=8)
    t.rrect(w * 0.4, h * 0.02, w * 0.6, h * 0.1, PAL['grey'], r=4)
    t.circle(w * 0.5, h * 0.6, w * 0.18, PAL['white'], ow=2.5)
    t.star(w * 0.5, h * 0.6, w * 0.1, PAL['yellow'], ow=2)
    return t


def powder_mark(c):
    for k in range(6):
        r = c.h * 0.48 * (1 - k / 7)
        c.oval(c.w / 2, c.h / 2, r * c.w / c.h, r, alpha(PAL['white'], 50), outline=False, shade=False)
    for x, y in ((0.3, 0.4), (0.6, 0.3), (0.7, 0.6), (0.4, 0.65)):
        c.circle(c.w * x, c.h * y, 3, PAL['white'], outline=False, shade=False)


def dustbin(c, lid_open):
    w, h = c.w, c.h
    if lid_open:   # the lid tipped up and back behind the open top, its underside towards us
        c.paste(_lid_underside(int(w * 0.8), int(h * 0.25)), w * 0.47, h * 0.22, angle=-10)
    c.poly([(w * 0.1, h * 0.3), (w * 0.9, h * 0.3), (w * 0.8, h * 0.97), (w * 0.2, h * 0.97)], PAL['mint'])
    for x in (0.35, 0.5, 0.65):
        c.line([(w * x, h * 0.42), (w * x, h * 0.88)], dark(PAL['mint'], 0.2), 5)
    if not lid_open:
        c.rrect(w * 0.04, h * 0.18, w * 0.96, h * 0.32, light(PAL['mint'], 0.2), r=10)
        c.rrect(w * 0.4, h * 0.1, w * 0.6, h * 0.2, PAL['grey'], r=5)


def _lid_underside(w, h):
    from look import Canvas
    t = Canvas(w, h)
    t.rrect(4, 4, w - 4, h - 4, light(PAL['mint'], 0.2), r=14)
    t.rrect(12, 10, w - 12, h - 10, dark(PAL['mint'], 0.08), r=10, outline=False, shade=False)
    return t


def bin_mouth(c):
    """The open top of the bin, seen from above: the drop target."""
    w, h = c.w, c.h
    c.oval(w / 2, h * 0.72, w * 0.47, h * 0.2, dark(PAL['mint'], 0.35))
    c.oval(w / 2, h * 0.74, w * 0.38, h * 0.13, PAL['dark'], outline=False, shade=False)
    for k in range(3):
        c.arc(w * (0.3 + 0.2 * k), h * 0.35, 8, 16, 200, 340, alpha(PAL['white'], 220), 3)


def flower(c):
    w, h = c.w, c.h
    for k in range(5):
        a = math.radians(72 * k - 90)
        c.circle(w / 2 + w * 0.24 * math.cos(a), h / 2 + h * 0.24 * math.sin(a), w * 0.17, light(PAL['leaf'], 0.3),
                 ow=2, shade=False)
    c.circle(w / 2, h / 2, w * 0.16, PAL['yellow'], ow=2, shade=False)


def hint_circle(c):
    w = c.w
    c.circle(w / 2, w / 2, w / 2 - 6, alpha(PAL['yellow'], 70), ow=7, ocolor=PAL['yellow'], shade=False)
    c.circle(w / 2, w / 2, w / 2 - 16, (0, 0, 0, 0), ow=3, ocolor=alpha(PAL['white'], 230), shade=False)


def mucus(c):
    w, h = c.w, c.h
    c.poly(teardrop(w, h, 0.42, 0.52, 0.37), alpha(light(PAL['leaf'], 0.45), 220), ow=2)
    c.oval(w * 0.4, h * 0.62, w * 0.1, h * 0.1, PAL['white'], outline=False, shade=False)


def sore(c):
    c.oval(c.w / 2, c.h / 2, c.w / 2 - 2, c.h / 2 - 2, alpha(PAL['red'], 200), ow=2)
    for k in (-0.2, 0.0, 0.2):
        c.line([(c.w * (0.35 + k), c.h * 0.3), (c.w * (0.45 + k), c.h * 0.7)], dark(PAL['red'], 0.3), 1.6)


def cream(c):
    c.oval(c.w / 2, c.h / 2, c.w / 2 - 2, c.h / 2 - 2, alpha(PAL['white'], 235), ow=2, ocolor=light(PAL['grey'], 0.1))
    c.oval(c.w * 0.4, c.h * 0.38, c.w * 0.14, c.h * 0.12, PAL['white'], outline=False, shade=False)


picture('tindlewicki-pad.png', 1024, 768, nursery, cost=3)
picture('CAREpannal.png', 160, 540, panel)
picture('CAREtissuePnl.png', 120, 100, tissue_box)
picture('CAREtubePnl.png', 140, 80, tube_closed)
picture('CAREDiperPnl.png', 0, 0, diaper_pack)
picture('CAREpowderPnl.png', 96, 120, powder_tin, tilt=False)
picture('CAREpowderbox.png', 150, 150, powder_tin, tilt=True)
picture('CAREDustbeenshadow.png', 150, 40, ground_shadow)
picture('CAREdust-been.png', 130, 170, dustbin, lid_open=False)
picture('CAREopen-dustbeen.png', 130, 170, dustbin, lid_open=True)
picture('CAREDustOpen.png', 0, 0, bin_mouth)
picture('CAREpaper.png', 0, 0, tissue)
picture('CAREflower.png', 0, 0, flower)
picture('CAREopen-tube.png', 0, 0, tube_open)
picture('CAREhintCircle.png', 0, 0, hint_circle)
picture('CAREpowder.png', 90, 60, powder_mark)
picture('CAREhand.png', 200, 214, hint_hand)   # 128 units tall at the scene's 0.6, as in the bath and feeding
picture('CAREdaiper.png', 0, 0, diaper, dirty=True)
picture('CAREdrop.png', 18, 26, mucus)
picture('CAREtubeinjure.png', 26, 20, sore)
picture('CAREcream.png', 26, 20, cream)
