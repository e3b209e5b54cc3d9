// The Python module skarmix, over the library's public API.
#include <pybind11/pybind11.h>

#include "bindings.h"

PYBIND11_MODULE(_skarmix, module) {
  // Classes take their module's name from __module__ when it is set: users
  // see skarmix.Warrior, not the extension's own name.
  module.attr("__module__") = "skarmix";
  module.doc() =
      "Skarmix 88: assemble Redcode warriors (1988 dialect) once and fight them many times,\n"
      "with the results, texts and per-round draw of the skarmix programs.";
  skarmix::python::BindWarrior(module);
  skarmix::python::BindRuns(module);
  skarmix::python::BindBattle(module);
}
