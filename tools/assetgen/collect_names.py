#!/usr/bin/env python3
"""Collects the asset file names quoted in a design document into the manifest.

Usage: collect_names.py DOCUMENT > assets/manifest.tsv

Every double-quoted name ending in .png, .json, .atlas, .plist, .mp3 or .m4a is
taken; printf patterns ("Paint_Page_%d.png") and "a to b" frame runs are expanded
with the ranges below. Each line of the output is: name, kind, size class.

Picture classes: full (exactly 1024 x 768), large (fits in 1024 x 1400),
sprite (fits in 512 x 512), small (fits in 64 x 64).
Sound classes: speech, effect (under 1.5 s), loop (seamless, any length), tune.
"""
import re
import sys

RANGES = {  # pattern -> numbers it stands for
    'Baby_dressup_L_eye_ani_%d.png': range(1, 4), 'Baby_dressup_R_eye_ani_%d.png': range(1, 4),
    'Dressup_Appreciation_%d.mp3': range(1, 17), 'Dressup_Cap_%d.png': range(1, 15),
    'Dressup_Dress_%d.png': range(1, 11), 'Dressup_Glass_%d.png': range(1, 12),
    'Dressup_Hair_%d.png': range(1, 12), 'Dressup_Shoes_%d.png': range(1, 12),
    'Food_View_G%d.png': range(1, 6), 'Food_View_milkBottle%d.png': range(1, 6),
    'Paint_Page_%d.png': range(1, 11), 'Paint_Panel_Brush_%d.png': range(1, 11),
    'Paint_Thumb_Page_%d.png': range(1, 11), 'Sleeping_BedSheet_%d.png': range(1, 6),
    'Sleeping_Toy_%d.png': range(1, 7), 'garden_ringin_%d.png': range(1, 6),
    'garden_ringout_%d.png': range(1, 6), 'garden_ringout_s_%d.png': range(1, 6),
    'hanger_%d.json': range(1, 6), 'hanger_%d.atlas': range(1, 6),
}
RUNS = [('water%d.png', 1, 20, '%d'), ('Sleeping_I_Pad_Rotate_%02d.png', 1, 4, '%02d')]

FULL = {'sky.png', 'bg.png', 'Default.png', 'bath_i-pad.png', 'tindlewicki-pad.png',
        'Dressup_ipad-size.png', 'Food_View_ipad-size.png', 'garden_i-pad.png',
        'Toy_View_i-pad.png', 'Sleeping_Bg_Extra_black.png', 'Sleeping_Bed_1.png',
        'Paint_Ipad_Bg.png', 'Paint_paper.png', 'Paint_paper_Uper.png'}
LARGE_PREFIX = ('Paint_Page_', 'Sleeping_Ipad_BG2', 'Sleeping_Bg_Extra_', 'Sleeping_Bed',
                'Toy_View_sofa', 'Toy_View_cobat', 'Food_View_table', 'Food_View_baby-chair',
                'bath_tub_tab', 'bath_tubpart', 'water', 'title', 'Arabic', 'Chinese', 'Dutch',
                'French', 'German', 'Hindi', 'Japanese', 'Korean', 'Russian', 'Spanish',
                'Dressup_Extra', 'garden_chair', 'Toy_View_tv-cobat', 'Sleeping_I_Pad',
                'Dressup_Panel.png', 'Paint_Panel.png', 'Level_', 'Sleeping_Panel.png',
                'CAREpannal', 'balloons', 'Baby_dressup_Body', 'Dressup_Dress_',
                'Baby_dressup_face_crop', 'Toy_View_table', 'bath_extratool', 'cloud',
                'Food_View_milkBottle', 'Food_View_G', 'garden_thingking', 'bath_use_shawer')
SMALL = {'bathdummy.png', 'bath_dust.png', 'bath_water-droap.png', 'CAREdrop.png',
         'CAREflower.png', 'Pencil_Brush.png', 'CAREcream.png',
         'CAREtubeinjure.png', 'Baby_dressup_L_eye_boll.png', 'Baby_dressup_R_eyeboll.png',
         'Baby_dressup_nose.png', 'bath_foam.png'}
LOOPS = {'MAIN SCREEN.mp3': 'tune', 'Chaimes_EF 1.mp3': 'loop', 'LAtest_shower.m4a': 'loop',
         'crying anidk.m4a': 'loop', 'SNORING.mp3': 'loop', 'eating animation.mp3': 'loop',
         'BABY clapping ani.mp3': 'loop', 'BABY clapping AMILE ani.mp3': 'loop', 'final happy.mp3': 'loop',
         'eyeball_rotation_happy.mp3': 'loop', 'eyeball_rotation_ooppss.mp3': 'loop',
         'eyeball_rotation_sad.mp3': 'loop'}
EFFECT_WORDS = ('sparkle', 'sparcle', 'tap', 'button', 'rub', 'drag', 'squeak', 'duck toy',
                'clapping', 'motor', 'horse', 'shaker', 'chimes', 'cream', 'drink', 'eating',
                'suck', 'scoop', 'powder shake', 'towel', 'tissue paper', 'diaper new fit',
                'in dustbin', 'toy put', 'fall in down', 'a aw')


def expand(name):
    if name in RANGES:
        return [name % i for i in RANGES[name]]
    return [name]


def sound_class(name):
    if name in LOOPS:
        return LOOPS[name]
    low = name.lower()
    if name.startswith('Dressup_Appreciation_') or 'sounds good' in low:
        return 'speech'
    if any(w in low for w in EFFECT_WORDS):
        return 'effect'
    return 'speech'


def picture_class(name):
    if name in FULL:
        return 'full'
    if name in SMALL:
        return 'small'
    if name.startswith(LARGE_PREFIX):
        return 'large'
    return 'sprite'


def classify(name):
    ext = name.rsplit('.', 1)[1]
    if ext == 'png':
        return 'picture', picture_class(name)
    if ext in ('mp3', 'm4a'):
        return 'sound', sound_class(name)
    return {'json': ('skeleton', 'rig'), 'atlas': ('atlas', 'rig'),
            'plist': ('particles', 'plist')}[ext]


def main():
    text = open(sys.argv[1], encoding='utf-8').read()
    names = set()
    for m in re.finditer(r'"([^"\n]+\.(?:png|json|atlas|plist|mp3|m4a))"', text):
        names.update(expand(m.group(1)))
    for pat, a, b, _ in RUNS:
        names.update(pat % i for i in range(a, b + 1))
    names = {n for n in names if '%' not in n}
    print('# name\tkind\tclass   (collected by tools/assetgen/collect_names.py; see its header)')
    for n in sorted(names, key=str.lower):
        kind, cls = classify(n)
        print('%s\t%s\t%s' % (n, kind, cls))


if __name__ == '__main__':
    main()
