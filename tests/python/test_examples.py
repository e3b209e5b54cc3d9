"""The example programs, on tiny settings: evolve.py writes a warrior the
two-warrior program assembles; sweep.py prints CSV and a heat map."""

import csv
import io
import os
import subprocess
import sys
import unittest

from support import SOURCE_DIR, TempDirTest, hill_file, run_skarmix

EXAMPLES = os.path.join(SOURCE_DIR, "examples")
TINY = ["--rounds", "2", "--cycles", "2000", "--jobs", "2"]


def run_example(name, *args):
    done = subprocess.run([sys.executable, os.path.join(EXAMPLES, name), *args],
                          capture_output=True, text=True, stdin=subprocess.DEVNULL)
    if done.returncode != 0:
        raise AssertionError(f"{name} ended with {done.returncode}:\n{done.stderr}")
    return done.stdout, done.stderr


class EvolveTest(TempDirTest):
    def test_best_is_written_and_assembles(self):
        out = os.path.join(self.dir, "best.red")
        stdout, _ = run_example("evolve.py", "--population", "4", "--generations", "3",
                                "--opponents", "3", "--seed", "5", "--out", out, *TINY)
        lines = stdout.splitlines()
        self.assertEqual([line.split(":")[0] for line in lines[:3]],
                         ["generation 0", "generation 1", "generation 2"])
        self.assertTrue(lines[-1].startswith("best: ") and lines[-1].endswith(out))
        code, listing, errors = run_skarmix(out)
        self.assertEqual((code, errors), (0, ""))
        self.assertTrue(listing.startswith("Warrior Evolved "))


class SweepTest(unittest.TestCase):
    against = [hill_file("imp"), hill_file("dwarf5")]

    def test_two_constants(self):
        stdout, stderr = run_example("sweep.py", "--set", "step=2:6:2", "--set", "gap=0:1",
                                     *self.against, *TINY)
        rows = list(csv.DictReader(io.StringIO(stdout)))
        self.assertEqual([(r["step"], r["gap"]) for r in rows],
                         [(s, g) for s in ("2", "4", "6") for g in ("0", "1")])
        for row in rows:
            wins, losses, ties = int(row["wins"]), int(row["losses"]), int(row["ties"])
            self.assertEqual(wins + losses + ties, 2 * len(self.against))
            self.assertAlmostEqual(float(row["score"]),
                                   (3 * wins + ties) * 100 / 2 / len(self.against), places=2)
        # Not a terminal: the map in characters, a row a step, a column a gap.
        heat = stderr.splitlines()
        self.assertTrue(heat[0].startswith("step down, gap across"))
        self.assertEqual([line.split()[0] for line in heat[2:]], ["2", "4", "6"])
        self.assertEqual({len(line) for line in heat[2:]}, {len(heat[2])})

    def test_one_constant_no_map(self):
        stdout, stderr = run_example("sweep.py", "--set", "step=3:4", *self.against, *TINY)
        self.assertEqual(stdout.splitlines()[0], "step,score,wins,losses,ties")
        self.assertEqual(len(stdout.splitlines()), 3)
        self.assertEqual(stderr, "")


if __name__ == "__main__":
    unittest.main()
