/*
 * Shows a window in which the user changes how the battle is displayed and how the next round is
 * placed. Panel redraws its whole text from the world's settings and warriors before it waits for
 * a key, so a key handler just changes that state and returns. Typed values are read on top of the
 * drawn ones, which ties the row constants to the order of the lines in Draw. The placement itself
 * is kept as a requested location in each warrior and a turn in the settings; battleInit_ is the
 * label that tells how they were chosen.
 */
#include "interact/control_panel.h"

#include <array>
#include <string>

#include "asm/text.h"
#include "interact/hot_keys.h"
#include "platform/key_codes.h"
#include "screen/palette.h"

namespace skarmix {

namespace {

// The text before each entered value is 13 characters long, as in "Response   : ", so the value
// and its entry field start in column 14.
constexpr int EntryColumn = 14;

// Interior rows of the entry fields.
constexpr int ResponseRow = 4;
// These rows count the lines Draw writes, the blank one after the response included; a line added
// there must move them too.
constexpr int TurnRow = 8;
constexpr int LocationRow = 9;  // warrior 2's is the next one

// How the next round is placed. Padded to one width, so a redraw
// overwrites the text before.
enum BattleInit : uint8_t { AllRandom, ReplayCurrent, ReplayPrevious, Manual };
// Indexed by BattleInit, so the texts must stand in the order of its enumerators.
constexpr std::array<const char*, 4> BattleInitTexts = {"All random     ", "Replay current ",
                                                        "Replay previous", "Manual         "};

class Panel {
 public:
  explicit Panel(Session& s) : world_(s.world), screen_(s.screen) {}

  // Runs the panel's keys until one closes it.
  void Run();

 private:
  void Draw();
  void Heading(const char* text);
  // PREFIX, the key letter KEY, then TEXT.
  void KeyLine(const char* prefix, char key, const std::string& text);
  void NextBattleInit();
  void ApplyBattleInit();
  // The entry field on ROW, upper-cased and cut at its first blank.
  std::string Entry(int row, int length, bool letters);
  void EnterTurn();
  void EnterResponse();
  void EnterLocation(int w);

  World& world_;
  TextScreen& screen_;
  // Starts at AllRandom on each opening, since ControlPanel makes a new Panel; opening it changes
  // no location or turn.
  BattleInit battleInit_ = AllRandom;
};

void Panel::Heading(const char* text) {
  screen_.TextAttr = DialogAttr;
  screen_.Write(text);
  screen_.LineBreak();
}

void Panel::KeyLine(const char* prefix, char key, const std::string& text) {
  screen_.TextAttr = ControlLineAttr;
  screen_.Write(prefix);
  screen_.TextAttr = KeyLetterAttr;
  screen_.Write(std::string(1, key));
  screen_.TextAttr = ControlLineAttr;
  screen_.Write(text);
}

std::string LocationText(const Warrior& warrior) {
  if (warrior.RequestedLocation == RandomLocation) return ": Random";
  return ": " + std::to_string(warrior.RequestedLocation);
}

// A shorter text must leave nothing of a longer one behind: numbers are followed by a clear to the
// end of the line, while the fixed texts are padded to equal width.
void Panel::Draw() {
  const Settings& settings = world_.settings;
  screen_.GotoXY(1, 1);
  Heading("System Control");
  KeyLine("", 'V', std::string("iew battle: ") + (settings.View ? "TRUE " : "FALSE"));
  screen_.LineBreak();
  KeyLine("", 'D', std::string("ebug mode : ") + (settings.Debug ? "FULL   " : "PARTIAL"));
  screen_.LineBreak();
  KeyLine("", 'R', "esponse   : " + std::to_string(settings.Response));
  screen_.ClearToEndOfLine();
  screen_.LineBreak();
  screen_.LineBreak();
  Heading("Battle Control");
  KeyLine("", 'B', std::string("attle init: ") + BattleInitTexts[battleInit_]);
  screen_.LineBreak();
  const char* turn = settings.Turn == 0   ? "1st warrior"
                     : settings.Turn == 1 ? "2nd warrior"
                                          : "Random     ";
  KeyLine(" ", 'T', std::string("urn      : ") + turn);
  screen_.LineBreak();
  KeyLine(" Location ", '1', LocationText(world_.warriors[0]));
  screen_.ClearToEndOfLine();
  screen_.LineBreak();
  // The last row: a line break would scroll the panel.
  KeyLine(" Location ", '2', LocationText(world_.warriors[1]));
  screen_.ClearToEndOfLine();
}

// Manual is no stop of this cycle. EnterTurn and EnterLocation set it, and the next B leads from
// there through the default case to AllRandom, which drops the typed values.
void Panel::NextBattleInit() {
  switch (battleInit_) {
    case AllRandom: battleInit_ = ReplayCurrent; break;
    case ReplayCurrent:
      // The first round has no previous round to replay.
      battleInit_ = world_.battle.RoundNumber == 0 ? AllRandom : ReplayPrevious;
      break;
    default: battleInit_ = AllRandom;
  }
  ApplyBattleInit();
}

// Sets both locations and the turn together, so that a replay takes its places and its first mover
// from the same round.
void Panel::ApplyBattleInit() {
  Settings& settings = world_.settings;
  const BattleState& battle = world_.battle;
  for (Warrior& warrior : world_.warriors) {
    warrior.RequestedLocation = battleInit_ == ReplayCurrent    ? warrior.Location
                                : battleInit_ == ReplayPrevious ? warrior.PreviousLocation
                                                                : RandomLocation;
  }
  settings.Turn = battleInit_ == ReplayCurrent    ? battle.FirstTurn
                  : battleInit_ == ReplayPrevious ? battle.PreviousFirstTurn
                                                  : RandomTurn;
}

std::string Panel::Entry(int row, int length, bool letters) {
  std::string text = screen_.InputLine(EntryColumn, row, length, true, letters, "", InputAttr);
  UpperCase(text);
  CutAt(text, ' ');
  return text;
}

// Entry has already upper-cased the text, so "r" and "Random" match too.
bool IsRandom(const std::string& text) {
  return text == "R" || text == "RANDOM";
}

// The user counts the warriors from 1 and the settings from 0, so 2 is stored as 1. Any other text
// that does not mean random returns before the label becomes Manual, leaving everything as it was.
void Panel::EnterTurn() {
  const std::string text = Entry(TurnRow, 11, true);
  int16_t number = 0;
  if (ParseInteger(text, number, false) && (number == 1 || number == 2)) {
    world_.settings.Turn = static_cast<uint8_t>(number - 1);
  } else if (IsRandom(text)) {
    world_.settings.Turn = RandomTurn;
  } else {
    return;
  }
  battleInit_ = Manual;
}

void Panel::EnterResponse() {
  uint16_t number = 0;
  // The run loops need at least one step between two looks at the
  // keyboard, so 0 is refused as the configuration file refuses it.
  if (ParseWord(Entry(ResponseRow, 5, false), number) && number > 0)
    world_.settings.Response = number;
}

// W picks both the row and the warrior: key '2' gives w = 1, hence row 10 and warriors[1]. A
// refused text keeps the earlier request and label.
void Panel::EnterLocation(int w) {
  const std::string text = Entry(LocationRow + w, 11, true);
  uint16_t& requested = world_.warriors[w].RequestedLocation;
  int16_t number = 0;
  if (ParseInteger(text, number, false) && number >= 0 && number < world_.settings.MaxAddress) {
    requested = static_cast<uint16_t>(number);
  } else if (IsRandom(text)) {
    requested = RandomLocation;
  } else {
    return;
  }
  battleInit_ = Manual;
}

void Panel::Run() {
  Settings& settings = world_.settings;
  for (;;) {
    Draw();
    const uint8_t key = screen_.WaitKey();
    switch (key) {
      case KeyExtended:
        screen_.WaitKey();  // an extended key does nothing
        break;
      case 'V':
      case 'v':
        settings.View = !settings.View;
        // Debug goes with the view: switching the view off ends full debugging, and switching
        // debugging on brings the view back.
        if (!settings.View) settings.Debug = false;
        break;
      case 'D':
      case 'd':
        settings.Debug = !settings.Debug;
        if (settings.Debug) settings.View = true;
        break;
      case 'B':
      case 'b': NextBattleInit(); break;
      case 'T':
      case 't': EnterTurn(); break;
      case 'R':
      case 'r': EnterResponse(); break;
      case '1':
      case '2': EnterLocation(key - '1'); break;
      // N also sets DebugOnStart, which the debugger clears when it opens, and then ends the round
      // just as n does.
      case 'N': settings.DebugOnStart = true; [[fallthrough]];
      case 'n': EndRound(world_); return;
      // Any other key closes the panel. There is nothing to confirm or cancel, as each handler has
      // already written its change to the world.
      default: return;
    }
  }
}

}  // namespace

void ControlPanel(Session& s) {
  const int rows = s.screen.Rows();
  // The window is 12 rows high and its border takes two, which leaves the ten rows Draw fills; on
  // a 25-row screen it spans rows 7 to 18.
  s.screen.OpenWindow(24, rows / 2 - 5, 56, rows / 2 + 6, ValueAttr, DoubleBorder,
                      " Control Panel ");
  Panel(s).Run();
  s.screen.CloseWindow();
}

}  // namespace skarmix
