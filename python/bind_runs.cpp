// match, benchmark and hill: many rounds, fought with the GIL released.
#include <pybind11/operators.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <vector>

#include "bindings.h"
#include "fight.h"

namespace py = pybind11;
using namespace py::literals;

namespace skarmix::python {

namespace {

// A benchmark row with the opponent as the caller gave it.
struct BenchmarkRow : api::BenchmarkRow {
  // The very object the caller passed, not a copy of the warrior. Copying or dropping it touches a
  // reference count, so rows are handled only with the GIL held.
  py::object opponent;
};

// Python's form of api::BenchmarkResult: the rows sit in a Python list because each one carries a
// Python object. The order of the fields matters, since Benchmark fills them by position.
struct BenchmarkResult {
  py::list opponents;
  double score = 0;
  long wins = 0, losses = 0, ties = 0;
  uint64_t seed = 0;
};

// JOBS as the library takes it: None is every usable core.
int Jobs(const std::optional<int>& jobs) {
  // The library reads a count of 0 as every usable core, so 0 is produced only for None. A
  // caller's own 0 is refused below instead of quietly taking all cores; the upper limit is
  // checked later, when the run is set up.
  if (!jobs) return 0;
  if (*jobs < 1) throw py::value_error("jobs must be at least 1, not " + std::to_string(*jobs));
  return *jobs;
}

// Gathers the arguments the three calls share. The stop token is left out because it exists only
// once Fight calls its work, so each caller's lambda sets it there.
api::RunOptions Options(long rounds, std::optional<uint64_t> seed, api::Settings settings,
                        const std::optional<int>& jobs) {
  api::RunOptions options;
  options.rounds = rounds;
  // An empty seed is passed on as it is: the library draws one and reports it in the result.
  options.seed = seed;
  options.settings = settings;
  options.jobs = Jobs(jobs);
  return options;
}

// The Warrior objects of WARRIORS, each also kept in GIVEN when asked.
std::vector<api::Warrior> Warriors(const py::iterable& warriors, py::list* given = nullptr) {
  // The fighters are C++ values taken out while the GIL is held, so the fight itself needs no
  // Python object.
  std::vector<api::Warrior> fighters;
  // The iterable is walked once, so a generator will do. That is also why GIVEN is filled in the
  // same pass: a second walk could find nothing left. An item that is not a Warrior throws here,
  // before any round is fought.
  for (const py::handle warrior : warriors) {
    fighters.push_back(warrior.cast<api::Warrior>());
    if (given) given->append(warrior);
  }
  return fighters;
}

api::MatchResult Match(const api::Warrior& warrior1, const api::Warrior& warrior2, long rounds,
                       std::optional<uint64_t> seed, const std::optional<api::Settings>& settings,
                       std::optional<int> jobs, bool log_rounds) {
  // The settings are settled before Fight, while the GIL is still held; without any given, warrior
  // 1's apply to both.
  api::RunOptions options = Options(rounds, seed, settings.value_or(warrior1.settings()), jobs);
  // The lambda may run on another thread but can capture by reference, since Fight does not return
  // or throw before the work has finished.
  return Fight(rounds, [&](std::stop_token stop) {
    options.stop = stop;
    return api::Match(warrior1, warrior2, options, log_rounds);
  });
}

// Runs in three stages: Python objects to C++ values, the fight without the GIL, then C++ rows
// back to Python objects with the GIL held again.
BenchmarkResult Benchmark(const api::Warrior& warrior, const py::iterable& opponents, long rounds,
                          std::optional<uint64_t> seed,
                          const std::optional<api::Settings>& settings, std::optional<int> jobs) {
  py::list given;
  const std::vector<api::Warrior> fighters = Warriors(opponents, &given);
  api::RunOptions options = Options(rounds, seed, settings.value_or(warrior.settings()), jobs);
  // Fight is told the total over all opponents, as that decides whether Ctrl-C is watched for: 100
  // rounds against 10 opponents make 1000 and are watched on the main thread, against 9 they make
  // 900 and are not.
  const api::BenchmarkResult result =
      Fight(rounds * static_cast<long>(fighters.size()), [&](std::stop_token stop) {
        options.stop = stop;
        return api::Benchmark(warrior, fighters, options);
      });
  BenchmarkResult out{py::list(),    result.score, result.wins,
                      result.losses, result.ties,  result.seed};
  // Row i belongs to given[i], because the library returns its rows in the order of the fighters
  // and Warriors filled both lists in one pass.
  for (std::size_t i = 0; i < result.opponents.size(); ++i) {
    out.opponents.append(BenchmarkRow{result.opponents[i], given[i]});
  }
  return out;
}

// Unlike match and benchmark, this gets its result as JSON text and hands back plain dicts and
// lists, so no result class is bound for it.
py::object Hill(const py::iterable& warriors, long rounds, std::optional<uint64_t> seed,
                const std::optional<api::Settings>& settings, std::optional<int> jobs) {
  const std::vector<api::Warrior> fighters = Warriors(warriors);
  // An empty list has no first warrior to take settings from, so the defaults stand in and front()
  // is not called on an empty vector.
  api::RunOptions options = Options(
      rounds, seed,
      settings.value_or(fighters.empty() ? api::Settings{} : fighters.front().settings()), jobs);
  // Each warrior meets each other once: 5 warriors make 5 x 4 / 2 = 10 pairs, so 100 rounds each
  // come to 1000 in all. With no warriors the unsigned subtraction wraps, but the product with 0
  // is still 0.
  const long pairs = static_cast<long>(fighters.size() * (fighters.size() - 1) / 2);
  const std::string json = Fight(rounds * pairs, [&](std::stop_token stop) {
    options.stop = stop;
    return api::HillJson(fighters, options);
  });
  // Parsed only after Fight has returned, when the GIL is held again. Text keeps bytes that are
  // not UTF-8 from failing the conversion.
  return py::module_::import("json").attr("loads")(Text(json));
}

// Fields are read-only, and equality is the C++ operator's, so a round fought again can be
// compared with a logged one.
void BindRoundResult(py::module_& module) {
  py::class_<api::RoundResult>(module, "RoundResult", R"doc(
One round, as a line of skarmix-hill's rounds log gives it: Battle(w1, w2,
location1, location2, first) fights it again.)doc")
      .def_readonly("round", &api::RoundResult::round, "The round's number, from 1.")
      .def_readonly("location1", &api::RoundResult::location1, "Where warrior 1 was loaded.")
      .def_readonly("location2", &api::RoundResult::location2, "Where warrior 2 was loaded.")
      .def_readonly("first", &api::RoundResult::first, "The warrior that moved first, 1 or 2.")
      .def_readonly("winner", &api::RoundResult::winner, "0 for a tie, else 1 or 2.")
      .def_readonly("cycles", &api::RoundResult::cycles, "Cycles left when the round ended.")
      .def(py::self == py::self)
      .def("__repr__", [](const api::RoundResult& r) {
        return py::str(
                   "RoundResult(round={}, location1={}, location2={}, first={}, winner={}, "
                   "cycles={})")
            .format(r.round, r.location1, r.location2, r.first, r.winner, r.cycles);
      });
}

// The rounds attribute is a C++ vector, so each read converts it into a new list: changing that
// list leaves the result as it was, and a loop over a long log should read it once and keep it.
void BindMatch(py::module_& module) {
  py::class_<api::MatchResult>(module, "MatchResult", "The result of match().")
      .def_readonly("wins1", &api::MatchResult::wins1, "Rounds warrior 1 won.")
      .def_readonly("wins2", &api::MatchResult::wins2, "Rounds warrior 2 won.")
      .def_readonly("ties", &api::MatchResult::ties, "Rounds neither won.")
      .def_readonly("score1", &api::MatchResult::score1, "Warrior 1's points: 3 a win, 1 a tie.")
      .def_readonly("score2", &api::MatchResult::score2, "Warrior 2's points.")
      .def_readonly("seed", &api::MatchResult::seed, "The seed the rounds were drawn from.")
      .def_readonly("rounds", &api::MatchResult::rounds,
                    "With log_rounds, every round (RoundResult) in order; else empty.")
      .def("__repr__", [](const api::MatchResult& r) {
        return py::str("MatchResult(wins1={}, wins2={}, ties={}, score1={}, score2={}, seed={})")
            .format(r.wins1, r.wins2, r.ties, r.score1, r.score2, r.seed);
      });

  // One thread is the default here, whereas benchmark and hill default to None, every usable core.
  module.def("match", &Match, "w1"_a, "w2"_a, "rounds"_a = 100, "seed"_a = py::none(),
             "settings"_a = py::none(), "jobs"_a = 1, "log_rounds"_a = false, R"doc(
Fights ROUNDS rounds of W1 against W2 (skarmix-hill's first and second of the
pair), placed as skarmix-hill places them from SEED (drawn from the clock when
None, and returned), and returns a MatchResult: the same results as that pair's
line in skarmix-hill for the same seed, whatever JOBS (threads for this call).
SETTINGS: None for those W1 was assembled with; the core size must be the
warriors'. LOG_ROUNDS keeps every round in the result. The GIL is released
while it fights; Ctrl-C stops a long call on the main thread.)doc");
}

// The inherited fields are bound straight from the derived row, so api::BenchmarkRow needs no
// class of its own in Python. File, name and author go through Text, because pybind11's own string
// conversion raises on bytes that are not UTF-8.
void BindBenchmark(py::module_& module) {
  py::class_<BenchmarkRow>(module, "BenchmarkRow", "One opponent's line of benchmark().")
      .def_readonly("opponent", &BenchmarkRow::opponent, "The opponent, as given.")
      .def_property_readonly(
          "file", [](const BenchmarkRow& r) { return Text(r.file); }, "The opponent's file.")
      .def_property_readonly(
          "name", [](const BenchmarkRow& r) { return Text(r.name); }, "The opponent's name.")
      .def_property_readonly(
          "author", [](const BenchmarkRow& r) { return Text(r.author); }, "The opponent's author.")
      .def_readonly("wins", &BenchmarkRow::wins, "Rounds the warrior won.")
      .def_readonly("losses", &BenchmarkRow::losses, "Rounds the opponent won.")
      .def_readonly("ties", &BenchmarkRow::ties, "Rounds neither won.")
      .def_readonly("score", &BenchmarkRow::score, "(3 wins + ties) x 100 / rounds.")
      .def_readonly("length", &BenchmarkRow::length,
                    "Mean cycles a round ran, in percent of the cycle limit.")
      .def_readonly("first_loss", &BenchmarkRow::first_loss,
                    "The number (from 1) of the first round lost, or None.")
      .def("__repr__", [](const BenchmarkRow& r) {
        // The name is converted with Text before formatting, for the same reason as in the
        // property above.
        return py::str("BenchmarkRow(name={!r}, wins={}, losses={}, ties={}, score={})")
            .format(Text(r.name), r.wins, r.losses, r.ties, r.score);
      });

  // Here opponents is already a Python list, so each read gives the same list object, unlike
  // MatchResult's rounds.
  py::class_<BenchmarkResult>(module, "BenchmarkResult", "The result of benchmark().")
      .def_readonly("opponents", &BenchmarkResult::opponents,
                    "A BenchmarkRow per opponent, in the order given.")
      .def_readonly("score", &BenchmarkResult::score, "The mean of the rows' scores.")
      .def_readonly("wins", &BenchmarkResult::wins, "Rounds won, over all opponents.")
      .def_readonly("losses", &BenchmarkResult::losses, "Rounds lost, over all opponents.")
      .def_readonly("ties", &BenchmarkResult::ties, "Rounds tied, over all opponents.")
      .def_readonly("seed", &BenchmarkResult::seed, "The seed the rounds were drawn from.")
      .def("__repr__", [](const BenchmarkResult& r) {
        return py::str("BenchmarkResult(score={}, wins={}, losses={}, ties={}, seed={})")
            .format(r.score, r.wins, r.losses, r.ties, r.seed);
      });

  module.def("benchmark", &Benchmark, "warrior"_a, "opponents"_a, "rounds"_a = 100,
             "seed"_a = py::none(), "settings"_a = py::none(), "jobs"_a = py::none(), R"doc(
Fights WARRIOR against each of OPPONENTS (a sequence of Warrior), ROUNDS rounds
each, as skarmix-hill --challenge does for the same SEED (drawn from the clock
when None, and returned). Returns a BenchmarkResult: a row per opponent and
the totals. JOBS: threads for this call (None: every usable core). SETTINGS:
None for those WARRIOR was assembled with; the core size must be the
warriors'. The GIL is released while it fights; Ctrl-C stops a long call on
the main thread.)doc");
}

void BindHill(py::module_& module) {
  module.def("hill", &Hill, "warriors"_a, "rounds"_a = 100, "seed"_a = py::none(),
             "settings"_a = py::none(), "jobs"_a = py::none(), R"doc(
Fights every pair of WARRIORS, ROUNDS rounds each, and returns the document
skarmix-hill --format json prints for them and SEED (drawn from the clock when
None), as Python objects: a dict with "settings", "partial", "warriors" (ranked)
and "pairs". JOBS: threads for this call (None: every usable core). SETTINGS:
None for those the first warrior was assembled with; the core size must be
the warriors'. The GIL is released while it fights; Ctrl-C stops a long call
on the main thread.)doc");
}

}  // namespace

// RoundResult goes before MatchResult, whose rounds hold it: pybind11 writes signatures when a
// method is bound, and a class not yet registered would show there under its C++ name. For the
// same reason BindWarrior has to run before this.
void BindRuns(py::module_& module) {
  BindRoundResult(module);
  BindMatch(module);
  BindBenchmark(module);
  BindHill(module);
}

}  // namespace skarmix::python
