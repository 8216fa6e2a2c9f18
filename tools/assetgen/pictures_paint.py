"""Pictures of the paint activity: the wooden table, the paper sheet, ten
colouring pages (pure black closed outlines on transparent, for the flood fill
and the brush), their thumbnails, panels, arrows, colour swatches and tool buttons.

Depends on: look.py, registry.py.
"""
import math

from look import PAL, Canvas, alpha, dark, light
from registry import picture

INK = (0, 0, 0, 255)
LW = 7                                   # line width of the pages
PAPER = (150, 78, 874, 718)              # the sheet, picture pixels (y down)
SWATCHES = [(33, 181, 181), (196, 12, 12), (5, 71, 194), (36, 197, 15), (255, 255, 11),
            (255, 0, 255), (126, 28, 146), (12, 76, 0), (64, 253, 255), (0, 122, 255)]


def table(c):
    c.rrect(0, 0, c.w, c.h, PAL['wood'], r=0, outline=False, shade=False)
    for y in range(0, c.h, 96):
        c.rrect(0, y, c.w, y + 92, light(PAL['wood'], 0.12), r=0, outline=False, shade=False)
        c.line([(0, y + 94), (c.w, y + 94)], dark(PAL['wood'], 0.2), 3)
        c.arc(300 + (y * 7) % 400, y + 46, 40, 14, 0, 360, dark(PAL['wood'], 0.12), 2.5)
    # The sheet's shadow belongs to the table: the paper picture is also the mask
    # that lets paint through, and paint must not show in the shadow.
    x0, y0, x1, y1 = PAPER
    c.shadow((x0 + x1) / 2 + 8, y1 + 2, (x1 - x0) / 2, 14, a=50)


def paper(c, upper):
    """The sheet itself (drawn under the paint, and the mask's hole) and, above the
    paint, its edge and the tape strips that hold it at its top corners, so strokes
    never cover the edge."""
    x0, y0, x1, y1 = PAPER
    if upper:
        c.stroke('rrect', PAPER, PAL['outline'], 3, 14)
        for x in (x0 + 30, x1 - 30):
            c.paste(_tape(), x, y0 + 4, angle=-20 if x < 512 else 20)
        return
    c.rrect(x0, y0, x1, y1, PAL['paper'], r=14, outline=False, shade=False)


def _tape():
    t = Canvas(110, 36)
    t.rrect(4, 4, 106, 32, alpha(PAL['yellow'], 190), r=4, ow=2, shade=False)
    return t


# ---- the ten pages: closed outlines only --------------------------------------

def _o(c, cx, cy, rx, ry):
    c.stroke('ellipse', (cx - rx, cy - ry, cx + rx, cy + ry), INK, LW)


def _p(c, pts):
    c.stroke('poly', pts, INK, LW)


def _r(c, x0, y0, x1, y1, r=16):
    c.stroke('rrect', (x0, y0, x1, y1), INK, LW, r)


def page_house(c):
    _r(c, 300, 340, 720, 640, 10)
    _p(c, [(270, 350), (510, 160), (750, 350)])
    _r(c, 460, 480, 560, 640, 8)
    _r(c, 340, 400, 430, 480, 8); _r(c, 590, 400, 680, 480, 8)
    _o(c, 800, 200, 50, 50)
    _p(c, [(180, 640), (840, 640), (840, 690), (180, 690)])


def page_flower(c):
    cx, cy = 512, 300
    for k in range(8):
        a = 2 * math.pi * k / 8
        _o(c, cx + 110 * math.cos(a), cy + 110 * math.sin(a), 62, 62)
    _o(c, cx, cy, 70, 70)
    _r(c, 496, 410, 528, 660, 12)
    _p(c, [(528, 540), (640, 480), (660, 520), (528, 580)])
    _p(c, [(496, 590), (380, 530), (360, 570), (496, 630)])
    _r(c, 330, 650, 700, 700, 20)


def page_fish(c):
    _o(c, 470, 400, 220, 140)
    _p(c, [(680, 400), (820, 290), (820, 510)])
    _o(c, 360, 370, 28, 28)
    _p(c, [(430, 270), (500, 190), (560, 275)])
    for k in range(3):
        _o(c, 240 - k * 20, 230 - k * 60, 18 + 6 * k, 18 + 6 * k)
    _p(c, [(200, 650), (820, 650), (820, 690), (200, 690)])


def page_cat(c):
    _o(c, 512, 300, 150, 130)
    _p(c, [(390, 230), (400, 120), (470, 185)])
    _p(c, [(634, 230), (624, 120), (554, 185)])
    _o(c, 455, 290, 24, 30); _o(c, 569, 290, 24, 30)
    _p(c, [(495, 345), (529, 345), (512, 365)])
    _o(c, 512, 560, 170, 130)
    _p(c, [(660, 600), (800, 520), (820, 550), (690, 640)])


def page_car(c):
    _r(c, 220, 400, 800, 560, 40)
    _p(c, [(330, 400), (400, 270), (640, 270), (720, 400)])
    _r(c, 420, 300, 505, 390, 8); _r(c, 535, 300, 640, 390, 8)
    _o(c, 340, 580, 70, 70); _o(c, 690, 580, 70, 70)
    _o(c, 340, 580, 25, 25); _o(c, 690, 580, 25, 25)
    _o(c, 770, 450, 18, 18)


def page_sun(c):
    _o(c, 360, 300, 110, 110)
    for k in range(10):
        a = 2 * math.pi * k / 10
        x, y = 360 + 160 * math.cos(a), 300 + 160 * math.sin(a)
        _p(c, [(x - 14 * math.sin(a), y + 14 * math.cos(a)), (x + 40 * math.cos(a), y + 40 * math.sin(a)),
               (x + 14 * math.sin(a), y - 14 * math.cos(a))])
    for cx, cy, r in ((600, 520, 80), (690, 490, 100), (780, 530, 70)):
        _o(c, cx, cy, r, r * 0.8)
    _r(c, 530, 560, 840, 640, 40)


def page_butterfly(c):
    _o(c, 512, 400, 26, 170)
    _o(c, 512, 210, 40, 40)
    _o(c, 380, 320, 120, 100); _o(c, 644, 320, 120, 100)
    _o(c, 400, 500, 90, 80); _o(c, 624, 500, 90, 80)
    _o(c, 380, 320, 40, 34); _o(c, 644, 320, 40, 34)
    _o(c, 470, 140, 14, 14); _o(c, 554, 140, 14, 14)


def page_tree(c):
    _r(c, 470, 420, 554, 660, 14)
    for cx, cy, r in ((512, 260, 140), (390, 360, 100), (634, 360, 100)):
        _o(c, cx, cy, r, r)
    for cx, cy in ((440, 260), (580, 220), (520, 340), (380, 380), (650, 380)):
        _o(c, cx, cy, 22, 22)
    _r(c, 240, 650, 790, 700, 24)


def page_rocket(c):
    _p(c, [(512, 130), (600, 260), (600, 520), (424, 520), (424, 260)])
    _o(c, 512, 320, 44, 44)
    _p(c, [(424, 420), (340, 540), (424, 520)])
    _p(c, [(600, 420), (684, 540), (600, 520)])
    _p(c, [(460, 520), (512, 650), (564, 520)])
    for x, y in ((260, 200), (760, 260), (300, 600)):
        _p(c, [(x, y - 30), (x + 10, y - 8), (x + 32, y), (x + 10, y + 8), (x, y + 30), (x - 10, y + 8),
               (x - 32, y), (x - 10, y - 8)])


def page_teddy(c):
    _o(c, 400, 190, 50, 50); _o(c, 624, 190, 50, 50)
    _o(c, 512, 280, 130, 120)
    _o(c, 512, 320, 50, 36)
    _o(c, 465, 255, 16, 18); _o(c, 559, 255, 16, 18)
    _o(c, 512, 530, 150, 140)
    _o(c, 512, 540, 70, 60)
    _o(c, 340, 470, 50, 70); _o(c, 684, 470, 50, 70)
    _o(c, 420, 660, 60, 40); _o(c, 604, 660, 60, 40)


PAGES = [page_house, page_flower, page_fish, page_cat, page_car, page_sun, page_butterfly, page_tree, page_rocket,
         page_teddy]


def page(c, n):
    """Clear pixels are stored as transparent white: a paint bucket that compares
    colours without alpha then sees white areas bounded by black outlines."""
    c.clear_rgb = (255, 255, 255)
    PAGES[n - 1](c)


def thumb(c, n):
    w, h = c.w, c.h
    c.rrect(4, 4, w - 4, h - 4, PAL['white'], r=14)
    art = Canvas(1024, 768, ss=1)
    PAGES[n - 1](art)
    im = art.final()
    im = im.crop((PAPER[0], PAPER[1], PAPER[2], PAPER[3])).resize((int((w - 20) * c.s), int((h - 20) * c.s * 0.88)))
    c.img.alpha_composite(im, (int(10 * c.s), int(14 * c.s)))


def side_panel(c):
    c.rrect(6, 6, c.w - 6, c.h - 6, light(PAL['wood'], 0.35), r=30)
    c.rrect(16, 16, c.w - 16, c.h - 16, PAL['cream'], r=22, shade=False)


def arrow_cap(c):
    """Up arrow of a panel. Drawn at y 645 over thumbnails whose tops are at 634, so
    it is kept low (40) to overlap the first thumbnail's box as little as it can."""
    w, h = c.w, c.h
    c.rrect(4, 4, w - 4, h - 4, PAL['orange'], r=14)
    c.poly([(w / 2, h * 0.2), (w * 0.64, h * 0.76), (w * 0.36, h * 0.76)], PAL['white'], shade=False, ow=2.5)


def swatch(c, n):
    """A paint tube squeezing a blob of the swatch's colour; anchor (1, 0.5) is its
    crimped right end, so the tube pokes out of the panel with the paint in front."""
    w, h = c.w, c.h
    col = SWATCHES[n - 1] + (255,)
    c.rrect(w * 0.84, h * 0.18, w * 0.97, h * 0.82, PAL['grey'], r=4)
    for k in range(3):
        x = w * (0.87 + 0.035 * k)
        c.line([(x, h * 0.26), (x, h * 0.74)], dark(PAL['grey'], 0.2), 1.5)
    c.poly([(w * 0.85, h * 0.22), (w * 0.85, h * 0.78), (w * 0.44, h * 0.72), (w * 0.36, h * 0.6),
            (w * 0.36, h * 0.4), (w * 0.44, h * 0.28)], PAL['white'])
    c.poly([(w * 0.52, h * 0.265), (w * 0.76, h * 0.235), (w * 0.76, h * 0.765), (w * 0.52, h * 0.735)], col,
           ow=2.5, shade=False)
    c.rrect(w * 0.28, h * 0.39, w * 0.37, h * 0.61, PAL['grey'], r=3, ow=2.5)
    c.blob(w * 0.16, h * 0.5, w * 0.13, h * 0.3, col, rim=(1.0, 0.9, 0.8, 0.95, 1.0, 0.88, 0.82, 0.96))
    c.oval(w * 0.12, h * 0.38, w * 0.04, h * 0.06, alpha(PAL['white'], 210), outline=False, shade=False)


def tool_button(c):
    """The face of a tool button, centred on the icon. Unselected buttons stand at
    scale 1 with their centre 42 units below the window's top edge, so the face
    keeps 16 pixels of headroom and stays whole on screen."""
    w, h = c.w, c.h
    c.shadow(w / 2, h - 8, w * 0.38, h * 0.06, a=70)
    c.rrect(6, 16, w - 6, h - 14, PAL['yellow'], r=24, gloss=True)


def icon(c, what):
    w, h = c.w, c.h
    if what == 'pencil':
        c.poly([(w * 0.2, h * 0.8), (w * 0.28, h * 0.6), (w * 0.7, h * 0.18), (w * 0.82, h * 0.3), (w * 0.4, h * 0.72)],
               PAL['orange'])
        c.poly([(w * 0.2, h * 0.8), (w * 0.28, h * 0.6), (w * 0.4, h * 0.72)], PAL['cream'])
    elif what == 'brush':
        c.line([(w * 0.75, h * 0.2), (w * 0.45, h * 0.55)], PAL['outline'], 14)
        c.line([(w * 0.75, h * 0.2), (w * 0.45, h * 0.55)], PAL['wood'], 8)
        c.poly([(w * 0.45, h * 0.5), (w * 0.52, h * 0.58), (w * 0.3, h * 0.85), (w * 0.15, h * 0.85), (w * 0.2, h * 0.7)],
               PAL['blue'])
    else:
        c.paste(_eraser(w, h), w / 2, h / 2, angle=-35)


def _eraser(w, h):
    t = Canvas(w, h)
    t.rrect(w * 0.15, h * 0.3, w * 0.85, h * 0.7, PAL['pink'], r=10)
    t.rrect(w * 0.55, h * 0.3, w * 0.85, h * 0.7, PAL['blue'], r=10)
    return t


def brush_stamp(c):
    """White disc with a soft edge; the brush colour tints it."""
    for k in range(8):
        r = 15.5 * (1 - k / 16)   # a disc as wide as the brush stroke, clear of the picture's edge
        c.circle(c.w / 2, c.h / 2, r, alpha(PAL['white'], 60 + 25 * k), outline=False, shade=False)


picture('Paint_Ipad_Bg.png', 1024, 768, table, cost=2)
picture('Paint_paper.png', 1024, 768, paper, upper=False, cost=2)
picture('Paint_paper_Uper.png', 1024, 768, paper, upper=True, cost=2)
for _n in range(1, 11):
    picture('Paint_Page_%d.png' % _n, 1024, 768, page, n=_n, cost=2)
    picture('Paint_Thumb_Page_%d.png' % _n, 110, 110, thumb, n=_n, cost=2)
    picture('Paint_Panel_Brush_%d.png' % _n, 110, 80, swatch, n=_n)
picture('Paint_Panel.png', 130, 600, side_panel)
picture('Paint_Panel_UpperPart.png', 110, 40, arrow_cap)
picture('Paint_Button_Empty.png', 130, 110, tool_button)
picture('Paint_Button_Pencil.png', 80, 80, icon, what='pencil')
picture('Paint_Button_Brush.png', 80, 80, icon, what='brush')
picture('Paint_Button_Eraser.png', 80, 80, icon, what='eraser')
picture('Pencil_Brush.png', 36, 36, brush_stamp)
