// Arbitrary bytes as a configuration file: accepted or refused with a
// message, never a crash.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "app/config.h"
#include "fuzz_support.h"
#include "platform/exit.h"
#include "support/null_console.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  skarmix::fuzz::ScratchFolder::Enter();
  const std::string path = "./X.CFG";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  auto world = std::make_unique<skarmix::World>();
  skarmix::test::NullConsole console;
  try {
    skarmix::ReadConfigFile(*world, console, path);
  } catch (const skarmix::ProgramExit&) {
  }
  return 0;
}
