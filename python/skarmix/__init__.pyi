"""Skarmix 88: assemble Redcode warriors (1988 dialect) once and fight them
many times, with the results, texts and per-round draw of the skarmix programs."""

import os
from typing import Any, Iterable


class Settings:
    """The settings a battle is fought with; a value out of range raises
    ValueError naming the limit."""

    core_size: int
    """Cells in the core, 1 - 10000."""
    cycles: int
    """Cycles before a round is a tie, 1 - 1000000."""
    max_proc: int
    """Most processes of a warrior, 1 - 10000."""
    max_instr: int
    """Most instructions of a warrior, 1 - 240."""
    def __init__(
        self,
        core_size: int = 8000,
        cycles: int = 80000,
        max_proc: int = 8000,
        max_instr: int = 100,
    ) -> None: ...
    def __eq__(self, other: object) -> bool: ...

class Instruction:
    """One cell: the opcode and both fields with their modes ("#", "$", "@", "<")."""

    @property
    def opcode(self) -> str: ...
    @property
    def a_mode(self) -> str: ...
    @property
    def a(self) -> int: ...
    @property
    def b_mode(self) -> str: ...
    @property
    def b(self) -> int: ...
    def __eq__(self, other: object) -> bool: ...

class AssemblyError(ValueError):
    """A warrior that does not assemble: str() is what the two-warrior program
    prints; diagnostics the (line, text) pairs."""

    diagnostics: list[tuple[int, str]] | tuple[()]

class Warrior:
    """A warrior assembled once, to be fought any number of times."""

    @staticmethod
    def from_source(
        text: str | bytes, settings: Settings | None = None, file: str = ""
    ) -> Warrior: ...
    @staticmethod
    def from_file(path: str | os.PathLike[str], settings: Settings | None = None) -> Warrior: ...
    @property
    def name(self) -> str: ...
    @property
    def author(self) -> str: ...
    @property
    def file(self) -> str: ...
    @property
    def start(self) -> int: ...
    @property
    def cells(self) -> list[Instruction]: ...
    @property
    def warnings(self) -> list[tuple[int, str]]: ...
    @property
    def settings(self) -> Settings: ...
    @property
    def hash(self) -> int: ...
    def listing(self) -> str: ...

class RoundResult:
    """One round, as a line of skarmix-hill's rounds log gives it."""

    @property
    def round(self) -> int: ...
    @property
    def location1(self) -> int: ...
    @property
    def location2(self) -> int: ...
    @property
    def first(self) -> int: ...
    @property
    def winner(self) -> int: ...
    @property
    def cycles(self) -> int: ...
    def __eq__(self, other: object) -> bool: ...

class MatchResult:
    """The result of match()."""

    @property
    def wins1(self) -> int: ...
    @property
    def wins2(self) -> int: ...
    @property
    def ties(self) -> int: ...
    @property
    def score1(self) -> int: ...
    @property
    def score2(self) -> int: ...
    @property
    def seed(self) -> int: ...
    @property
    def rounds(self) -> list[RoundResult]: ...

class BenchmarkRow:
    """One opponent's line of benchmark()."""

    @property
    def opponent(self) -> Warrior: ...
    @property
    def file(self) -> str: ...
    @property
    def name(self) -> str: ...
    @property
    def author(self) -> str: ...
    @property
    def wins(self) -> int: ...
    @property
    def losses(self) -> int: ...
    @property
    def ties(self) -> int: ...
    @property
    def score(self) -> float: ...
    @property
    def length(self) -> float: ...
    @property
    def first_loss(self) -> int | None: ...

class BenchmarkResult:
    """The result of benchmark()."""

    @property
    def opponents(self) -> list[BenchmarkRow]: ...
    @property
    def score(self) -> float: ...
    @property
    def wins(self) -> int: ...
    @property
    def losses(self) -> int: ...
    @property
    def ties(self) -> int: ...
    @property
    def seed(self) -> int: ...

def match(
    w1: Warrior,
    w2: Warrior,
    rounds: int = 100,
    seed: int | None = None,
    settings: Settings | None = None,
    jobs: int | None = 1,
    log_rounds: bool = False,
) -> MatchResult:
    """W1 against W2 as skarmix-hill fights the pair; releases the GIL."""

def benchmark(
    warrior: Warrior,
    opponents: Iterable[Warrior],
    rounds: int = 100,
    seed: int | None = None,
    settings: Settings | None = None,
    jobs: int | None = None,
) -> BenchmarkResult:
    """WARRIOR against each opponent, as skarmix-hill --challenge; releases the GIL."""

def hill(
    warriors: Iterable[Warrior],
    rounds: int = 100,
    seed: int | None = None,
    settings: Settings | None = None,
    jobs: int | None = None,
) -> dict[str, Any]:
    """Every pair: skarmix-hill --format json's document as Python objects."""

class Battle:
    """One round, step by step."""

    def __init__(
        self,
        w1: Warrior,
        w2: Warrior,
        location1: int,
        location2: int,
        first: int = 1,
        settings: Settings | None = None,
    ) -> None: ...
    def step(self, n: int = 1) -> bool: ...
    def run(self) -> bool: ...
    @property
    def cycle(self) -> int: ...
    @property
    def cycles_left(self) -> int: ...
    @property
    def winner(self) -> int | None: ...
    def processes(self, warrior: int) -> list[int]: ...
    def core(self) -> list[Instruction]: ...
