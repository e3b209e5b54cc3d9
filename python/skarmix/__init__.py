"""Skarmix 88: assemble Redcode warriors (1988 dialect) once and fight them
many times, with the results, texts and per-round draw of the skarmix programs.

    import skarmix
    dwarf = skarmix.Warrior.from_file("warriors/hill/dwarf4.red")
    imp = skarmix.Warrior.from_file("warriors/hill/imp.red")
    print(skarmix.match(dwarf, imp, rounds=100, seed=42))
"""

from . import _skarmix
from ._skarmix import *  # noqa: F401,F403 (the names are the extension's; the stub lists them)

__all__ = sorted(name for name in vars(_skarmix) if not name.startswith("_"))
