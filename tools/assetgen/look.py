"""The shared look of every generated picture: palette and drawing helpers.

Every recipe draws through `Canvas`, so outlines, shading, shadows and text are
the same everywhere. Pictures are drawn supersampled and reduced once at save,
which gives smooth edges without per-shape antialiasing.

Depends on: Pillow, numpy. Configured by nothing but the constants below.
Coordinates are picture pixels with y pointing DOWN (Pillow's convention); the
rig code converts to the skeleton's y-up space itself.
"""
import math
import os

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont


def hexc(s, a=255):
    s = s.lstrip('#')
    return (int(s[0:2], 16), int(s[2:4], 16), int(s[4:6], 16), a)


PAL = {
    'outline': hexc('5A3E36'),
    'skin': hexc('FFD7B5'), 'cheek': hexc('FF9FA8'),
    'hair': hexc('8A5A3C'),
    'sky': hexc('8FD3FF'), 'water': hexc('6EC6F0'),
    'grass': hexc('9BE07A'), 'leaf': hexc('6CC25A'),
    'cream': hexc('FFF6E3'), 'paper': hexc('FFFFFF'), 'white': hexc('FFFFFF'),
    'pink': hexc('FF8FB8'), 'yellow': hexc('FFD84D'), 'mint': hexc('7FE0C2'),
    'lilac': hexc('C7A6FF'), 'orange': hexc('FFB36B'), 'red': hexc('FF6B6B'),
    'blue': hexc('5AA9FF'),
    'night': hexc('1E2A5A'), 'star': hexc('FFF3B0'),
    'aqua': hexc('9FE6E8'), 'peach': hexc('FFD1B0'), 'wood': hexc('D9A66B'),
    'grey': hexc('C9CED6'), 'dark': hexc('3A2A26'), 'black': (0, 0, 0, 255),
}
ACCENTS = ['pink', 'yellow', 'mint', 'lilac', 'orange', 'red', 'blue']

OUTLINE_W = 3.5          # outline width in picture pixels (art direction: 3 to 4)
SUPER = 3                # supersampling factor of small pictures
SUPER_BIG = 2            # ... of full-screen ones (keeps memory and time down)
FONT_BOLD = '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf'
FONT_FALLBACKS = ['/usr/share/fonts/truetype/wqy/wqy-microhei.ttc',
                  '/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf']


def mix(c1, c2, t):
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1, c2))


def light(c, t=0.35):
    return mix(c, (255, 255, 255, c[3]), t)


def dark(c, t=0.2):
    return mix(c, (40, 25, 20, c[3]), t)


def alpha(c, a):
    return (c[0], c[1], c[2], a)


def smooth(pts, closed=False, steps=8):
    """Points of a Catmull-Rom curve through `pts`: soft cloth edges, hoses, drapes."""
    n = len(pts)
    if n < 3:
        return list(pts)
    out = []
    last = n if closed else n - 1
    for i in range(last):
        p0 = pts[(i - 1) % n] if closed or i > 0 else pts[0]
        p1, p2 = pts[i], pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if closed or i + 2 < n else pts[-1]
        for k in range(steps):
            t = k / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                                    (-a + 3 * b - 3 * c + d) * t3)
                             for a, b, c, d in zip(p0, p1, p2, p3)))
    if not closed:
        out.append(tuple(pts[-1]))
    return out


def teardrop(w, h, rx, cy, ry, n=36):
    """Outline of a drop, point up, in a w x h picture: half-width rx * w, centred
    at height cy * h with a vertical half-extent ry * h."""
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        pts.append((w / 2 + math.sin(t) * (1 - math.cos(t)) * 0.5 * w * rx, h * cy - math.cos(t) * h * ry))
    return pts


class Canvas:
    """A transparent (or filled) picture of w x h pixels drawn at SUPER scale."""

    clear_rgb = None   # colour kept in fully clear pixels of the saved picture (None: black)

    def __init__(self, w, h, bg=None, ss=None, reduce=Image.LANCZOS):
        """`reduce` is the filter of the final reduction: LANCZOS is sharpest; BOX has no
        light halo at edges, for pieces that lie over the same colour (eyelids on skin)."""
        self.w, self.h = int(w), int(h)
        self.reduce = reduce
        self.s = ss or (SUPER_BIG if w * h > 400_000 else SUPER)
        self.img = Image.new('RGBA', (self.w * self.s, self.h * self.s), bg or (0, 0, 0, 0))
        self.backdrop = None   # a picture at final size laid under everything drawn (see vgradient)

    # ---- geometry -------------------------------------------------------------
    def _sc(self, pts):
        return [(x * self.s, y * self.s) for x, y in pts]

    def _mask(self, kind, geom, r=12):
        """Mask of one shape limited to its bounding box: (mask, left, top)."""
        s = self.s
        if kind == 'poly':
            xs = [p[0] for p in geom]; ys = [p[1] for p in geom]
            box = (min(xs), min(ys), max(xs), max(ys))
        else:
            box = geom
        pad = 4
        x0 = int(math.floor(box[0] * s)) - pad; y0 = int(math.floor(box[1] * s)) - pad
        x1 = int(math.ceil(box[2] * s)) + pad; y1 = int(math.ceil(box[3] * s)) + pad
        m = Image.new('L', (max(1, x1 - x0), max(1, y1 - y0)), 0)
        d = ImageDraw.Draw(m)
        if kind == 'ellipse':
            d.ellipse((box[0] * s - x0, box[1] * s - y0, box[2] * s - x0, box[3] * s - y0), fill=255)
        elif kind == 'rrect':
            rr = min(r * s, (box[2] - box[0]) * s / 2, (box[3] - box[1]) * s / 2)
            d.rounded_rectangle((box[0] * s - x0, box[1] * s - y0, box[2] * s - x0, box[3] * s - y0),
                                radius=rr, fill=255)
        else:
            d.polygon([(x * s - x0, y * s - y0) for x, y in geom], fill=255)
        return m, x0, y0

    def _paste(self, color, mask, x0, y0):
        layer = Image.new('RGBA', mask.size, color)
        region = self.img.crop((x0, y0, x0 + mask.size[0], y0 + mask.size[1]))
        region.alpha_composite(Image.composite(layer, Image.new('RGBA', mask.size, (0, 0, 0, 0)), mask))
        self.img.paste(region, (x0, y0))

    def shape(self, kind, geom, fill, outline=True, shade=True, r=12, ow=OUTLINE_W,
              ocolor=None, gloss=False):
        """Fill a shape with two-tone shading and an outline.

        kind: 'ellipse' or 'rrect' with geom (x0, y0, x1, y1), or 'poly' with points.
        """
        m, x0, y0 = self._mask(kind, geom, r)
        self._paste(fill, m, x0, y0)
        if shade:
            w, h = m.size
            d = max(2, int(min(0.07 * min(w, h), 16 * self.s)))
            up = Image.new('L', m.size, 0); up.paste(m, (-d, -d))
            self._paste(dark(fill, 0.16), ImageChops.subtract(m, up), x0, y0)
            dl = max(2, int(min(0.05 * min(w, h), 10 * self.s)))
            dn = Image.new('L', m.size, 0); dn.paste(m, (dl, dl))
            self._paste(light(fill, 0.4), ImageChops.subtract(m, dn), x0, y0)
        if gloss and kind != 'poly':
            bx0, by0, bx1, by1 = geom
            gw, gh = (bx1 - bx0), (by1 - by0)
            self.ellipse(bx0 + gw * 0.2, by0 + gh * 0.16, bx0 + gw * 0.38, by0 + gh * 0.3,
                         alpha(PAL['white'], 200), outline=False, shade=False)
        if outline:
            self._outline(kind, geom, ocolor or PAL['outline'], ow, r)

    def _outline(self, kind, geom, color, ow, r=12):
        s = self.s
        d = ImageDraw.Draw(self.img)
        wpx = max(1, int(round(ow * s)))
        if kind == 'ellipse':
            d.ellipse([v * s for v in geom], outline=color, width=wpx)
        elif kind == 'rrect':
            g = [v * s for v in geom]
            rr = min(r * s, (g[2] - g[0]) / 2, (g[3] - g[1]) / 2)
            d.rounded_rectangle(g, radius=rr, outline=color, width=wpx)
        else:
            pts = self._sc(geom)
            d.line(pts + [pts[0]], fill=color, width=wpx, joint='curve')
            self._caps(pts, color, wpx)

    def _caps(self, pts, color, wpx):
        d = ImageDraw.Draw(self.img)
        rr = wpx / 2
        for x, y in pts:
            d.ellipse((x - rr, y - rr, x + rr, y + rr), fill=color)

    def stroke(self, kind, geom, color=None, ow=OUTLINE_W, r=12):
        """Only the outline of a shape (line art)."""
        self._outline(kind, geom, color or PAL['outline'], ow, r)

    def ellipse(self, x0, y0, x1, y1, fill, **kw):
        self.shape('ellipse', (x0, y0, x1, y1), fill, **kw)

    def circle(self, cx, cy, r, fill, **kw):
        self.shape('ellipse', (cx - r, cy - r, cx + r, cy + r), fill, **kw)

    def oval(self, cx, cy, rx, ry, fill, **kw):
        self.shape('ellipse', (cx - rx, cy - ry, cx + rx, cy + ry), fill, **kw)

    def rrect(self, x0, y0, x1, y1, fill, r=12, **kw):
        self.shape('rrect', (x0, y0, x1, y1), fill, r=r, **kw)

    def poly(self, pts, fill, **kw):
        self.shape('poly', list(pts), fill, **kw)

    def line(self, pts, color=None, width=OUTLINE_W, caps=True):
        """A stroke with round joints and ends."""
        color = color or PAL['outline']
        pts = self._sc(pts)
        wpx = max(1, int(round(width * self.s)))
        ImageDraw.Draw(self.img).line(pts, fill=color, width=wpx, joint='curve')
        if caps:
            self._caps([pts[0], pts[-1]], color, wpx)

    def tube(self, pts, color, width):
        """A thick stroke along many points with a round disc at every joint, so
        curved handles, hoses and straps have no notches between their segments."""
        sp = self._sc(pts)
        wpx = max(1, int(round(width * self.s)))
        d = ImageDraw.Draw(self.img)
        d.line(sp, fill=color, width=wpx)
        self._caps(sp, color, wpx)

    def taper(self, pts, w0, w1, fill, **kw):
        """A filled, outlined stroke along a smooth curve through `pts` whose width
        goes from w0 to w1, with round ends: a lock of hair, a curl, a tail."""
        spine = smooth(pts, steps=6)
        n = len(spine)
        left, right = [], []
        for i, (x, y) in enumerate(spine):
            ax, ay = spine[max(0, i - 1)]; bx, by = spine[min(n - 1, i + 1)]
            d = math.hypot(bx - ax, by - ay) or 1.0
            nx, ny = -(by - ay) / d, (bx - ax) / d
            r = (w0 + (w1 - w0) * i / (n - 1)) / 2
            left.append((x + nx * r, y + ny * r)); right.append((x - nx * r, y - ny * r))

        def cap(p, centre):  # half circle from p round the end point to the other side
            a0 = math.atan2(p[1] - centre[1], p[0] - centre[0])
            r = math.hypot(p[0] - centre[0], p[1] - centre[1])
            return [(centre[0] + r * math.cos(a0 - math.pi * k / 8), centre[1] + r * math.sin(a0 - math.pi * k / 8))
                    for k in range(1, 8)]
        outline = left + cap(left[-1], spine[-1]) + right[::-1] + cap(right[0], spine[0])
        self.poly(outline, fill, **kw)

    def arc(self, cx, cy, rx, ry, a0, a1, color=None, width=OUTLINE_W):
        """An arc, angles in degrees (0 = right, 90 = down)."""
        n = max(8, int(abs(a1 - a0) / 6))
        pts = [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
                cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]
        self.line(pts, color, width)

    def blob(self, cx, cy, rx, ry, fill, rim=(1.0, 0.78, 0.95, 0.7, 1.0, 0.84, 0.92, 0.72, 0.98, 0.8),
             **kw):
        """A soft irregular round shape (smudge, splat, puff): the radius at evenly
        spaced angles is scaled by the factors of `rim`, joined by a smooth curve."""
        n = len(rim)
        pts = [(cx + rx * k * math.cos(2 * math.pi * i / n), cy + ry * k * math.sin(2 * math.pi * i / n))
               for i, k in enumerate(rim)]
        self.poly(smooth(pts, closed=True, steps=5), fill, **kw)

    def shadow(self, cx, cy, rx, ry, a=70):
        """A translucent dark ellipse, the one shadow shape of the whole game."""
        self.shape('ellipse', (cx - rx, cy - ry, cx + rx, cy + ry), (40, 25, 20, a),
                   outline=False, shade=False)

    def star(self, cx, cy, r, fill, points=5, inner=0.5, rot=-90, **kw):
        pts = []
        for i in range(points * 2):
            rad = r if i % 2 == 0 else r * inner
            a = math.radians(rot + i * 180 / points)
            pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
        self.poly(pts, fill, **kw)

    def heart(self, cx, cy, r, fill, **kw):
        pts = []
        for i in range(48):
            t = 2 * math.pi * i / 48
            x = 16 * math.sin(t) ** 3
            y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
            pts.append((cx + x * r / 16, cy + y * r / 16))
        self.poly(pts, fill, **kw)

    def text(self, cx, cy, txt, size, fill=None, stroke=None, sw=None, font=None):
        """Centred text with an outline in the round bold title font."""
        fill = fill or PAL['white']
        stroke = stroke or PAL['outline']
        f = ImageFont.truetype(font or FONT_BOLD, int(size * self.s))
        d = ImageDraw.Draw(self.img)
        swp = int(round((sw if sw is not None else max(2.0, size * 0.09)) * self.s))
        d.text((cx * self.s, cy * self.s), txt, font=f, fill=fill, anchor='mm',
               stroke_width=swp, stroke_fill=stroke)

    def paste(self, other, cx, cy, angle=0.0):
        """Paste another canvas (same supersampling) centred at (cx, cy), rotated."""
        im = other.img
        if other.s != self.s:
            im = im.resize((other.w * self.s, other.h * self.s), Image.LANCZOS)
        if angle:
            im = im.rotate(-angle, resample=Image.BICUBIC, expand=True)
        x = int(cx * self.s - im.size[0] / 2); y = int(cy * self.s - im.size[1] / 2)
        layer = Image.new('RGBA', self.img.size, (0, 0, 0, 0))
        layer.paste(im, (x, y))
        self.img.alpha_composite(layer)

    def vgradient(self, top, bottom):
        """Fills the whole picture, under everything drawn on it, with a vertical
        gradient from `top` to `bottom`. It is made at the final size and ordered-
        dithered there (reducing it with the drawing would blur the dither away), so
        a slow gradient shows no bands of equal colour."""
        t = (np.arange(self.h, dtype=np.float64) + 0.5) / self.h
        rgba = np.array(top, np.float64) + (np.array(bottom, np.float64) - np.array(top, np.float64)) * t[:, None]
        px = np.broadcast_to(rgba[:, None, :], (self.h, self.w, 4)).copy()
        bayer = np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]], np.float64) / 16 + 1 / 32
        px[..., :3] += np.tile(bayer, (self.h // 4 + 1, self.w // 4 + 1))[:self.h, :self.w, None] - 0.5
        self.backdrop = Image.fromarray(np.clip(np.round(px), 0, 255).astype(np.uint8), 'RGBA')

    def final(self):
        img = self.img.resize((self.w, self.h), self.reduce)
        if self.backdrop is not None:
            img = Image.alpha_composite(self.backdrop, img)
        if self.clear_rgb is not None:
            px = np.array(img)
            px[px[..., 3] == 0, :3] = self.clear_rgb
            img = Image.fromarray(px, 'RGBA')
        return img

    def save(self, path):
        save_png(self.final(), path)


def save_png(img, path):
    """PNG without time or text chunks, so equal input gives equal bytes."""
    os.makedirs(os.path.dirname(path) or '.', exist_ok=True)
    tmp = path + '.tmp'
    img.save(tmp, 'PNG', compress_level=6)
    os.replace(tmp, path)


def font_covering(text):
    """The first font that has a glyph for every character of `text`, else None."""
    for path in [FONT_BOLD] + FONT_FALLBACKS:
        if not os.path.exists(path):
            continue
        f = ImageFont.truetype(path, 40)
        ok = True
        for ch in text:
            if ch.isspace() or ch in '()':
                continue
            try:
                mask = f.getmask(ch)
                notdef = f.getmask('\uffff')
            except Exception:
                ok = False
                break
            if mask.size == (0, 0) or (bytes(mask) == bytes(notdef) and mask.size == notdef.size):
                ok = False
                break
        if ok:
            return path
    return None
