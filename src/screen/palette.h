// The attributes the program draws with, each named for where it shows.
// An attribute is the PC's: the background colour in bits 4-6, the
// foreground in bits 0-3, blink in bit 7. The colours count black, blue,
// green, cyan, red, magenta, brown, light grey, then the same bright.
#pragma once

#include <cstdint>

namespace skarmix {

// Black on black: the blank behind the debugger and the picker.
inline constexpr uint8_t BackdropAttr = 0x00;
// Light grey on black: plain text, the window the picker opens over the
// battle view, the dump's progress.
inline constexpr uint8_t PlainAttr = 0x07;
// Yellow on black: a line being typed into a dialog.
inline constexpr uint8_t InputAttr = 0x0E;
// Light grey on blue: the debugger's two panels.
inline constexpr uint8_t DebuggerPanelAttr = 0x17;
// The status window: blue on cyan headings, light blue on cyan lines, a
// yellow on cyan frame.
inline constexpr uint8_t StatusHeadingAttr = 0x31;
inline constexpr uint8_t StatusLineAttr = 0x39;
inline constexpr uint8_t StatusFrameAttr = 0x3E;
// Yellow on red: errors and warnings.
inline constexpr uint8_t ErrorAttr = 0x4E;
// Black on magenta: the debugger's title line.
inline constexpr uint8_t TitleAttr = 0x50;
// Black on light grey: the result box, the evaluator, the debugger's
// reports and messages.
inline constexpr uint8_t BoxAttr = 0x70;
// Blue on light grey: the dump dialog, the control panel's headings, the
// debugger's instruction entry.
inline constexpr uint8_t DialogAttr = 0x71;
// Red on light grey: the highlighted line of a debugger panel, a thread
// removed from the queue.
inline constexpr uint8_t HighlightAttr = 0x74;
// Magenta on light grey: the letter that picks a dialog's command.
inline constexpr uint8_t KeyLetterAttr = 0x75;
// Dark grey on light grey: the values of the watch point status, and the
// control panel's frame.
inline constexpr uint8_t ValueAttr = 0x78;
// Light blue on light grey: the control panel's lines.
inline constexpr uint8_t ControlLineAttr = 0x79;

}  // namespace skarmix
