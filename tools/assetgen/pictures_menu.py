"""Pictures of the splash, title and selection screens and the settings panel.

Depends on: look.py, common.py, registry.py.
"""
import math

from common import badge, baby_shadow, cloud
from look import PAL, alpha, dark, font_covering, light
from registry import picture

TITLE = 'Tindlewick'
# picture -> the language's own name (empty: the title alone)
LANGUAGES = {
    'Chinese(Simplified).png': '中文（简体）', 'French.png': 'Français', 'German.png': 'Deutsch',
    'Spanish.png': 'Español', 'Russian.png': 'Русский', 'Korean.png': '한국어', 'Japanese.png': '日本語',
    'Dutch.png': 'Nederlands', 'Arabic.png': 'العربية', 'Hindi.png': 'हिन्दी', 'title.png': '',
}
# Shown instead when no installed font has the script's glyphs.
LATIN_NAMES = {'Hindi.png': 'Hindī', 'Chinese(Simplified).png': 'Zhōngwén', 'Korean.png': 'Hangugeo',
               'Japanese.png': 'Nihongo', 'Arabic.png': 'al-ʿArabiyya'}


# The sun sits in the strip of sky that neither screen covers: above the selection
# screen's top row of buttons (their cards start at y 166) and left of the title
# screen's balloons (x 819 on).
SUN = (690, 78, 46)


def sky(c):
    """The sky of the title and selection screens: lighter towards the horizon, the sun."""
    c.vgradient(PAL['sky'], light(PAL['sky'], 0.35))
    x, y, r = SUN
    for k in range(10):
        a = math.radians(k * 36 + 18)
        ray = [(x + r * f * math.cos(a), y + r * f * math.sin(a)) for f in (1.22, 1.55)]
        c.line(ray, PAL['outline'], 10)   # an outlined yellow ray
        c.line(ray, PAL['yellow'], 4)
    c.circle(x, y, r, PAL['yellow'], ow=4)
    c.circle(x - r * 0.35, y - r * 0.35, r * 0.2, light(PAL['yellow'], 0.6), outline=False, shade=False)


def ground(c):
    w, h = c.w, c.h
    # the hills' outlines run beyond the picture's edges, so only their tops show a line
    back = [(x, h * 0.6 - 30 * math.sin(x / w * math.pi * 2.2)) for x in range(-32, w + 33, 32)] + \
        [(w + 32, h + 10), (-32, h + 10)]
    c.poly(back, PAL['leaf'])
    front = [(x, h * 0.7 - 22 * math.sin(x / w * math.pi * 1.4 + 1)) for x in range(-32, w + 33, 32)] + \
        [(w + 32, h + 10), (-32, h + 10)]
    c.poly(front, PAL['grass'])
    path = [(w * 0.41, h + 10), (w * 0.47, h * 0.74), (w * 0.53, h * 0.74), (w * 0.63, h + 10)]
    c.poly(path, PAL['cream'], shade=False)
    for i, x in enumerate(range(40, w, 95)):
        y = h * (0.8 + 0.12 * ((i * 7) % 3) / 2)
        col = [PAL['pink'], PAL['yellow'], PAL['lilac'], PAL['white']][i % 4]
        c.line([(x, y), (x, y + 26)], PAL['leaf'], 4)
        for k in range(5):
            a = math.radians(72 * k)
            c.circle(x + 8 * math.cos(a), y + 8 * math.sin(a), 6, col, ow=2, shade=False)
        c.circle(x, y, 5, PAL['orange'], ow=2, shade=False)


def title_block(c, cx, cy, size, lang_name=''):
    c.text(cx, cy, TITLE, size, fill=PAL['pink'], sw=size * 0.1)
    c.text(cx - size * 0.02, cy - size * 0.05, TITLE, size, fill=light(PAL['pink'], 0.35), sw=0)
    if lang_name:
        font = font_covering(lang_name)
        c.rrect(cx - size * 2.2, cy + size * 0.7, cx + size * 2.2, cy + size * 1.55, PAL['yellow'], r=size * 0.4)
        c.text(cx, cy + size * 1.12, lang_name, size * 0.55, fill=PAL['white'], font=font, sw=size * 0.06)


def title_picture(c, lang):
    name = LANGUAGES[lang]
    if name and not font_covering(name):
        name = LATIN_NAMES.get(lang, name)
    c.oval(c.w / 2, c.h * 0.36, c.w * 0.48, c.h * 0.3, PAL['cream'], ow=4)   # opaque: nothing shows through
    title_block(c, c.w / 2, c.h * 0.36, 74, name)


def splash(c):
    sky(c)
    ground(c)
    title_block(c, 512, 300, 120)
    c.circle(512, 560, 90, PAL['skin'])
    for dx in (-32, 32):
        c.oval(512 + dx, 550, 16, 20, PAL['white'], ow=3)
        c.circle(512 + dx, 553, 9, PAL['dark'], shade=False, ow=1.5)
    c.arc(512, 585, 26, 16, 20, 160, width=5)
    c.oval(460, 590, 16, 9, alpha(PAL['cheek'], 170), outline=False, shade=False)
    c.oval(564, 590, 16, 9, alpha(PAL['cheek'], 170), outline=False, shade=False)


def teddy(c):
    """A sitting teddy bear: round ears, a muzzle with a smile, arms, feet with pads."""
    w, h = c.w, c.h
    br, pad = PAL['orange'], light(PAL['orange'], 0.5)
    for f in (-1, 1):
        c.oval(w * (0.5 + f * 0.33), h * 0.66, w * 0.12, h * 0.1, br)           # arms
    c.oval(w / 2, h * 0.72, w * 0.32, h * 0.23, br)
    c.oval(w / 2, h * 0.74, w * 0.17, h * 0.13, pad, outline=False)
    for f in (-1, 1):
        c.oval(w * (0.5 + f * 0.24), h * 0.89, w * 0.13, h * 0.07, br)          # feet
        c.oval(w * (0.5 + f * 0.24), h * 0.89, w * 0.07, h * 0.037, pad, outline=False, shade=False)
        c.circle(w * (0.5 + f * 0.3), h * 0.15, w * 0.12, br)                    # ears
        c.circle(w * (0.5 + f * 0.3), h * 0.15, w * 0.06, pad, outline=False, shade=False)
    c.circle(w / 2, h * 0.33, w * 0.33, br)
    c.oval(w / 2, h * 0.41, w * 0.15, h * 0.095, pad)
    c.oval(w / 2, h * 0.375, w * 0.055, h * 0.035, PAL['dark'], shade=False, ow=1.5)
    c.arc(w / 2 - w * 0.035, h * 0.43, w * 0.035, h * 0.025, 0, 180, width=2)
    c.arc(w / 2 + w * 0.035, h * 0.43, w * 0.035, h * 0.025, 0, 180, width=2)
    for dx in (-0.13, 0.13):
        c.circle(w * (0.5 + dx), h * 0.28, w * 0.045, PAL['dark'], shade=False, ow=1.5)
        c.circle(w * (0.49 + dx), h * 0.27, w * 0.014, PAL['white'], outline=False, shade=False)
    c.heart(w / 2, h * 0.72, w * 0.07, PAL['pink'], ow=2)


def toy_car(c):
    w, h = c.w, c.h
    c.shadow(w / 2, h * 0.92, w * 0.42, h * 0.06)
    c.rrect(w * 0.05, h * 0.38, w * 0.95, h * 0.78, PAL['red'], r=16, gloss=True)
    c.rrect(w * 0.25, h * 0.1, w * 0.7, h * 0.45, PAL['red'], r=16)
    c.rrect(w * 0.31, h * 0.16, w * 0.47, h * 0.4, light(PAL['sky'], 0.3), r=6, shade=False)
    c.rrect(w * 0.5, h * 0.16, w * 0.64, h * 0.4, light(PAL['sky'], 0.3), r=6, shade=False)
    for x in (0.26, 0.74):
        c.circle(w * x, h * 0.8, h * 0.15, PAL['dark'])
        c.circle(w * x, h * 0.8, h * 0.06, PAL['grey'], shade=False, ow=2)
    c.circle(w * 0.9, h * 0.5, h * 0.05, PAL['yellow'], shade=False, ow=2)


def blocks(c):
    w, h = c.w, c.h
    cols = [PAL['blue'], PAL['yellow'], PAL['pink']]
    boxes = [(0.05, 0.52, 0.5, 0.96), (0.5, 0.52, 0.95, 0.96), (0.27, 0.08, 0.72, 0.52)]
    for (x0, y0, x1, y1), col, letter in zip(boxes, cols, 'ABC'):
        c.rrect(w * x0, h * y0, w * x1, h * y1, col, r=12)
        c.text(w * (x0 + x1) / 2, h * (y0 + y1) / 2, letter, h * 0.26)


def gift(c):
    w, h = c.w, c.h
    c.shadow(w / 2, h * 0.93, w * 0.42, h * 0.05)
    c.rrect(w * 0.1, h * 0.42, w * 0.9, h * 0.92, PAL['lilac'], r=12)
    c.rrect(w * 0.05, h * 0.3, w * 0.95, h * 0.45, light(PAL['lilac'], 0.2), r=10)
    c.rrect(w * 0.43, h * 0.3, w * 0.57, h * 0.92, PAL['yellow'], r=4)
    c.oval(w * 0.36, h * 0.2, w * 0.14, h * 0.1, PAL['yellow'])
    c.oval(w * 0.64, h * 0.2, w * 0.14, h * 0.1, PAL['yellow'])
    c.circle(w * 0.5, h * 0.26, w * 0.06, PAL['orange'])


def balloon_at(c, cx, cy, rx, col, string_to):
    c.line([(cx, cy + rx * 1.2), string_to], PAL['outline'], 2.5)
    c.oval(cx, cy, rx, rx * 1.2, col, gloss=True)
    c.poly([(cx - 6, cy + rx * 1.2 + 8), (cx + 6, cy + rx * 1.2 + 8), (cx, cy + rx * 1.2 - 2)], col, ow=2)


def balloons(c):
    w, h = c.w, c.h
    knot = (w * 0.5, h * 0.97)
    balloon_at(c, w * 0.28, h * 0.3, w * 0.2, PAL['pink'], knot)
    balloon_at(c, w * 0.72, h * 0.28, w * 0.2, PAL['mint'], knot)
    balloon_at(c, w * 0.5, h * 0.2, w * 0.22, PAL['yellow'], knot)


def balloon(c):
    balloon_at(c, c.w / 2, c.h * 0.33, c.w * 0.42, PAL['red'], (c.w / 2, c.h * 0.98))


def cloud_pic(c):
    """A whole cloud inside its picture. The cloud's puffs grow with its box's width,
    so a box 0.45 times as high as wide makes a cloud 0.62 times as high as its
    box is wide: the box is narrowed until that fits, and the puffs are not cut
    flat by the picture's top edge."""
    bw = min(c.w - 8, (c.h - 8) / 0.62)
    bh = bw * 0.45
    x0 = (c.w - bw) / 2
    y0 = 4 + 0.27 * bw - 0.42 * bh   # the top puff's top lands at y 4
    cloud(c, x0, y0, x0 + bw, y0 + bh)


def button(c, color, icon, round_=True, **kw):
    """A badge with one of the icons of common.py, named without its icon_ prefix."""
    import common
    cx, cy, r = badge(c, color, round_)
    getattr(common, 'icon_' + icon)(c, cx, cy, r * 0.55, **kw)


def level_card(c, theme, draw):
    w, h = c.w, c.h
    c.shadow(w / 2, h - 10, w * 0.4, 8)
    c.rrect(6, 6, w - 6, h - 20, PAL['white'], r=30)
    c.rrect(18, 18, w - 18, h - 32, theme, r=22, shade=False)
    draw(c, w / 2, (h - 26) / 2, min(w, h) * 0.34)


def ico_bath(c, x, y, s):
    """A little tub on yellow feet, foam bubbles over its rim and a duck."""
    for dx, dy, r in ((-0.55, -0.3, 0.24), (-0.2, -0.5, 0.3), (0.5, -0.42, 0.2)):
        c.circle(x + dx * s, y + dy * s, r * s, alpha(PAL['white'], 230), ow=2.5, ocolor=PAL['blue'])
        c.circle(x + (dx - r * 0.35) * s, y + (dy - r * 0.35) * s, r * 0.25 * s, PAL['white'], outline=False,
                 shade=False)
    for fx in (-0.6, 0.6):
        c.rrect(x + (fx - 0.15) * s, y + 0.6 * s, x + (fx + 0.15) * s, y + 0.85 * s, PAL['yellow'], r=0.08 * s)
    tub = [(x - s, y - 0.1 * s), (x + s, y - 0.1 * s)] + \
        [(x + 0.95 * s * math.cos(math.radians(a)), y + 0.1 * s + 0.6 * s * math.sin(math.radians(a)))
         for a in range(10, 171, 10)]
    c.poly(tub, PAL['white'])
    c.rrect(x - 0.85 * s, y + 0.12 * s, x + 0.85 * s, y + 0.26 * s, PAL['pink'], r=0.06 * s, shade=False, ow=2)
    c.rrect(x - 1.06 * s, y - 0.2 * s, x + 1.06 * s, y - 0.02 * s, light(PAL['grey'], 0.5), r=0.09 * s)
    c.oval(x + 0.35 * s, y - 0.32 * s, 0.22 * s, 0.14 * s, PAL['yellow'])      # the duck's body
    c.circle(x + 0.2 * s, y - 0.52 * s, 0.13 * s, PAL['yellow'])
    c.poly([(x + 0.08 * s, y - 0.54 * s), (x - 0.04 * s, y - 0.48 * s), (x + 0.1 * s, y - 0.45 * s)],
           PAL['orange'], ow=2)
    c.circle(x + 0.19 * s, y - 0.56 * s, 0.03 * s, PAL['dark'], outline=False, shade=False)


def ico_care(c, x, y, s):
    c.rrect(x - s, y - 0.35 * s, x + s, y + 0.35 * s, PAL['orange'], r=0.3 * s)
    c.rrect(x - 0.35 * s, y - 0.3 * s, x + 0.35 * s, y + 0.3 * s, light(PAL['orange'], 0.5), r=0.1 * s)
    c.heart(x, y - 0.75 * s, 0.3 * s, PAL['red'])


def ico_dress(c, x, y, s):
    """A party dress: puffed sleeves, a bodice with a bow at the waist, a flared
    skirt with a scalloped hem and polka dots."""
    col = PAL['pink']
    for f in (-1, 1):
        c.oval(x + f * 0.42 * s, y - 0.62 * s, 0.2 * s, 0.16 * s, light(col, 0.25))
    hem = [(x + 0.85 * s - 0.34 * s * k, y + 0.86 * s + (0.06 * s if k % 2 else 0)) for k in range(6)]
    c.poly([(x - 0.32 * s, y - 0.78 * s), (x + 0.32 * s, y - 0.78 * s), (x + 0.28 * s, y - 0.16 * s),
            (x + 0.9 * s, y + 0.82 * s)] + hem + [(x - 0.9 * s, y + 0.82 * s), (x - 0.28 * s, y - 0.16 * s)], col)
    c.poly([(x - 0.14 * s, y - 0.78 * s), (x, y - 0.6 * s), (x + 0.14 * s, y - 0.78 * s)], PAL['white'], ow=2)
    c.rrect(x - 0.34 * s, y - 0.24 * s, x + 0.34 * s, y - 0.08 * s, PAL['yellow'], r=0.06 * s, ow=2.5)
    for f in (-1, 1):
        c.poly([(x, y - 0.16 * s), (x + f * 0.2 * s, y - 0.28 * s), (x + f * 0.2 * s, y - 0.04 * s)],
               PAL['yellow'], ow=2)
    for dx, dy in ((-0.4, 0.3), (0.05, 0.18), (0.42, 0.36), (-0.18, 0.58), (0.26, 0.64), (-0.6, 0.7), (0.64, 0.72)):
        c.circle(x + dx * s, y + dy * s, 0.06 * s, PAL['white'], outline=False, shade=False)


def ico_food(c, x, y, s):
    """A round bowl of porridge with a spoon in it."""
    c.line([(x + 0.55 * s, y - s), (x + 0.15 * s, y - 0.1 * s)], PAL['outline'], 14)
    c.line([(x + 0.55 * s, y - s), (x + 0.15 * s, y - 0.1 * s)], PAL['grey'], 8)
    c.rrect(x - 0.35 * s, y + 0.62 * s, x + 0.35 * s, y + 0.82 * s, dark(PAL['blue'], 0.1), r=0.08 * s)
    bowl = [(x + s * math.cos(math.radians(a)), y - 0.05 * s + 0.75 * s * math.sin(math.radians(a)))
            for a in range(0, 181, 10)]
    c.poly(bowl, PAL['blue'])
    c.oval(x, y - 0.05 * s, s, 0.24 * s, PAL['orange'])
    c.oval(x - 0.3 * s, y - 0.1 * s, 0.3 * s, 0.08 * s, light(PAL['orange'], 0.4), outline=False, shade=False)
    c.oval(x - 0.3 * s, y + 0.35 * s, 0.22 * s, 0.1 * s, light(PAL['blue'], 0.4), outline=False, shade=False)
    c.heart(x + 0.25 * s, y + 0.35 * s, 0.14 * s, PAL['white'], ow=2)


def ico_garden(c, x, y, s):
    """A striped beach ball on a grass hill beside a flower."""
    c.poly([(x - s, y + 0.95 * s)] + [(x + s * u / 10, y + 0.55 * s + 0.12 * s * (u / 10) ** 2)
                                      for u in range(-10, 11, 2)] + [(x + s, y + 0.95 * s)], PAL['leaf'])
    c.line([(x - 0.62 * s, y + 0.62 * s), (x - 0.62 * s, y + 0.1 * s)], PAL['leaf'], 5)
    for k in range(5):
        a = math.radians(72 * k - 90)
        c.circle(x - 0.62 * s + 0.14 * s * math.cos(a), y + 0.02 * s + 0.14 * s * math.sin(a), 0.11 * s,
                 PAL['pink'], shade=False, ow=2)
    c.circle(x - 0.62 * s, y + 0.02 * s, 0.08 * s, PAL['yellow'], shade=False, ow=2)
    bx, by, r = x + 0.18 * s, y - 0.05 * s, 0.62 * s
    c.shadow(bx, by + r * 0.95, r * 0.8, r * 0.14)
    c.circle(bx, by, r, PAL['red'])
    c.oval(bx, by, r * 0.62, r - 1, PAL['white'], outline=False, shade=False)
    c.oval(bx, by, r * 0.26, r - 1, PAL['yellow'], outline=False, shade=False)
    c.circle(bx, by, r, (0, 0, 0, 0), shade=False, gloss=True)


def ico_paint(c, x, y, s):
    c.oval(x, y, s, 0.75 * s, PAL['cream'])
    for i, col in enumerate(('red', 'blue', 'yellow', 'mint')):
        a = math.radians(200 + i * 45)
        c.circle(x + 0.55 * s * math.cos(a), y + 0.4 * s * math.sin(a), 0.17 * s, PAL[col], shade=False, ow=2)
    c.line([(x + 0.2 * s, y + 0.2 * s), (x + 0.9 * s, y + 0.9 * s)], PAL['wood'], 9)


def ico_sleep(c, x, y, s):
    c.circle(x - 0.1 * s, y, 0.75 * s, PAL['star'])
    c.circle(x + 0.2 * s, y - 0.2 * s, 0.6 * s, PAL['night'], outline=False, shade=False)
    c.star(x + 0.6 * s, y + 0.5 * s, 0.25 * s, PAL['star'])
    c.star(x + 0.5 * s, y - 0.75 * s, 0.18 * s, PAL['star'])


def ico_toy(c, x, y, s):
    """The toy room's teddy bear, the same drawing as the title screen's."""
    from look import Canvas
    bear = Canvas(int(1.5 * s), int(1.8 * s))
    teddy(bear)
    c.paste(bear, x, y)


LEVELS = {'Level_Bath view.png': ('aqua', ico_bath), 'Level_Care view.png': ('mint', ico_care),
          'Level_Dressup view.png': ('lilac', ico_dress), 'Level_Food view.png': ('yellow', ico_food),
          'Level_Garden toy view.png': ('grass', ico_garden), 'Level_Paint view.png': ('wood', ico_paint),
          'Level_Sleeping view.png': ('night', ico_sleep), 'Level_Toy view.png': ('peach', ico_toy)}


def level_button(c, level):
    theme, draw = LEVELS[level]
    level_card(c, PAL[theme], draw)


picture('sky.png', 1024, 768, sky, cost=2)
picture('bg.png', 1024, 768, ground, cost=2)
picture('Default.png', 1024, 768, splash, cost=2)
for _lang in LANGUAGES:
    picture(_lang, 520, 300, title_picture, lang=_lang)
picture('toy.png', 110, 130, teddy)
picture('toy1.png', 140, 96, toy_car)
picture('toy-2.png', 130, 130, blocks)
picture('gift.png', 120, 120, gift)
picture('balloons.png', 170, 270, balloons)
picture('balloon2.png', 80, 150, balloon)
picture('cloud.png', 300, 150, cloud_pic)
picture('cloude2.png', 200, 100, cloud_pic)
picture('baby-shadow.png', 260, 250, baby_shadow)
picture('sound-on.png', 110, 110, button, color=PAL['mint'], icon='speaker', on=True)
picture('sound-off.png', 110, 110, button, color=PAL['grey'], icon='speaker', on=False)
picture('play.png', 190, 190, button, color=PAL['orange'], icon='play')
picture('Level_back.png', 110, 110, button, color=PAL['blue'], icon='back')
for _lv in LEVELS:
    picture(_lv, 200, 210, level_button, level=_lv)
picture('Setting_setting.png', 96, 96, button, color=PAL['blue'], icon='gear')
picture('Setting_Menu.png', 96, 96, button, color=PAL['orange'], icon='home')
picture('Setting_sound-on.png', 96, 96, button, color=PAL['mint'], icon='speaker', on=True)
picture('Setting_sound-off.png', 96, 96, button, color=PAL['grey'], icon='speaker', on=False)
picture('Setting_close.png', 96, 96, button, color=PAL['red'], icon='close')
