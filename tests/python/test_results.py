"""The module's results against skarmix-hill's for the same warriors,
settings and seed: hill, benchmark, match, the rounds log and its replay."""

import json
import os
import unittest

import skarmix
from support import TempDirTest, hill_file, run_hill, run_hill_json

NAMES = ["dwarf4", "imp", "vampire", "spl_bomber", "cmp_scanner"]
ROUNDS = 12
SEED = 20261218

# Settings as skarmix.Settings takes them and as skarmix-hill's options.
SETTINGS = [
    ({}, []),
    ({"core_size": 4000, "cycles": 20000, "max_proc": 64, "max_instr": 50},
     ["-S", "4000", "-C", "20000", "-P", "64", "-I", "50"]),
]


def assemble(settings):
    return [skarmix.Warrior.from_file(hill_file(name), settings) for name in NAMES]


class HillTest(unittest.TestCase):
    def test_hill_is_skarmix_hill_json(self):
        for fields, options in SETTINGS:
            with self.subTest(settings=fields):
                settings = skarmix.Settings(**fields)
                warriors = assemble(settings)
                expected = run_hill_json("--seed", str(SEED), "-R", str(ROUNDS), *options,
                                         *[w.file for w in warriors])
                self.assertEqual(
                    skarmix.hill(warriors, rounds=ROUNDS, seed=SEED, settings=settings, jobs=3),
                    expected)

    def test_seed_drawn_is_returned(self):
        warriors = assemble(None)[:2]
        drawn = skarmix.hill(warriors, rounds=2)
        again = skarmix.hill(warriors, rounds=2, seed=drawn["settings"]["seed"])
        self.assertEqual(drawn, again)


class MatchTest(unittest.TestCase):
    def test_match_is_the_pairs_line(self):
        warriors = assemble(None)
        by_file = {w.file: w for w in warriors}
        expected = run_hill_json("--seed", str(SEED), "-R", str(ROUNDS), *by_file)
        for pair in expected["pairs"]:
            w1, w2 = by_file[pair["warrior1"]], by_file[pair["warrior2"]]
            for jobs in (1, 4):
                with self.subTest(pair=(w1.name, w2.name), jobs=jobs):
                    result = skarmix.match(w1, w2, rounds=ROUNDS, seed=SEED, jobs=jobs)
                    self.assertEqual(
                        (result.wins1, result.wins2, result.ties),
                        (pair["wins1"], pair["wins2"], pair["ties"]))
                    self.assertEqual(result.score1, 3 * result.wins1 + result.ties)
                    self.assertEqual(result.score2, 3 * result.wins2 + result.ties)
                    self.assertEqual(result.seed, SEED)
                    self.assertEqual(result.rounds, [])


def challenge_report(challenger, opponents):
    """skarmix-hill --challenge's rows of the challenger against each
    opponent, and its totals, with the keys benchmark() gives."""
    doc = run_hill_json("--seed", str(SEED), "-R", str(ROUNDS),
                        "--challenge", challenger.file, *[w.file for w in opponents])
    report = doc["challengers"][0]
    rows = [{k: row[k] for k in ("file", "name", "author", "wins", "losses", "ties", "score",
                                 "length", "first_loss")}
            for row in report["opponents"]]
    return rows, {k: report[k] for k in ("score", "wins", "losses", "ties")}


class BenchmarkTest(unittest.TestCase):
    def test_benchmark_is_the_challenge_report(self):
        challenger, *opponents = assemble(None)
        expected_rows, expected_totals = challenge_report(challenger, opponents)
        result = skarmix.benchmark(challenger, opponents, rounds=ROUNDS, seed=SEED, jobs=2)
        self.assertEqual(result.seed, SEED)
        self.assertEqual([row.opponent for row in result.opponents], opponents)
        for row, opponent, expected in zip(result.opponents, opponents, expected_rows):
            with self.subTest(opponent=opponent.name):
                self.assertEqual((row.file, row.name, row.author),
                                 (opponent.file, opponent.name, opponent.author))
                for key, value in expected.items():
                    if isinstance(value, float):
                        self.assertAlmostEqual(getattr(row, key), value, msg=key)
                    else:
                        self.assertEqual(getattr(row, key), value, msg=key)
                self.assertAlmostEqual(row.score, (3 * row.wins + row.ties) * 100 / ROUNDS)
                self.assertTrue(0 <= row.length <= 100)
                self.assertEqual(row.first_loss is None, row.losses == 0)
        rows = result.opponents
        self.assertEqual((result.wins, result.losses, result.ties),
                         (sum(r.wins for r in rows), sum(r.losses for r in rows),
                          sum(r.ties for r in rows)))
        self.assertAlmostEqual(result.score, sum(r.score for r in rows) / len(rows))
        for key, value in expected_totals.items():
            self.assertAlmostEqual(getattr(result, key), value, msg=key)


class RoundsLogTest(TempDirTest):
    def test_logged_rounds_match_and_replay(self):
        warriors = assemble(None)
        by_file = {w.file: w for w in warriors}
        log = os.path.join(self.dir, "rounds.jsonl")
        run_hill("--seed", str(SEED), "-R", str(ROUNDS), "--rounds-log", log, *by_file)
        logged = {}
        with open(log, encoding="utf-8") as f:
            for line in f:
                entry = json.loads(line)
                logged.setdefault((entry["warrior1"], entry["warrior2"]), []).append(entry)
        self.assertEqual(len(logged), len(NAMES) * (len(NAMES) - 1) // 2)
        fields = ["round", "location1", "location2", "first", "winner", "cycles"]
        for (file1, file2), entries in logged.items():
            w1, w2 = by_file[file1], by_file[file2]
            with self.subTest(pair=(w1.name, w2.name)):
                result = skarmix.match(w1, w2, rounds=ROUNDS, seed=SEED, jobs=3,
                                       log_rounds=True)
                self.assertEqual([[getattr(r, k) for k in fields] for r in result.rounds],
                                 [[e[k] for k in fields] for e in entries])
                for r in result.rounds:
                    battle = skarmix.Battle(w1, w2, r.location1, r.location2, r.first)
                    self.assertTrue(battle.run())
                    self.assertEqual((battle.winner, battle.cycles_left), (r.winner, r.cycles))
        # The first warrior's benchmark: its first loss and its rounds' length
        # by the log.
        challenger, *opponents = warriors
        result = skarmix.benchmark(challenger, opponents, rounds=ROUNDS, seed=SEED)
        for row, opponent in zip(result.opponents, opponents):
            entries = logged[(challenger.file, opponent.file)]
            with self.subTest(benchmark=opponent.name):
                lost = [e["round"] for e in entries if e["winner"] == 2]
                self.assertEqual(row.first_loss, lost[0] if lost else None)
                cycles = challenger.settings.cycles
                self.assertAlmostEqual(
                    row.length, sum((cycles - e["cycles"]) * 100 / cycles for e in entries) / ROUNDS)


class BattleTest(unittest.TestCase):
    def setUp(self):
        self.dwarf = skarmix.Warrior.from_file(hill_file("dwarf4"))
        self.imp = skarmix.Warrior.from_file(hill_file("imp"))

    def test_loaded_as_placed(self):
        battle = skarmix.Battle(self.dwarf, self.imp, 100, 4000, first=2)
        core = battle.core()
        self.assertEqual(len(core), 8000)
        self.assertEqual(core[100:100 + len(self.dwarf.cells)], self.dwarf.cells)
        self.assertEqual(core[4000:4000 + len(self.imp.cells)], self.imp.cells)
        self.assertEqual(battle.processes(1), [100 + self.dwarf.start])
        self.assertEqual(battle.processes(2), [4000 + self.imp.start])
        self.assertIsNone(battle.winner)
        self.assertEqual((battle.cycle, battle.cycles_left), (0, 80000))

    def test_steps_end_as_run(self):
        # Stepped in uneven slices, a round ends where one run() ends.
        whole = skarmix.Battle(self.dwarf, self.imp, 0, 4001, first=1)
        whole.run()
        sliced = skarmix.Battle(self.dwarf, self.imp, 0, 4001, first=1)
        steps = 0
        while not sliced.step(997):
            steps += 1
        self.assertEqual((sliced.winner, sliced.cycle, sliced.cycles_left),
                         (whole.winner, whole.cycle, whole.cycles_left))
        self.assertEqual(sliced.core(), whole.core())
        self.assertTrue(sliced.step(1))

    def test_first_step_moves_the_first_mover(self):
        battle = skarmix.Battle(self.dwarf, self.imp, 0, 4000, first=2)
        battle.step(1)
        self.assertEqual(battle.processes(2), [4001])
        self.assertEqual(battle.processes(1), [self.dwarf.start])


if __name__ == "__main__":
    unittest.main()
