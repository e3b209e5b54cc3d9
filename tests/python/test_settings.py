"""Settings and arguments out of range: ValueError naming the limit, and
nothing changed."""

import unittest

import skarmix
from support import hill_file

# (setting, a value out of range, the limits the message names)
OUT_OF_RANGE = [
    ("core_size", 0, "1 - 10000"),
    ("core_size", 10001, "1 - 10000"),
    ("cycles", 0, "1 - 1000000"),
    ("cycles", 1000001, "1 - 1000000"),
    ("max_proc", 0, "1 - 10000"),
    ("max_proc", 10001, "1 - 10000"),
    ("max_instr", 0, "1 - 240"),
    ("max_instr", 241, "1 - 240"),
]


class SettingsTest(unittest.TestCase):
    def test_defaults_are_the_hills(self):
        self.assertEqual(skarmix.Settings(),
                         skarmix.Settings(core_size=8000, cycles=80000, max_proc=8000,
                                          max_instr=100))
        self.assertEqual(skarmix.Settings().cycles, 80000)

    def test_out_of_range(self):
        for name, value, limits in OUT_OF_RANGE:
            with self.subTest(setting=name, value=value):
                with self.assertRaises(ValueError) as caught:
                    skarmix.Settings(**{name: value})
                self.assertIn(name, str(caught.exception))
                self.assertIn(limits, str(caught.exception))
                settings = skarmix.Settings()
                with self.assertRaises(ValueError):
                    setattr(settings, name, value)
                self.assertEqual(settings, skarmix.Settings())

    def test_in_range_is_kept(self):
        settings = skarmix.Settings()
        settings.core_size = 10000
        settings.max_instr = 1
        self.assertEqual(settings, skarmix.Settings(core_size=10000, max_instr=1))


# Calls with an argument out of range: (case, call).
def bad_calls(dwarf, imp):
    return [
        ("no rounds", lambda: skarmix.match(dwarf, imp, rounds=0)),
        ("too many rounds", lambda: skarmix.match(dwarf, imp, rounds=100001)),
        ("no jobs", lambda: skarmix.match(dwarf, imp, jobs=0)),
        ("benchmark without rounds", lambda: skarmix.benchmark(dwarf, [imp], rounds=0)),
        ("hill without rounds", lambda: skarmix.hill([dwarf, imp], rounds=-1)),
        ("location past the core", lambda: skarmix.Battle(dwarf, imp, 0, 8000)),
        ("negative location", lambda: skarmix.Battle(dwarf, imp, -1, 4000)),
        ("first neither warrior", lambda: skarmix.Battle(dwarf, imp, 0, 4000, first=3)),
        ("processes of no warrior", lambda: skarmix.Battle(dwarf, imp, 0, 4000).processes(3)),
    ]


class ArgumentsTest(unittest.TestCase):
    def test_out_of_range(self):
        dwarf = skarmix.Warrior.from_file(hill_file("dwarf4"))
        imp = skarmix.Warrior.from_file(hill_file("imp"))
        for case, call in bad_calls(dwarf, imp):
            with self.subTest(case=case):
                self.assertRaises(ValueError, call)

    def test_negative_seed(self):
        dwarf = skarmix.Warrior.from_file(hill_file("dwarf4"))
        with self.assertRaises(TypeError):
            skarmix.match(dwarf, dwarf, seed=-1)

    def test_settings_other_than_the_warriors(self):
        dwarf = skarmix.Warrior.from_file(hill_file("dwarf4"))
        small = skarmix.Warrior.from_file(hill_file("imp"), skarmix.Settings(core_size=100))
        with self.assertRaises(ValueError):
            skarmix.match(dwarf, small)


if __name__ == "__main__":
    unittest.main()
