#!/usr/bin/env python3
"""A parameter sweep: a warrior template with ${name} placeholders, a range for
one or two constants, each variant scored with skarmix.benchmark against a set
of warriors. CSV goes to standard output; for two constants a heat map of the
scores is drawn on standard error (the terminal, when the CSV goes to a file).

    PYTHONPATH=build/python python3 examples/sweep.py --set step=1:40 --set gap=0:8:2 > sweep.csv
"""

import argparse
import csv
import glob
import os
import string
import sys

import skarmix

HILL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "warriors", "hill")

# A dwarf that bombs every STEP-th cell, its first bomb GAP cells past itself.
TEMPLATE = """;redcode
;name Dwarf ${step}/${gap}
;author skarmix examples/sweep.py
bomb    DAT #${gap}
start   ADD #${step}, bomb
        MOV bomb, @bomb
        JMP start
        END start
"""

# The template's constants when a run does not sweep them.
TEMPLATE_DEFAULTS = {"step": 4, "gap": 0}

# Light to dark, for a terminal without colours.
SHADES = " .:-=+*#%@"


def constant(text):
    """NAME=FIRST:LAST[:STEP], LAST included."""
    name, _, span = text.partition("=")
    try:
        numbers = [int(n) for n in span.split(":")]
        first, last = numbers[0], numbers[1]
        step = numbers[2] if len(numbers) > 2 else 1
        if len(numbers) > 3 or step < 1 or last < first:
            raise ValueError
    except (ValueError, IndexError):
        raise argparse.ArgumentTypeError(f"{text!r} is not NAME=FIRST:LAST[:STEP]")
    return name, list(range(first, last + 1, step))


def heat_map(rows, columns, scores, out):
    """SCORES[(row, column)] drawn as cells, darker or redder for higher."""
    low, high = min(scores.values()), max(scores.values())
    colour = out.isatty() and os.environ.get("TERM", "dumb") != "dumb"
    width = max(len(str(r)) for r in rows[1])
    out.write(f"{rows[0]} down, {columns[0]} across; scores {low:.1f} - {high:.1f}\n")
    out.write(" " * width + " " + "".join(f"{c:>3}"[-3:] for c in columns[1]) + "\n")
    for r in rows[1]:
        cells = []
        for c in columns[1]:
            share = (scores[(r, c)] - low) / (high - low) if high > low else 0.0
            if colour:
                # The 256-colour palette's grey ramp, 232 (dark) to 255 (light).
                cells.append(f"\033[48;5;{232 + round(share * 23)}m   ")
            else:
                cells.append(" " + SHADES[round(share * (len(SHADES) - 1))] * 2)
        out.write(f"{r:>{width}} " + "".join(cells) + ("\033[0m" if colour else "") + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--template", help="a warrior file with ${name} placeholders "
                        "(a dwarf with ${step} and ${gap})")
    parser.add_argument("--set", dest="constants", type=constant, action="append",
                        required=True, help="NAME=FIRST:LAST[:STEP]; once or twice")
    parser.add_argument("against", nargs="*", help="the warriors to score against "
                        "(warriors/hill/*.red)")
    parser.add_argument("--rounds", type=int, default=20, help="rounds against each")
    parser.add_argument("--cycles", type=int, default=80000, help="cycles before a tie")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, help="threads (every core)")
    args = parser.parse_args()
    if len(args.constants) > 2:
        parser.error("at most two constants")

    template, defaults = string.Template(TEMPLATE), TEMPLATE_DEFAULTS
    if args.template:
        with open(args.template, encoding="utf-8") as f:
            template, defaults = string.Template(f.read()), {}
    settings = skarmix.Settings(cycles=args.cycles)
    files = args.against or sorted(glob.glob(os.path.join(HILL, "*.red")))
    against = [skarmix.Warrior.from_file(f, settings) for f in files]

    names = [name for name, _ in args.constants]
    first, *second = [values for _, values in args.constants]
    out = csv.writer(sys.stdout, lineterminator="\n")
    out.writerow(names + ["score", "wins", "losses", "ties"])
    scores = {}
    for a in first:
        for b in (second[0] if second else [None]):
            values = dict(zip(names, [a, b]))
            try:
                source = template.substitute(defaults, **values)
            except KeyError as missing:
                sys.exit(f"sweep.py: the template's ${{{missing.args[0]}}} is not set (--set)")
            try:
                warrior = skarmix.Warrior.from_source(
                    source, settings, f"{args.template or 'template'} {values}")
            except skarmix.AssemblyError as error:
                sys.exit(str(error))
            result = skarmix.benchmark(warrior, against, rounds=args.rounds, seed=args.seed,
                                       jobs=args.jobs)
            out.writerow(list(values.values()) +
                         [f"{result.score:.2f}", result.wins, result.losses, result.ties])
            sys.stdout.flush()
            scores[(a, b)] = result.score
    if second:
        heat_map((names[0], first), (names[1], second[0]), scores, sys.stderr)


if __name__ == "__main__":
    main()
