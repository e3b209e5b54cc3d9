// What every key handler and dialog of a battle works on: the battle's
// records, the text screen and the transcript that the program's end writes.
#pragma once

#include "engine/state.h"
#include "screen/text_screen.h"
#include "screen/transcript.h"

namespace skarmix {

struct Session {
  World& world;
  TextScreen& screen;
  Transcript& transcript;
};

}  // namespace skarmix
