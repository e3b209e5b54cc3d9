// The PC key codes the program reads: a plain key is its character, an
// extended key is KeyExtended followed by its scan code. The cursor keys'
// scan codes are the codes of upper-case letters (Up is 'H'), so wherever a
// scan code is read on its own the letter acts as the key.
#pragma once

#include <cstdint>

namespace skarmix {

// The named characters.
enum KeyCode : uint8_t {
  KeyExtended = 0,  // a scan code follows
  KeyCtrlC = 3,     // what Ctrl-C sends a raw terminal
  KeyBackspace = 8,
  KeyTab = 9,
  KeyEnter = 13,
  KeyEsc = 27,
};

// The scan codes of the extended keys.
enum ScanCode : uint8_t {
  ScanShiftTab = 15,
  ScanF1 = 59,
  ScanF2 = 60,
  ScanF3 = 61,
  ScanF4 = 62,
  ScanF5 = 63,
  ScanF6 = 64,
  ScanF7 = 65,
  ScanF8 = 66,
  ScanF9 = 67,
  ScanF10 = 68,
  ScanHome = 71,
  ScanUp = 72,
  ScanPgUp = 73,
  ScanLeft = 75,
  ScanRight = 77,
  ScanEnd = 79,
  ScanDown = 80,
  ScanPgDn = 81,
  ScanInsert = 82,
  ScanDelete = 83,
  ScanF11 = 133,
  ScanF12 = 134,
};

}  // namespace skarmix
