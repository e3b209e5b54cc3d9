/*
 * Assembles warrior source into an immutable Warrior and answers questions about it. FromSource
 * and FromFile both fill a TextFile and hand it to AssembleSource, which runs a fresh assembler
 * and builds the shared Impl that the accessors read. An assembly that fails leaves as an
 * AssemblyError carrying the public form of the diagnostics.
 */
#include "skarmix/warrior.h"

#include "api/internal.h"
#include "asm/assemble.h"
#include "asm/fatal.h"
#include "platform/files.h"

namespace skarmix::api {

namespace {

Diagnostic Public(const AsmDiagnostic& diagnostic) {
  return Diagnostic{diagnostic.Line, diagnostic.Message, diagnostic.Error, diagnostic.Output};
}

std::vector<Diagnostic> Public(const std::vector<AsmDiagnostic>& diagnostics) {
  std::vector<Diagnostic> result;
  for (const AsmDiagnostic& diagnostic : diagnostics) result.push_back(Public(diagnostic));
  return result;
}

std::string Output(const std::vector<Diagnostic>& diagnostics) {
  std::string text;
  for (const Diagnostic& diagnostic : diagnostics) text += diagnostic.output;
  return text;
}

// Assembled as the two-warrior program assembles its first warrior, in an
// assembler of its own: no warrior's assembly depends on another's.
std::shared_ptr<const Warrior::Impl> AssembleSource(TextFile& source, const Settings& settings,
                                                    const std::string& file) {
  // EngineSettings validates the settings, so a SettingsError leaves here before an assembler is
  // made.
  const skarmix::Settings held = EngineSettings(settings);
  auto assembler = std::make_unique<Assembler>(held);
  AssembledWarrior assembled;
  try {
    assembled = Assemble(*assembler, source, file);
  } catch (const AssemblyFailed& failed) {
    // The warnings gathered before the failure are kept, and the error that stopped assembly comes
    // last.
    std::vector<Diagnostic> diagnostics = Public(failed.Warnings);
    diagnostics.push_back(Public(failed.Error));
    throw AssemblyError(std::move(diagnostics));
  }
  auto impl = std::make_shared<Warrior::Impl>();
  impl->hill = HillWarriorOf(assembled);
  // The lines are moved out, so assembled.Lines must not be read after this; HillWarriorOf has
  // already had the whole warrior.
  impl->lines = std::move(assembled.Lines);
  impl->warnings = Public(assembled.Warnings);
  impl->settings = settings;
  return impl;
}

}  // namespace

// The base class is initialised before the member, so Output reads the diagnostics before they are
// moved away.
AssemblyError::AssemblyError(std::vector<Diagnostic> diagnostics)
    : std::invalid_argument(Output(diagnostics)), diagnostics_(std::move(diagnostics)) {}

Warrior Warrior::FromSource(std::string_view text, const Settings& settings, std::string file) {
  TextFile source;
  source.OpenText(text);
  return Warrior(AssembleSource(source, settings, file));
}

Warrior Warrior::FromFile(const std::string& path, const Settings& settings) {
  // AssembleSource checks the settings too, but doing it here reports a bad setting ahead of a
  // file that can't be opened.
  Validate(settings);
  TextFile source;
  if (!source.Open(path)) {
    const std::string message = "Can't find warrior associated with " + path;
    throw AssemblyError({Diagnostic{0, message, true, FatalText(message)}});
  }
  return Warrior(AssembleSource(source, settings, path));
}

const std::string& Warrior::name() const {
  return impl_->hill.Name;
}
const std::string& Warrior::author() const {
  return impl_->hill.Author;
}
const std::string& Warrior::file() const {
  return impl_->hill.File;
}
int Warrior::start() const {
  // The held offset counts from the cell after the code, around the core.
  const int length = static_cast<int>(impl_->hill.Code.size());
  // With a core of 8000, 10 cells of code and a held offset of 7992, the sum 8002 wraps to 2, the
  // start counted from the first cell.
  return (impl_->hill.StartOffset + length) % impl_->settings.core_size;
}

std::vector<Instruction> Warrior::cells() const {
  std::vector<Instruction> result;
  for (const CoreCell& cell : impl_->hill.Code) result.push_back(InstructionOf(cell));
  return result;
}

const std::vector<Diagnostic>& Warrior::warnings() const {
  return impl_->warnings;
}

std::string Warrior::listing() const {
  // ListingText takes an AssembledWarrior, so one is put together with just the name, the author
  // and the kept lines.
  AssembledWarrior warrior;
  warrior.Name = impl_->hill.Name;
  warrior.Author = impl_->hill.Author;
  warrior.Lines = impl_->lines;
  return ListingText(warrior);
}

uint64_t Warrior::hash() const {
  return impl_->hill.Hash;
}

const Settings& Warrior::settings() const {
  return impl_->settings;
}

Instruction InstructionOf(const CoreCell& cell) {
  // The listing leaves a direct mode blank; a program reads "$" better.
  constexpr std::string_view Modes = "#$@<";
  // The mode numbers index Modes directly, so 0 gives "#" and 3 gives "<"; the order of that
  // string must not change.
  return Instruction{std::string(OpNames[OpCode(cell.Op)]), Modes[AMode(cell.Op)], cell.A,
                     Modes[BMode(cell.Op)], cell.B};
}

}  // namespace skarmix::api
