#include "interact/core_dump.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "asm/text.h"
#include "interact/cell_text.h"
#include "platform/key_codes.h"
#include "screen/palette.h"

namespace skarmix {

namespace {

constexpr std::string_view LineEnd = "\r\n";

// Cells after START up to END, wrapping after MaxAddress.
int Span(const Settings& settings, uint16_t start, uint16_t end) {
  const int span = end - start;
  return span < 0 ? span + settings.CoreSize() : span;
}

// 25 bytes for each cell line, 1024 for the header.
uint32_t Required(int span) {
  return static_cast<uint32_t>(span + 1) * 25 + 1024;
}

// A message window; the scan code of an extended key is taken too, so that
// it does not reach the debugger as a key of its own.
uint8_t Tell(TextScreen& screen, std::string_view text) {
  const uint8_t key = screen.MessageWindow(text, ErrorAttr);
  if (key == KeyExtended) screen.WaitKey();
  return key;
}

std::string CannotWrite(const std::string& name, const std::string& reason) {
  return "Cannot write " + name + ": " + reason;
}

// From column X of ROW: a key or key letter in its colour, then the rest.
void WriteKeyed(TextScreen& screen, int x, int row, std::string_view key, std::string_view rest) {
  screen.GotoXY(x, row);
  screen.TextAttr = KeyLetterAttr;
  screen.Write(key);
  screen.TextAttr = DialogAttr;
  screen.Write(rest);
}

// A whole dialog row: its field, then blanks to the window's edge.
void WriteRow(TextScreen& screen, int row, std::string_view keyLetter, std::string_view rest) {
  WriteKeyed(screen, 1, row, keyLetter, rest);
  screen.ClearToEndOfLine();
}

// An address typed over the field on ROW replaces ADDRESS when it is a
// number in the core; anything else leaves it.
void EditAddress(TextScreen& screen, int row, uint16_t& address, const Settings& settings) {
  std::string text = screen.InputLine(20, row, 5, true, false, "", InputAttr);
  CutAt(text, ' ');
  uint16_t value = 0;
  if (ParseWord(text, value) && value <= settings.MaxAddress) address = value;
}

std::string Header(const World& world) {
  const std::string lines[] = {
      ";Core Dump",
      ";",
      ";Warrior 1: " + world.warriors[0].FileName,
      ";Warrior 2: " + world.warriors[1].FileName,
      ";",
      ";Location 1: " + std::to_string(world.warriors[0].Location),
      ";Location 2: " + std::to_string(world.warriors[1].Location),
      std::string(";First turn: ") + (world.battle.FirstTurn == 0 ? "1st warrior" : "2nd warrior"),
      ";Remaining cycle: " +
          std::to_string((world.battle.RemainingSteps + world.battle.BatchLeft) / 2),
      "",
  };
  std::string text;
  for (const std::string& line : lines) (text += line) += LineEnd;
  return text;
}

std::string CellLine(const World& world, uint16_t address) {
  char number[8];
  std::snprintf(number, sizeof number, "%4u ", static_cast<unsigned>(address));
  return number + CellText(world.arena.Core[address], world.settings) + std::string(LineEnd);
}

// Writes the header and the cells START..END to PATH while a window shows
// the progress. False, with the reason in ERROR, when the file cannot be
// created or written; whatever stood at PATH then stays as it was.
bool WriteCoreDump(Session& session, const std::string& path, uint16_t start, uint16_t end,
                   std::string& error) {
  TextScreen& screen = session.screen;
  const World& world = session.world;
  const std::string_view progress = " Dumping Core    0% ";
  const int length = static_cast<int>(progress.size());
  const int row = screen.Rows() / 2;
  screen.OpenWindow((80 - length) / 2 - 1, row - 1, (length + 80) / 2 + 1, row + 1, PlainAttr,
                    SingleBorder, " Dump Core ");
  screen.TextAttr = PlainAttr;
  screen.GotoXY(1, 1);
  screen.Write(progress);

  ReplacementFile file;
  bool ok = file.Create(path) && file.Write(Header(world));
  // The progress moves one per cent every Span div 100 cells; a span that
  // is not a multiple of 100 would count past 100, which is not shown.
  const int step = Span(world.settings, start, end) / 100;
  int percent = 0;
  int done = 0;
  for (uint16_t a = start; ok && a != end; a = a == world.settings.MaxAddress ? 0 : a + 1) {
    ok = file.Write(CellLine(world, a));
    if (++done != step) continue;
    done = 0;
    percent = std::min(percent + 1, 100);
    // Four columns, as in the first text: three would leave its "%"
    // standing after the new one.
    char text[24];
    std::snprintf(text, sizeof text, " Dumping Core %4d%%", percent);
    screen.GotoXY(1, 1);
    screen.Write(text);
    screen.Present(false);
  }
  ok = ok && file.Write(CellLine(world, end)) && file.Commit();
  screen.CloseWindow();
  if (!ok) error = file.Error();
  return ok;
}

// The dialog's Enter: the checks before anything is written, then the dump.
void WriteDumpFile(Session& session, uint16_t start, uint16_t end,
                   const FreeSpaceProbe& freeSpace) {
  TextScreen& screen = session.screen;
  const std::string& name = session.world.debugger.DumpFileName;
  // A name such as A:CORE.LST names a DOS drive, which this system has not.
  if (name.size() >= 2 && name[1] == ':') {
    Tell(screen, CannotWrite(name, "there are no drive letters here"));
    return;
  }
  // Only a regular file is replaced, through a link to it when the name is
  // one: a FIFO, a device or a folder is not the user's file to overwrite,
  // and a link to nothing would make a file where the user did not look.
  const WriteTarget target = FindWriteTarget(name);
  std::string error;
  switch (target.What) {
    case WriteTarget::Kind::New: break;
    case WriteTarget::Kind::Regular:
      // A file the user may not write is not replaced behind its back.
      if (!MayWrite(target.Path, error)) {
        Tell(screen, CannotWrite(name, error));
        return;
      }
      if (const uint8_t key = Tell(screen, " File exist! Replace(Y/N) ? ");
          key != 'y' && key != 'Y')
        return;
      break;
    case WriteTarget::Kind::NotRegular:
      Tell(screen, CannotWrite(name, "not a regular file"));
      return;
    case WriteTarget::Kind::DanglingLink:
      Tell(screen, CannotWrite(name, "a link to a missing file"));
      return;
  }
  const std::string& path = target.Path;
  // The space is checked before anything is written, so a refused dump
  // leaves an existing file as it was.
  const std::optional<uint64_t> free = freeSpace(FolderOf(path), error);
  if (!free) {
    Tell(screen, CannotWrite(name, error));
    return;
  }
  if (*free <= Required(Span(session.world.settings, start, end))) {
    Tell(screen, "Insufficient disk space");
    return;
  }
  if (!WriteCoreDump(session, path, start, end, error)) Tell(screen, CannotWrite(name, error));
}

}  // namespace

void DumpCoreDialog(Session& session, uint16_t start, uint16_t end,
                    const FreeSpaceProbe& freeSpace) {
  TextScreen& screen = session.screen;
  const Settings& settings = session.world.settings;
  std::string& fileName = session.world.debugger.DumpFileName;
  // The stretch must lie in the core, whatever the caller passes.
  start = static_cast<uint16_t>(start % settings.CoreSize());
  end = static_cast<uint16_t>(end % settings.CoreSize());
  const int row = screen.Rows() / 2;
  screen.OpenWindow(16, row - 3, 64, row + 2, DialogAttr, SingleBorder, " Dump core ");
  for (bool open = true; open;) {
    WriteRow(screen, 1, " S", "tarting address: " + std::to_string(start));
    WriteKeyed(screen, 30, 1, "<ENTER>", ": Accept");
    WriteRow(screen, 2, " E", "nding address  : " + std::to_string(end));
    WriteKeyed(screen, 30, 2, "<OTHER>", ": Cancel");
    WriteRow(screen, 3, " F", "ilename: " + fileName);
    WriteRow(screen, 4, "",
             " Disk space required: " +
                 std::to_string(Required(Span(settings, start, end)) / 1024) + "Kb");
    const uint8_t key = screen.WaitKey();
    switch (key) {
      case KeyExtended:
        screen.WaitKey();  // an extended key does nothing here
        break;
      case 'S':
      case 's': EditAddress(screen, 1, start, settings); break;
      case 'E':
      case 'e': EditAddress(screen, 2, end, settings); break;
      case 'F':
      case 'f': {
        std::string text = screen.InputLine(12, 3, 35, true, true, ":.\\", InputAttr);
        CutAt(text, ' ');
        if (!text.empty()) fileName = text;
        break;
      }
      case KeyEnter:
        WriteDumpFile(session, start, end, freeSpace);
        open = false;
        break;
      default: open = false;
    }
  }
  screen.CloseWindow();
}

}  // namespace skarmix
