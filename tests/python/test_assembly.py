"""Warriors assembled by the module as the two-warrior program assembles
them: its code, its listing, its warnings, and its texts for sources that do
not assemble."""

import os
import unittest

import skarmix
from support import TempDirTest, hill_file, run_skarmix

# Sources that do not assemble: (case, source, options of the two-warrior
# program, the same as Settings, the line the error names).
BAD_SOURCES = [
    ("unknown instruction", "mov 0, 1\nfoo bar\n", [], {}, 2),
    ("missing second argument", "mov 0\n", [], {}, 1),
    ("dangling comma", "mov 0,\n", [], {}, 1),
    ("division by zero", "dat #1/0\n", [], {}, 1),
    ("immediate B of MOV", "mov #1, #2\n", [], {}, 1),
    ("label twice", "x jmp x\nx dat #0\n", [], {}, 2),
    ("undefined symbol", "spl 0\nend nowhere\n", [], {}, 2),
    ("DAT without immediate", "dat 1\n", [], {}, 1),
    ("warning, then an error",
     "averyveryverylonglabelname jmp averyveryverylonglabelname\nfoo bar\n", [], {}, 2),
    ("too many instructions", "mov 0, 1\nmov 0, 1\nmov 0, 1\n", ["-I", "2"],
     {"max_instr": 2}, None),
]

# Sources that assemble with warnings: (case, source, lines warned).
WARNED_SOURCES = [
    ("two arguments without a comma", ";name Warned\nstart jmp start 1\n", [2]),
    ("a long label", "averyveryverylonglabelname jmp averyveryverylonglabelname\n", [1]),
]


class BadSourceTest(TempDirTest):
    def test_errors_are_the_programs_texts(self):
        for case, source, options, fields, line in BAD_SOURCES:
            with self.subTest(case=case):
                path = self.write("bad.red", source)
                code, _, stderr = run_skarmix(*options, path)
                self.assertEqual(code, 1)
                settings = skarmix.Settings(**fields)
                for assemble in (lambda: skarmix.Warrior.from_source(source, settings, path),
                                 lambda: skarmix.Warrior.from_file(path, settings)):
                    with self.assertRaises(skarmix.AssemblyError) as caught:
                        assemble()
                    error = caught.exception
                    self.assertIsInstance(error, ValueError)
                    self.assertEqual(str(error), stderr)
                    self.assertTrue(error.diagnostics)
                    for number, text in error.diagnostics:
                        self.assertIn(text, stderr)
                    if line is not None:
                        self.assertEqual(error.diagnostics[-1][0], line)

    def test_missing_file(self):
        path = os.path.join(self.dir, "absent.red")
        _, _, stderr = run_skarmix(path)
        with self.assertRaises(skarmix.AssemblyError) as caught:
            skarmix.Warrior.from_file(path)
        # The program looks for files the DOS way and names them in capitals;
        # the module opens the path as it is written.
        self.assertEqual(str(caught.exception), stderr.replace(path.upper(), path))


class GoodSourceTest(TempDirTest):
    def test_listing_and_code_are_the_programs(self):
        for name in ("dwarf4", "spl_bomber", "cmp_scanner", "imp_spiral3"):
            with self.subTest(warrior=name):
                path = hill_file(name)
                code, stdout, _ = run_skarmix(path)
                self.assertEqual(code, 0)
                warrior = skarmix.Warrior.from_file(path)
                self.assertEqual(warrior.listing(), stdout.rstrip("\n") + "\n")
                self.assertEqual(warrior.file, path)
                self.assertEqual(warrior.warnings, [])
                # The listing's lines, past its title, are the cells.
                listed = warrior.listing().splitlines()[1:len(warrior.cells) + 1]
                self.assertEqual(
                    listed, [f"{c.opcode} {c.a_mode}{c.a} {c.b_mode}{c.b}" for c in warrior.cells])

    def test_dwarf(self):
        with open(hill_file("dwarf4"), encoding="utf-8") as f:
            dwarf = skarmix.Warrior.from_source(f.read(), file="dwarf.red")
        self.assertEqual((dwarf.name, dwarf.author, dwarf.file, dwarf.start),
                         ("Dwarf Four", "Skarmix team", "dwarf.red", 1))
        self.assertEqual([str(c) for c in dwarf.cells],
                         ["DAT #0, #0", "ADD #4, 7999", "MOV 7998, @7998", "JMP 7998, 0"])
        # Each cell's text assembles to the cell.
        again = skarmix.Warrior.from_source("\n".join(str(c) for c in dwarf.cells))
        self.assertEqual(again.cells, dwarf.cells)

    def test_fields_held_in_the_core(self):
        small = skarmix.Settings(core_size=100)
        warrior = skarmix.Warrior.from_source("mov -1, 250\n", small)
        self.assertEqual((warrior.cells[0].a, warrior.cells[0].b), (99, 50))
        self.assertEqual(warrior.settings, small)

    def test_warnings_are_the_programs(self):
        for case, source, lines in WARNED_SOURCES:
            with self.subTest(case=case):
                path = self.write("warned.red", source)
                code, _, stderr = run_skarmix(path)
                self.assertEqual(code, 0)
                warrior = skarmix.Warrior.from_source(source, file=path)
                self.assertEqual([line for line, _ in warrior.warnings], lines)
                for _, text in warrior.warnings:
                    self.assertIn(text, stderr)

    def test_bytes_not_utf8(self):
        warrior = skarmix.Warrior.from_source(b";name Z\x81rich\nmov 0, 1\n")
        self.assertEqual(warrior.name.encode("utf-8", "surrogateescape"), b"Z\x81rich")


if __name__ == "__main__":
    unittest.main()
