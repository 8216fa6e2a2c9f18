"""Pictures of the garden and the toy room: backgrounds, toys and their shadows,
the ring pyramid, the thinking bubble and its wish pictures, the room's furniture.

Depends on: look.py, common.py, pictures_menu.py (the toy car), registry.py.
"""
import math

from common import cloud, ground_shadow
from look import PAL, Canvas, alpha, dark, light, smooth
from registry import picture

RINGS = [PAL['red'], PAL['orange'], PAL['yellow'], PAL['mint'], PAL['blue']]


def garden(c):
    c.rrect(0, 0, c.w, c.h, PAL['sky'], r=0, outline=False, shade=False)
    c.rrect(0, 250, c.w, c.h, light(PAL['sky'], 0.35), r=0, outline=False, shade=False)
    cloud(c, 80, 40, 300, 140)
    cloud(c, 640, 70, 820, 150)
    for x, s in ((120, 1.0), (880, 1.2), (400, 0.8)):
        c.rrect(x - 16 * s, 250, x + 16 * s, 370, PAL['wood'], r=8)
        c.circle(x, 230, 80 * s, PAL['leaf'])
        c.circle(x - 40 * s, 260, 55 * s, PAL['leaf'], shade=False)
    hill = [(0, 380)] + [(x, 360 - 25 * math.sin(x / 160)) for x in range(0, c.w + 1, 32)] + [(c.w, c.h), (0, c.h)]
    c.poly(hill, PAL['grass'])
    for x in range(0, c.w, 60):
        c.rrect(x + 8, 300, x + 30, 392, PAL['white'], r=8)
    c.rrect(0, 330, c.w, 346, PAL['white'], r=4)
    for i, x in enumerate(range(30, c.w, 110)):
        y = 560 + 120 * ((i * 5) % 3) / 2
        col = [PAL['pink'], PAL['yellow'], PAL['lilac'], PAL['white']][i % 4]
        for k in range(5):
            a = math.radians(72 * k)
            c.circle(x + 9 * math.cos(a), y + 9 * math.sin(a), 7, col, ow=2, shade=False)
        c.circle(x, y, 6, PAL['orange'], ow=2, shade=False)


def chair(c):
    w, h = c.w, c.h
    c.rrect(w * 0.1, h * 0.05, w * 0.9, h * 0.55, PAL['lilac'], r=30)
    c.rrect(w * 0.04, h * 0.5, w * 0.96, h * 0.7, light(PAL['lilac'], 0.2), r=20)
    for x in (0.14, 0.8):
        c.rrect(w * x, h * 0.68, w * (x + 0.06), h * 0.97, PAL['wood'], r=6)


def ball(c):
    """A beach ball: nested lenses make red, white and yellow stripes inside the outline."""
    w = c.w
    r = w / 2 - 4
    c.circle(w / 2, w / 2, r, PAL['red'])
    c.oval(w / 2, w / 2, r * 0.62, r - 1, PAL['white'], outline=False, shade=False)
    c.oval(w / 2, w / 2, r * 0.26, r - 1, PAL['yellow'], outline=False, shade=False)
    c.circle(w / 2, w / 2, r, (0, 0, 0, 0), shade=False, gloss=True)


def slate(c):
    w, h = c.w, c.h
    c.rrect(w * 0.04, h * 0.04, w * 0.96, h * 0.96, PAL['wood'], r=16)
    c.rrect(w * 0.12, h * 0.12, w * 0.88, h * 0.84, dark(PAL['leaf'], 0.45), r=8, shade=False)
    c.line([(w * 0.25, h * 0.6), (w * 0.35, h * 0.3), (w * 0.45, h * 0.6)], PAL['white'], 4)
    c.line([(w * 0.285, h * 0.5), (w * 0.415, h * 0.5)], PAL['white'], 4)   # the A's bar
    c.circle(w * 0.66, h * 0.45, h * 0.14, (0, 0, 0, 0), ocolor=PAL['yellow'], shade=False, ow=4)
    for i, col in enumerate((PAL['red'], PAL['blue'], PAL['yellow'])):
        c.rrect(w * (0.2 + 0.2 * i), h * 0.86, w * (0.32 + 0.2 * i), h * 0.94, col, r=3, ow=2)


def pole(c, marker):
    """The pyramid's pole: a base at the bottom and a stick up to the drop zone."""
    w, h = c.w, c.h
    if marker:
        c.oval(w / 2, h * 0.85, w * 0.48, h * 0.13, alpha(PAL['yellow'], 140), outline=False, shade=False)
        c.rrect(w * 0.36, h * 0.04, w * 0.64, h * 0.86, alpha(PAL['yellow'], 110), r=14, outline=False, shade=False)
        return
    c.rrect(w * 0.44, h * 0.08, w * 0.56, h * 0.86, PAL['wood'], r=8)
    c.oval(w / 2, h * 0.86, w * 0.46, h * 0.12, PAL['pink'])
    c.circle(w / 2, h * 0.08, w * 0.07, PAL['wood'])


def ring(c, n, stacked=False):
    w, h = c.w, c.h
    col = RINGS[n - 1]
    if n == 5:   # the top ball, its foot at the bottom edge (anchor (0.5, 0))
        c.rrect(w * 0.36, h * 0.62, w * 0.64, h * 0.98, dark(col, 0.1), r=8)
        c.circle(w / 2, h * 0.42, w * 0.4, col, gloss=True)
        return
    c.oval(w / 2, h / 2, w / 2 - 3, h / 2 - 3, col, gloss=not stacked)
    c.oval(w / 2, h * 0.42, w * 0.16, h * 0.16, dark(col, 0.45), shade=False, ow=2.5)


def bubble(c):
    """Thinking bubble; anchor (0.1, 0) is the smallest puff at the lower left. The
    wish picture sits at (0.5, 0.67) of the bubble (y up), the middle of the cloud."""
    w, h = c.w, c.h
    cx, cy, rx, ry, pr = w * 0.5, h * 0.36, w * 0.36, h * 0.26, h * 0.09
    for x, y, r in ((0.1, 0.95, 8), (0.17, 0.84, 12), (0.26, 0.73, 16)):
        c.circle(w * x, h * y, r, PAL['white'], shade=False)
    for a in range(0, 360, 30):
        c.circle(cx + rx * math.cos(math.radians(a)), cy + ry * math.sin(math.radians(a)), pr, PAL['white'],
                 shade=False, ow=3)
    c.oval(cx, cy, rx, ry, PAL['white'], outline=False, shade=False)


def think(c, what):
    w, h = c.w, c.h
    t = Canvas(w, h)
    if what == 'ball':
        ball_c = Canvas(int(h * 0.9), int(h * 0.9)); ball(ball_c); t.paste(ball_c, w / 2, h / 2)
    elif what == 'car':
        from pictures_menu import toy_car
        car = Canvas(int(w * 0.9), int(h * 0.7)); toy_car(car); t.paste(car, w / 2, h / 2)
    elif what == 'ring':
        for i in range(4):
            rw = w * (0.7 - 0.12 * i)
            t.oval(w / 2, h * (0.82 - 0.16 * i), rw / 2, h * 0.09, RINGS[i])
        t.circle(w / 2, h * 0.16, h * 0.1, RINGS[4])
    elif what == 'slate':
        sl = Canvas(int(w * 0.85), int(h * 0.85)); slate(sl); t.paste(sl, w / 2, h / 2)
    else:
        hs = Canvas(int(w * 0.9), int(h * 0.9)); horse(hs); t.paste(hs, w / 2, h / 2)
    c.paste(t, w / 2, h / 2)


def horse(c):
    """Rocking horse; anchor (0.6, 0) is the middle of the rocker, its lowest point.
    A cream horse with an orange mane and tail, a red saddle, four legs standing on
    a curved wooden rocker with curled ends."""
    w, h = c.w, c.h
    body, mane = PAL['cream'], PAL['orange']
    k = min(w / 220, h / 200)   # stroke widths follow the picture's size

    def P(u, v):
        return (w * u, h * v)
    rocker = smooth([P(0.12, 0.7), P(0.3, 0.86), P(0.6, 0.95), P(0.84, 0.88), P(0.95, 0.74)], steps=8)
    c.tube(rocker, PAL['outline'], 15 * k)
    c.tube(rocker, PAL['wood'], 9 * k)
    for x, y in (rocker[0], rocker[-1]):
        c.circle(x, y, 7 * k, PAL['wood'], ow=3 * k)
    for x0, x1 in ((0.4, 0.34), (0.47, 0.44), (0.74, 0.78), (0.8, 0.88)):   # legs, body to rocker
        c.tube([P(x0, 0.55), P(x1, 0.86)], PAL['outline'], 15 * k)
        c.tube([P(x0, 0.55), P(x1, 0.86)], dark(body, 0.06), 9 * k)
    tail = smooth([P(0.85, 0.42), P(0.92, 0.46), P(0.93, 0.58), P(0.89, 0.65)], steps=6)
    c.tube(tail, PAL['outline'], 15 * k)
    c.tube(tail, mane, 9 * k)
    c.oval(w * 0.62, h * 0.47, w * 0.26, h * 0.13, body)
    c.poly([P(0.34, 0.5), P(0.26, 0.2), P(0.36, 0.13), P(0.5, 0.42)], body)                  # neck
    c.blob(w * 0.24, h * 0.2, w * 0.13, h * 0.09, body, rim=(1.0, 0.95, 0.9, 1.0, 1.05, 1.0, 0.95, 0.92))
    c.poly([P(0.3, 0.1), P(0.33, 0.01), P(0.37, 0.11)], body, ow=3)                           # ear
    for k in range(5):                                                                       # mane tufts
        c.circle(*P(0.37 + 0.03 * k, 0.12 + 0.07 * k), w * 0.045, mane, ow=2.5, shade=False)
    c.circle(*P(0.27, 0.17), w * 0.02, PAL['dark'], outline=False, shade=False)
    c.circle(*P(0.265, 0.16), w * 0.007, PAL['white'], outline=False, shade=False)
    c.circle(*P(0.13, 0.23), w * 0.01, dark(body, 0.4), outline=False, shade=False)          # nostril
    c.arc(w * 0.18, h * 0.24, w * 0.04, h * 0.03, 20, 150, width=2.2)                        # smile
    c.oval(w * 0.26, h * 0.25, w * 0.03, h * 0.02, alpha(PAL['cheek'], 200), outline=False, shade=False)
    c.rrect(w * 0.54, h * 0.35, w * 0.72, h * 0.5, PAL['red'], r=7)                           # saddle
    c.line([P(0.63, 0.5), P(0.63, 0.58)], PAL['outline'], 3)
    c.circle(*P(0.63, 0.6), w * 0.02, PAL['yellow'], ow=2, shade=False)


def toyroom(c):
    """The floor starts under the skirting board at y 378 (design y 390), high
    enough for the cupboard, the television stand and the rocking horse to stand on."""
    c.rrect(0, 0, c.w, 380, light(PAL['peach'], 0.2), r=0, outline=False, shade=False)
    for y in range(40, 360, 80):
        for x in range(40 + (y // 80 % 2) * 40, c.w, 80):
            c.star(x, y, 8, light(PAL['peach'], 0.5), outline=False, shade=False)
    c.rrect(0, 352, c.w, 378, PAL['white'], r=0)
    c.rrect(0, 378, c.w, c.h, PAL['wood'], r=0, shade=False)
    for y in range(400, c.h, 50):
        c.line([(0, y), (c.w, y)], dark(PAL['wood'], 0.12), 3)
    c.oval(560, 640, 330, 70, PAL['lilac'], ow=3)
    c.oval(560, 640, 280, 52, light(PAL['lilac'], 0.4), outline=False, shade=False)


def calendar(c):
    w, h = c.w, c.h
    c.rrect(w * 0.05, h * 0.1, w * 0.95, h * 0.95, PAL['white'], r=10)
    c.rrect(w * 0.05, h * 0.1, w * 0.95, h * 0.34, PAL['red'], r=10)
    for i in range(3):
        for j in range(4):
            c.rrect(w * (0.14 + j * 0.2), h * (0.42 + i * 0.17), w * (0.28 + j * 0.2), h * (0.54 + i * 0.17),
                    light(PAL['blue'], 0.5) if (i + j) % 3 else PAL['yellow'], r=3, ow=1.5, shade=False)


def cupboard(c):
    w, h = c.w, c.h
    c.rrect(w * 0.04, h * 0.02, w * 0.96, h * 0.98, PAL['mint'], r=20)
    for y in (0.33, 0.64):
        c.rrect(w * 0.06, h * y, w * 0.94, h * y + 10, dark(PAL['mint'], 0.2), r=4, shade=False)
    for i, col in enumerate((PAL['pink'], PAL['yellow'], PAL['blue'], PAL['orange'])):
        c.rrect(w * (0.12 + 0.2 * i), h * 0.12, w * (0.28 + 0.2 * i), h * 0.33, col, r=6)
    c.circle(w * 0.3, h * 0.55, h * 0.08, PAL['red'], gloss=True)
    c.star(w * 0.68, h * 0.54, h * 0.09, PAL['yellow'])
    c.rrect(w * 0.12, h * 0.7, w * 0.48, h * 0.94, light(PAL['mint'], 0.3), r=10)
    c.rrect(w * 0.52, h * 0.7, w * 0.88, h * 0.94, light(PAL['mint'], 0.3), r=10)


def frame(c, n):
    w, h = c.w, c.h
    cols = [PAL['orange'], PAL['lilac'], PAL['mint']]
    c.rrect(4, 4, w - 4, h - 4, cols[n - 1], r=12)
    c.rrect(14, 14, w - 14, h - 14, light(PAL['sky'], 0.4), r=6, shade=False)
    if n == 1:
        c.circle(w * 0.5, h * 0.5, h * 0.22, PAL['yellow'], ow=2.5)
    elif n == 2:
        c.poly([(w * 0.2, h * 0.8), (w * 0.45, h * 0.35), (w * 0.6, h * 0.6), (w * 0.7, h * 0.45), (w * 0.85, h * 0.8)],
               PAL['leaf'])
    else:
        c.heart(w * 0.5, h * 0.5, h * 0.22, PAL['pink'])


def small_home(c):
    w, h = c.w, c.h
    c.poly([(w * 0.08, h * 0.45), (w * 0.5, h * 0.06), (w * 0.92, h * 0.45)], PAL['red'])
    c.rrect(w * 0.16, h * 0.42, w * 0.84, h * 0.95, PAL['cream'], r=8)
    c.rrect(w * 0.4, h * 0.62, w * 0.6, h * 0.95, PAL['wood'], r=6)


def sofa(c):
    w, h = c.w, c.h
    c.rrect(w * 0.04, h * 0.06, w * 0.96, h * 0.6, PAL['blue'], r=40)
    c.rrect(w * 0.02, h * 0.45, w * 0.98, h * 0.84, light(PAL['blue'], 0.2), r=30)
    for x in (0.04, 0.8):
        c.rrect(w * x, h * 0.3, w * (x + 0.16), h * 0.86, dark(PAL['blue'], 0.05), r=26)
    for x in (0.1, 0.86):
        c.rrect(w * x, h * 0.84, w * (x + 0.05), h * 0.98, PAL['wood'], r=4)


def kids_table(c):
    w, h = c.w, c.h
    c.oval(w / 2, h * 0.3, w * 0.46, h * 0.2, PAL['yellow'])
    for x in (0.2, 0.8):
        c.rrect(w * (x - 0.04), h * 0.4, w * (x + 0.04), h * 0.96, PAL['wood'], r=6)
    c.rrect(w * 0.3, h * 0.12, w * 0.45, h * 0.3, PAL['red'], r=6)


def tv_stand(c):
    w, h = c.w, c.h
    c.rrect(w * 0.04, h * 0.1, w * 0.96, h * 0.9, PAL['wood'], r=16)
    c.rrect(w * 0.1, h * 0.25, w * 0.48, h * 0.8, light(PAL['wood'], 0.25), r=10)
    c.rrect(w * 0.52, h * 0.25, w * 0.9, h * 0.8, light(PAL['wood'], 0.25), r=10)


def tv(c):
    w, h = c.w, c.h
    c.rrect(w * 0.04, h * 0.12, w * 0.96, h * 0.9, PAL['grey'], r=18)
    c.rrect(w * 0.12, h * 0.22, w * 0.88, h * 0.8, light(PAL['sky'], 0.2), r=10, shade=False)
    c.circle(w * 0.5, h * 0.5, h * 0.14, PAL['yellow'], ow=2.5)
    c.line([(w * 0.35, h * 0.12), (w * 0.25, 2)], width=4)
    c.line([(w * 0.65, h * 0.12), (w * 0.75, 2)], width=4)


def clock(c):
    w = c.w
    c.circle(w / 2, w / 2, w / 2 - 4, PAL['pink'])
    c.circle(w / 2, w / 2, w / 2 - 14, PAL['white'], shade=False)
    c.line([(w / 2, w / 2), (w / 2, w * 0.26)], width=5)
    c.line([(w / 2, w / 2), (w * 0.7, w / 2)], width=5)


picture('garden_i-pad.png', 1024, 768, garden, cost=3)
picture('garden_chair.png', 220, 200, chair)
picture('garden_chaire-shadow.png', 240, 60, ground_shadow)
picture('garden_play_boll.png', 96, 96, ball)
picture('garden_play_bollshadow.png', 100, 30, ground_shadow)
from pictures_menu import toy_car  # noqa: E402  the same car as on the title screen
picture('garden_play_toy-car.png', 150, 100, toy_car)
picture('garden_play_toy-car_sh.png', 150, 30, ground_shadow)
picture('garden_play_sleet.png', 150, 120, slate)
picture('garden_play_sleet-shedow.png', 150, 34, ground_shadow)
picture('garden_ringin_6.png', 0, 0, pole, marker=False)
picture('garden_ringin_6-c.png', 150, 200, pole, marker=True)
_RING_SIZES = [(150, 46), (132, 42), (116, 40), (100, 38), (80, 76)]
for _n in range(1, 6):
    picture('garden_ringout_%d.png' % _n, 0, 0, ring, n=_n)
    picture('garden_ringin_%d.png' % _n, _RING_SIZES[_n - 1][0], _RING_SIZES[_n - 1][1], ring, n=_n, stacked=True)
    picture('garden_ringout_s_%d.png' % _n, _RING_SIZES[_n - 1][0], 26, ground_shadow, a=60)
picture('garden_thingking.png', 300, 200, bubble)
for _what, _name in (('ball', 'garden_think_boll.png'), ('car', 'garden_think_car.png'),
                     ('ring', 'garden_think_ring.png'), ('slate', 'garden_think_sleet.png'),
                     ('horse', 'Toy_View_hourse.png')):
    picture(_name, 130, 100, think, what=_what)
picture('Toy_View_i-pad.png', 1024, 768, toyroom, cost=3)
picture('Toy_View_Calender.png', 120, 110, calendar)
picture('Toy_View_cobat.png', 240, 300, cupboard)
picture('Toy_View_farme-1.png', 120, 100, frame, n=1)
picture('Toy_View_farame-2.png', 110, 110, frame, n=2)
picture('Toy_View_frame-3.png', 100, 120, frame, n=3)
picture('Toy_View_small-home.png', 100, 100, small_home)
picture('Toy_View_sofa.png', 400, 260, sofa)
picture('Toy_View_table.png', 240, 160, kids_table)
picture('Toy_View_tv-cobat.png', 260, 150, tv_stand)
picture('Toy_View_tv.png', 200, 150, tv)
picture('Toy_View_watch.png', 90, 90, clock)
picture('Toy_View_horse_1.png', 220, 200, horse)
