"""What the Python tests share: the programs of this build, the sample
warriors, and runs of the programs to compare the module with."""

import json
import os
import subprocess
import tempfile
import unittest

SOURCE_DIR = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
SKARMIX = os.environ.get("SKARMIX_BINARY", os.path.join(SOURCE_DIR, "build", "skarmix"))
SKARMIX_HILL = os.environ.get(
    "SKARMIX_HILL_BINARY", os.path.join(SOURCE_DIR, "build", "skarmix-hill"))
HILL_DIR = os.path.join(SOURCE_DIR, "warriors", "hill")


def hill_file(name):
    return os.path.join(HILL_DIR, name + ".red")


def run_hill(*args):
    """skarmix-hill's standard output for ARGS; it must end well."""
    done = subprocess.run([SKARMIX_HILL, *args], capture_output=True, text=True, check=True,
                          stdin=subprocess.DEVNULL)
    return done.stdout


def run_hill_json(*args):
    return json.loads(run_hill("--format", "json", *args))


def run_skarmix(*args):
    """The two-warrior program, headless: (exit code, standard output, standard error)."""
    done = subprocess.run([SKARMIX, *args], capture_output=True, text=True,
                          stdin=subprocess.DEVNULL)
    return done.returncode, done.stdout, done.stderr


class TempDirTest(unittest.TestCase):
    """A test with a folder of its own, removed after it."""

    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="skarmix-python-")
        self.addCleanup(folder.cleanup)
        self.dir = folder.name

    def write(self, name, text):
        path = os.path.join(self.dir, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path
