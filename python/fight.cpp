/*
 * Compares Python's current thread with its main thread by identity; needs the GIL.
 */
#include "fight.h"

namespace py = pybind11;

namespace skarmix::python {

bool OnMainThread() {
  py::module_ threading = py::module_::import("threading");
  return threading.attr("current_thread")().is(threading.attr("main_thread")());
}

}  // namespace skarmix::python
