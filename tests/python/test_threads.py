"""Many Python threads fighting at once, and many calls in a row: the same
results as one call after another, and memory that stays flat."""

import os
import resource
import signal
import threading
import tracemalloc
import unittest

import skarmix
from support import hill_file

PAIRS = [("dwarf4", "imp"), ("vampire", "spl_bomber"), ("cmp_scanner", "dwarf5"),
         ("imp_spiral3", "jmp_bomber"), ("stone2936", "paper_bomb"), ("sniper", "bouncer"),
         ("core_clear", "twin_bomber"), ("scan_stun", "split_clear")]


class ThreadsTest(unittest.TestCase):
    def test_eight_threads_at_once_as_one_after_another(self):
        warriors = {name: skarmix.Warrior.from_file(hill_file(name))
                    for pair in PAIRS for name in pair}
        calls = [(warriors[a], warriors[b], seed) for seed, (a, b) in enumerate(PAIRS, 7)]

        def fight(w1, w2, seed, jobs=1):
            result = skarmix.match(w1, w2, rounds=6, seed=seed, jobs=jobs, log_rounds=True)
            return (result.wins1, result.wins2, result.ties, result.rounds)

        alone = [fight(*call) for call in calls]
        together = [None] * len(calls)
        start = threading.Barrier(len(calls))

        def run(i):
            start.wait()
            together[i] = fight(*calls[i], jobs=1 + i % 3)

        threads = [threading.Thread(target=run, args=(i,)) for i in range(len(calls))]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual(together, alone)

    def test_battles_in_threads(self):
        dwarf = skarmix.Warrior.from_file(hill_file("dwarf4"))
        imp = skarmix.Warrior.from_file(hill_file("imp"))
        alone = skarmix.Battle(dwarf, imp, 0, 4001)
        alone.run()
        # One Battle stepped by four threads at once ends as when run alone.
        shared = skarmix.Battle(dwarf, imp, 0, 4001)

        def step():
            while not shared.step(101):
                pass

        threads = [threading.Thread(target=step) for _ in range(4)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual((shared.winner, shared.cycle), (alone.winner, alone.cycle))


class InterruptTest(unittest.TestCase):
    def test_ctrl_c_stops_a_long_match(self):
        # Python's own handler, even where the test was started with SIGINT
        # ignored.
        self.addCleanup(signal.signal, signal.SIGINT,
                        signal.signal(signal.SIGINT, signal.default_int_handler))
        # Two imps tie every round at the cycle limit: 100,000 rounds would
        # take minutes.
        imp = skarmix.Warrior.from_file(hill_file("imp"))
        timer = threading.Timer(0.3, os.kill, (os.getpid(), signal.SIGINT))
        timer.start()
        with self.assertRaises(KeyboardInterrupt):
            skarmix.match(imp, imp, rounds=100000, jobs=2)
        timer.join()
        # Nothing stays stopped.
        short = skarmix.Settings(cycles=100)
        self.assertEqual(skarmix.match(imp, imp, rounds=1200, settings=short, jobs=2).ties, 1200)


class MemoryTest(unittest.TestCase):
    def test_flat_over_many_calls(self):
        # Short rounds in a small core: the calls, not the fights, are what
        # is measured.
        short = skarmix.Settings(core_size=800, cycles=2000)
        dwarf = skarmix.Warrior.from_file(hill_file("dwarf4"), short)
        opponents = [skarmix.Warrior.from_file(hill_file(n), short) for n in ("imp", "sniper")]
        with open(hill_file("vampire"), encoding="utf-8") as f:
            source = f.read()

        def calls(count):
            for i in range(count):
                skarmix.match(dwarf, opponents[1], rounds=1, seed=i, log_rounds=True)
                skarmix.benchmark(dwarf, opponents, rounds=1, seed=i, jobs=1)
                skarmix.Warrior.from_source(source, short).listing()
                battle = skarmix.Battle(dwarf, opponents[0], 0, 400)
                battle.step(10)
                battle.core()
                try:
                    skarmix.Warrior.from_source("foo bar\n")
                except skarmix.AssemblyError:
                    pass

        calls(200)  # caches and pools settle
        tracemalloc.start()
        before_rss = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
        traced_before = tracemalloc.get_traced_memory()[0]
        calls(2000)
        traced_after = tracemalloc.get_traced_memory()[0]
        tracemalloc.stop()
        after_rss = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
        # A leak of a result, a warrior or a core a call would grow by
        # megabytes over these calls: Python objects by tracemalloc, the
        # library's by the peak resident size (kilobytes).
        self.assertLess(traced_after - traced_before, 256 * 1024)
        self.assertLess(after_rss - before_rss, 16 * 1024)


if __name__ == "__main__":
    unittest.main()
