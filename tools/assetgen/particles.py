"""Particle files: the plist texts of assets/particles copied into the asset
folder, and the white textures they name (tinted by the particle colours).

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


def tex_sparkle(c):
    c.star(c.w / 2, c.h / 2, c.w * 0.46, PAL['white'], points=4, inner=0.28, outline=False, shade=False)
    c.circle(c.w / 2, c.h / 2, c.w * 0.12, PAL['white'], outline=False, shade=False)


def tex_star(c):
    c.star(c.w / 2, c.h / 2, c.w * 0.46, PAL['white'], inner=0.48, outline=False, shade=False)


def tex_confetti(c):
    c.rrect(c.w * 0.1, c.h * 0.25, c.w * 0.9, c.h * 0.75, PAL['white'], r=c.h * 0.12, outline=False, shade=False)


def tex_drop(c):
    c.poly(teardrop(c.w, c.h, 0.4, 0.55, 0.42), PAL['white'], outline=False, shade=False)


def tex_puff(c):
    for k in range(8):
        r = c.w * 0.5 * (1 - k / 8)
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
