#!/usr/bin/env python3
"""A small evolver: a population of warriors changed at random, each scored
with skarmix.benchmark against a hill, the best of each generation printed and
the best of all written to a .red file.

    PYTHONPATH=build/python python3 examples/evolve.py --generations 20 --out best.red
"""

import argparse
import glob
import os
import random
import sys

import skarmix

OPCODES = ["DAT", "MOV", "ADD", "SUB", "JMP", "JMZ", "JMN", "CMP", "SLT", "DJN", "SPL"]
MODES = ["#", "$", "@", "<"]
HILL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "warriors", "hill")


def signed(value, core_size):
    """A field as a source writes it: -1 rather than 7999."""
    return value - core_size if value > core_size // 2 else value


class Genome:
    """A warrior as the evolver changes it: its instructions as (opcode, A mode,
    A, B mode, B) and the offset it starts at."""

    def __init__(self, code, start):
        self.code = code
        self.start = start

    @classmethod
    def of(cls, warrior):
        size = warrior.settings.core_size
        code = [(c.opcode, c.a_mode, signed(c.a, size), c.b_mode, signed(c.b, size))
                for c in warrior.cells]
        return cls(code, warrior.start)

    def source(self, name):
        lines = [";redcode", f";name {name}", ";author skarmix examples/evolve.py"]
        for i, (opcode, a_mode, a, b_mode, b) in enumerate(self.code):
            label = "start" if i == self.start else ""
            modes = [m if m != "$" else "" for m in (a_mode, b_mode)]
            lines.append(f"{label:<6}{opcode} {modes[0]}{a}, {modes[1]}{b}")
        lines.append("      END start")
        return "\n".join(lines) + "\n"


def mutate(genome, rng, max_instr, reach):
    """A copy of GENOME with one change: an opcode, a mode, a field, the start,
    or an instruction added or taken away."""
    code = list(genome.code)
    start = genome.start
    i = rng.randrange(len(code))
    opcode, a_mode, a, b_mode, b = code[i]
    change = rng.randrange(7)
    if change == 0:
        opcode = rng.choice(OPCODES)
    elif change == 1:
        a_mode, b_mode = (rng.choice(MODES), b_mode) if rng.random() < 0.5 else \
            (a_mode, rng.choice(MODES))
    elif change == 2:
        a += rng.randint(-reach, reach)
    elif change == 3:
        b += rng.randint(-reach, reach)
    elif change == 4:
        start = rng.randrange(len(code))
    elif change == 5 and len(code) < max_instr:
        code.insert(i, (rng.choice(OPCODES), rng.choice(MODES), rng.randint(-reach, reach),
                        rng.choice(MODES), rng.randint(-reach, reach)))
        start += start >= i
    elif change == 6 and len(code) > 1:
        del code[i]
        start = min(start - (start > i), len(code) - 1)
        return Genome(code, start)
    code[i] = (opcode, a_mode, a, b_mode, b)
    return Genome(code, start)


def offspring(genome, rng, settings, name):
    """A mutant of GENOME that assembles: changes the assembler refuses (an
    immediate B of MOV, a DAT without one) are drawn again."""
    while True:
        child = mutate(genome, rng, settings.max_instr, reach=16)
        try:
            return child, skarmix.Warrior.from_source(child.source(name), settings)
        except skarmix.AssemblyError:
            continue


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--hill", default=HILL, help="the folder of opponents (warriors/hill)")
    parser.add_argument("--opponents", type=int, help="only the first N of the hill")
    parser.add_argument("--population", type=int, default=16)
    parser.add_argument("--generations", type=int, default=10)
    parser.add_argument("--rounds", type=int, default=20, help="rounds against each opponent")
    parser.add_argument("--cycles", type=int, default=80000, help="cycles before a tie")
    parser.add_argument("--seed", type=int, default=1, help="for the changes and the rounds")
    parser.add_argument("--jobs", type=int, help="threads (every core)")
    parser.add_argument("--out", default="evolved.red", help="where the best is written")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    settings = skarmix.Settings(cycles=args.cycles)
    files = sorted(glob.glob(os.path.join(args.hill, "*.red")))[:args.opponents]
    if not files:
        sys.exit(f"evolve.py: no warriors in {args.hill}")
    hill = [skarmix.Warrior.from_file(f, settings) for f in files]

    # The first generation: the hill's own warriors, changed.
    population = []
    for n in range(args.population):
        parent = Genome.of(hill[n % len(hill)])
        population.append(offspring(parent, rng, settings, f"Evolved 0.{n}"))

    best = None
    for generation in range(args.generations):
        seed = rng.getrandbits(64)
        scored = sorted(
            ((skarmix.benchmark(w, hill, rounds=args.rounds, seed=seed, jobs=args.jobs).score,
              g, w) for g, w in population),
            key=lambda entry: entry[0], reverse=True)
        score, genome, warrior = scored[0]
        print(f"generation {generation}: best {score:.1f} ({warrior.name}), "
              f"mean {sum(s for s, _, _ in scored) / len(scored):.1f}", flush=True)
        if best is None or score > best[0]:
            best = (score, genome, warrior)
        # The best quarter lives on; the rest are their offspring.
        parents = [(g, w) for _, g, w in scored[:max(1, len(scored) // 4)]]
        population = parents + [
            offspring(rng.choice(parents)[0], rng, settings, f"Evolved {generation + 1}.{n}")
            for n in range(args.population - len(parents))]

    score, genome, warrior = best
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(genome.source(warrior.name))
    print(f"best: {warrior.name}, {score:.1f}, written to {args.out}")


if __name__ == "__main__":
    main()
