// Settings, Instruction, AssemblyError and Warrior: what is assembled once.
#include <pybind11/operators.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <filesystem>
#include <optional>
#include <string>

#include "bindings.h"

namespace py = pybind11;
using namespace py::literals;

namespace skarmix::python {

// The decoder returns a new reference, which reinterpret_steal takes over without counting it
// again. With surrogateescape the stray byte 0x84, for one, becomes U+DC84. The length is passed
// along, so a zero byte does not cut the text short. Needs the GIL.
py::str Text(const std::string& text) {
  return py::reinterpret_steal<py::str>(
      PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogateescape"));
}

namespace {

// (line, text) pairs: what a user matches on; the program's whole output is
// the exception's message.
py::list DiagnosticPairs(const std::vector<api::Diagnostic>& diagnostics) {
  // Builds a new list on each call, so a caller who changes it does not touch the warrior or the
  // exception it came from.
  py::list pairs;
  for (const api::Diagnostic& diagnostic : diagnostics) {
    pairs.append(py::make_tuple(diagnostic.line, Text(diagnostic.text)));
  }
  return pairs;
}

// A setter that keeps the settings unchanged when the new value is out of
// range.
template <typename Value>
auto CheckedSetter(Value api::Settings::*field) {
  // The value goes into a copy, and Validate throws before the copy is assigned back. With
  // core_size 8000, setting 10001 fails on the copy and the object still says 8000. The member
  // pointer is captured by value, as the lambda outlives this call.
  return [field](api::Settings& settings, Value value) {
    api::Settings changed = settings;
    changed.*field = value;
    api::Validate(changed);
    settings = changed;
  };
}

// Settings is the one class here that Python can change after it is made, so both ways in, the
// constructor and the setters, go through Validate.
void BindSettings(py::module_& module) {
  py::class_<api::Settings>(module, "Settings", R"doc(
The settings a battle is fought with: cells in the core, cycles before a round
is a tie, most processes and most instructions of a warrior. The defaults are
skarmix-hill's; a value out of range raises ValueError naming the limit.)doc")
      .def(py::init([](int core_size, long cycles, int max_proc, int max_instr) {
             // Filled by position: the arguments must keep the order of the struct's fields, or
             // two limits would trade places without a compile error.
             api::Settings settings{core_size, cycles, max_proc, max_instr};
             api::Validate(settings);
             return settings;
           }),
           "core_size"_a = 8000, "cycles"_a = 80000, "max_proc"_a = 8000, "max_instr"_a = 100,
           "Settings, each checked against its limits (ValueError names the one out of range).")
      .def_property(
          "core_size", [](const api::Settings& s) { return s.core_size; },
          CheckedSetter(&api::Settings::core_size), "Cells in the core, 1 - 10000.")
      .def_property(
          "cycles", [](const api::Settings& s) { return s.cycles; },
          CheckedSetter(&api::Settings::cycles), "Cycles before a round is a tie, 1 - 1000000.")
      .def_property(
          "max_proc", [](const api::Settings& s) { return s.max_proc; },
          CheckedSetter(&api::Settings::max_proc), "Most processes of a warrior, 1 - 10000.")
      .def_property(
          "max_instr", [](const api::Settings& s) { return s.max_instr; },
          CheckedSetter(&api::Settings::max_instr), "Most instructions of a warrior, 1 - 240.")
      .def(
          "__eq__",
          [](const api::Settings& a, const api::Settings& b) {
            // With is_operator a comparison with some other type yields NotImplemented instead of
            // a TypeError, so Settings() == 3 is simply False.
            return a.core_size == b.core_size && a.cycles == b.cycles && a.max_proc == b.max_proc &&
                   a.max_instr == b.max_instr;
          },
          py::is_operator())
      .def("__repr__", [](const api::Settings& s) {
        return py::str("Settings(core_size={}, cycles={}, max_proc={}, max_instr={})")
            .format(s.core_size, s.cycles, s.max_proc, s.max_instr);
      });
}

// A mode as a source writes it: the assembler takes no "$".
std::string SourceMode(char mode) {
  // Only str() drops the mode; a_mode, b_mode and repr() keep the "$". So '$' with 5 is written
  // "5", while '@' with 5 is written "@5".
  return mode == '$' ? "" : std::string(1, mode);
}

// Instructions are read-only and have no constructor in Python: they come out of Warrior.cells and
// Battle.core() as copies.
void BindInstruction(py::module_& module) {
  py::class_<api::Instruction>(module, "Instruction", R"doc(
One cell of a warrior or of the core: the operation's name (opcode, such as
"MOV") and both fields, each with its mode ("#", "$", "@" or "<") and its value
(0 - core_size-1). str() gives it as a line of source ("MOV 0, @1").)doc")
      .def_readonly("opcode", &api::Instruction::opcode, "The operation: DAT, MOV, ... SPL.")
      .def_property_readonly(
          "a_mode", [](const api::Instruction& i) { return std::string(1, i.a_mode); },
          "The A-field's mode: #, $, @ or <.")
      .def_readonly("a", &api::Instruction::a, "The A-field's value.")
      .def_property_readonly(
          "b_mode", [](const api::Instruction& i) { return std::string(1, i.b_mode); },
          "The B-field's mode: #, $, @ or <.")
      .def_readonly("b", &api::Instruction::b, "The B-field's value.")
      .def(py::self == py::self)
      .def("__str__",
           [](const api::Instruction& i) {
             // For MOV with modes '$' and '@' and values 0 and 1, the five arguments fill the
             // pattern as MOV, "", 0, "@", 1.
             return py::str("{} {}{}, {}{}")
                 .format(i.opcode, SourceMode(i.a_mode), i.a, SourceMode(i.b_mode), i.b);
           })
      .def("__repr__", [](const api::Instruction& i) {
        // The same cell gives Instruction('MOV', '$', 0, '@', 1) here, with both modes spelled
        // out.
        return py::str("Instruction({!r}, {!r}, {}, {!r}, {})")
            .format(i.opcode, std::string(1, i.a_mode), i.a, std::string(1, i.b_mode), i.b);
      });
}

// Makes the Python exception, a ValueError, and registers the translator that turns a C++
// AssemblyError into an instance of it with its diagnostics attached.
void BindAssemblyError(py::module_& module) {
  // Kept for the life of the process: the translator outlives the module's
  // own references, and nothing may release it after the interpreter ends.
  static py::handle error =
      py::exception<api::AssemblyError>(module, "AssemblyError", PyExc_ValueError).release();
  // py::exception names the class after the module's __name__, which is _skarmix, and does not
  // look at the __module__ that classes follow, so it is set by hand.
  error.attr("__module__") = "skarmix";
  error.attr("__doc__") = R"doc(
A warrior that does not assemble. str() is what the two-warrior program writes
to standard error for it; diagnostics holds (line, text) pairs, the warnings
before the error and then the error (line 0: the file as a whole).)doc";
  // A default on the class, so the attribute is there even on an instance that Python code creates
  // itself.
  error.attr("diagnostics") = py::tuple();
  // pybind11 takes a plain function pointer here, so the lambda cannot capture; it reaches the
  // class through the static handle.
  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      // Any other exception leaves the lambda again, and pybind11 offers it to the next
      // translator.
      if (thrown) std::rethrow_exception(thrown);
    } catch (const api::AssemblyError& e) {
      // The handle is borrowed, not stolen, so calling the class does not use up the reference
      // kept for the process. The message goes through Text because it may quote bytes of the
      // warrior file.
      py::object instance = py::reinterpret_borrow<py::object>(error)(Text(e.what()));
      // Set on the instance, where it hides the class's empty tuple.
      instance.attr("diagnostics") = DiagnosticPairs(e.diagnostics());
      // PyErr_SetObject takes references of its own, so the local instance may go out of scope
      // afterwards.
      PyErr_SetObject(error.ptr(), instance.ptr());
    }
  });
}

// No constructor is bound, so calling Warrior() raises TypeError and the two static methods are
// the only way to get one. Without setters a warrior cannot change between fights, and its texts
// all pass through Text on the way out.
void BindWarriorClass(py::module_& module) {
  py::class_<api::Warrior>(module, "Warrior", R"doc(
A warrior assembled once, to be fought any number of times. Immutable; made by
Warrior.from_source or Warrior.from_file, which assemble it as the two-warrior
program assembles a warrior (its texts, its listing, its code).)doc")
      .def_static(
          "from_source",
          [](const std::string& text, const std::optional<api::Settings>& settings,
             const std::string& file) {
            // A str arrives as its UTF-8 bytes, a bytes object as it is. Text holding lone
            // surrogates has no UTF-8 form and is refused as an argument; encode it with
            // surrogateescape and pass the bytes.
            return api::Warrior::FromSource(text, settings.value_or(api::Settings{}), file);
          },
          "text"_a, "settings"_a = py::none(), "file"_a = "", R"doc(
Assembles TEXT (a str or bytes: the lines of a warrior file) with SETTINGS
(Settings(), the defaults, when None). FILE is the name the diagnostics quote.
Raises AssemblyError when it does not assemble.)doc")
      .def_static(
          "from_file",
          [](const std::filesystem::path& path, const std::optional<api::Settings>& settings) {
            // The path converter of pybind11/stl/filesystem.h accepts a str or an os.PathLike,
            // such as a pathlib.Path.
            return api::Warrior::FromFile(path.string(), settings.value_or(api::Settings{}));
          },
          "path"_a, "settings"_a = py::none(), R"doc(
Reads the file at PATH, as it is written (no search list, no extension added),
and assembles it. Raises AssemblyError when it cannot be read or does not
assemble.)doc")
      .def_property_readonly(
          "name", [](const api::Warrior& w) { return Text(w.name()); },
          "The ;name line's name, or \"Unknown\".")
      .def_property_readonly(
          "author", [](const api::Warrior& w) { return Text(w.author()); },
          "The ;author line's name, or \"Unknown\".")
      .def_property_readonly(
          "file", [](const api::Warrior& w) { return Text(w.file()); },
          "The file it was read from, or the name given to from_source.")
      .def_property_readonly("start", &api::Warrior::start,
                             "The offset of the first instruction run, from the first cell.")
      .def_property_readonly("cells", &api::Warrior::cells,
                             "The assembled code: a list of Instruction, first cell first.")
      .def_property_readonly(
          "warnings", [](const api::Warrior& w) { return DiagnosticPairs(w.warnings()); },
          "The assembler's warnings as (line, text) pairs.")
      .def_property_readonly("settings", &api::Warrior::settings,
                             "The Settings it was assembled with.")
      .def_property_readonly(
          "hash", &api::Warrior::hash,
          "The code hash skarmix-hill keys results and draws rounds by: equal code, equal "
          "hash.")
      .def(
          "listing", [](const api::Warrior& w) { return Text(w.listing()); },
          "The two-warrior program's listing: \"Warrior NAME by AUTHOR\" and the assembled "
          "lines.")
      .def("__repr__", [](const api::Warrior& w) {
        return py::str("<Warrior {!r} by {!r} from {!r}, {} cells>")
            .format(Text(w.name()), Text(w.author()), Text(w.file()), w.cells().size());
      });
}

}  // namespace

// Settings and Instruction come before Warrior, whose signatures name them, so that its help text
// shows their Python names.
void BindWarrior(py::module_& module) {
  BindSettings(module);
  BindInstruction(module);
  BindAssemblyError(module);
  BindWarriorClass(module);
}

}  // namespace skarmix::python
