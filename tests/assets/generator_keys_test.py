"""The generator's job keys: a job must be redone when any generator module its
recipe uses changes, directly or through another module, and only then.

Run by CTest (label assets): python3 generator_keys_test.py
"""
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tools', 'assetgen'))

import registry  # noqa: E402


class LocalImports(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.old_here = registry.HERE
        registry.HERE = self.dir.name
        registry._local_imports.cache_clear()
        self.addCleanup(self.restore)

    def restore(self):
        registry.HERE = self.old_here
        registry._local_imports.cache_clear()

    def module(self, name, text):
        path = os.path.join(self.dir.name, name + '.py')
        with open(path, 'w') as f:
            f.write(text)
        return path

    def names(self, path):
        return sorted(os.path.basename(p) for p in registry._local_imports(path))

    def test_follows_imports_through_other_modules_and_cycles(self):
        self.module('helpers', 'import shapes\n')
        self.module('shapes', 'from helpers import x\nimport math\n')
        recipe = self.module('recipe', 'from helpers import y\nimport os, json\n')
        self.assertEqual(self.names(recipe), ['helpers.py', 'recipe.py', 'shapes.py'])

    def test_a_late_import_counts_and_outside_modules_do_not(self):
        recipe = self.module('recipe', 'import math\n\ndef f():\n    from toys import car\n')
        self.module('toys', '')
        self.assertEqual(self.names(recipe), ['recipe.py', 'toys.py'])


class Keys(unittest.TestCase):
    def test_every_picture_job_covers_the_modules_its_recipe_imports(self):
        import generate
        generate.load_recipes()
        self.assertTrue(registry.JOBS)
        for jid, job in registry.JOBS.items():
            if job.func is not registry._draw_picture:
                continue
            module = os.path.join(registry.HERE, job.args['_mod'] + '.py')
            missing = registry._local_imports(module) - set(job.sources)
            self.assertFalse(missing, '%s: key ignores %s' % (jid, sorted(missing)))


if __name__ == '__main__':
    unittest.main()
