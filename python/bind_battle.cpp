// Battle: one round step by step.
#include <pybind11/stl.h>

#include <mutex>
#include <optional>
#include <vector>

#include "bindings.h"

namespace py = pybind11;
using namespace py::literals;

namespace skarmix::python {

namespace {

// The round runs without the GIL, so two Python threads stepping one Battle
// take turns on its lock instead.
class Battle {
 public:
  // The argument checks sit in api::Battle's constructor, so a bad location, first or settings
  // throws before Python gets an object.
  Battle(const api::Warrior& warrior1, const api::Warrior& warrior2, int location1, int location2,
         int first, const api::Settings& settings)
      : battle_(warrior1, warrior2, location1, location2, first, settings) {}

  // The GIL is given up before the lock is taken, and the locals unwind in reverse, so the mutex
  // is dropped before the GIL is taken back. No thread here waits for the GIL while it holds the
  // mutex; in the other order it would deadlock with a getter that holds the GIL and waits for the
  // mutex.
  bool Step(long n) {
    py::gil_scoped_release unlocked;
    std::lock_guard lock(mutex_);
    return battle_.Step(n);
  }
  bool Run() {
    py::gil_scoped_release unlocked;
    std::lock_guard lock(mutex_);
    return battle_.Run();
  }
  // The getters keep the GIL while they wait for the mutex, which works only because of the
  // unwinding order in Step and Run.
  long cycle() {
    std::lock_guard lock(mutex_);
    return battle_.cycle();
  }
  long cycles_left() {
    std::lock_guard lock(mutex_);
    return battle_.cycles_left();
  }
  std::optional<int> winner() {
    std::lock_guard lock(mutex_);
    return battle_.winner();
  }
  // The vector is filled under the lock and becomes a Python list after it, so the caller holds a
  // snapshot that later steps do not change.
  std::vector<int> processes(int warrior) {
    std::lock_guard lock(mutex_);
    return battle_.processes(warrior);
  }
  std::vector<api::Instruction> core() {
    std::lock_guard lock(mutex_);
    return battle_.core();
  }

 private:
  // Guards battle_, and makes the class neither copyable nor movable.
  std::mutex mutex_;
  api::Battle battle_;
};

}  // namespace

void BindBattle(py::module_& module) {
  py::class_<Battle>(module, "Battle", R"doc(
One round, step by step, for analysis and pictures: W1 loaded at LOCATION1, W2
at LOCATION2, the warrior FIRST (1 or 2) moving first, with SETTINGS (None for
those the warriors were assembled with). A RoundResult's locations and first
fight that round again, to the same winner and cycles.)doc")
      .def(py::init([](const api::Warrior& w1, const api::Warrior& w2, int location1, int location2,
                       int first, const std::optional<api::Settings>& settings) {
             // Made with new because the mutex rules out returning a Battle by move; pybind11
             // takes ownership of the pointer.
             return new Battle(w1, w2, location1, location2, first,
                               settings.value_or(w1.settings()));
           }),
           "w1"_a, "w2"_a, "location1"_a, "location2"_a, "first"_a = 1, "settings"_a = py::none(),
           "Loads both warriors; ValueError for a location, first or settings out of range.")
      .def("step", &Battle::Step, "n"_a = 1, R"doc(
Runs N steps (one process of one warrior each), fewer when the round ends
first. Returns whether the round has ended. Releases the GIL.)doc")
      .def("run", &Battle::Run, "Runs the round to its end; returns True. Releases the GIL.")
      .def_property_readonly("cycle", &Battle::cycle, "Cycles run so far.")
      .def_property_readonly(
          "cycles_left", &Battle::cycles_left,
          "Cycles left of the limit: once the round ends, a RoundResult's cycles.")
      .def_property_readonly("winner", &Battle::winner,
                             "None while the round runs; then 0 for a tie, 1 or 2.")
      .def("processes", &Battle::processes, "warrior"_a,
           "The core addresses WARRIOR's (1 or 2) processes run next, in queue order.")
      .def("core", &Battle::core, "The core's cells, a list of Instruction, from address 0.");
}

}  // namespace skarmix::python
