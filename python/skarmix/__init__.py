"""Skarmix 88: assemble Redcode warriors (1988 dialect) once and fight them
many times, with the results, texts and per-round draw of the skarmix programs.

    import skarmix
    dwarf = skarmix.Warrior.from_file("warriors/hill/dwarf4.red")
    imp = skarmix.Warrior.from_file("warriors/hill/imp.red")
    print(skarmix.match(dwarf, imp, rounds=100, seed=42))
"""

from ._skarmix import (
    AssemblyError,
    Battle,
    BenchmarkResult,
    BenchmarkRow,
    Instruction,
    MatchResult,
    RoundResult,
    Settings,
    Warrior,
    benchmark,
    hill,
    match,
)

__all__ = [
    "AssemblyError",
    "Battle",
    "BenchmarkResult",
    "BenchmarkRow",
    "Instruction",
    "MatchResult",
    "RoundResult",
    "Settings",
    "Warrior",
    "benchmark",
    "hill",
    "match",
]
