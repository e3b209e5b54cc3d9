#!/usr/bin/env python3
"""The Python module's speed, each figure the best of several runs (the
machine's speed drifts):
  - 1,000 match(a, b, rounds=100) calls on one job (seeds 0-999) against
    skarmix-hill fighting the pair's 100,000 rounds on one job, and one call
    fighting those very rounds;
  - the cost of a call beyond its rounds: 10,000 one-round matches of two
    warriors that die at once;
  - match(jobs=8) on 10,000 rounds against jobs=1;
  - eight Python threads each calling match(jobs=1) against one thread making
    the eight calls.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_match.py [--build build]
"""

import argparse
import os
import subprocess
import threading
import time

import skarmix

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def best_of(repeat, work):
    """The shortest of REPEAT timed runs of WORK, in seconds."""
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return min(times)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--pair", nargs=2, default=["dwarf4", "spl_bomber"],
                        help="two warriors of warriors/hill")
    parser.add_argument("--repeat", type=int, default=5, help="runs of each, best taken")
    args = parser.parse_args()

    files = [os.path.join(ROOT, "warriors", "hill", name + ".red") for name in args.pair]
    a, b = [skarmix.Warrior.from_file(f) for f in files]

    # Seeds vary by call: 1,000 x 100 rounds drawn as many as the hill's 100,000.
    def calls():
        for seed in range(1000):
            skarmix.match(a, b, rounds=100, seed=seed)

    def hill():
        subprocess.run([os.path.join(args.build, "skarmix-hill"), "--jobs", "1", "-R", "100000",
                        "--seed", "1", "--format", "csv", *files],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    python_s = best_of(args.repeat, calls)
    # The hill's very rounds in one call: what the calls cost beside the rounds.
    one_call_s = best_of(args.repeat, lambda: skarmix.match(a, b, rounds=100000, seed=1))
    hill_s = best_of(args.repeat, hill)
    print(f"{args.pair[0]} - {args.pair[1]}, 100,000 rounds on one job:")
    print(f"  1,000 match(rounds=100) calls  {python_s:7.3f} s")
    print(f"  one match(rounds=100000) call  {one_call_s:7.3f} s (the hill's rounds)")
    print(f"  skarmix-hill -R 100000         {hill_s:7.3f} s")
    print(f"  ratio, calls to skarmix-hill   {python_s / hill_s:7.3f}")

    dat = skarmix.Warrior.from_source("DAT #0, #0\n")

    def one_round_calls():
        for seed in range(10000):
            skarmix.match(dat, dat, rounds=1, seed=seed)

    short_s = best_of(args.repeat, one_round_calls)
    print(f"10,000 one-round matches of warriors that die at once: {short_s:.3f} s, "
          f"{short_s * 1e6 / 10000:.1f} us a call")

    one_s = best_of(args.repeat, lambda: skarmix.match(a, b, rounds=10000, seed=1, jobs=1))
    eight_s = best_of(args.repeat, lambda: skarmix.match(a, b, rounds=10000, seed=1, jobs=8))
    print(f"match of 10,000 rounds: jobs=1 {one_s:.3f} s, jobs=8 {eight_s:.3f} s, "
          f"speed-up {one_s / eight_s:.2f}")

    def serial():
        for seed in range(8):
            skarmix.match(a, b, rounds=1250, seed=seed)

    def threaded():
        threads = [threading.Thread(target=skarmix.match, args=(a, b),
                                    kwargs={"rounds": 1250, "seed": seed}) for seed in range(8)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()

    serial_s = best_of(args.repeat, serial)
    threaded_s = best_of(args.repeat, threaded)
    print(f"eight calls of 1,250 rounds: one thread {serial_s:.3f} s, eight threads "
          f"{threaded_s:.3f} s, speed-up {serial_s / threaded_s:.2f}")


if __name__ == "__main__":
    main()
