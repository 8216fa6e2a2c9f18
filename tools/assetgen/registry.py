"""The list of generation jobs and the helpers recipes register with.

A job makes one or more files in the asset folder. Its key is a hash of its
arguments and of the source files it depends on (its recipe module and every
generator module that one imports, directly or not); the generator skips a job whose
key is unchanged and whose files exist, so a rebuild redoes only what changed.

Depends on: look.py. Recipes call `picture(...)` or `job(...)` at import time.
"""
import ast
import functools
import hashlib
import inspect
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS_SRC = os.path.join(ROOT, 'assets')
COMMON_SOURCES = [os.path.join(HERE, 'look.py'), os.path.join(HERE, 'registry.py')]

JOBS = {}      # job id -> Job
PICTURES = []  # names of the pictures shown on the contact sheet, in order


class Job:
    def __init__(self, jid, outputs, func, args, sources, cost=1.0):
        self.id, self.outputs, self.func, self.args = jid, outputs, func, args
        self.sources, self.cost = sources, cost

    def key(self):
        for v in self.args.values():
            if callable(v):
                raise TypeError('job %s: pass functions by name, their repr changes per run' % self.id)
        h = hashlib.sha256()
        h.update(json.dumps(self.args, sort_keys=True, default=str).encode())
        h.update(json.dumps(self.outputs).encode())
        for path in sorted(set(COMMON_SOURCES + self.sources)):
            with open(path, 'rb') as f:
                h.update(f.read())
        return h.hexdigest()


def _imported_modules(path):
    """The generator modules that the module at `path` imports itself."""
    with open(path, encoding='utf-8') as f:
        tree = ast.parse(f.read(), path)
    for node in ast.walk(tree):
        if isinstance(node, ast.ImportFrom) and node.module and node.level == 0:
            names = [node.module]
        elif isinstance(node, ast.Import):
            names = [a.name for a in node.names]
        else:
            continue
        for name in names:
            local = os.path.join(HERE, name.split('.')[0] + '.py')
            if os.path.exists(local):
                yield local


@functools.lru_cache(maxsize=None)
def _local_imports(path):
    """`path` and every generator module it imports, directly or through others."""
    found, todo = {path}, [path]
    while todo:
        for local in _imported_modules(todo.pop()):
            if local not in found:
                found.add(local)
                todo.append(local)
    return frozenset(found)


def _module_sources(func):
    return sorted(_local_imports(os.path.abspath(inspect.getsourcefile(func))))


def job(jid, outputs, func, args=None, sources=(), cost=1.0):
    if jid in JOBS:
        raise ValueError('job registered twice: ' + jid)
    JOBS[jid] = Job(jid, list(outputs), func, args or {}, _module_sources(func) + list(sources), cost)


def src(*parts):
    return os.path.join(ASSETS_SRC, *parts)


def load_json(*parts):
    with open(src(*parts), encoding='utf-8') as f:
        return json.load(f)


_SIZES = None


def sizes():
    """Picture sizes that decide hit boxes or probes (assets/sizes.json)."""
    global _SIZES
    if _SIZES is None:
        _SIZES = {k: v for k, v in load_json('sizes.json').items() if not k.startswith('_')}
    return _SIZES


def picture(name, w, h, draw, cost=1.0, **args):
    """Register a picture drawn by draw(canvas, **args).

    A size listed in assets/sizes.json wins over (w, h), so the rules that need a
    particular size keep it in one place. The size is part of the job's arguments,
    so editing one entry redoes only that picture.
    """
    fixed = sizes().get(name)
    if fixed:
        w, h = fixed['size']
    args = dict(args, _w=w, _h=h, _name=name)
    PICTURES.append(name)
    job(name, [name], _draw_picture, dict(args, _draw=draw.__name__, _mod=draw.__module__),
        sources=_module_sources(draw), cost=cost)


def _draw_picture(out, args):
    import importlib
    from look import Canvas
    mod = importlib.import_module(args['_mod'])
    draw = getattr(mod, args['_draw'])
    c = Canvas(args['_w'], args['_h'])
    kw = {k: v for k, v in args.items() if not k.startswith('_')}
    draw(c, **kw)
    c.save(os.path.join(out, args['_name']))
