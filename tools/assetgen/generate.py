#!/usr/bin/env python3
"""Generates the game's whole asset set into one folder.

Usage: generate.py --out DIR [--review DIR] [--jobs N] [--only NAME...] [--force]

Runs every registered job whose key changed (see registry.py) in a process pool,
then draws the contact sheet of all pictures into the review folder. Output is
deterministic: fixed seeds, PNGs without time chunks, encoders run bit-exact.

Depends on: Python 3 with Pillow and numpy; espeak-ng and ffmpeg for the sounds.
"""
import argparse
import hashlib
import multiprocessing
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import registry  # noqa: E402

RECIPES = ['pictures_menu', 'pictures_bath', 'pictures_care', 'pictures_dressup',
           'pictures_food', 'pictures_garden', 'pictures_sleep', 'pictures_paint',
           'rigs', 'particles', 'sounds']


def load_recipes():
    import importlib
    for name in RECIPES:
        if os.path.exists(os.path.join(registry.HERE, name + '.py')):
            importlib.import_module(name)


def stamp_path(out, jid):
    return os.path.join(out, '.stamps', hashlib.sha1(jid.encode()).hexdigest() + '.key')


def up_to_date(out, j, key):
    try:
        with open(stamp_path(out, j.id)) as f:
            if f.read() != key:
                return False
    except OSError:
        return False
    return all(os.path.exists(os.path.join(out, o)) for o in j.outputs)


def run_job(task):
    out, jid, key = task
    load_recipes()
    j = registry.JOBS[jid]
    t0 = time.time()
    j.func(out, j.args)
    with open(stamp_path(out, jid), 'w') as f:
        f.write(key)
    return jid, time.time() - t0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--out', required=True)
    ap.add_argument('--review')
    ap.add_argument('--jobs', type=int, default=os.cpu_count() or 2)
    ap.add_argument('--only', nargs='*')
    ap.add_argument('--force', action='store_true')
    ap.add_argument('--touch', help='file to touch when done (build stamp)')
    a = ap.parse_args()
    out = os.path.abspath(a.out)
    os.makedirs(os.path.join(out, '.stamps'), exist_ok=True)
    load_recipes()
    t0 = time.time()
    pending = []
    for jid, j in registry.JOBS.items():
        if a.only and jid not in a.only:
            continue
        key = j.key()
        if a.force or not up_to_date(out, j, key):
            pending.append((j.cost, jid, key))
    pending.sort(key=lambda t: -t[0])
    tasks = [(out, jid, key) for _, jid, key in pending]
    failed, times = [], []
    if tasks:
        with multiprocessing.get_context('fork').Pool(max(1, a.jobs)) as pool:
            for res in pool.imap_unordered(_safe_run, tasks):
                if res[1] is None:
                    failed.append(res)
                else:
                    times.append((res[1], res[0]))
    if failed:
        for jid, _, err in failed:
            print('assetgen: %s failed: %s' % (jid, err), file=sys.stderr)
        sys.exit(1)
    if a.review:
        import contact_sheet
        import preview
        contact_sheet.make(out, a.review, registry.PICTURES)
        preview.make_all(out, a.review)
    print('assetgen: %d of %d jobs run with %d workers in %.1f s (%.1f s of work)' %
          (len(tasks), len(registry.JOBS), a.jobs, time.time() - t0, sum(t for t, _ in times)))
    if times:
        print('assetgen: slowest: ' + ', '.join('%s %.1f s' % (j, t) for t, j in sorted(times, reverse=True)[:4]))
    if a.touch:
        with open(a.touch, 'w') as f:
            f.write('done\n')


def _safe_run(task):
    try:
        jid, dt = run_job(task)
        return jid, dt, None
    except Exception as e:  # report every failing job, not only the first
        import traceback
        return task[1], None, '%s\n%s' % (e, traceback.format_exc())


if __name__ == '__main__':
    main()
