// The parts of the Python module skarmix, each adding its names to it.
#pragma once

#include <pybind11/pybind11.h>

#include "skarmix/skarmix.h"

namespace skarmix::python {

// Settings, Instruction, AssemblyError and Warrior.
void BindWarrior(pybind11::module_& module);
// match, benchmark and hill, with their results.
void BindRuns(pybind11::module_& module);
// Battle.
void BindBattle(pybind11::module_& module);

// TEXT from a warrior file as a str: bytes that are not UTF-8 (a DOS code
// page) come through as lone surrogates rather than failing, and go back to
// the same bytes with errors="surrogateescape".
pybind11::str Text(const std::string& text);

}  // namespace skarmix::python
