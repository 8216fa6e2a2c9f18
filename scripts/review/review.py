#!/usr/bin/env python3
"""Scripted reviews: runs every scripts/review/*.txt headless and makes a contact sheet.

Usage: review.py BUILD_DIR
Each script runs in BUILD_DIR/review (so its `shot` files land there) with the options
of its "# options:" comment line; its trace goes to <script>.jsonl beside the shots.
A script whose screen is not in the build yet (the program says "no screen named") is
skipped. Then every shot goes on BUILD_DIR/review/contact_sheet.png, labelled; a
script with a "# sheet: FILE" comment line (the whole game) also gets a sheet of its
own shots, BUILD_DIR/review/FILE.
Depends on: the built program BUILD_DIR/tindlewick, Pillow.
"""
import glob
import os
import shlex
import subprocess
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
TILE_W, TILE_H, LABEL_H, COLS = 512, 384, 28, 3
FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf'


def comment_value(script, key):
    with open(script) as f:
        for line in f:
            if line.startswith(key):
                return line[len(key):].strip()
    return None


def options_of(script):
    return shlex.split(comment_value(script, '# options:') or '')


def shots_of(script):
    with open(script) as f:
        return [line.split(None, 1)[1].strip() for line in f if line.startswith('shot ')]


def run(program, review_dir, script):
    name = os.path.splitext(os.path.basename(script))[0]
    cmd = [program, '--headless', *options_of(script), '--script', script,
           '--trace', name + '.jsonl']
    r = subprocess.run(cmd, cwd=review_dir, stderr=subprocess.PIPE, text=True)
    if r.returncode == 2 and 'no screen named' in r.stderr:
        print(f'review: {name}: skipped, {r.stderr.strip().splitlines()[0]}')
        return []
    if r.returncode != 0:
        sys.stderr.write(r.stderr)
        raise SystemExit(f'review: {name} failed with exit status {r.returncode}')
    shots = shots_of(script)
    print(f'review: {name}: {len(shots)} shots')
    return shots


def contact_sheet(review_dir, shots, name='contact_sheet.png'):
    rows = max(1, (len(shots) + COLS - 1) // COLS)
    sheet = Image.new('RGB', (COLS * TILE_W, rows * (TILE_H + LABEL_H)), (40, 40, 48))
    draw = ImageDraw.Draw(sheet)
    font = ImageFont.truetype(FONT, 16) if os.path.exists(FONT) else ImageFont.load_default()
    for i, shot in enumerate(shots):
        x, y = (i % COLS) * TILE_W, (i // COLS) * (TILE_H + LABEL_H)
        with Image.open(os.path.join(review_dir, shot)) as im:
            sheet.paste(im.convert('RGB').resize((TILE_W, TILE_H)), (x, y))
        draw.text((x + TILE_W // 2, y + TILE_H + LABEL_H // 2), shot, fill=(235, 235, 235),
                  font=font, anchor='mm')
    target = os.path.join(review_dir, name)
    sheet.save(target)
    print(f'review: {len(shots)} shots on {target}')


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    build = os.path.abspath(sys.argv[1])
    program = os.path.join(build, 'tindlewick')
    review_dir = os.path.join(build, 'review')
    os.makedirs(review_dir, exist_ok=True)
    shots = []
    for script in sorted(glob.glob(os.path.join(HERE, '*.txt'))):
        own = run(program, review_dir, script)
        shots += own
        sheet = comment_value(script, '# sheet:')
        if sheet and own:
            contact_sheet(review_dir, own, sheet)
    contact_sheet(review_dir, shots)


if __name__ == '__main__':
    main()
