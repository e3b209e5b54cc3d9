// How the assembler reports problems in a warrior file. Errors end the
// program (they unwind as ProgramExit{1}); warnings wait for a key and let
// assembly go on. Everything goes to standard error.
#pragma once

#include <string_view>

#include "asm/assembler.h"
#include "platform/console.h"

namespace skarmix {

// MESSAGE, "Error on file: " and the file of the warrior being loaded, "Stop.".
[[noreturn]] void FileError(Assembler& as, std::string_view message);

// An error in source line LINEINDEX: the warrior, its file, the line number,
// the quoted line, then MESSAGE and "Stop.". With CollectErrors on, the first
// error of an evaluation is recorded instead and the call returns.
void SourceError(Assembler& as, std::string_view message, int lineIndex);

// SourceError for callers that cannot go on after an error: when the
// collecting mode made SourceError return, the load is abandoned with exit
// code 1 and the message kept in ErrorText.
[[noreturn]] void StatementError(Assembler& as, std::string_view message, int lineIndex);

// A warning about source line LINEINDEX, quoted as SourceError does; waits for
// a key, then returns. The collecting mode does not apply.
void SourceWarning(Assembler& as, std::string_view message, int lineIndex);

void PressAKey(Console& console);

}  // namespace skarmix
