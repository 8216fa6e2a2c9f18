"""Pictures of the bath: aqua tiled room, tub, duck, tools, spots and hints.

Depends on: look.py, common.py, registry.py. The tub's parts are drawn in scene
coordinates (common.place) so that the separately placed pictures line up.
"""
import math

from common import bubbles, hand, place, tiles, towel
from look import PAL, alpha, dark, light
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
    c.ellipse(ix0, iy0, ix1, iy1, PAL['water'], shade=False)
    c.ellipse(ix0 + 20, iy0 + 10, ix1 - 20, iy0 + 60, light(PAL['water'], 0.3), outline=False, shade=False)
    del cx, rx


def tub_front(c):
    P = place(c, 548, 193)
    t = TUB
    cx = (t['x0'] + t['x1']) / 2; rx = (t['x1'] - t['x0']) / 2
    top = []
    for i in range(41):
        x = t['x0'] + (t['x1'] - t['x0']) * i / 40
        u = (x - cx) / rx
        top.append(P(x, t['rim_y'] - t['rim_ry'] * math.sqrt(max(0.0, 1 - u * u))))
    bottom = []
    for i in range(41):
        a = math.pi * i / 40
        x = cx + rx * 0.97 * math.cos(a)
        y = t['bottom'] + 60 * (1 - math.sin(a)) ** 2 - 40 * math.sin(a) + 40
        bottom.append(P(x, min(t['rim_y'], y)))
    for fx in (t['x0'] + 110, t['x1'] - 110):  # little feet
        fx0, fy0 = P(fx - 30, t['bottom'] + 10); fx1, fy1 = P(fx + 30, t['bottom'] - 24)
        c.rrect(fx0, fy0, fx1, fy1, PAL['yellow'], r=14)
    c.poly(top + bottom, TUB_COL)
    sx0, sy0 = P(t['x0'] + 40, 170); sx1, sy1 = P(t['x1'] - 40, 140)
    c.rrect(sx0, sy0, sx1, sy1, TUB_TRIM, r=14)
    for k in range(6):
        bx, by = P(t['x0'] + 110 + k * 105, 155)
        c.circle(bx, by, 9, PAL['white'], shade=False, ow=2.5)
    c.line(top, width=8, color=light(PAL['grey'], 0.4), caps=True)
    c.line(top, width=3.5)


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
    c.poly(pts + low, light(PAL['water'], 0.25), outline=False, shade=False)
    c.line(pts, color=PAL['white'], width=4)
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
    towel(c, w * 0.08, h * 0.48, w * 0.5, h * 0.78, PAL['pink'])
    towel(c, w * 0.52, h * 0.52, w * 0.92, h * 0.78, PAL['mint'])
    towel(c, w * 0.15, h * 0.22, w * 0.85, h * 0.48, PAL['yellow'])


def basket(c):
    w, h = c.w, c.h
    c.rrect(w * 0.08, h * 0.2, w * 0.92, h * 0.96, PAL['wood'], r=18)
    for k in range(4):
        y = h * (0.32 + k * 0.16)
        c.line([(w * 0.12, y), (w * 0.88, y)], dark(PAL['wood'], 0.25), 3)
    towel(c, w * 0.2, h * 0.06, w * 0.7, h * 0.3, PAL['lilac'])


def bucket(c):
    w, h = c.w, c.h
    c.arc(w / 2, h * 0.35, w * 0.36, h * 0.3, 180, 360, width=5)
    c.poly([(w * 0.12, h * 0.35), (w * 0.88, h * 0.35), (w * 0.78, h * 0.95), (w * 0.22, h * 0.95)], PAL['blue'])
    c.oval(w / 2, h * 0.36, w * 0.38, h * 0.08, PAL['water'])


def mug(c):
    w, h = c.w, c.h
    c.line([(w * 0.4, h * 0.5), (w * 0.3, h * 0.05)], PAL['pink'], 8)
    c.line([(w * 0.6, h * 0.5), (w * 0.72, h * 0.08)], PAL['mint'], 8)
    c.rrect(w * 0.15, h * 0.35, w * 0.85, h * 0.96, PAL['yellow'], r=14)


def soap_bar(c, dish):
    w, h = c.w, c.h
    if dish:
        c.oval(w / 2, h * 0.78, w * 0.47, h * 0.17, PAL['blue'])
    c.rrect(w * 0.16, h * 0.22, w * 0.84, h * (0.72 if dish else 0.82), PAL['pink'], r=20, gloss=True)
    bubbles(c, [(w * 0.2, h * 0.2), (w * 0.78, h * 0.15), (w * 0.6, h * 0.1)], 6, 10, seed=3)


def towel_pic(c, held):
    w, h = c.w, c.h
    if held:
        c.poly([(w * 0.05, h * 0.3), (w * 0.5, h * 0.1), (w * 0.95, h * 0.28), (w * 0.9, h * 0.85),
                (w * 0.5, h * 0.95), (w * 0.08, h * 0.8)], PAL['orange'])
        for k in (0.45, 0.6):
            c.line([(w * 0.12, h * k), (w * 0.88, h * (k - 0.05))], light(PAL['orange'], 0.5), 6)
    else:
        c.rrect(w * 0.35, h * 0.02, w * 0.65, h * 0.18, PAL['grey'], r=8)
        towel(c, w * 0.08, h * 0.15, w * 0.92, h * 0.95, PAL['orange'])


def shower_head(c, held):
    """The hand shower. Held: 240 x 360, head at the top left facing left and
    down, where the spray starts; the finger's anchor (0.08, 0.55) is just
    below the head on the handle."""
    w, h = c.w, c.h
    if held:
        c.line([(w * 0.3, h * 0.35), (w * 0.62, h * 0.72), (w * 0.78, h * 0.93)], PAL['outline'], 34)
        c.line([(w * 0.3, h * 0.35), (w * 0.62, h * 0.72), (w * 0.78, h * 0.93)], PAL['grey'], 26)
        c.line([(w * 0.78, h * 0.93), (w * 0.9, h * 0.99)], PAL['outline'], 18)
        c.line([(w * 0.78, h * 0.93), (w * 0.9, h * 0.99)], PAL['blue'], 12)
        c.rrect(w * 0.04, h * 0.45, w * 0.3, h * 0.62, PAL['blue'], r=14)
        c.oval(w * 0.3, h * 0.2, w * 0.28, h * 0.16, PAL['grey'])
        c.oval(w * 0.18, h * 0.26, w * 0.16, h * 0.12, light(PAL['blue'], 0.4))
        for i in range(3):
            for j in range(2):
                c.circle(w * (0.1 + i * 0.08), h * (0.23 + j * 0.06), 4, PAL['blue'], ow=1.5, shade=False)
    else:
        c.rrect(w * 0.3, h * 0.4, w * 0.62, h * 0.98, PAL['grey'], r=16)
        c.oval(w * 0.38, h * 0.26, w * 0.34, h * 0.2, PAL['grey'])
        c.oval(w * 0.3, h * 0.3, w * 0.2, h * 0.13, light(PAL['blue'], 0.4))
        for i in range(3):
            c.circle(w * (0.2 + i * 0.08), h * 0.3, 4, PAL['blue'], ow=1.5, shade=False)


def spot_dust(c):
    w, h = c.w, c.h
    for (x, y, r) in ((0.45, 0.5, 0.32), (0.25, 0.35, 0.16), (0.72, 0.3, 0.14), (0.7, 0.72, 0.15)):
        c.circle(w * x, h * y, r * w, alpha(PAL['hair'], 200), ow=2, ocolor=alpha(PAL['outline'], 200), shade=False)


def spot_foam(c):
    w, h = c.w, c.h
    for (x, y, r) in ((0.5, 0.55, 0.3), (0.28, 0.42, 0.2), (0.72, 0.4, 0.2), (0.4, 0.28, 0.18), (0.66, 0.7, 0.16)):
        c.circle(w * x, h * y, r * w, PAL['white'], ow=2, ocolor=light(PAL['blue'], 0.3), shade=True)


def drop(c):
    w, h = c.w, c.h
    pts = []
    for i in range(40):
        t = 2 * math.pi * i / 40
        x = math.sin(t) * (1 - math.cos(t)) * 0.5
        y = -math.cos(t)
        pts.append((w / 2 + x * w * 0.44, h * 0.56 + y * h * 0.4))
    c.poly(pts, alpha(PAL['water'], 230), ow=2)
    c.oval(w * 0.38, h * 0.62, w * 0.1, h * 0.12, PAL['white'], outline=False, shade=False)


def dummy(c):
    c.rrect(0, 0, c.w, c.h, alpha(PAL['white'], 255), r=1, outline=False, shade=False)


def hint_hand(c):
    hand(c, c.w * 0.48, c.h * 0.5, c.h * 0.46)


picture('bath_i-pad.png', 1024, 768, room, cost=3)
picture('bath_tub_tab.png', 820, 400, tub_back)
picture('bath_tubpart_1.png', 860, 300, tub_front)
picture('bath_tub_tab-shadow.png', 820, 460, tub_shadow)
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
picture('bath_hend.png', 140, 150, hint_hand)
