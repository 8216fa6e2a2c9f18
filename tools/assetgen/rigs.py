"""The skeletal rigs: five baby views and five carousels.

Each rig is a JSON skeleton (bones, slots, a "default" skin of region
attachments, animations with bone and slot timelines), a text atlas and its
page PNG, named "<view>.json", "<view>.atlas", "<view>.png".

The baby's bones that carry spots (hair, ears, face, nose, brow, body) are
fitted from the spot tables in assets/rigs/*_spots.json: each bone goes where
its spots, at their offsets, land over their hit squares on screen. The rest of
the face is laid out around the head those bones imply. Region pictures are
drawn at TEX_SCALE of their skeleton size to keep the pages small.

Depends on: look.py, registry.py, numpy.
"""
import json
import math
import os

from PIL import Image

from look import PAL, Canvas, alpha, dark, light, mix, save_png, smooth, teardrop
from registry import job, load_json, src

TEX_SCALE = 0.5

# Per view: the spot table that fits its bones (or None), the head (centre, radius),
# the outfit and the animations. Positions are skeleton units, y up.
VIEWS = {
    'bath view': dict(spots='bath_spots.json', head=(46, 712), R=300, body=(46, 230), outfit='bath',
                      anims=['happy_idle', 'happy_idle_eyeblink', 'Sad_idle_2', 'Sad_idle_eyeblink',
                             'eyeball_rotation_oopps', 'eyeball_rotation_sad', 'crying_ani', 'final_happy']),
    'care view': dict(spots='care_spots.json', head=(12, 700), R=250, body=(4, 250), outfit='care',
                      anims=['Sad idle_(dirty dyper)', 'Sad idle_eyeblink_(dirty dyper)',
                             'eyeball_rotation_sad_(without dyper)', 'Sad idle_eyeblink_(without dyper)',
                             'Sad idle_(without dyper)', 'Sad idle', 'Sad idle_eyeblink', 'final_happy',
                             'happy_idle_eyeblink', 'final_happy_eyeblink', 'happy_idle', 'crying_ani',
                             'crying ani_(dirty dyper)']),
    'food view': dict(spots='food_spots.json', head=(22, 730), R=250, body=(22, 300), outfit='food',
                      anims=['eyeball_rotation_oopps', 'eyeball_rotation_happy', 'eyeball_rotation_sad',
                             'happy_idle', 'happy_idle_eyeblink', 'eating', 'milk_drink', 'final_happy',
                             'final_happy_eyeblink', 'clapping_ani', 'Sad_idle_eyeblink', 'crying_ani']),
    # The garden's and toy room's baby: its body sits high so that its feet stay
    # clear of the rings lying at them.
    'toy view': dict(spots=None, head=(0, 700), R=260, body=(0, 340), outfit='toy',
                     anims=['clapping_ani', 'happy_idle_eyeblink', 'final_happy_eyeblink', 'final_extra_smile',
                            'eyeball_rotation_happy', 'happy_idle', 'Sad_idle_eyeblink', 'Sad_idle 2',
                            'eyeball_rotation_oopps', 'eyeball_rotation_sad', 'crying_ani', 'drop dwon process',
                            'said_no', 'final_happy', 'Thinking']),
    # Lying in bed: the node turns it 50 degrees clockwise and the body bone 18 more,
    # so it lies head up-right on the pillow (its head near (640, 372) on screen);
    # the torso and legs are under the bed sheet, only the head and arms show.
    'sleeping view': dict(spots=None, head=(-2, 669), R=165, body=(-2, 390), outfit='sleep', lie=-18,
                          covered=('torso', 'left_leg', 'right_leg'),
                          # the idle timeline's queue keeps time with its sound clips: the rolls
                          # start at 4.5, 14.66 and 18.82 s, the laugh at 8.66 s, crying at 32.14 s
                          lengths={'happy_idle': 1.5, 'happy_idle_eyeblink': 1.5, 'final_happy': 1.5,
                                   'eyeball_rotation_happy': 2.66, 'eyeball_rotation_oopps': 2.66,
                                   'eyeball_rotation_sad': 2.66, 'Sad_idle_eyeblink': 1.0, 'Sad_idle 2': 2.5},
                          anims=['happy_idle_eyeblink', 'happy_idle', 'eyeball_rotation_happy', 'final_happy',
                                 'eyeball_rotation_oopps', 'Sad_idle_eyeblink', 'Sad_idle 2',
                                 'eyeball_rotation_sad', 'crying_ani', 'sleeping_step_1', 'sleeping',
                                 'final_happy_eyeblink', 'clapping_ani']),
}
FITTED = ['hair1', 'left_ear', 'right_ear', 'face', 'left_eyebro', 'Untitled-1dd', 'body']


# ---------------------------------------------------------------------------
# fitting the spot-carrying bones

def fit_bones(table):
    """Median bone position per bone name from a spot table (robust to the odd
    spot that sits apart from its neighbours)."""
    node = table['node']
    sq = table['square']
    sw, sh = (sq, sq) if isinstance(sq, (int, float)) else sq
    est = {}
    for lst in table['lists'].values():
        pic = lst['picture']
        pw, ph = _picture_size(pic)
        for i, sp in enumerate(lst['spots'], start=1):
            s = lst.get('scale_by_index', {}).get(str(i), lst['scale'])
            shift = (pw * s / 2, ph * s / 2) if i in lst.get('anchor00', []) else (0, 0)
            cx = sp['hit'][0] + sw / 2; cy = sp['hit'][1] + sh / 2
            bx = (cx - node['x']) / node['scale'] - sp['offset'][0] - shift[0]
            by = (cy - node['y']) / node['scale'] - sp['offset'][1] - shift[1]
            est.setdefault(sp['bone'], []).append((bx, by))
    out = {}
    for bone, pts in est.items():
        xs = sorted(p[0] for p in pts); ys = sorted(p[1] for p in pts)
        out[bone] = (_median(xs), _median(ys))
    return out


def _median(v):
    n = len(v)
    return v[n // 2] if n % 2 else (v[n // 2 - 1] + v[n // 2]) / 2


def _picture_size(name):
    from registry import sizes
    return sizes()[name]['size'] if name in sizes() else (120, 120)


# ---------------------------------------------------------------------------
# the baby's layout: world positions of every bone and the size of every part

def layout(view):
    v = VIEWS[view]
    hx, hy = v['head']; R = v['R']; rx = R * 1.08
    bx, by = v['body']
    pos = {
        'root': (0, 0), 'body': (bx, by), 'head': (hx, hy - R * 0.95),
        'face': (hx, hy - R * 0.62), 'hair1': (hx, hy + R * 0.98),
        'left_ear': (hx - rx * 0.82, hy + R * 0.1), 'right_ear': (hx + rx * 0.82, hy + R * 0.1),
        'left_eye': (hx - rx * 0.37, hy + R * 0.05), 'right_eye': (hx + rx * 0.37, hy + R * 0.05),
        'left_eyebro': (hx - rx * 0.37, hy + R * 0.36), 'right_eyebro': (hx + rx * 0.37, hy + R * 0.36),
        'Untitled-1dd': (hx, hy - R * 0.3), 'mouth': (hx, hy - R * 0.42),
        'left_cheek': (hx - rx * 0.56, hy - R * 0.25), 'right_cheek': (hx + rx * 0.56, hy - R * 0.25),
        'left_arm': (bx - R * 0.72, by + R * 0.42), 'right_arm': (bx + R * 0.72, by + R * 0.42),
        'left_leg': (bx - R * 0.42, by - R * 0.5), 'right_leg': (bx + R * 0.42, by - R * 0.5),
    }
    if v['spots']:
        for bone, p in fit_bones(load_json('rigs', v['spots'])).items():
            pos[bone] = p
    pos['left_pupil'] = pos['left_eye']; pos['right_pupil'] = pos['right_eye']
    pos['left_tear'] = (pos['left_eye'][0], pos['left_eye'][1] - R * 0.16)
    pos['right_tear'] = (pos['right_eye'][0], pos['right_eye'][1] - R * 0.16)
    return pos, R, rx


PARENT = {
    'root': None, 'body': 'root', 'head': 'body', 'face': 'head', 'hair1': 'head',
    'left_ear': 'head', 'right_ear': 'head', 'left_eye': 'head', 'right_eye': 'head',
    'left_pupil': 'left_eye', 'right_pupil': 'right_eye', 'left_eyebro': 'head',
    'right_eyebro': 'head', 'Untitled-1dd': 'head', 'mouth': 'head', 'left_cheek': 'head',
    'right_cheek': 'head', 'left_tear': 'head', 'right_tear': 'head',
    'left_arm': 'body', 'right_arm': 'body', 'left_leg': 'body', 'right_leg': 'body',
}
BONE_ORDER = list(PARENT)

# ---------------------------------------------------------------------------
# part pictures (drawn y-down, sizes in skeleton units)

OUTFIT = {'bath': None, 'care': None, 'food': PAL['yellow'], 'toy': PAL['mint'], 'sleep': PAL['lilac']}


def part_pictures(view, R, rx):
    """name -> (width, height, draw function) in skeleton units."""
    v = VIEWS[view]
    skin = PAL['skin']
    cloth = OUTFIT[v['outfit']]
    p = {}

    def head(c):
        c.oval(c.w / 2, c.h / 2, c.w / 2 - 4, c.h / 2 - 4, skin)
    p['head'] = (rx * 2 + 8, R * 2 + 8, head)

    def ear(c):
        c.circle(c.w / 2, c.h / 2, c.w / 2 - 4, skin)
        c.circle(c.w / 2, c.h / 2, c.w / 4, light(PAL['cheek'], 0.3), shade=False, ow=2)
    p['ear'] = (R * 0.46, R * 0.46, ear)

    def hair(c):
        hair_picture(c, R, rx)
    p['hair'] = (rx * 2, R * 0.75, hair)

    def eye_white(c):
        c.oval(c.w / 2, c.h / 2, c.w / 2 - 3, c.h / 2 - 3, PAL['white'])
    p['eye'] = (R * 0.34, R * 0.4, eye_white)

    def pupil(c):
        c.circle(c.w / 2, c.h / 2, c.w / 2 - 2, PAL['dark'], shade=False, ow=2)
        c.circle(c.w * 0.36, c.h * 0.34, c.w * 0.16, PAL['white'], outline=False, shade=False)
        c.circle(c.w * 0.62, c.h * 0.62, c.w * 0.07, PAL['white'], outline=False, shade=False)
    p['pupil'] = (R * 0.2, R * 0.2, pupil)

    def lid_closed(c):
        c.oval(c.w / 2, c.h / 2, c.w / 2 - 2, c.h / 2 - 2, skin, outline=False, shade=False)
        c.arc(c.w / 2, c.h * 0.45, c.w * 0.36, c.h * 0.16, 10, 170, PAL['outline'], 5)
    p['lid_closed'] = (R * 0.36, R * 0.42, lid_closed)

    def lid_half(c):
        c.shape('poly', [(0, c.h * 0.52)] + [(c.w / 2 - (c.w / 2) * math.cos(math.radians(a)),
                                             c.h / 2 - (c.h / 2 - 2) * math.sin(math.radians(a)))
                                            for a in range(0, 181, 10)] + [(c.w, c.h * 0.52)],
                skin, outline=False, shade=False)
        c.line([(4, c.h * 0.52), (c.w - 4, c.h * 0.52)], PAL['outline'], 4)
    p['lid_half'] = (R * 0.36, R * 0.42, lid_half)

    def lid_happy(c):
        c.oval(c.w / 2, c.h / 2, c.w / 2 - 2, c.h / 2 - 2, skin, outline=False, shade=False)
        c.arc(c.w / 2, c.h * 0.62, c.w * 0.34, c.h * 0.26, 195, 345, PAL['outline'], 5)
    p['lid_happy'] = (R * 0.36, R * 0.42, lid_happy)

    def brow(c):
        c.line([(c.w * 0.12, c.h * 0.65), (c.w * 0.5, c.h * 0.35), (c.w * 0.88, c.h * 0.6)], PAL['outline'], c.h * 0.42)
        c.line([(c.w * 0.12, c.h * 0.65), (c.w * 0.5, c.h * 0.35), (c.w * 0.88, c.h * 0.6)], PAL['hair'], c.h * 0.26)
    p['brow'] = (R * 0.34, R * 0.12, brow)

    def nose(c):
        # a soft button: a thin, lighter outline and a shine, so it reads as a nose and not a ring
        c.oval(c.w / 2, c.h / 2, c.w / 2 - 2, c.h / 2 - 2, dark(skin, 0.12), shade=False, ow=2,
               ocolor=mix(PAL['outline'], skin, 0.3))
        c.oval(c.w * 0.4, c.h * 0.38, c.w * 0.12, c.h * 0.12, light(skin, 0.6), outline=False, shade=False)
    p['nose'] = (R * 0.14, R * 0.1, nose)

    def cheek(c):
        c.oval(c.w / 2, c.h / 2, c.w / 2 - 1, c.h / 2 - 1, alpha(PAL['cheek'], 150), outline=False, shade=False)
    p['cheek'] = (R * 0.3, R * 0.18, cheek)

    mw, mh = R * 0.5, R * 0.34

    def m_smile(c):
        c.arc(c.w / 2, c.h * 0.2, c.w * 0.34, c.h * 0.45, 20, 160, PAL['outline'], 6)
    p['mouth_smile'] = (mw, mh, m_smile)

    def m_laugh(c):
        pts = [(c.w * 0.16, c.h * 0.2)] + [(c.w / 2 - c.w * 0.34 * math.cos(math.radians(a)),
                                           c.h * 0.2 + c.h * 0.7 * math.sin(math.radians(a))) for a in range(0, 181, 10)]
        c.poly(pts, PAL['red'])
        c.oval(c.w / 2, c.h * 0.72, c.w * 0.16, c.h * 0.12, PAL['pink'], outline=False, shade=False)
    p['mouth_laugh'] = (mw, mh, m_laugh)

    def m_frown(c):
        c.arc(c.w / 2, c.h * 0.85, c.w * 0.3, c.h * 0.45, 200, 340, PAL['outline'], 6)
    p['mouth_frown'] = (mw, mh, m_frown)

    def m_cry(c):
        pts = [(c.w * 0.14, c.h * 0.76), (c.w * 0.3, c.h * 0.24), (c.w * 0.7, c.h * 0.24), (c.w * 0.86, c.h * 0.76),
               (c.w * 0.5, c.h * 0.92)]              # its top clear of the nose while the sobs stretch it
        c.poly(smooth(pts, closed=True), PAL['red'])          # a wailing mouth with round corners
        c.oval(c.w / 2, c.h * 0.74, c.w * 0.16, c.h * 0.1, PAL['pink'], outline=False, shade=False)
    p['mouth_cry'] = (mw, mh, m_cry)

    def m_o(c):
        c.oval(c.w / 2, c.h / 2, c.w * 0.16, c.h * 0.24, PAL['red'])
    p['mouth_o'] = (mw, mh, m_o)

    def m_chew(c):
        pts = [(c.w * (0.25 + 0.5 * i / 4), c.h * (0.5 + (0.08 if i % 2 else -0.04))) for i in range(5)]
        c.line(smooth(pts), PAL['outline'], 6)                # lips pressed in a soft wave
        c.circle(c.w * 0.75, c.h * 0.62, c.w * 0.05, PAL['yellow'], ow=2, shade=False)
    p['mouth_chew'] = (mw, mh, m_chew)

    def tear(c):
        w, h = c.w, c.h
        c.poly(teardrop(w, h, 0.42, 0.56, 0.4), alpha(PAL['water'], 235), ow=2.5)
        c.oval(w * 0.4, h * 0.62, w * 0.1, h * 0.12, PAL['white'], outline=False, shade=False)
    p['tear'] = (R * 0.14, R * 0.2, tear)

    def torso(c):
        w, h = c.w, c.h
        c.oval(w / 2, h / 2, w / 2 - 4, h / 2 - 4, cloth or skin)
        if cloth is None:
            c.circle(w / 2, h * 0.62, w * 0.025, dark(skin, 0.15), outline=False, shade=False)
        elif v['outfit'] == 'sleep':
            for (x, y) in ((0.3, 0.35), (0.62, 0.3), (0.45, 0.62), (0.72, 0.6)):
                c.star(w * x, h * y, w * 0.06, PAL['star'], ow=2)
        else:
            c.rrect(w * 0.26, h * 0.06, w * 0.74, h * 0.4, PAL['white'] if v['outfit'] == 'food' else light(cloth, 0.4), r=30)
            c.circle(w * 0.36, h * 0.5, w * 0.03, PAL['white'], ow=2, shade=False)
            c.circle(w * 0.64, h * 0.5, w * 0.03, PAL['white'], ow=2, shade=False)
    p['torso'] = (R * 1.7, R * 1.5, torso)

    sleeve = 0.15 if v['outfit'] == 'sleep' else 0.2    # lying on the sheet, chubbier arms

    def arm(c):
        w, h = c.w, c.h
        c.rrect(w * sleeve, 4, w * (1 - sleeve), h * 0.8, cloth or skin, r=w * 0.3)
        c.circle(w / 2, h * 0.8, w * 0.36, skin)
    p['arm'] = (R * (0.44 if v['outfit'] == 'sleep' else 0.34), R * 0.95, arm)

    def leg(c):
        w, h = c.w, c.h
        c.rrect(w * 0.18, 4, w * 0.82, h * 0.78, cloth or skin, r=w * 0.3)
        c.oval(w / 2, h * 0.84, w * 0.46, h * 0.14, skin if v['outfit'] != 'sleep' else PAL['pink'])
    p['leg'] = (R * 0.4, R * 0.7, leg)

    if v['outfit'] == 'care':
        def diaper(c, dirty):
            w, h = c.w, c.h
            c.poly([(w * 0.04, h * 0.08), (w * 0.96, h * 0.08), (w * 0.78, h * 0.92), (w * 0.22, h * 0.92)],
                   PAL['white'])
            c.rrect(w * 0.04, h * 0.04, w * 0.96, h * 0.2, PAL['mint'], r=10)
            if dirty:
                for x, y, r in ((0.4, 0.55, 0.12), (0.62, 0.45, 0.08), (0.52, 0.7, 0.07)):
                    c.circle(w * x, h * y, w * r, alpha(PAL['hair'], 200), ow=2, shade=False)
            else:   # the stars of the pack in the panel: the same diaper goes on
                for x, y, col in ((0.36, 0.5, 'yellow'), (0.64, 0.48, 'pink'), (0.5, 0.7, 'blue')):
                    c.star(w * x, h * y, h * 0.09, PAL[col], ow=2)
        p['diaper_dirty'] = (R * 1.3, R * 0.8, lambda c: diaper(c, True))
        p['diaper_clean'] = (R * 1.3, R * 0.8, lambda c: diaper(c, False))
    return p


def hair_picture(c, R, rx):
    """Soft baby hair: a rounded cap over the top of the head ending in a fringe of
    round locks above the brows, a curl and a small lock on top, a lighter shine.

    Laid out in skeleton units around the head (the picture is 2rx wide and 0.75R
    high, its top 0.2R above the head) and scaled to the picture's pixels.
    """
    k = c.w / (2 * rx)
    cx, cy = rx, R * 1.2                          # the head's centre, picture units (y down)
    col = PAL['hair']

    def P(x, y):
        return (x * k, y * k)

    def on_head(a, f=1.0, bumps=0.0):             # a point of the head's edge (angle in degrees, y down)
        g = f + bumps * abs(math.sin(math.radians(a) * 7))
        return (cx + rx * g * math.cos(math.radians(a)), cy + R * g * math.sin(math.radians(a)))

    # the tuft first, so the cap covers its root: a small lock and a curl that turns over
    c.taper([P(cx - R * 0.05, R * 0.3), P(cx - R * 0.1, R * 0.14), P(cx - R * 0.19, R * 0.08)],
            R * 0.11 * k, R * 0.07 * k, col)
    c.taper([P(cx + R * 0.01, R * 0.32), P(cx + R * 0.0, R * 0.13), P(cx + R * 0.07, R * 0.04),
             P(cx + R * 0.15, R * 0.06), P(cx + R * 0.17, R * 0.1)], R * 0.13 * k, R * 0.08 * k, col)

    # the cap: the head's top, a little fuller and gently waved, down to the temples
    side = 35                                     # degrees above the horizontal where the cap ends
    top = [on_head(a, 1.03, 0.012) for a in range(180 + side, 361 - side, 3)]
    # the fringe from right to left: heights above the head's centre (in R) of the notches
    # between the locks and of each lock's lowest point. Swept to the right; the lock left of
    # the middle stays short so the forehead keeps room for the care scene's sore.
    notches = [0.7, 0.78, 0.8, 0.76]
    tips = [0.55, 0.6, 0.64, 0.73, 0.52]
    n = len(tips)
    x_r, x_l = top[-1][0], top[0][0]
    cusps = [top[-1]] + [(x_r + (x_l - x_r) * (i + 1) / n, cy - R * h) for i, h in enumerate(notches)] + [top[0]]
    fringe = []
    for i, ((ax, ay), (bx, by)) in enumerate(zip(cusps, cusps[1:])):
        w = bx - ax                               # negative: the fringe runs right to left
        low = max(ay, by)
        d = cy - R * tips[i] - low
        c1 = (ax + w * 0.05, low + d * 1.3)
        c2 = (bx - w * 0.3, low + d * 1.3)
        if i == 0:                                # the end locks leave the cap's edge without a corner
            c1 = (ax + rx * 0.06, ay + R * 0.12)
        if i == n - 1:
            c2 = (bx - rx * 0.06, by + R * 0.12)
        for t in [j / 10 for j in range(1, 11)]:  # a round-bottomed lock
            u = 1 - t
            fringe.append((u ** 3 * ax + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t ** 3 * bx,
                           u ** 3 * ay + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t ** 3 * by))
    c.poly([P(*q) for q in top + fringe], col)

    # the lines between the locks, and the shine towards the top left
    for x, y in cusps[1:-1]:
        c.line([P(x, y), P(x + R * 0.02, y - R * 0.05), P(x + R * 0.06, y - R * 0.08)], dark(col, 0.3), 2.2)
    shine = light(col, 0.35)
    c.line([P(*on_head(a, 0.92)) for a in range(236, 256, 2)], shine, R * 0.045 * k)
    c.circle(*P(*on_head(263, 0.93)), R * 0.024 * k, shine, outline=False, shade=False)


# slots: (slot, bone, setup attachment, {attachment: (part picture, world centre offset from bone)})
def slots(view, pos, R, rx):
    v = VIEWS[view]
    hx, hy = v['head']
    bx, by = v['body']
    mouths = ['mouth_smile', 'mouth_laugh', 'mouth_frown', 'mouth_cry', 'mouth_o', 'mouth_chew']

    def at(bone, wx, wy):  # an attachment centred at world (wx, wy)
        return (wx - pos[bone][0], wy - pos[bone][1])
    brow_y = hy + R * 0.36  # above the eyes, wherever the spot tables put the brow bones
    s = [
        ('left_leg', 'left_leg', 'leg', {'leg': ('leg', (0, -R * 0.3))}),
        ('right_leg', 'right_leg', 'leg', {'leg': ('leg', (0, -R * 0.3))}),
        ('torso', 'body', 'torso', {'torso': ('torso', at('body', bx, by + R * 0.15))}),
    ]
    if v['outfit'] == 'care':
        d = at('body', bx, by - R * 0.05)   # over the hips, where the scene's diaper spot and smell flowers sit
        s.append(('diaper', 'body', 'diaper_dirty', {'diaper_dirty': ('diaper_dirty', d),
                                                    'diaper_clean': ('diaper_clean', d)}))
    s += [
        ('left_arm', 'left_arm', 'arm', {'arm': ('arm', (0, -R * 0.38))}),
        ('right_arm', 'right_arm', 'arm', {'arm': ('arm', (0, -R * 0.38))}),
        ('left_ear', 'left_ear', 'ear', {'ear': ('ear', at('left_ear', hx - rx * 0.96, hy + R * 0.05))}),
        ('right_ear', 'right_ear', 'ear', {'ear': ('ear', at('right_ear', hx + rx * 0.96, hy + R * 0.05))}),
        ('head', 'head', 'head', {'head': ('head', at('head', hx, hy))}),
        ('left_cheek', 'left_cheek', 'cheek', {'cheek': ('cheek', (0, 0))}),
        ('right_cheek', 'right_cheek', 'cheek', {'cheek': ('cheek', (0, 0))}),
        ('left_eye', 'left_eye', 'eye', {'eye': ('eye', (0, 0))}),
        ('right_eye', 'right_eye', 'eye', {'eye': ('eye', (0, 0))}),
        ('left_pupil', 'left_pupil', 'pupil', {'pupil': ('pupil', (0, 0))}),
        ('right_pupil', 'right_pupil', 'pupil', {'pupil': ('pupil', (0, 0))}),
        ('left_lid', 'left_eye', None, {k: (k, (0, 0)) for k in ('lid_closed', 'lid_half', 'lid_happy')}),
        ('right_lid', 'right_eye', None, {k: (k, (0, 0)) for k in ('lid_closed', 'lid_half', 'lid_happy')}),
        ('left_brow', 'left_eyebro', 'brow', {'brow': ('brow', at('left_eyebro', pos['left_eye'][0], brow_y))}),
        ('right_brow', 'right_eyebro', 'brow', {'brow': ('brow', at('right_eyebro', pos['right_eye'][0], brow_y))}),
        ('nose', 'Untitled-1dd', 'nose', {'nose': ('nose', at('Untitled-1dd', hx, hy - R * 0.2))}),
        ('mouth', 'mouth', 'mouth_smile', {m: (m, (0, 0)) for m in mouths}),
        ('hair', 'hair1', 'hair', {'hair': ('hair', at('hair1', hx, hy + R * 1.2 - R * 0.375))}),
        ('left_tear', 'left_tear', None, {'tear': ('tear', (0, 0))}),
        ('right_tear', 'right_tear', None, {'tear': ('tear', (0, 0))}),
    ]
    covered = v.get('covered', ())
    return [slot for slot in s if slot[0] not in covered]


# ---------------------------------------------------------------------------
# animations

class Anim:
    """Collects timelines of one animation in the skeleton JSON form."""

    def __init__(self):
        self.bones, self.slots = {}, {}

    def key(self, bone, kind, keys):
        """Sets the bone's timeline of this kind; a later call replaces an earlier one."""
        tl = self.bones.setdefault(bone, {})[kind] = []
        for k in keys:
            t, vals = k[0], k[1:]
            e = {'time': round(t, 3)}
            if kind == 'rotate':
                e['angle'] = round(vals[0], 2)
            else:
                e['x'] = round(vals[0], 2); e['y'] = round(vals[1], 2)
            e['curve'] = 0.25; e['c2'] = 0; e['c3'] = 0.75; e['c4'] = 1  # ease in and out
            tl.append(e)
        tl[-1].pop('curve', None); tl[-1].pop('c2', None); tl[-1].pop('c3', None); tl[-1].pop('c4', None)

    def rot(self, bone, keys):
        self.key(bone, 'rotate', keys)

    def move(self, bone, keys):
        self.key(bone, 'translate', keys)

    def scale(self, bone, keys):
        self.key(bone, 'scale', keys)

    def attach(self, slot, keys):
        self.slots.setdefault(slot, {})['attachment'] = [{'time': round(t, 3), 'name': n} for t, n in keys]

    def color(self, slot, keys):
        tl = [{'time': round(t, 3), 'color': c} for t, c in keys]
        self.slots.setdefault(slot, {})['color'] = tl

    def json(self):
        d = {}
        if self.slots:
            d['slots'] = self.slots
        if self.bones:
            d['bones'] = self.bones
        return d


def wave(T, n, amp, phase=0.0):
    """n+1 keys of a sine over T seconds (ends where it starts, so it loops)."""
    return [(T * i / n, amp * math.sin(2 * math.pi * i / n + phase)) for i in range(n + 1)]


def face(a, T, mouth, brows=0.0, lids=None, cheeks=False):
    """A held expression. brows > 0 tilts the brows' inner ends up by that many degrees
    (sad, crying); brows < 0 lifts them level (happy, surprised, thinking)."""
    a.attach('mouth', [(0, mouth), (T, mouth)])
    tilt, lift = max(brows, 0.0), max(-brows, 0.0) * 1.2
    for b, sign in (('left_eyebro', 1), ('right_eyebro', -1)):
        a.rot(b, [(0, sign * tilt), (T, sign * tilt)])
        if lift:
            a.move(b, [(0, 0, lift), (T, 0, lift)])
    for s in ('left_lid', 'right_lid'):
        a.attach(s, [(0, lids), (T, lids)])
    a.color('left_tear', [(0, 'ffffff00'), (T, 'ffffff00')])
    a.color('right_tear', [(0, 'ffffff00'), (T, 'ffffff00')])
    if cheeks:
        for b in ('left_cheek', 'right_cheek'):
            a.scale(b, [(0, 1, 1), (T / 2, 1.25, 1.25), (T, 1, 1)])


def blink(a, t0, lidrest=None):
    for s in ('left_lid', 'right_lid'):
        a.attach(s, [(0, lidrest), (t0, 'lid_half'), (t0 + 0.08, 'lid_closed'), (t0 + 0.2, 'lid_half'),
                     (t0 + 0.28, lidrest)])


def bob(a, T, amp=3.0, breathe=0.02):
    a.rot('head', [(t, v) for t, v in wave(T, 4, amp)])
    a.scale('body', [(0, 1, 1), (T / 2, 1, 1 + breathe), (T, 1, 1)])


def eye_roll(a, T, r, start=0.3):
    n = 8
    keys = [(start + (T - 2 * start) * i / n, r * math.cos(math.pi / 2 + 2 * math.pi * i / n),
             r * math.sin(math.pi / 2 + 2 * math.pi * i / n)) for i in range(n + 1)]
    for b in ('left_pupil', 'right_pupil'):
        a.move(b, [(0, 0, 0)] + keys + [(T, 0, 0)])


def arms(a, T, lift, n=4):
    a.rot('left_arm', [(t, -abs(v)) for t, v in wave(T, n * 2, lift)])
    a.rot('right_arm', [(t, abs(v)) for t, v in wave(T, n * 2, lift)])


def clap(a, T, R, claps=4):
    keys_l, keys_r = [], []
    for i in range(claps * 2 + 1):
        t = T * i / (claps * 2)
        inward = (i % 2 == 1)
        keys_l.append((t, -62 if inward else -20))
        keys_r.append((t, 62 if inward else 20))
    a.rot('left_arm', keys_l); a.rot('right_arm', keys_r)


def tears(a, T, R):
    for s, b in (('left_tear', 'left_tear'), ('right_tear', 'right_tear')):
        a.attach(s, [(0, 'tear')])
        ck, mk = [], []
        for k in range(3):
            t0 = T * k / 3
            ck += [(t0, 'ffffffff'), (t0 + T / 3 - 0.02, 'ffffff20')]
            mk += [(t0, 0, 0), (t0 + T / 3 - 0.02, 0, -R * 0.45)]
        a.color(s, ck + [(T, 'ffffffff')])
        a.move(b, mk + [(T, 0, 0)])


def build_anim(name, R, outfit, length=None):
    """The animation library: what each named mood looks like. `length` sets the
    seconds of the moods of the common length and of the eye rolls."""
    a = Anim()
    diaper = None
    if '(dirty dyper)' in name:
        diaper = 'diaper_dirty'
    elif '(without dyper)' in name:
        diaper = None
    elif outfit == 'care':
        diaper = 'diaper_clean'
    base = name.replace('_(dirty dyper)', '').replace('_(without dyper)', '').replace(' ani', '_ani')
    base = base.replace('Sad idle_eyeblink', 'Sad_idle_eyeblink').replace('Sad idle', 'Sad_idle_2')
    base = base.replace('Sad_idle 2', 'Sad_idle_2').replace('crying_ani_ani', 'crying_ani')
    T = length or 2.0
    if base == 'happy_idle':
        face(a, T, 'mouth_smile'); bob(a, T)
    elif base == 'happy_idle_eyeblink':
        face(a, T, 'mouth_smile'); bob(a, T); blink(a, 0.9)
    elif base == 'Sad_idle_2':
        face(a, T, 'mouth_frown', brows=14, lids='lid_half'); bob(a, T, amp=2, breathe=0.01)
        a.rot('head', [(0, -4), (T / 2, -7), (T, -4)])
    elif base == 'Sad_idle_eyeblink':
        face(a, T, 'mouth_frown', brows=14); bob(a, T, amp=2, breathe=0.01); blink(a, min(1.0, T / 2))
    elif base.startswith('eyeball_rotation'):
        T = length or 2.6
        mood = {'eyeball_rotation_oopps': ('mouth_o', -8), 'eyeball_rotation_sad': ('mouth_frown', 14),
                'eyeball_rotation_happy': ('mouth_smile', -4)}[base]
        face(a, T, mood[0], brows=mood[1]); eye_roll(a, T, R * 0.055)
        a.rot('head', [(0, 0), (T * 0.3, 6), (T * 0.7, -6), (T, 0)])
    elif base == 'crying_ani':
        T = 1.2
        face(a, T, 'mouth_cry', brows=18, lids='lid_closed'); tears(a, T, R)
        for s in ('left_lid', 'right_lid'):
            a.attach(s, [(0, 'lid_closed')])
        a.rot('head', [(t, v) for t, v in wave(T, 6, 5)])
        a.scale('mouth', [(0, 1, 1), (T / 4, 1.1, 1.2), (T / 2, 1, 1), (3 * T / 4, 1.1, 1.2), (T, 1, 1)])
        arms(a, T, 25, n=2)
    elif base in ('final_happy', 'final_happy_eyeblink'):
        face(a, T, 'mouth_laugh', brows=-8, lids='lid_happy' if base == 'final_happy' else None, cheeks=True)
        arms(a, T, 70, n=2); bob(a, T, amp=5, breathe=0.03)
        a.move('head', [(0, 0, 0), (T / 4, 0, R * 0.06), (T / 2, 0, 0), (3 * T / 4, 0, R * 0.06), (T, 0, 0)])
        if base == 'final_happy_eyeblink':
            blink(a, 1.2)
    elif base == 'final_extra_smile':
        face(a, T, 'mouth_laugh', brows=-10, lids='lid_happy', cheeks=True)
        a.rot('head', [(0, 0), (T / 2, 9), (T, 0)])
        a.scale('mouth', [(0, 1, 1), (T / 2, 1.2, 1.2), (T, 1, 1)])
    elif base == 'clapping_ani':
        face(a, T, 'mouth_laugh', brows=-6, cheeks=True); clap(a, T, R); bob(a, T, amp=3)
    elif base == 'said_no':
        face(a, T, 'mouth_frown', brows=12)
        a.rot('head', [(0, 0), (0.25, 14), (0.55, -14), (0.85, 14), (1.15, -14), (1.45, 10), (1.7, 0), (T, 0)])
        for b in ('left_pupil', 'right_pupil'):
            a.move(b, [(0, 0, 0), (0.25, -R * 0.04, 0), (0.55, R * 0.04, 0), (0.85, -R * 0.04, 0),
                       (1.15, R * 0.04, 0), (1.7, 0, 0), (T, 0, 0)])
    elif base == 'Thinking':
        T = 3.0
        face(a, T, 'mouth_o', brows=-10)
        a.rot('head', [(0, 0), (0.5, 10), (2.5, 10), (T, 0)])
        for b in ('left_pupil', 'right_pupil'):
            a.move(b, [(0, 0, 0), (0.5, -R * 0.05, R * 0.05), (2.5, -R * 0.05, R * 0.05), (T, 0, 0)])
        a.rot('right_arm', [(0, 0), (0.6, 120), (2.4, 120), (T, 0)])
        blink(a, 1.6)
    elif base == 'drop dwon process':
        T = 1.5
        face(a, T, 'mouth_o', brows=-12)
        a.move('root', [(0, 0, R * 3.5), (0.6, 0, 0), (0.8, 0, R * 0.25), (1.0, 0, 0), (T, 0, 0)])
        a.scale('body', [(0, 1, 1), (0.6, 1.1, 0.9), (0.75, 0.97, 1.04), (1.0, 1, 1), (T, 1, 1)])
        arms(a, T, 60, n=1)
    elif base == 'eating':
        T = 2.5
        face(a, T, 'mouth_smile', lids='lid_happy', cheeks=True)
        a.attach('mouth', [(i * 0.25, 'mouth_chew' if i % 2 == 0 else 'mouth_o') for i in range(10)] + [(T, 'mouth_smile')])
        a.move('head', [(i * 0.25, 0, -R * 0.03 if i % 2 else 0) for i in range(11)])
    elif base == 'milk_drink':
        T = 2.5
        face(a, T, 'mouth_o', lids='lid_happy')  # content, eyes squeezed while it sucks
        for b in ('left_cheek', 'right_cheek'):
            a.scale(b, [(i * 0.25, 1.3 if i % 2 else 1.0, 1.3 if i % 2 else 1.0) for i in range(11)])
        a.scale('mouth', [(i * 0.25, 0.8 if i % 2 else 1.0, 0.8 if i % 2 else 1.0) for i in range(11)])
        a.rot('head', [(0, 0), (0.5, 6), (2.0, 6), (T, 0)])
    elif base == 'sleeping_step_1':
        face(a, T, 'mouth_o')
        for s in ('left_lid', 'right_lid'):
            a.attach(s, [(0, None), (0.5, 'lid_half'), (1.0, 'lid_closed'), (1.2, 'lid_half'), (1.5, 'lid_closed')])
        a.scale('mouth', [(0, 1, 1), (0.5, 1.3, 1.6), (1.2, 1, 1), (T, 0.7, 0.7)])
        a.rot('head', [(0, 0), (T, -12)])
        arms(a, T, 30, n=1)
    elif base == 'sleeping':
        T = 3.0
        face(a, T, 'mouth_o', lids='lid_closed')
        a.rot('head', [(0, -12), (T / 2, -9), (T, -12)])
        a.scale('body', [(0, 1, 1), (T / 2, 1.02, 1.04), (T, 1, 1)])
        a.scale('mouth', [(0, 0.7, 0.7), (T / 2, 0.9, 1.0), (T, 0.7, 0.7)])
    else:
        raise ValueError('no recipe for animation ' + name)
    if outfit == 'care':
        a.attach('diaper', [(0, diaper)])
    return a.json()


# ---------------------------------------------------------------------------
# packing, writing

def pack(parts, scale):
    """Shelf packing; returns page size and {name: (x, y, w, h)} in page pixels."""
    items = sorted(parts.items(), key=lambda kv: -kv[1][1])
    width = 1024
    x = y = 2; shelf = 0; rects = {}
    for name, (w, h, _) in items:
        pw, ph = int(math.ceil(w * scale)), int(math.ceil(h * scale))
        if x + pw + 2 > width:
            x = 2; y += shelf + 2; shelf = 0
        rects[name] = (x, y, pw, ph)
        x += pw + 2; shelf = max(shelf, ph)
    height = 1
    while height < y + shelf + 2:
        height *= 2
    return (width, height), rects


def write_rig(out, name, bones, slot_list, parts, anims, scale=TEX_SCALE, reduce=Image.LANCZOS):
    (pw, ph), rects = pack(parts, scale)
    page = Image.new('RGBA', (pw, ph), (0, 0, 0, 0))
    for pname, (w, h, draw) in parts.items():
        x, y, rw, rh = rects[pname]
        c = Canvas(rw, rh, reduce=reduce)
        draw(c)
        page.alpha_composite(c.final(), (x, y))
    save_png(page, os.path.join(out, name + '.png'))
    lines = ['', name + '.png', 'size: %d, %d' % (pw, ph), 'format: RGBA8888', 'filter: Linear, Linear',
             'repeat: none']
    for pname in sorted(rects):
        x, y, rw, rh = rects[pname]
        lines += [pname, '  rotate: false', '  xy: %d, %d' % (x, y), '  size: %d, %d' % (rw, rh),
                  '  orig: %d, %d' % (rw, rh), '  offset: 0, 0', '  index: -1']
    with open(os.path.join(out, name + '.atlas'), 'w') as f:
        f.write('\n'.join(lines) + '\n')
    skin = {}
    slots_json = []
    for slot, bone, setup, atts in slot_list:
        sj = {'name': slot, 'bone': bone}
        if setup:
            sj['attachment'] = setup
        slots_json.append(sj)
        skin[slot] = {}
        for aname, (pname, (ox, oy)) in atts.items():
            w, h, _ = parts[pname]
            skin[slot][aname] = {'name': pname, 'x': round(ox, 2), 'y': round(oy, 2),
                                 'width': round(w, 2), 'height': round(h, 2)}
    doc = {'skeleton': {'spine': '3.8.99', 'images': './', 'width': 0, 'height': 0},
           'bones': bones, 'slots': slots_json, 'skins': [{'name': 'default', 'attachments': skin}],
           'animations': anims}
    with open(os.path.join(out, name + '.json'), 'w') as f:
        json.dump(doc, f, indent=1, sort_keys=False)


def make_baby(out, args):
    view = args['view']
    pos, R, rx = layout(view)
    bones = []
    for b in BONE_ORDER:
        par = PARENT[b]
        bj = {'name': b}
        if par:
            bj['parent'] = par
            bj['x'] = round(pos[b][0] - pos[par][0], 2)
            bj['y'] = round(pos[b][1] - pos[par][1], 2)
        if b == 'body' and VIEWS[view].get('lie'):
            bj['rotation'] = VIEWS[view]['lie']   # the whole baby turns about its body
        bones.append(bj)
    slot_list = slots(view, pos, R, rx)
    shown = {pic for _, _, _, atts in slot_list for pic, _ in atts.values()}
    parts = {k: p for k, p in part_pictures(view, R, rx).items() if k in shown}   # none of the covered
    lengths = VIEWS[view].get('lengths', {})
    anims = {n: build_anim(n, R, VIEWS[view]['outfit'], lengths.get(n)) for n in VIEWS[view]['anims']}
    # the baby's parts overlap on equal colours (lids on skin): reduced without edge halos
    write_rig(out, view, bones, slot_list, parts, anims, reduce=Image.BOX)


# ---------------------------------------------------------------------------
# carousels: a bar with a hook, a turning hub and four hanging toys

HANGER_TOYS = {
    1: ('star', PAL['yellow']), 2: ('moon', PAL['lilac']), 3: ('heart', PAL['pink']),
    4: ('ball', PAL['mint']), 5: ('cloud', PAL['blue']),
}
# The sleeping scene hangs carousel N with its root at this height (design units);
# each rig lifts its toys so that they all turn at HANGER_TOY_Y, clear of the baby's head.
HANGER_ROOT_Y = {1: 437, 2: 514, 3: 575, 4: 537, 5: 492}
HANGER_TOY_Y = 540


def make_hanger(out, args):
    n = args['n']
    kind, col = HANGER_TOYS[n]
    arm_r = 150
    lift = HANGER_TOY_Y - HANGER_ROOT_Y[n]
    bones = [{'name': 'root'}, {'name': 'hub', 'parent': 'root', 'x': 0, 'y': 120 + lift}]
    slot_list = [('rod', 'root', 'rod', {'rod': ('rod', (0, 190 + lift))}),
                 ('hub', 'hub', 'hub', {'hub': ('hub', (0, 0))})]
    anim = Anim()
    T = 4.0
    for i in range(4):
        b = 'toy_%d' % (i + 1)
        ph = 2 * math.pi * i / 4
        bones.append({'name': b, 'parent': 'hub', 'x': round(arm_r * math.cos(ph), 2), 'y': -80})
        slot_list.append(('string_%d' % (i + 1), b, 'string', {'string': ('string', (0, 40))}))
        slot_list.append((b, b, 'toy', {'toy': ('toy', (0, -40))}))
        keys = []
        for k in range(17):
            a = ph + 2 * math.pi * k / 16
            keys.append((T * k / 16, arm_r * math.cos(a) - arm_r * math.cos(ph), 14 * math.sin(a)))
        anim.move(b, keys)
        anim.rot(b, [(t, v) for t, v in wave(T, 8, 8, phase=ph)])
    anim.scale('hub', [(0, 1, 1), (T / 2, 0.9, 1), (T, 1, 1)])
    parts = {}

    def rod(c):
        c.rrect(c.w * 0.44, 0, c.w * 0.56, c.h * 0.8, PAL['wood'], r=8)
        c.arc(c.w * 0.5, c.h * 0.12, c.w * 0.12, c.h * 0.1, 180, 400, PAL['outline'], 5)
    parts['rod'] = (80, 160, rod)

    def hub(c):
        c.oval(c.w / 2, c.h / 2, c.w / 2 - 4, c.h / 2 - 4, col)
        c.oval(c.w / 2, c.h * 0.45, c.w * 0.3, c.h * 0.18, light(col, 0.5), outline=False, shade=False)
    parts['hub'] = (360, 60, hub)

    def string(c):
        c.line([(c.w / 2, 0), (c.w / 2, c.h)], PAL['outline'], 3)
    parts['string'] = (12, 80, string)

    def toy(c):
        w, h = c.w, c.h
        if kind == 'star':
            c.star(w / 2, h / 2, w * 0.46, col)
        elif kind == 'moon':
            from common import crescent
            crescent(c, w / 2, h / 2, w * 0.44, col)
        elif kind == 'heart':
            c.heart(w / 2, h * 0.5, w * 0.44, col)
        elif kind == 'ball':
            c.circle(w / 2, h / 2, w * 0.44, col, gloss=True)
            c.arc(w / 2, h / 2, w * 0.44, w * 0.15, 0, 180, PAL['white'], 6)
        else:
            from common import cloud
            cloud(c, 4, h * 0.2, w - 4, h * 0.85, col)
    parts['toy'] = (80, 80, toy)
    write_rig(out, 'hanger_%d' % n, bones, slot_list, parts, {'hanger_%d' % n: anim.json()})


for _view in VIEWS:
    _deps = [src('rigs', VIEWS[_view]['spots'])] if VIEWS[_view]['spots'] else []
    job('rig ' + _view, [_view + e for e in ('.json', '.atlas', '.png')], make_baby, {'view': _view},
        sources=_deps + [src('sizes.json')], cost=6)
for _n in range(1, 6):
    job('rig hanger_%d' % _n, ['hanger_%d%s' % (_n, e) for e in ('.json', '.atlas', '.png')], make_hanger,
        {'n': _n}, cost=2)
