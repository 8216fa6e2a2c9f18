"""Particle files: the plist texts of assets/particles copied into the asset
folder, and the white textures they name (tinted by the particle colours).

The reward pieces (stars, sparkles, confetti) are white with the game's brown
outline and a light two-tone shade, so each tinted piece reads as a bright sticker
of its own colour on light and dark scenes alike (drawn with normal alpha blending;
added light would turn them white on the pale walls). Their plists draw every colour
channel from 0.95 +- 0.9, clamped, so nearly every piece has a full channel and
reads bright; the engine blends each piece's start colour linearly to its own
finish colour over its life, so the finish is near white (a piece pales, it never
turns grey) and the pieces that fall off the screen live long enough to keep
most of their colour while they are seen.

"sleeping.plist" also carries its texture inline (textureImageData: gzip of the
PNG, base64), so both ways of naming a texture are exercised by the game.

Depends on: look.py, registry.py.
"""
import base64
import gzip
import io
import os
import re

from look import Canvas, PAL, alpha, teardrop
from registry import job, src

EMBED = {'sleeping.plist'}


PIECE_OW = 4.5   # outline of a 64-unit piece: about 3 units at the pieces' sizes on screen


def tex_sparkle(c):
    c.star(c.w / 2, c.h / 2, c.w * 0.42, PAL['white'], points=4, inner=0.34, ow=PIECE_OW)
    c.circle(c.w * 0.44, c.h * 0.44, c.w * 0.07, PAL['white'], outline=False, shade=False)


def tex_star(c):
    c.star(c.w / 2, c.h * 0.53, c.w * 0.42, PAL['white'], inner=0.5, ow=PIECE_OW)
    c.oval(c.w * 0.42, c.h * 0.42, c.w * 0.07, c.h * 0.05, PAL['white'], outline=False, shade=False)


def tex_confetti(c):
    c.rrect(c.w * 0.12, c.h * 0.26, c.w * 0.88, c.h * 0.74, PAL['white'], r=c.h * 0.1, ow=PIECE_OW)


def tex_drop(c):
    c.poly(teardrop(c.w, c.h, 0.4, 0.55, 0.42), PAL['white'], outline=False, shade=False)


def tex_puff(c):
    for k in range(8):
        r = c.w * 0.47 * (1 - k / 8)   # the outer ring clear of the edge: a round puff
        c.circle(c.w / 2, c.h / 2, r, alpha(PAL['white'], 40), outline=False, shade=False)


def tex_z(c):
    c.text(c.w / 2, c.h / 2, 'Z', c.h * 0.8, fill=PAL['white'], stroke=alpha(PAL['white'], 255), sw=2)


TEXTURES = {'particle_sparkle.png': tex_sparkle, 'particle_star.png': tex_star,
            'particle_confetti.png': tex_confetti, 'particle_drop.png': tex_drop,
            'particle_puff.png': tex_puff, 'particle_z.png': tex_z}


def make_texture(out, args):
    c = Canvas(64, 64)
    TEXTURES[args['name']](c)
    c.save(os.path.join(out, args['name']))


def make_plist(out, args):
    name = args['name']
    text = open(src('particles', name), encoding='utf-8').read()
    if name in EMBED:
        tex = re.search(r'<key>textureFileName</key>\s*<string>([^<]+)</string>', text).group(1)
        c = Canvas(64, 64)
        TEXTURES[tex](c)
        buf = io.BytesIO()
        c.final().save(buf, 'PNG')
        data = base64.b64encode(gzip.compress(buf.getvalue(), mtime=0)).decode()
        text = text.replace('</dict>', '\t<key>textureImageData</key>\n\t<string>%s</string>\n</dict>' % data)
    tmp = os.path.join(out, name + '.tmp')
    with open(tmp, 'w', encoding='utf-8') as f:
        f.write(text)
    os.replace(tmp, os.path.join(out, name))


for _t in TEXTURES:
    job(_t, [_t], make_texture, {'name': _t})
for _p in sorted(os.listdir(src('particles'))):
    if _p.endswith('.plist'):
        job(_p, [_p], make_plist, {'name': _p}, sources=[src('particles', _p)])
