// How the assembler reports problems in a warrior file: as values. An error
// throws AssemblyFailed; a warning is kept with the warrior being assembled
// and assembly goes on. The texts are those the two-warrior program prints.
#pragma once

#include <string_view>

#include "asm/assembler.h"

namespace skarmix {

// MESSAGE, "Error on file: " and the file of the warrior being assembled, "Stop.".
[[noreturn]] void FileError(Assembler& as, std::string_view message);

// An error in source line LINEINDEX: the warrior, its file, the line number,
// the quoted line, then MESSAGE and "Stop.". With CollectErrors on, the first
// error of an evaluation is recorded instead and the call returns.
void SourceError(Assembler& as, std::string_view message, int lineIndex);

// SourceError for callers that cannot go on after an error: when the
// collecting mode made SourceError return, the assembly is abandoned with
// the message kept in ErrorText (ProgramExit, which the evaluator catches).
[[noreturn]] void StatementError(Assembler& as, std::string_view message, int lineIndex);

// A warning about source line LINEINDEX, quoted as SourceError does. The
// collecting mode does not apply.
void SourceWarning(Assembler& as, std::string_view message, int lineIndex);

}  // namespace skarmix
