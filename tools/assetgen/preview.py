"""Scene previews for review: a scene laid out from its pictures and its baby rig
in the setup pose, with the spots that ride on the rig and their hit squares.

Only for people checking that pictures, rig and spot tables fit together; the
game does its own drawing. Draws rig attachments by their bone positions (the
setup pose has no bone rotation), y up as in the scene.

Depends on: Pillow, registry.py (the spot tables).
"""
import json
import os

from PIL import Image, ImageDraw

from registry import load_json

BATH = [  # picture, position, z, scale, anchor, opacity
    ('bath_i-pad.png', (512, 384), 0, 1, (0.5, 0.5), 255),
    ('bath_tub_tab.png', (442, 270), 3, 1, (0.5, 0.5), 255),
    ('bath_hend.png', (180, 314), 30, 0.5, (0.5, 0.5), 255),
    ('bath_tubpart_1.png', (548, 193), 15, 1, (0.5, 0.5), 255),
    ('bath_tub_tab-shadow.png', (447, 278), 2, 1, (0.5, 0.5), 255),
    ('water1.png', (500, 273), 14, 1, (0.5, 0.5), 100),
    ('bath_tub_duck.png', (347, 293), 14, 1, (0.5, 0.5), 255),
    ('bath_tub_nal.png', (338, 460), 4, 1, (0.5, 0.5), 255),
    ('bath_tub_paimp.png', (199, 185), 1, 1, (0.5, 0.5), 255),
    ('bath_extratool_11.png', (140, 607), 1, 1, (0.5, 0.5), 255),
    ('bath_panel_tawel.png', (84, 647), 15, 1, (0.5, 0.5), 100),
    ('bath_panel_soap.png', (145, 345), 15, 1, (0.5, 0.5), 255),
    ('bath_extratool_5.png', (962, 467), 10, 1, (0.5, 0.5), 255),
    ('bath_extratool_4.png', (958, 455), 20, 1, (0.5, 0.5), 255),
    ('bath_panel_shawer.png', (1045, 410), 15, 1, (0.5, 0.5), 100),
    ('bath_extratool_2.png', (855, 565), 2, 1, (0.5, 0.5), 255),
    ('bath_extratool_3.png', (725, 676), 2, 1, (0.5, 0.5), 255),
    ('bath_dust-hall.png', (990, 200), 2, 1, (0.5, 0.5), 255),
    ('bath_dut-water.png', (900, 178), 2, 1, (0.5, 0.5), 255),
    ('bath_gelass.png', (220, 700), 2, 1, (0.5, 0.5), 255),
    ('bath_use_shawer.png', (640, 560), 1000, 1, (0.08, 0.55), 255),
]


def _blit(canvas, img, x, y, scale, anchor, opacity, H=768):
    if scale != 1:
        img = img.resize((max(1, int(img.width * scale)), max(1, int(img.height * scale))), Image.LANCZOS)
    if opacity < 255:
        a = img.getchannel('A').point(lambda v: v * opacity // 255)
        img.putalpha(a)
    left = int(round(x - anchor[0] * img.width)); top = int(round(H - (y + (1 - anchor[1]) * img.height)))
    layer = Image.new('RGBA', canvas.size, (0, 0, 0, 0))
    layer.paste(img, (left, top))
    canvas.alpha_composite(layer)


def rig_pieces(out, name):
    """(world centre, width, height, region image) of every setup attachment."""
    doc = json.load(open(os.path.join(out, name + '.json')))
    page = Image.open(os.path.join(out, name + '.png')).convert('RGBA')
    regions = {}
    cur = None
    for line in open(os.path.join(out, name + '.atlas')).read().splitlines():
        if not line.strip() or line.endswith('.png') or ':' in line and not line.startswith(' '):
            continue
        if not line.startswith(' '):
            cur = line; regions[cur] = {}
        else:
            k, v = line.strip().split(':'); regions[cur][k] = [int(t) for t in v.split(',')] if k in ('xy', 'size') else v
    world = {}
    for b in doc['bones']:
        px, py = world.get(b.get('parent'), (0, 0))
        world[b['name']] = (px + b.get('x', 0), py + b.get('y', 0))
    skin = doc['skins'][0]['attachments']
    out_pieces = []
    for s in doc['slots']:
        att = s.get('attachment')
        if not att:
            continue
        a = skin[s['name']][att]
        r = regions[a.get('name', att)]
        x, y = r['xy']; w, h = r['size']
        img = page.crop((x, y, x + w, y + h))
        bx, by = world[s['bone']]
        out_pieces.append(((bx + a['x'], by + a['y']), a['width'], a['height'], img))
    return world, out_pieces


def draw_rig(canvas, out, name, node, scale):
    world, pieces = rig_pieces(out, name)
    for (cx, cy), w, h, img in pieces:
        img = img.resize((max(1, int(w * scale)), max(1, int(h * scale))), Image.LANCZOS)
        _blit(canvas, img, node[0] + cx * scale, node[1] + cy * scale, 1, (0.5, 0.5), 255)
    return world


def spots_overlay(canvas, out, world, table):
    node = table['node']; sq = table['square']
    sw, sh = (sq, sq) if isinstance(sq, (int, float)) else sq
    d = ImageDraw.Draw(canvas)
    for lst in table['lists'].values():
        img = Image.open(os.path.join(out, lst['picture'])).convert('RGBA')
        for i, sp in enumerate(lst['spots'], start=1):
            s = lst.get('scale_by_index', {}).get(str(i), lst['scale'])
            bx, by = world[sp['bone']]
            x = node['x'] + node['scale'] * (bx + sp['offset'][0])
            y = node['y'] + node['scale'] * (by + sp['offset'][1])
            anchor = (0, 0) if i in lst.get('anchor00', []) else (0.5, 0.5)
            _blit(canvas, img, x, y, s * node['scale'], anchor, 255)
            hx, hy = sp['hit']
            d.rectangle((hx, 768 - hy - sh, hx + sw, 768 - hy), outline=(255, 0, 0, 160))


def bath(out, review):
    canvas = Image.new('RGBA', (1024, 768), (0, 0, 0, 255))
    items = sorted(enumerate(BATH), key=lambda t: (t[1][2], t[0]))
    rig_done = False
    for _, (pic, pos, z, sc, anchor, op) in items:
        if z > 12 and not rig_done:
            world = draw_rig(canvas, out, 'bath view', (492, 162), 0.6)
            spots_overlay(canvas, out, world, load_json('rigs', 'bath_spots.json'))
            rig_done = True
        _blit(canvas, Image.open(os.path.join(out, pic)).convert('RGBA'), pos[0], pos[1], sc, anchor, op)
    os.makedirs(review, exist_ok=True)
    canvas.convert('RGB').save(os.path.join(review, 'bath_scene_preview.png'))


def make_all(out, review):
    """Every preview whose inputs exist (a partial --only run may lack some)."""
    needed = [p[0] for p in BATH] + ['bath view.json', 'bath_dust.png', 'bath_foam.png', 'bath_water-droap.png']
    if all(os.path.exists(os.path.join(out, n)) for n in needed):
        bath(out, review)


if __name__ == '__main__':
    import sys
    bath(sys.argv[1], sys.argv[2])
