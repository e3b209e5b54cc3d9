"""The module as help() and a type checker see it: a docstring on every
public name, signatures with their defaults, and a stub that names what the
module holds."""

import ast
import inspect
import os
import pydoc
import unittest

import skarmix

STUB = os.path.join(os.path.dirname(skarmix.__file__), "__init__.pyi")


def public(names):
    return {n for n in names if not n.startswith("_")}


def stub_names():
    """Names the stub defines: {module level name: set of member names}."""
    with open(STUB, encoding="utf-8") as f:
        tree = ast.parse(f.read())
    names = {}
    for node in tree.body:
        if isinstance(node, ast.ClassDef):
            members = set()
            for item in node.body:
                if isinstance(item, (ast.FunctionDef, ast.AnnAssign)):
                    members.add(item.name if isinstance(item, ast.FunctionDef)
                                else item.target.id)
            names[node.name] = public(members)
        elif isinstance(node, ast.FunctionDef):
            names[node.name] = set()
    return names


class ModuleTest(unittest.TestCase):
    def test_every_name_documented(self):
        self.assertTrue(skarmix.__doc__)
        for name in skarmix.__all__:
            thing = getattr(skarmix, name)
            with self.subTest(name=name):
                self.assertTrue(inspect.getdoc(thing))
                self.assertEqual(thing.__module__, "skarmix")
            if inspect.isclass(thing) and not issubclass(thing, Exception):
                for member in public(vars(thing)):
                    with self.subTest(name=f"{name}.{member}"):
                        self.assertTrue(inspect.getdoc(getattr(thing, member)))

    def test_stub_names_what_the_module_holds(self):
        stub = stub_names()
        self.assertEqual(set(stub), set(skarmix.__all__))
        for name, members in stub.items():
            thing = getattr(skarmix, name)
            if inspect.isclass(thing) and not issubclass(thing, Exception):
                with self.subTest(name=name):
                    self.assertEqual(members, public(vars(thing)) - {"__init__"})

    def test_help_shows_signatures(self):
        text = pydoc.render_doc(skarmix, renderer=pydoc.plaintext)
        for signature in [
                "match(w1: skarmix.Warrior, w2: skarmix.Warrior, rounds: int = 100, "
                "seed: Optional[int] = None, settings: Optional[skarmix.Settings] = None, jobs: Optional[int] = 1, "
                "log_rounds: bool = False) -> skarmix.MatchResult",
                "from_source(text: str, settings: Optional[skarmix.Settings] = None, file: str = '') "
                "-> skarmix.Warrior",
                "step(self: skarmix.Battle, n: int = 1) -> bool"]:
            with self.subTest(signature=signature):
                self.assertIn(signature, text)


if __name__ == "__main__":
    unittest.main()
