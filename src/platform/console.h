// The program's streams and keyboard. Standard output carries the listing,
// the usage text and the battle transcript; standard error the diagnostics.
#pragma once

#include <string_view>

#include "platform/key_codes.h"

namespace skarmix {

class ScreenDevice;

class Console {
 public:
  virtual ~Console() = default;
  virtual void Out(std::string_view text) = 0;
  virtual void Err(std::string_view text) = 0;
  // A terminal is attached: keys can be read and prompts shown.
  virtual bool Interactive() const = 0;
  virtual bool KeyWaiting() = 0;
  // The next key code; an extended key arrives as 0, then its scan code.
  // Without a terminal no key ever comes, and this returns Esc at once.
  virtual int WaitKey() = 0;
  // Shows "<Press a key>", waits for one whole key, then erases the prompt.
  // Without a terminal it returns at once and shows nothing.
  virtual void PressAKey() = 0;
  // The terminal that shows the battle screen; a headless device when
  // there is no terminal.
  virtual ScreenDevice& Screen() = 0;
};

}  // namespace skarmix
