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

from PIL import Image, ImageChops, ImageDraw

from look import PAL, Canvas, alpha, dark, light, mix, save_png, smooth, teardrop
from registry import job, load_json, src

TEX_SCALE = 0.5

# Per view: the spot table that fits its bones (or None), the head (centre, radius),
# the outfit and the animations. Positions are skeleton units, y up.
VIEWS = {
    # In the tub: the head low enough that its hair stays on screen, the hands on the rim.
    'bath view': dict(spots='bath_spots.json', head=(46, 680), R=300, body=(46, 230), outfit='bath',
                      arms_out=45, bounce=0.01,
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
        'left_arm': (bx - R * 0.56, by + R * 0.55), 'right_arm': (bx + R * 0.56, by + R * 0.55),
        'left_leg': (bx - R * 0.3, by - R * 0.5), 'right_leg': (bx + R * 0.3, by - R * 0.5),
    }
    if v['spots']:
        for bone, p in fit_bones(load_json('rigs', v['spots'])).items():
            pos[bone] = p
    pos['left_pupil'] = pos['left_eye']; pos['right_pupil'] = pos['right_eye']
    pos['left_tear'] = (pos['left_eye'][0] - R * 0.04, pos['left_eye'][1] - R * 0.1)
    pos['right_tear'] = (pos['right_eye'][0] + R * 0.04, pos['right_eye'][1] - R * 0.1)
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
MOUTH_IN = mix(PAL['red'], PAL['outline'], 0.45)     # the inside of an open mouth
TONGUE = PAL['pink']
TEAR = alpha(PAL['water'], 235)

# The arm of the left side in its bone's space (units of R, y up, the shoulder at the
# origin): the elbow out to the side, the forearm coming back in front of the tummy.
ARM = dict(elbow=(-0.2, -0.42), wrist=(-0.04, -0.68), hand=(0.03, -0.8), box=(-0.46, 0.33, 0.3, -1.06))
# The torso's picture around the body bone (left, right, top, bottom in R).
TORSO_BOX = (-0.88, 0.88, 0.92, -0.64)
# The left leg from the hip (origin) down, the foot turned a little outward.
LEG = dict(knee=(-0.03, -0.3), ankle=(-0.02, -0.5), foot=(-0.07, -0.565), box=(-0.3, 0.25, 0.28, -0.67))


def framed(c, box, R, flip=False):
    """Maps (x, y) in units of R, y up, inside `box` (left, right, top, bottom) to the
    picture's pixels; `flip` mirrors left and right (the other arm or leg)."""
    x0, x1, y1, y0 = box

    def P(x, y):
        u = (x - x0) / (x1 - x0)
        return ((1 - u) * c.w if flip else u * c.w, (y1 - y) / (y1 - y0) * c.h)
    return P, c.w / (x1 - x0)                         # and picture pixels per unit of R


def head_outline(cx, cy, rx, ry, n=72):
    """A toddler's head: round on top, the cheeks a little fuller below (y down)."""
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        low = max(0.0, math.sin(a))
        pts.append((cx + rx * math.cos(a) * (1 + 0.025 * low), cy + ry * math.sin(a) * (1 + 0.045 * low)))
    return pts


def inside(c, pts, draw):
    """Runs draw(layer) on a clear layer and keeps of it only what lies inside the
    polygon `pts`: a tongue and teeth that stay within the mouth."""
    layer = Canvas(c.w, c.h, ss=c.s)
    draw(layer)
    m = Image.new('L', c.img.size, 0)
    ImageDraw.Draw(m).polygon([(x * c.s, y * c.s) for x, y in pts], fill=255)
    layer.img.putalpha(ImageChops.multiply(layer.img.getchannel('A'), m))
    c.img.alpha_composite(layer.img)


def hand_drawing(c, P, k, hand, wrist, skin, flip):
    """A chubby hand with four fingertips and a thumb, the thumb towards the tummy."""
    hx, hy = hand
    for f in (-0.1, -0.035, 0.035, 0.1):                            # fingertips along the bottom
        c.circle(*P(hx + f, hy - 0.13 + abs(f) * 0.45), 0.062 * k, skin, shade=False, ow=2.5)
    c.oval(*P(hx, hy), 0.16 * k, 0.145 * k, skin, shade=False)
    c.taper([P(hx + 0.08, hy + 0.03), P(hx + 0.17, hy - 0.01), P(hx + 0.2, hy - 0.08)],
            0.1 * k, 0.08 * k, skin, shade=False)                      # the thumb, towards the tummy
    for f in (-0.068, 0.0, 0.068):                                 # the lines between the fingers
        x = hx + f
        c.line([P(x, hy - 0.07), P(x, hy - 0.14)], mix(PAL['outline'], skin, 0.3), 2.2)
    del wrist, flip


def part_pictures(view, R, rx):
    """name -> (width, height, draw function) in skeleton units."""
    v = VIEWS[view]
    skin = PAL['skin']
    cloth = OUTFIT[v['outfit']]
    line = PAL['outline']
    p = {}

    def head(c):                            # the head's centre R + 8 below the picture's top
        sp = c.h / (R * 2.09 + 16)
        c.poly(head_outline(c.w / 2, (R + 8) * sp, rx * sp, R * sp), skin)
    p['head'] = (rx * 2.05 + 16, R * 2.09 + 16, head)

    def ear(c):
        c.circle(c.w / 2, c.h / 2, c.w / 2 - 4, skin)
        c.arc(c.w * 0.52, c.h / 2, c.w * 0.22, c.h * 0.26, 110, 290, mix(line, PAL['cheek'], 0.3), 3)
        c.oval(c.w * 0.54, c.h / 2, c.w * 0.14, c.h * 0.18, light(PAL['cheek'], 0.35), outline=False, shade=False)
    p['ear'] = (R * 0.46, R * 0.46, ear)

    def hair(c):
        hair_picture(c, R, rx)
    p['hair'] = (rx * 2.1, R * 0.65, hair)

    def eye_white(c):
        c.oval(c.w / 2, c.h / 2, c.w / 2 - 3, c.h / 2 - 3, PAL['white'], ow=4)
    p['eye'] = (R * 0.34, R * 0.4, eye_white)

    def pupil(c):
        c.circle(c.w / 2, c.h / 2, c.w / 2 - 2, mix(PAL['dark'], PAL['hair'], 0.25), shade=False, ow=2)
        c.circle(c.w / 2, c.h / 2, c.w * 0.3, PAL['dark'], outline=False, shade=False)
        c.circle(c.w * 0.35, c.h * 0.33, c.w * 0.19, PAL['white'], outline=False, shade=False)
        c.circle(c.w * 0.66, c.h * 0.66, c.w * 0.09, PAL['white'], outline=False, shade=False)
    p['pupil'] = (R * 0.22, R * 0.22, pupil)

    lw, lh = R * 0.6, R * 0.5              # lids are larger than the eye: creases reach past it

    def lid_size(c):                        # the eye's half width and height in lid pixels
        return c.w * 0.185 / 0.6, c.h * 0.2 / 0.5

    def lid_base(c):
        ex, ey = lid_size(c)
        c.oval(c.w / 2, c.h / 2, ex + 2, ey + 2, skin, outline=False, shade=False)
        return ex, ey

    def lid_closed(c):                      # asleep: a soft, relaxed curve with two lashes
        ex, ey = lid_base(c)
        cx, cy = c.w / 2, c.h * 0.5
        c.arc(cx, cy, ex * 0.72, ey * 0.32, 15, 165, line, 5)
        for a in (30, 55):
            x = cx + ex * 0.72 * math.cos(math.radians(a)); y = cy + ey * 0.32 * math.sin(math.radians(a))
            c.line([(x, y), (x + ex * 0.12, y + ey * 0.22)], line, 3)
    p['lid_closed'] = (lw, lh, lid_closed)

    def lid_half(c):                        # half way through a blink
        ex, ey = lid_size(c)
        cx, cy = c.w / 2, c.h / 2
        top = [(cx - (ex + 2) * math.cos(math.radians(a)), cy - (ey + 2) * math.sin(math.radians(a)))
               for a in range(0, 181, 10)]
        c.poly([(cx - ex - 2, cy + ey * 0.05)] + top + [(cx + ex + 2, cy + ey * 0.05)], skin, outline=False,
               shade=False)
        c.line([(cx - ex * 0.95, cy + ey * 0.05), (cx + ex * 0.95, cy + ey * 0.05)], line, 4.5)
    p['lid_half'] = (lw, lh, lid_half)

    def lid_happy(c):                       # laughing: eyes squeezed to upward arcs
        ex, ey = lid_base(c)
        c.arc(c.w / 2, c.h * 0.6, ex * 0.78, ey * 0.62, 200, 340, line, 6.5)
    p['lid_happy'] = (lw, lh, lid_happy)

    def lid_cry(c, flip):                   # crying: squeezed shut, pressed down, creased
        ex, ey = lid_base(c)
        s = -1 if flip else 1               # s = 1: the left eye, its inner end on the right
        cx, cy = c.w / 2, c.h * 0.5
        pts = [(cx - s * ex * 0.78, cy - ey * 0.02), (cx - s * ex * 0.3, cy + ey * 0.26),
               (cx + s * ex * 0.25, cy + ey * 0.22), (cx + s * ex * 0.72, cy - ey * 0.2)]
        c.line(smooth(pts), line, 6.5)
        for dy, ln in ((-0.3, 0.34), (0.1, 0.3)):   # creases fanning out at the outer corner
            x0, y0 = cx - s * ex * 0.92, cy + ey * dy * 0.5
            c.line([(x0, y0), (x0 - s * ex * ln * 0.7, y0 + ey * dy * 0.9)], line, 3.5)
        c.arc(cx, cy + ey * 0.62, ex * 0.42, ey * 0.14, 200, 340, mix(line, skin, 0.3), 3)
    p['lid_cry_l'] = (lw, lh, lambda c: lid_cry(c, False))
    p['lid_cry_r'] = (lw, lh, lambda c: lid_cry(c, True))

    bw, bh = R * 0.4, R * 0.3

    def brow(c, inner, arch, flip):
        """A soft brow: `inner` lifts its end towards the nose, `arch` bows its middle
        (both in fifths of R), all inside the picture however far it is lifted."""
        u = c.h / 0.3                       # picture pixels per R
        s = -1 if flip else 1
        ox, ix = c.w / 2 - s * 0.144 * u, c.w / 2 + s * 0.144 * u
        base = 0.174 * u
        pts = [(ox, base + 0.012 * u), ((ox + ix) / 2, base - (arch + inner * 0.4) * 0.2 * u),
               (ix, base - inner * 0.2 * u)]
        c.line(smooth(pts), line, 0.06 * u)
        c.line(smooth(pts), PAL['hair'], 0.032 * u)
    p['brow'] = (bw, bh, lambda c: brow(c, 0.1, 0.22, False))
    p['brow_sad_l'] = (bw, bh, lambda c: brow(c, 0.42, 0.05, False))
    p['brow_sad_r'] = (bw, bh, lambda c: brow(c, 0.42, 0.05, True))
    p['brow_cry_l'] = (bw, bh, lambda c: brow(c, 0.6, -0.04, False))
    p['brow_cry_r'] = (bw, bh, lambda c: brow(c, 0.6, -0.04, True))

    def nose(c):
        # a soft button: a thin, lighter outline and a shine, so it reads as a nose and not a ring
        c.oval(c.w / 2, c.h / 2, c.w / 2 - 2, c.h / 2 - 2, dark(skin, 0.12), shade=False, ow=2,
               ocolor=mix(PAL['outline'], skin, 0.3))
        c.oval(c.w * 0.4, c.h * 0.38, c.w * 0.12, c.h * 0.12, light(skin, 0.6), outline=False, shade=False)
    p['nose'] = (R * 0.14, R * 0.1, nose)

    def cheek(c):
        c.oval(c.w / 2, c.h / 2, c.w / 2 - 2, c.h / 2 - 2, alpha(PAL['cheek'], 150), outline=False, shade=False)
        c.oval(c.w * 0.4, c.h * 0.4, c.w * 0.1, c.h * 0.1, alpha(PAL['white'], 150), outline=False, shade=False)
    p['cheek'] = (R * 0.3, R * 0.18, cheek)

    mw, mh = R * 0.7, R * 0.46

    def open_mouth(c, top, bottom, width, teeth=False, down=False):
        """An open mouth: a smile (`down` False: the lower lip deep and round) or a wail
        (corners down, the top arched), dark inside with a tongue."""
        w, h = c.w, c.h
        cx, cy = w / 2, h * (0.5 if down else 0.4)
        hw = w * width / 2
        pts = []
        for i in range(25):
            t = i / 24
            x = cx - hw + 2 * hw * t
            u = 2 * t - 1
            if down:
                pts.append((x, cy - h * top * (1 - u * u) + h * 0.08 * u * u))
            else:
                pts.append((x, cy - h * top * (1 - u * u) * 0.35))
        for i in range(25):
            t = i / 24
            x = cx + hw - 2 * hw * t
            u = 2 * t - 1
            if down:
                pts.append((x, cy + h * bottom * (1 - u * u) * 0.4 + h * 0.08 * u * u))
            else:
                pts.append((x, cy + h * bottom * math.sqrt(max(0.0, 1 - u * u))))
        c.poly(pts, MOUTH_IN, outline=False, shade=False)
        low = max(y for _, y in pts)

        def tongue_teeth(t):
            t.oval(cx, low, hw * 0.55, (low - cy) * 0.55, TONGUE, shade=False, ow=2.5,
                   ocolor=dark(TONGUE, 0.25))
            if teeth:
                for sx in (-1, 1):
                    x0 = cx + sx * hw * 0.04
                    x1 = x0 + sx * hw * 0.24
                    t.rrect(min(x0, x1), cy - h * 0.2, max(x0, x1), cy + h * 0.08, PAL['white'], r=4,
                            shade=False, ow=2)
        inside(c, pts, tongue_teeth)
        c.poly(pts, alpha(MOUTH_IN, 0), shade=False, ow=4.5)   # the lips' line over the tongue and teeth

    def m_smile(c):                         # a closed, content smile
        c.arc(c.w / 2, c.h * 0.32, c.w * 0.27, c.h * 0.36, 25, 155, line, 6)
        for sx in (-1, 1):
            x = c.w / 2 + sx * c.w * 0.25
            c.arc(x, c.h * 0.42, c.w * 0.04, c.h * 0.05, 200 if sx < 0 else -20, 340 if sx < 0 else 120, line, 3)
    p['mouth_smile'] = (mw, mh, m_smile)
    p['mouth_open'] = (mw, mh, lambda c: open_mouth(c, 0.07, 0.48, 0.74))
    p['mouth_laugh'] = (mw, mh, lambda c: open_mouth(c, 0.08, 0.5, 0.84, teeth=True))

    def m_frown(c):
        c.arc(c.w / 2, c.h * 0.78, c.w * 0.24, c.h * 0.3, 205, 335, line, 6.5)
    p['mouth_frown'] = (mw, mh, m_frown)
    p['mouth_cry'] = (mw, mh, lambda c: open_mouth(c, 0.28, 0.5, 0.7, down=True))

    def m_o(c):
        c.oval(c.w / 2, c.h / 2, c.w * 0.11, c.h * 0.17, MOUTH_IN, shade=False, ow=4.5)
        c.oval(c.w / 2, c.h * 0.58, c.w * 0.06, c.h * 0.06, TONGUE, outline=False, shade=False)
    p['mouth_o'] = (mw, mh, m_o)

    def m_chew(c, side):                    # lips pressed and pushed to one side, food on them
        w, h = c.w, c.h
        s = 1 if side else -1
        pts = [(w * (0.5 - 0.2 * s), h * 0.5), (w * (0.5 - 0.07 * s), h * 0.56), (w * (0.5 + 0.06 * s), h * 0.47),
               (w * (0.5 + 0.2 * s), h * 0.53)]
        c.line(smooth(pts), line, 6)
        c.arc(w * (0.5 + 0.22 * s), h * 0.48, w * 0.05, h * 0.1, -60 if s > 0 else 120, 60 if s > 0 else 240, line, 3)
        for x, y, r in ((0.62, 0.68, 0.045), (0.4, 0.66, 0.035), (0.52, 0.74, 0.03)):   # porridge
            c.circle(w * x, h * y, w * r, PAL['yellow'], ow=2, shade=False)
    p['mouth_chew'] = (mw, mh, lambda c: m_chew(c, True))
    p['mouth_chew_2'] = (mw, mh, lambda c: m_chew(c, False))

    def m_suck(c):                          # pursed round lips at the bottle or glass
        c.oval(c.w / 2, c.h / 2, c.w * 0.12, c.h * 0.15, light(PAL['red'], 0.25), shade=False, ow=4)
        c.oval(c.w / 2, c.h / 2, c.w * 0.05, c.h * 0.07, MOUTH_IN, outline=False, shade=False)
    p['mouth_suck'] = (mw, mh, m_suck)

    def m_sleep(c):                         # asleep: small, soft and closed
        c.arc(c.w / 2, c.h * 0.42, c.w * 0.1, c.h * 0.12, 20, 160, line, 5)
    p['mouth_sleep'] = (mw, mh, m_sleep)

    tw, th = R * 0.4, R * 0.62

    def tear(c, flip, phase):
        """A stream of tears from the eye down over the cheek, ending in a drop."""
        w, h = c.w, c.h
        s = -1 if flip else 1
        wob = 0.045 if phase else -0.045
        spine = [(w * 0.5, h * 0.14), (w * (0.5 - s * 0.06 + wob), h * 0.34), (w * (0.5 - s * 0.12 - wob), h * 0.54),
                 (w * (0.5 - s * 0.135 + wob), h * 0.72)]
        c.taper(spine, w * 0.255, w * 0.375, TEAR, shade=False, ow=2.5, ocolor=dark(PAL['blue'], 0.1))
        ex, ey = spine[-1]
        c.circle(ex, ey + h * 0.06, w * 0.21, TEAR, shade=False, ow=2.5, ocolor=dark(PAL['blue'], 0.1))
        c.line(smooth(spine[:3], steps=4)[1:-1], alpha(PAL['white'], 220), w * 0.06)
        c.circle(ex - w * 0.06, ey + h * 0.045, w * 0.05, PAL['white'], outline=False, shade=False)
    for side in ('l', 'r'):
        for ph in (1, 2):
            p['tear_%s_%d' % (side, ph)] = (tw, th, lambda c, f=(side == 'r'), q=(ph == 2): tear(c, f, q))

    neck = (v['head'][1] - R * 1.04 - v['body'][1]) / R     # the chin over the torso, units of R
    tbox = TORSO_BOX

    def torso(c):
        P, k = framed(c, tbox, R)
        pts = [(0, 0.85), (0.38, 0.82), (0.6, 0.66), (0.72, 0.4), (0.8, 0.08), (0.78, -0.22), (0.62, -0.45),
               (0.32, -0.56), (0, -0.58)]
        pts = pts + [(-x, y) for x, y in reversed(pts[1:-1])]
        c.poly([P(*q) for q in smooth(pts, closed=True, steps=6)], cloth or skin)
        if cloth is None:                   # bare: a tummy with a shine and a belly button
            c.oval(*P(-0.25, 0.1), 0.16 * k, 0.1 * k, light(skin, 0.4), outline=False, shade=False)
            c.arc(*P(0, -0.2), 0.035 * k, 0.03 * k, 0, 300, dark(skin, 0.3), 2.5)
            return
        if v['outfit'] == 'sleep':
            for (x, y) in ((-0.4, 0.3), (0.3, 0.45), (-0.1, -0.1), (0.45, -0.05), (-0.5, -0.3)):
                c.star(*P(x, y), 0.1 * k, PAL['star'], ow=2)
            return
        collar = PAL['white'] if v['outfit'] == 'food' else light(cloth, 0.55)
        if v['outfit'] == 'food':          # a bib under the chin with a pink trim
            bib = smooth([(-0.48, neck + 0.1), (-0.5, neck - 0.25), (-0.25, neck - 0.52), (0.25, neck - 0.52),
                          (0.5, neck - 0.25), (0.48, neck + 0.1)], steps=6)
            c.poly([P(*q) for q in bib], collar)
            c.line([P(x * 0.88, y + 0.05) for x, y in bib[3:-3]], PAL['pink'], 0.05 * k)
            c.heart(*P(0, neck - 0.28), 0.1 * k, PAL['pink'], ow=2)
        else:                               # a round collar and a star on the tummy
            for sx in (-1, 1):
                c.poly([P(sx * x, y) for x, y in smooth([(0.02, neck + 0.05), (0.05, neck - 0.14),
                                                         (0.3, neck - 0.2), (0.46, neck - 0.02),
                                                         (0.44, neck + 0.08)], steps=5)], collar)
            c.star(*P(0, -0.12), 0.15 * k, PAL['yellow'], ow=2.5)
            for y in (neck - 0.3, neck - 0.5):
                if y > 0.05:
                    c.circle(*P(0, y), 0.04 * k, PAL['white'], ow=2, shade=False)
    p['torso'] = ((tbox[1] - tbox[0]) * R, (tbox[2] - tbox[3]) * R, torso)

    thick = 1.25 if v['outfit'] == 'sleep' else 1.0    # lying on the sheet: chubbier arms

    def arm(c, flip):
        P, k = framed(c, ARM['box'], R, flip)
        sh, el, wr = (0.0, 0.0), ARM['elbow'], ARM['wrist']
        t = thick
        if cloth is None:
            c.taper([P(*sh), P(*el), P(*wr)], 0.36 * k * t, 0.28 * k * t, skin)
        else:
            c.taper([P(*el), P(*wr)], 0.3 * k * t, 0.28 * k * t, skin)
            cuff = (sh[0] + (el[0] - sh[0]) * 0.75, sh[1] + (el[1] - sh[1]) * 0.75)
            c.taper([P(*sh), P(*cuff)], 0.38 * k * t, 0.34 * k * t, cloth)
            c.line([P(cuff[0] - 0.13 * t, cuff[1] + 0.02), P(cuff[0] + 0.14 * t, cuff[1] - 0.04)],
                   light(cloth, 0.5), 0.05 * k)
        hand_drawing(c, P, k * t, ARM['hand'], wr, skin, flip)
    p['arm_l'] = ((ARM['box'][1] - ARM['box'][0]) * R, (ARM['box'][2] - ARM['box'][3]) * R, lambda c: arm(c, False))
    p['arm_r'] = ((ARM['box'][1] - ARM['box'][0]) * R, (ARM['box'][2] - ARM['box'][3]) * R, lambda c: arm(c, True))

    def leg(c, flip):
        P, k = framed(c, LEG['box'], R, flip)
        hip, kn, an, ft = (0.0, 0.0), LEG['knee'], LEG['ankle'], LEG['foot']
        sock = PAL['pink'] if v['outfit'] == 'sleep' else skin
        c.taper([P(*hip), P(*kn), P(*an)], 0.4 * k, 0.27 * k, skin)
        c.oval(*P(ft[0], ft[1]), 0.19 * k, 0.085 * k, sock)
        for dx in (-0.13, -0.07, -0.01):   # toes at the front of the foot
            c.arc(*P(ft[0] + dx, ft[1] - 0.01), 0.025 * k, 0.04 * k, 200, 340, mix(line, skin, 0.3), 2)
        if cloth is not None and v['outfit'] != 'sleep':
            c.taper([P(*hip), P(kn[0] + 0.01, kn[1] + 0.14)], 0.46 * k, 0.42 * k, cloth)
    p['leg_l'] = ((LEG['box'][1] - LEG['box'][0]) * R, (LEG['box'][2] - LEG['box'][3]) * R, lambda c: leg(c, False))
    p['leg_r'] = ((LEG['box'][1] - LEG['box'][0]) * R, (LEG['box'][2] - LEG['box'][3]) * R, lambda c: leg(c, True))

    if v['outfit'] == 'care':
        def diaper(c, dirty):
            w, h = c.w, c.h
            body = smooth([(0.09, 0.12), (0.91, 0.12), (0.9, 0.5), (0.7, 0.86), (0.5, 0.93), (0.3, 0.86),
                           (0.1, 0.5)], closed=True, steps=6)
            c.poly([(w * x, h * y) for x, y in body], PAL['white'])
            for sx in (-1, 1):              # the leg holes' soft frills
                c.line(smooth([(w * (0.5 + sx * x), h * y) for x, y in ((0.36, 0.52), (0.29, 0.7), (0.19, 0.81))]),
                       light(PAL['blue'], 0.5), 3)
            c.rrect(w * 0.05, h * 0.05, w * 0.95, h * 0.21, PAL['mint'], r=10)
            if dirty:
                for x, y, r in ((0.4, 0.52, 0.11), (0.6, 0.44, 0.08), (0.52, 0.68, 0.07)):
                    c.blob(w * x, h * y, w * r, w * r * 0.85, alpha(PAL['hair'], 210), ow=2, shade=False)
            else:   # the stars of the pack in the panel: the same diaper goes on
                for x, y, col in ((0.36, 0.46, 'yellow'), (0.64, 0.44, 'pink'), (0.5, 0.66, 'blue')):
                    c.star(w * x, h * y, h * 0.09, PAL[col], ow=2)
        p['diaper_dirty'] = (R * 1.34, R * 0.95, lambda c: diaper(c, True))
        p['diaper_clean'] = (R * 1.34, R * 0.95, lambda c: diaper(c, False))
    return p


def hair_picture(c, R, rx):
    """Soft baby hair: a rounded cap over the top of the head ending in a fringe of
    round locks above the brows, a curl and a small lock on top, a lighter shine.

    Laid out in skeleton units around the head (the picture is 2.1rx wide and 0.65R
    high, its top 0.1R above the head, so the bath's head stays on screen) and scaled
    to the picture's pixels.
    """
    k = c.w / (2.1 * rx)
    cx, cy = rx * 1.05, R * 1.1                   # the head's centre, picture units (y down)
    col = PAL['hair']

    def P(x, y):
        return (x * k, y * k)

    def on_head(a, f=1.0, bumps=0.0):             # a point of the head's edge (angle in degrees, y down)
        g = f + bumps * abs(math.sin(math.radians(a) * 7))
        return (cx + rx * g * math.cos(math.radians(a)), cy + R * g * math.sin(math.radians(a)))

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
    # the tuft on top, a small lock and a curl turning over the cap (low enough for the bath)
    top_y = cy - R * 1.03
    c.taper([P(cx - R * 0.04, top_y + R * 0.12), P(cx - R * 0.1, top_y + R * 0.04), P(cx - R * 0.17, top_y + R * 0.03)],
            R * 0.09 * k, R * 0.05 * k, col)
    c.taper([P(cx + R * 0.0, top_y + R * 0.14), P(cx - R * 0.01, top_y + R * 0.035), P(cx + R * 0.06, top_y + R * 0.005),
             P(cx + R * 0.13, top_y + R * 0.02), P(cx + R * 0.13, top_y + R * 0.07), P(cx + R * 0.08, top_y + R * 0.08)],
            R * 0.1 * k, R * 0.05 * k, col)


# slots: (slot, bone, setup attachment, {attachment: (part picture, world centre offset from bone)})
def slots(view, pos, R, rx):
    v = VIEWS[view]
    hx, hy = v['head']
    bx, by = v['body']
    mouths = ['mouth_smile', 'mouth_open', 'mouth_laugh', 'mouth_frown', 'mouth_cry', 'mouth_o', 'mouth_chew',
              'mouth_chew_2', 'mouth_suck', 'mouth_sleep']

    def at(bone, wx, wy):  # an attachment centred at world (wx, wy)
        return (wx - pos[bone][0], wy - pos[bone][1])

    def centre(box, flip=False):  # the offset of a limb picture's centre from its joint
        x = (box[0] + box[1]) / 2 * R
        return (-x if flip else x, (box[2] + box[3]) / 2 * R)
    brow_y = hy + R * 0.36  # above the eyes, wherever the spot tables put the brow bones
    s = [
        ('left_leg', 'left_leg', 'leg_l', {'leg_l': ('leg_l', centre(LEG['box']))}),
        ('right_leg', 'right_leg', 'leg_r', {'leg_r': ('leg_r', centre(LEG['box'], True))}),
        ('torso', 'body', 'torso', {'torso': ('torso', at('body', bx, by + R * (TORSO_BOX[2] + TORSO_BOX[3]) / 2))}),
    ]
    if v['outfit'] == 'care':
        d = at('body', bx, by - R * 0.05)   # over the hips, where the scene's diaper spot and smell flowers sit
        s.append(('diaper', 'body', 'diaper_dirty', {'diaper_dirty': ('diaper_dirty', d),
                                                    'diaper_clean': ('diaper_clean', d)}))
    lids = ('lid_closed', 'lid_half', 'lid_happy')
    s += [
        ('left_arm', 'left_arm', 'arm_l', {'arm_l': ('arm_l', centre(ARM['box']))}),
        ('right_arm', 'right_arm', 'arm_r', {'arm_r': ('arm_r', centre(ARM['box'], True))}),
        ('left_ear', 'left_ear', 'ear', {'ear': ('ear', at('left_ear', hx - rx * 0.96, hy + R * 0.05))}),
        ('right_ear', 'right_ear', 'ear', {'ear': ('ear', at('right_ear', hx + rx * 0.96, hy + R * 0.05))}),
        ('head', 'head', 'head', {'head': ('head', at('head', hx, hy - R * 0.045))}),
        ('left_cheek', 'left_cheek', 'cheek', {'cheek': ('cheek', (0, 0))}),
        ('right_cheek', 'right_cheek', 'cheek', {'cheek': ('cheek', (0, 0))}),
        ('left_eye', 'left_eye', 'eye', {'eye': ('eye', (0, 0))}),
        ('right_eye', 'right_eye', 'eye', {'eye': ('eye', (0, 0))}),
        ('left_pupil', 'left_pupil', 'pupil', {'pupil': ('pupil', (0, 0))}),
        ('right_pupil', 'right_pupil', 'pupil', {'pupil': ('pupil', (0, 0))}),
        ('left_lid', 'left_eye', None, {k: (k, (0, 0)) for k in lids + ('lid_cry_l',)}),
        ('right_lid', 'right_eye', None, {k: (k, (0, 0)) for k in lids + ('lid_cry_r',)}),
        ('left_brow', 'left_eyebro', 'brow',
         {k: (k, at('left_eyebro', pos['left_eye'][0], brow_y)) for k in ('brow', 'brow_sad_l', 'brow_cry_l')}),
        ('right_brow', 'right_eyebro', 'brow',
         {k: (k, at('right_eyebro', pos['right_eye'][0], brow_y)) for k in ('brow', 'brow_sad_r', 'brow_cry_r')}),
        ('nose', 'Untitled-1dd', 'nose', {'nose': ('nose', at('Untitled-1dd', hx, hy - R * 0.2))}),
        ('mouth', 'mouth', 'mouth_smile', {m: (m, (0, 0)) for m in mouths}),
        ('hair', 'hair1', 'hair', {'hair': ('hair', at('hair1', hx, hy + R * 1.1 - R * 0.325))}),
        ('left_tear', 'left_tear', None, {k: (k, (0, -R * 0.31)) for k in ('tear_l_1', 'tear_l_2')}),
        ('right_tear', 'right_tear', None, {k: (k, (0, -R * 0.31)) for k in ('tear_r_1', 'tear_r_2')}),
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


# The brows of each look: left and right pictures and how far they lift (units of R).
BROWS = {'level': ('brow', 'brow', 0.0), 'up': ('brow', 'brow', 0.04), 'relaxed': ('brow', 'brow', -0.02),
         'sad': ('brow_sad_l', 'brow_sad_r', 0.02), 'cry': ('brow_cry_l', 'brow_cry_r', 0.04)}


def face(a, T, R, mouth, brows='level', lids=None, look=(0.0, 0.0), cheeks=False, tears=False):
    """A held expression: the mouth, the brows (a BROWS look), the lids (one picture or
    a left and right pair), where the pupils look (units of R), cheeks pushed up by a
    smile, the tear streams shown or not. Sets every face slot, so no look lingers
    from the animation before."""
    a.attach('mouth', [(0, mouth), (T, mouth)])
    left, right, lift = BROWS[brows]
    a.attach('left_brow', [(0, left), (T, left)])
    a.attach('right_brow', [(0, right), (T, right)])
    for b in ('left_eyebro', 'right_eyebro'):
        a.rot(b, [(0, 0), (T, 0)])
        a.move(b, [(0, 0, lift * R), (T, 0, lift * R)])
    ll, rl = lids if isinstance(lids, tuple) else (lids, lids)
    a.attach('left_lid', [(0, ll), (T, ll)])
    a.attach('right_lid', [(0, rl), (T, rl)])
    for b in ('left_pupil', 'right_pupil'):
        a.move(b, [(0, look[0] * R, look[1] * R), (T, look[0] * R, look[1] * R)])
    if not tears:
        for s in ('left_tear', 'right_tear'):
            a.attach(s, [(0, None), (T, None)])
    if cheeks:
        for b in ('left_cheek', 'right_cheek'):
            a.move(b, [(0, 0, R * 0.04), (T, 0, R * 0.04)])
            a.scale(b, [(0, 1.1, 1.1), (T / 2, 1.25, 1.25), (T, 1.1, 1.1)])


def blink(a, t0, lidrest=None):
    for s in ('left_lid', 'right_lid'):
        a.attach(s, [(0, lidrest), (t0, 'lid_half'), (t0 + 0.06, 'lid_closed'), (t0 + 0.14, 'lid_half'),
                     (t0 + 0.2, lidrest)])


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
    """Both arms swing out and up by up to `lift` degrees and back, n times."""
    a.rot('left_arm', [(t, -abs(v)) for t, v in wave(T, n * 2, lift)])
    a.rot('right_arm', [(t, abs(v)) for t, v in wave(T, n * 2, lift)])


def clap(a, T, R, claps=4):
    """Hands open out to the sides, then meet in front of the tummy."""
    keys_l, keys_r = [], []
    for i in range(claps * 2 + 1):
        t = T * i / (claps * 2)
        together = (i % 2 == 1)
        keys_l.append((t, 26 if together else -30))
        keys_r.append((t, -26 if together else 30))
    a.rot('left_arm', keys_l); a.rot('right_arm', keys_r)


def tears(a, T, R):
    """Streams running down both cheeks: two pictures of each stream take turns, and
    the streams stretch a little as the sobs come."""
    for s, b, side in (('left_tear', 'left_tear', 'l'), ('right_tear', 'right_tear', 'r')):
        n = int(round(T / 0.15))
        a.attach(s, [(T * i / n, 'tear_%s_%d' % (side, 1 + i % 2)) for i in range(n)] + [(T, 'tear_%s_1' % side)])
        a.color(s, [(0, 'ffffffff'), (T, 'ffffffff')])
        a.scale(b, [(0, 1, 1), (T / 4, 1, 1.08), (T / 2, 1, 1), (3 * T / 4, 1, 1.08), (T, 1, 1)])


def build_anim(name, R, outfit, length=None, bounce=0.06):
    """The animation library: what each named mood looks like. `length` sets the
    seconds of the moods of the common length and of the eye rolls; `bounce` is how
    high (in R) the head jumps when the baby laughs at a finale."""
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
    down = (0.0, -0.05)                          # a sad look: eyes open, looking down
    if base in ('happy_idle', 'happy_idle_eyeblink'):
        face(a, T, R, 'mouth_open', brows='up', cheeks=True); bob(a, T)
        if base == 'happy_idle_eyeblink':
            blink(a, 0.9)
    elif base in ('Sad_idle_2', 'Sad_idle_eyeblink'):
        face(a, T, R, 'mouth_frown', brows='sad', look=down); bob(a, T, amp=2, breathe=0.01)
        a.rot('head', [(0, -4), (T / 2, -7), (T, -4)])
        if base == 'Sad_idle_eyeblink':
            blink(a, min(1.0, T / 2))
    elif base.startswith('eyeball_rotation'):
        T = length or 2.6
        mood = {'eyeball_rotation_oopps': ('mouth_o', 'up'), 'eyeball_rotation_sad': ('mouth_frown', 'sad'),
                'eyeball_rotation_happy': ('mouth_open', 'up')}[base]
        face(a, T, R, mood[0], brows=mood[1], cheeks=base.endswith('happy')); eye_roll(a, T, R * 0.055)
        a.rot('head', [(0, 0), (T * 0.3, 6), (T * 0.7, -6), (T, 0)])
    elif base == 'crying_ani':
        T = 1.2
        face(a, T, R, 'mouth_cry', brows='cry', lids=('lid_cry_l', 'lid_cry_r'), tears=True); tears(a, T, R)
        a.rot('head', [(t, v) for t, v in wave(T, 6, 5)])
        a.scale('mouth', [(0, 1, 1), (T / 4, 1.08, 1.18), (T / 2, 1, 1), (3 * T / 4, 1.08, 1.18), (T, 1, 1)])
        arms(a, T, 14, n=4)                      # the shoulders heave with the sobs
    elif base in ('final_happy', 'final_happy_eyeblink'):
        face(a, T, R, 'mouth_laugh', brows='up', lids='lid_happy' if base == 'final_happy' else None, cheeks=True)
        arms(a, T, 70, n=2); bob(a, T, amp=5, breathe=0.03)
        up = R * bounce
        a.move('head', [(0, 0, 0), (T / 4, 0, up), (T / 2, 0, 0), (3 * T / 4, 0, up), (T, 0, 0)])
        if base == 'final_happy_eyeblink':
            blink(a, 1.2)
    elif base == 'final_extra_smile':
        face(a, T, R, 'mouth_laugh', brows='up', lids='lid_happy', cheeks=True)
        a.rot('head', [(0, 0), (T / 2, 9), (T, 0)])
        a.scale('mouth', [(0, 1, 1), (T / 2, 1.15, 1.15), (T, 1, 1)])
    elif base == 'clapping_ani':
        face(a, T, R, 'mouth_laugh', brows='up', cheeks=True); clap(a, T, R); bob(a, T, amp=3)
    elif base == 'said_no':
        face(a, T, R, 'mouth_frown', brows='sad')
        a.rot('head', [(0, 0), (0.25, 14), (0.55, -14), (0.85, 14), (1.15, -14), (1.45, 10), (1.7, 0), (T, 0)])
        for b in ('left_pupil', 'right_pupil'):
            a.move(b, [(0, 0, 0), (0.25, -R * 0.04, 0), (0.55, R * 0.04, 0), (0.85, -R * 0.04, 0),
                       (1.15, R * 0.04, 0), (1.7, 0, 0), (T, 0, 0)])
    elif base == 'Thinking':
        T = 3.0
        face(a, T, R, 'mouth_o', brows='up')
        a.rot('head', [(0, 0), (0.5, 10), (2.5, 10), (T, 0)])
        for b in ('left_pupil', 'right_pupil'):
            a.move(b, [(0, 0, 0), (0.5, -R * 0.05, R * 0.05), (2.5, -R * 0.05, R * 0.05), (T, 0, 0)])
        a.rot('right_arm', [(0, 0), (0.6, 120), (2.4, 120), (T, 0)])
        blink(a, 1.6)
    elif base == 'drop dwon process':
        T = 1.5
        face(a, T, R, 'mouth_o', brows='up')
        a.move('root', [(0, 0, R * 3.5), (0.6, 0, 0), (0.8, 0, R * 0.25), (1.0, 0, 0), (T, 0, 0)])
        a.scale('body', [(0, 1, 1), (0.6, 1.1, 0.9), (0.75, 0.97, 1.04), (1.0, 1, 1), (T, 1, 1)])
        arms(a, T, 60, n=1)
    elif base == 'eating':
        T = 2.5
        face(a, T, R, 'mouth_chew', brows='level', look=(0.0, -0.02))
        # chewing: the lips push from side to side and the cheek on that side fills
        a.attach('mouth', [(i * 0.25, 'mouth_chew' if i % 2 == 0 else 'mouth_chew_2') for i in range(10)] +
                 [(T, 'mouth_chew')])
        a.scale('left_cheek', [(i * 0.25, 1.0 if i % 2 == 0 else 1.3, 1.0 if i % 2 == 0 else 1.2) for i in range(11)])
        a.scale('right_cheek', [(i * 0.25, 1.3 if i % 2 == 0 else 1.0, 1.2 if i % 2 == 0 else 1.0) for i in range(11)])
        a.move('head', [(i * 0.25, 0, -R * 0.03 if i % 2 else 0) for i in range(11)])
        blink(a, 1.4)
    elif base == 'milk_drink':
        T = 2.5
        face(a, T, R, 'mouth_suck', brows='up')  # eyes open and glad while it sucks
        for b in ('left_cheek', 'right_cheek'):
            a.scale(b, [(i * 0.25, 1.3 if i % 2 else 1.0, 1.3 if i % 2 else 1.0) for i in range(11)])
        a.scale('mouth', [(i * 0.25, 0.8 if i % 2 else 1.0, 0.8 if i % 2 else 1.0) for i in range(11)])
        a.rot('head', [(0, 0), (0.5, 6), (2.0, 6), (T, 0)])
        blink(a, 1.2)
    elif base == 'sleeping_step_1':
        face(a, T, R, 'mouth_o', brows='relaxed')   # a yawn, then the eyes fall shut
        for s in ('left_lid', 'right_lid'):
            a.attach(s, [(0, None), (0.5, 'lid_half'), (1.0, 'lid_closed'), (1.2, 'lid_half'), (1.5, 'lid_closed')])
        a.attach('mouth', [(0, 'mouth_o'), (1.3, 'mouth_sleep'), (T, 'mouth_sleep')])
        a.scale('mouth', [(0, 1, 1), (0.5, 1.4, 1.8), (1.2, 1, 1), (T, 1, 1)])
        a.rot('head', [(0, 0), (T, -12)])
        arms(a, T, 30, n=1)
    elif base == 'sleeping':
        T = 3.0
        face(a, T, R, 'mouth_sleep', brows='relaxed', lids='lid_closed')
        a.rot('head', [(0, -12), (T / 2, -9), (T, -12)])
        a.scale('body', [(0, 1, 1), (T / 2, 1.02, 1.04), (T, 1, 1)])
        a.scale('mouth', [(0, 0.9, 0.9), (T / 2, 1.1, 1.1), (T, 0.9, 0.9)])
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
        if b in ('left_arm', 'right_arm') and VIEWS[view].get('arms_out'):
            bj['rotation'] = VIEWS[view]['arms_out'] * (-1 if b == 'left_arm' else 1)
        bones.append(bj)
    slot_list = slots(view, pos, R, rx)
    shown = {pic for _, _, _, atts in slot_list for pic, _ in atts.values()}
    parts = {k: p for k, p in part_pictures(view, R, rx).items() if k in shown}   # none of the covered
    lengths = VIEWS[view].get('lengths', {})
    anims = {n: build_anim(n, R, VIEWS[view]['outfit'], lengths.get(n), VIEWS[view].get('bounce', 0.06))
             for n in VIEWS[view]['anims']}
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
