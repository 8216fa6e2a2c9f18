"""Scene previews for review: a scene laid out from its pictures and its baby rig
in the setup pose, with the spots that ride on the rig and their hit squares.

Only for people checking that pictures, rig and spot tables fit together; the
game does its own drawing. Draws rig attachments by their bone positions (the
setup pose's bone rotations turn them), y up as in the scene.

Depends on: Pillow, registry.py (the spot tables).
"""
import json
import math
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


def _picture(out, name):
    return Image.open(os.path.join(out, name)).convert('RGBA')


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
    page = _picture(out, name + '.png')
    regions = {}
    cur = None
    for line in open(os.path.join(out, name + '.atlas')).read().splitlines():
        if not line.strip() or line.endswith('.png') or ':' in line and not line.startswith(' '):
            continue
        if not line.startswith(' '):
            cur = line; regions[cur] = {}
        else:
            k, v = line.strip().split(':'); regions[cur][k] = [int(t) for t in v.split(',')] if k in ('xy', 'size') else v
    world, turn = {}, {}                  # bone positions and rotations (degrees, counter-clockwise)

    def turned(angle, x, y):
        a = math.radians(angle)
        return x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)
    for b in doc['bones']:
        px, py = world.get(b.get('parent'), (0, 0))
        pa = turn.get(b.get('parent'), 0)
        dx, dy = turned(pa, b.get('x', 0), b.get('y', 0))
        world[b['name']] = (px + dx, py + dy)
        turn[b['name']] = pa + b.get('rotation', 0)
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
        dx, dy = turned(turn[s['bone']], a['x'], a['y'])
        out_pieces.append(((bx + dx, by + dy), a['width'], a['height'], img, turn[s['bone']]))
    return world, out_pieces


def draw_rig(canvas, out, name, node, scale, H=768):
    world, pieces = rig_pieces(out, name)
    for (cx, cy), w, h, img, angle in pieces:
        img = img.resize((max(1, int(w * scale)), max(1, int(h * scale))), Image.LANCZOS)
        if angle:
            img = img.rotate(angle, resample=Image.BICUBIC, expand=True)
        _blit(canvas, img, node[0] + cx * scale, node[1] + cy * scale, 1, (0.5, 0.5), 255, H)
    return world


def spots_overlay(canvas, out, world, table):
    node = table['node']; sq = table['square']
    sw, sh = (sq, sq) if isinstance(sq, (int, float)) else sq
    d = ImageDraw.Draw(canvas)
    for lst in table['lists'].values():
        img = _picture(out, lst['picture'])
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
        _blit(canvas, _picture(out, pic), pos[0], pos[1], sc, anchor, op)
    os.makedirs(review, exist_ok=True)
    canvas.convert('RGB').save(os.path.join(review, 'bath_scene_preview.png'))


DRESSUP_ROOM = [  # picture, position, z, anchor
    ('Dressup_ipad-size.png', (512, 384), 0, (0.5, 0.5)), ('Dressup_Extra_toy-box.png', (734, 323), 0, (0.5, 0.5)),
    ('Dressup_Extra_3.png', (769, 106), 0, (0.5, 0.5)), ('Dressup_Panel.png', (80, 401), 0, (0.5, 0.5)),
    ('Dressup_Panel_Hair.png', (73, 607), 0, (0.5, 0.5)), ('Dressup_Panel_Cap.png', (73, 525), 0, (0.5, 0.5)),
    ('Dressup_Panel_Glass.png', (73, 434), 0, (0.5, 0.5)), ('Dressup_Panel_Dress.png', (73, 316), 0, (0.5, 0.5)),
    ('Dressup_Panel_Shoes.png', (73, 191), 0, (0.5, 0.5)), ('Baby_dressup_Body.png', (404, 132), 0, (0.5, 0.0)),
]
DRESSUP_FACE = [  # face-group picture, rest position, z (drawn by z, then in this order)
    ('Baby_dressup_face_crop.png', (178, 124), 0), ('Dressup_Default_Hair.png', (176, 343), 0),
    ('Baby_dressup_left_ear.png', (-14, 109), -1), ('Baby_dressup_right_ear.png', (370, 105), -1),
    ('Baby_dressup_L_eyeshadow.png', (92, 135), 0), ('Baby_dressup_R_eyeshadow.png', (278, 126), 0),
    ('Baby_dressup_L_eyebrow.png', (97, 219), 0), ('Baby_dressup_R_eyebrow.png', (258, 219), 0),
    ('Baby_dressup_L_eye_whitepart.png', (89, 131), -1), ('Baby_dressup_R_eye_white_part.png', (282, 125), -1),
    ('Baby_dressup_L_eye_boll.png', (86, 131), -1), ('Baby_dressup_R_eyeboll.png', (279, 120), -1),
    ('Baby_dressup_L_eye_ani_3.png', (87, 135), 0), ('Baby_dressup_R_eye_ani_3.png', (280, 124), 0),
    ('Baby_dressup_nose.png', (183, 86), 0), ('Baby_dressup_Lips_happy.png', (182, 8), 0),
]
START_OUTFIT = dict(cap=14, dress=1, glasses=11, hair=0, shoes=11)


def dressup_baby(canvas, out, outfit, look=(0, 0)):
    """The baby with one outfit (hair 0 = the default hair); `look` leans the eyeballs."""
    import pictures_dressup as dz
    _blit(canvas, _picture(out, 'Baby_dressup_Body.png'), 404, 132, 1, (0.5, 0.0), 255)
    _blit(canvas, _picture(out, 'Dressup_Dress_%d.png' % outfit['dress']), 401, 127, 1, (0.5, 0.0), 255)
    for name, (fx, fy), _ in sorted(DRESSUP_FACE, key=lambda t: t[2]):
        if name == 'Dressup_Default_Hair.png' and outfit['hair']:
            continue
        if 'boll' in name or 'eyeball' in name:
            fx, fy = fx + look[0], fy + look[1]
        x, y = dz.screen(fx, fy)
        _blit(canvas, _picture(out, name), x, y, dz.FACE_SCALE, (0.5, 0.5), 255)
    worn = [('Dressup_Hair_%d.png' % outfit['hair'], 'hair') if outfit['hair'] else
            ('Dressup_Default_Hair.png', 'default_hair'),
            ('Dressup_Glass_%d.png' % outfit['glasses'], 'glasses'), ('Dressup_Shoes_%d.png' % outfit['shoes'], 'shoes'),
            ('Dressup_Cap_%d.png' % outfit['cap'], 'cap')]
    for name, where in worn:
        _blit(canvas, _picture(out, name), *dz.WORN[where], 1, (0.5, 0.5), 255)


def dressup(out, review):
    """The room with the start outfit, and a sheet of the baby in every item."""
    canvas = Image.new('RGBA', (1024, 768), (0, 0, 0, 255))
    for pic, pos, _, anchor in DRESSUP_ROOM:
        _blit(canvas, _picture(out, pic), pos[0], pos[1], 1, anchor, 255)
    dressup_baby(canvas, out, START_OUTFIT)
    canvas.convert('RGB').save(os.path.join(review, 'dressup_scene_preview.png'))
    crop = (200, 40, 620, 680)                       # around the baby, picture pixels
    tiles = []
    for n in range(1, 15):
        c = Image.new('RGBA', (1024, 768), (230, 220, 250, 255))
        outfit = dict(cap=n, dress=(n - 1) % 10 + 1, glasses=(n - 1) % 11 + 1, hair=(n - 1) % 12,
                      shoes=(n - 1) % 11 + 1)
        dressup_baby(c, out, outfit, look=((n % 3 - 1) * 16, (n % 2) * -16))
        tiles.append(c.crop(crop))
    w, h = crop[2] - crop[0], crop[3] - crop[1]
    sheet = Image.new('RGB', (w * 7, h * 2), (255, 255, 255))
    for i, t in enumerate(tiles):
        sheet.paste(t.convert('RGB'), ((i % 7) * w, (i // 7) * h))
    sheet.save(os.path.join(review, 'dressup_outfits_preview.png'))


SLEEPING = [  # picture, position, z, scale (the bed sheet is drawn at 0.95)
    ('Sleeping_Ipad_BG2.png', (512, 634), 0, 1), ('Sleeping_Bg_Extra_1.png', (591, 578), 0, 1),
    ('Sleeping_Bg_Extra_2.png', (735, 766), 8, 1), ('Sleeping_Bg_Extra_3.png', (940, 536), 8, 1),
    ('Sleeping_Bg_Extra_black.png', (512, 384), 10, 1), ('Sleeping_Bed_Shadow.png', (528, 375), 5, 1),
    ('Sleeping_Bed_1.png', (512, 384), 5, 1), ('Sleeping_BedSheet_1.png', (490, 295), 5, 0.95),
    ('Sleeping_Bed_3.png', (260, 468), 6, 1), ('sleeping view', (334, 176), 6, 0.55),
    ('Sleeping_Bed_2.png', (548, 259), 7, 1), ('Sleeping_Toy_2.png', (378, 388), 8, 1),
    ('Sleeping_Panel.png', (91, 398), 15, 1), ('Sleeping_Panel_ToyTool.png', (92, 576), 15, 1),
    ('Sleeping_Panel_Toy.png', (92, 395), 15, 1), ('Sleeping_Panel_Bed.png', (92, 216), 15, 1),
    ('Sleeping_I_Pad_Rotate_01.png', (881, 221), 15, 1),
]


def sleeping(out, review):
    """The night room with the baby lying in bed (its rig turned 50 degrees) and a shaker shown:
    the head on the pillow, the body under the sheet."""
    canvas = Image.new('RGBA', (1024, 768), (0, 0, 0, 255))
    for _, (pic, pos, z, sc) in sorted(enumerate(SLEEPING), key=lambda t: (t[1][2], t[0])):
        if pic == 'sleeping view':
            layer = Image.new('RGBA', (2048, 1536), (0, 0, 0, 0))
            draw_rig(layer, out, pic, (1024, 768), sc, H=1536)
            layer = layer.rotate(-50, center=(1024, 768))
            canvas.alpha_composite(layer.crop((1024 - pos[0], 768 - (768 - pos[1]), 2048 - pos[0],
                                               1536 - (768 - pos[1]))))
            continue
        _blit(canvas, _picture(out, pic), pos[0], pos[1], sc, (0.5, 0.5), 255)
    canvas.convert('RGB').save(os.path.join(review, 'sleeping_scene_preview.png'))


def _changed(out, review, tag, needed):
    """True when every input exists and one of them (or this file) changed since the last preview."""
    import hashlib
    paths = [os.path.join(out, n) for n in needed] + [os.path.abspath(__file__)]
    if not all(os.path.exists(p) for p in paths):
        return False
    key = hashlib.sha256(''.join('%s%d' % (p, os.stat(p).st_mtime_ns) for p in paths).encode()).hexdigest()
    keyfile = os.path.join(review, tag + '.key')
    if os.path.exists(keyfile) and open(keyfile).read() == key:
        return False
    with open(keyfile, 'w') as f:
        f.write(key)
    return True


def make_all(out, review):
    """Every preview whose inputs exist (a partial --only run may lack some) and changed."""
    os.makedirs(review, exist_ok=True)
    needed = [p[0] for p in BATH] + ['bath view.json', 'bath view.png', 'bath view.atlas', 'bath_dust.png',
                                     'bath_foam.png', 'bath_water-droap.png']
    if _changed(out, review, 'bath_scene_preview', needed):
        bath(out, review)
    import registry
    needed = [p[0] for p in DRESSUP_ROOM + DRESSUP_FACE] + [n for n in registry.PICTURES if n.startswith('Dressup_')]
    if _changed(out, review, 'dressup_previews', needed):
        dressup(out, review)
    needed = [p[0] for p in SLEEPING if p[0].endswith('.png')] + ['sleeping view.json', 'sleeping view.png',
                                                                   'sleeping view.atlas']
    if _changed(out, review, 'sleeping_scene_preview', needed):
        sleeping(out, review)


if __name__ == '__main__':
    import sys
    bath(sys.argv[1], sys.argv[2])
