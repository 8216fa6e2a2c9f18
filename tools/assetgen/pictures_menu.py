"""Pictures of the splash, title and selection screens and the settings panel.

Depends on: look.py, common.py, registry.py.
"""
import math

from common import badge, cloud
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


def sky(c):
    c.rrect(0, 0, c.w, c.h, PAL['sky'], r=0, outline=False, shade=False)
    c.rrect(0, c.h * 0.55, c.w, c.h, light(PAL['sky'], 0.35), r=0, outline=False, shade=False)
    c.circle(880, 110, 70, PAL['yellow'], ow=4)
    for k in range(10):
        a = math.radians(k * 36)
        c.line([(880 + 88 * math.cos(a), 110 + 88 * math.sin(a)), (880 + 110 * math.cos(a), 110 + 110 * math.sin(a))],
               PAL['yellow'], 8)


def ground(c):
    w, h = c.w, c.h
    back = [(0, h * 0.62)] + [(x, h * 0.6 - 30 * math.sin(x / w * math.pi * 2.2)) for x in range(0, w + 1, 32)] + \
        [(w, h), (0, h)]
    c.poly(back, PAL['leaf'])
    front = [(0, h * 0.72)] + [(x, h * 0.7 - 22 * math.sin(x / w * math.pi * 1.4 + 1)) for x in range(0, w + 1, 32)] + \
        [(w, h), (0, h)]
    c.poly(front, PAL['grass'])
    path = [(w * 0.42, h), (w * 0.47, h * 0.74), (w * 0.53, h * 0.74), (w * 0.62, h)]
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
    c.oval(c.w / 2, c.h * 0.36, c.w * 0.48, c.h * 0.3, alpha(PAL['white'], 200), ow=4)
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
    w, h = c.w, c.h
    br = PAL['orange']
    c.circle(w * 0.28, h * 0.14, w * 0.13, br); c.circle(w * 0.72, h * 0.14, w * 0.13, br)
    c.oval(w / 2, h * 0.7, w * 0.38, h * 0.27, br)
    c.circle(w / 2, h * 0.32, w * 0.33, br)
    c.oval(w / 2, h * 0.4, w * 0.14, h * 0.09, light(br, 0.5))
    c.circle(w / 2, h * 0.37, w * 0.05, PAL['dark'], shade=False, ow=1.5)
    for dx in (-0.12, 0.12):
        c.circle(w * (0.5 + dx), h * 0.27, w * 0.04, PAL['dark'], shade=False, ow=1.5)
    c.oval(w / 2, h * 0.73, w * 0.18, h * 0.13, light(br, 0.5), outline=False)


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
    cloud(c, 4, 4, c.w - 4, c.h - 4)


def baby_shadow(c):
    c.shadow(c.w / 2, c.h / 2, c.w / 2 - 2, c.h / 2 - 2, a=80)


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
    c.rrect(x - s, y, x + s, y + s * 0.7, PAL['white'], r=s * 0.3)
    for dx, dy, r in ((-0.5, -0.1, 0.25), (0.0, -0.35, 0.3), (0.5, -0.05, 0.22)):
        c.circle(x + dx * s, y + dy * s, r * s, alpha(PAL['white'], 220), ow=2.5, ocolor=PAL['blue'])
    c.circle(x + 0.45 * s, y - 0.6 * s, 0.22 * s, PAL['yellow'])


def ico_care(c, x, y, s):
    c.rrect(x - s, y - 0.35 * s, x + s, y + 0.35 * s, PAL['orange'], r=0.3 * s)
    c.rrect(x - 0.35 * s, y - 0.3 * s, x + 0.35 * s, y + 0.3 * s, light(PAL['orange'], 0.5), r=0.1 * s)
    c.heart(x, y - 0.75 * s, 0.3 * s, PAL['red'])


def ico_dress(c, x, y, s):
    c.poly([(x - 0.35 * s, y - s), (x + 0.35 * s, y - s), (x + 0.45 * s, y - 0.4 * s), (x + s * 0.9, y + s * 0.9),
            (x - s * 0.9, y + s * 0.9), (x - 0.45 * s, y - 0.4 * s)], PAL['pink'])
    c.line([(x - 0.55 * s, y + 0.3 * s), (x + 0.55 * s, y + 0.3 * s)], PAL['white'], 6)


def ico_food(c, x, y, s):
    c.line([(x + 0.5 * s, y - s), (x + 0.1 * s, y - 0.05 * s)], PAL['grey'], 10)
    c.shape('poly', [(x - s, y - 0.1 * s), (x + s, y - 0.1 * s), (x + 0.7 * s, y + 0.7 * s), (x - 0.7 * s, y + 0.7 * s)],
            PAL['yellow'])
    c.oval(x, y - 0.1 * s, s, 0.22 * s, PAL['orange'])


def ico_garden(c, x, y, s):
    c.oval(x, y + 0.8 * s, s, 0.25 * s, PAL['grass'])
    c.circle(x, y, 0.7 * s, PAL['red'], gloss=True)
    c.arc(x, y, 0.7 * s, 0.25 * s, 0, 180, PAL['white'], 7)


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
    c.arc(x, y + 0.6 * s, s, 0.3 * s, 0, 180, PAL['wood'], 9)
    c.oval(x, y, 0.6 * s, 0.35 * s, PAL['orange'])
    c.circle(x + 0.6 * s, y - 0.4 * s, 0.3 * s, PAL['orange'])
    for dx in (-0.35, 0.35):
        c.line([(x + dx * s, y + 0.2 * s), (x + dx * s * 1.3, y + 0.75 * s)], PAL['outline'], 6)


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
picture('baby-shadow.png', 260, 56, baby_shadow)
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
