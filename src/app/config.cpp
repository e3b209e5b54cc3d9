/*
 * Reads a configuration file line by line into the shared settings and the display styles of both
 * warriors. HandleLine splits off the key and sends the value to a number, switch, text or style
 * handler. Numbers from the table wait in numbers_ until StoreNumbers has tested them all, while
 * the other values are stored as their lines are read. A bad line goes to LineError, which doesn't
 * return, so the handlers carry on without checking for failure.
 */
#include "app/config.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/ranges.h"
#include "asm/fatal.h"
#include "asm/text.h"
#include "platform/files.h"
#include "settings/numeric_settings.h"

namespace skarmix {

namespace {

class ConfigReader {
 public:
  ConfigReader(World& world, Console& console, const std::string& fileName)
      : world_(world), settings_(world.settings), console_(console), fileName_(fileName) {}

  void Read();

 private:
  void HandleLine();
  [[noreturn]] void LineError(std::string_view kindText);
  long Number(std::string_view key, std::string_view value, bool wide);
  bool OnOff(std::string_view value);
  uint8_t ColorSpec(std::string& token, size_t& pos);
  void Colors(uint8_t DisplayStyle::*field);
  uint8_t Character(std::string_view word);
  void Characters(uint8_t DisplayStyle::*field);
  void StyleValue(std::string_view key);
  void StoreNumbers();

  World& world_;
  Settings& settings_;
  Console& console_;
  // Held by reference, so the caller's string must outlive the reader; ReadConfigFile uses the
  // reader within one expression.
  const std::string& fileName_;
  std::string line_;
  std::string key_;
  // Where the text after the key starts in line_. Characters reads from here because it needs the
  // original case, which HandleLine's value may have lost.
  size_t afterKey_ = 0;
  int lineNumber_ = 0;
  // The numeric settings as the user wrote them, tested in full against their
  // ranges after the last line, before they are narrowed into their held forms.
  NumericValues numbers_{};
};

constexpr std::array<std::string_view, 8> BaseColors = {"BLACK", "BLUE",    "GREEN", "CYAN",
                                                        "RED",   "MAGENTA", "BROWN", "GRAY"};

// The keys of each warrior's display style: two colours or two characters.
struct StyleKey {
  std::string_view Key;
  // A pointer to member lets one table entry address the same field in the style of either
  // warrior.
  uint8_t DisplayStyle::*Field;
  bool IsColor;
};

constexpr std::array<StyleKey, 8> StyleKeys = {{
    {"MODIFYCOLOR", &DisplayStyle::ModifyColor, true},
    {"BMODCOLOR", &DisplayStyle::BModColor, true},
    {"ACTIVECOLOR", &DisplayStyle::ActiveColor, true},
    {"DAMAGECOLOR", &DisplayStyle::DamageColor, true},
    {"MODIFYCHAR", &DisplayStyle::ModifyChar, false},
    {"BMODCHAR", &DisplayStyle::BModChar, false},
    {"ACTIVECHAR", &DisplayStyle::ActiveChar, false},
    {"DAMAGECHAR", &DisplayStyle::DamageChar, false},
}};

// The position in BaseColors is the colour number that ColorSpec packs, so the order of that table
// matters. The match is exact, so the word must already be in upper case.
std::optional<int> BaseColor(std::string_view word) {
  for (size_t i = 0; i < BaseColors.size(); ++i)
    if (word == BaseColors[i]) return static_cast<int>(i);
  return std::nullopt;
}

// A run of decimal digits as a count, held at a ceiling far above every
// range so that a value too large for 32 bits cannot pass as a small one.
std::optional<long> WideCount(std::string_view text) {
  int32_t wrapped = 0;
  // Used only as a test of form; the 32-bit result is dropped because it may have wrapped.
  if (!ParseLongInt(text, wrapped, false)) return std::nullopt;
  constexpr long Ceiling = 1L << 40;
  long value = 0;
  // 4294967297 would wrap to 1 in 32 bits but keeps its value here, so the range test can refuse
  // it. Capping at each step also keeps the product from overflowing, however many digits there
  // are. This needs a long of more than 32 bits.
  for (char c : text) value = std::min(Ceiling, value * 10 + (c - '0'));
  return value;
}

void ConfigReader::LineError(std::string_view kindText) {
  std::string message = "Configuration file: " + fileName_ + "\n";
  message += "Line " + std::to_string(lineNumber_) + ": " + line_ + "\n";
  message += kindText;
  FatalError(console_, message);
}

long ConfigReader::Number(std::string_view key, std::string_view value, bool wide) {
  std::optional<long> number;
  if (wide) {
    number = WideCount(value);
  } else {
    uint16_t word = 0;
    // Settings that aren't wide go through a 16-bit word, and a word that ParseWord refuses ends
    // in the same message as one that is no number.
    if (ParseWord(value, word)) number = word;
  }
  if (!number) LineError("Expecting a positive number after: " + std::string(key));
  return *number;
}

bool ConfigReader::OnOff(std::string_view value) {
  if (value == "ON") return true;
  if (value == "OFF") return false;
  LineError("Arguments ON/OFF is expected");
}

// One colour, foreground first, whose first word is in TOKEN. A word after the
// foreground that is neither ON nor "/" is taken and dropped.
uint8_t ConfigReader::ColorSpec(std::string& token, size_t& pos) {
  auto next = [&] {
    GetWord(line_, token, pos);
    UpperCase(token);
  };
  int blink = 0;
  int light = 0;
  if (token == "BLINK") {
    blink = 1;
    next();
  }
  if (token == "LIGHT") {
    light = 1;
    next();
  } else if (token == "WHITE") {
    light = 1;
    token = "GRAY";
  } else if (token == "YELLOW") {
    light = 1;
    token = "BROWN";
  }
  // A failed lookup is only noted here. The background is read first, and then one test covers
  // both colours.
  std::optional<int> foreground = BaseColor(token);
  next();
  // Without ON or "/" the background stays 0, which is BLACK.
  std::optional<int> background = 0;
  if (token == "ON" || token == "/") {
    next();
    // Only the eight base names are looked up here, so WHITE, YELLOW, LIGHT and BLINK are refused
    // as backgrounds.
    background = BaseColor(token);
  }
  if (!foreground || !background)
    LineError(
        "Invalid color: \n"
        "Use only: BLACK,BLUE,GREEN,CYAN,RED,MAGENTA,BROWN,GRAY,YELLOW,WHITE\n"
        "For foreground only: LIGHT, BLINK");
  // LIGHT RED ON BLUE gives 8 + 4 + 16 * 1 = 28, and BLINK would add 128. The largest sum is 128 +
  // 8 + 7 + 112 = 255, so the result fits the byte.
  return static_cast<uint8_t>(blink * 128 + light * 8 + *foreground + 16 * *background);
}

void ConfigReader::Colors(uint8_t DisplayStyle::*field) {
  size_t pos = 0;
  std::string token;
  GetWord(line_, token, pos);  // the key
  GetWord(line_, token, pos);
  UpperCase(token);
  uint8_t first = ColorSpec(token, pos);
  GetWord(line_, token, pos);
  UpperCase(token);
  // After a first colour with a background, the comma is still unread and is skipped here. Without
  // a background, ColorSpec has already taken the comma as the word after the foreground.
  if (token == ",") {
    GetWord(line_, token, pos);
    UpperCase(token);
  }
  uint8_t second = ColorSpec(token, pos);
  // The first colour belongs to warrior 1 and the second to warrior 2. Nothing is stored until
  // both have been accepted.
  world_.warriors[0].Style.*field = first;
  world_.warriors[1].Style.*field = second;
}

uint8_t ConfigReader::Character(std::string_view word) {
  // A quoted character is taken as it stands, with no range test, so 'A' and 65 both give 65.
  // Anything after the closing quote is ignored.
  if (word.size() >= 3 && word[0] == '\'' && word[2] == '\'') return static_cast<uint8_t>(word[1]);
  uint16_t code = 0;
  if (ParseWord(word, code) && code >= 32 && code <= 255) return static_cast<uint8_t>(code);
  LineError("Character must be 32 <= ASCII <= 255 or surround a char with quote");
}

void ConfigReader::Characters(uint8_t DisplayStyle::*field) {
  std::string rest = line_.substr(afterKey_);
  // Only the first comma becomes a blank, so 'A','B' splits into two words just as 'A' 'B' does.
  if (size_t comma = rest.find(','); comma != std::string::npos) rest[comma] = ' ';
  size_t pos = 0;
  std::string first, second;
  GetNonBlankRun(rest, first, pos);
  GetNonBlankRun(rest, second, pos);
  uint8_t c1 = Character(first);
  uint8_t c2 = Character(second);
  world_.warriors[0].Style.*field = c1;
  world_.warriors[1].Style.*field = c2;
}

void ConfigReader::HandleLine() {
  size_t pos = 0;
  SkipBlanks(line_, pos);
  if (pos >= line_.size() || line_[pos] == '#') return;
  GetNonBlankRun(line_, key_, pos);
  UpperCase(key_);
  afterKey_ = pos;
  std::string value;
  GetNonBlankRun(line_, value, pos);
  UpperCase(value);
  if (value == "=") GetNonBlankRun(line_, value, pos);  // taken as written

  const std::string& key = key_;
  if (const NumericSetting* setting = SettingByKey(key)) {
    // Goes to numbers_ and not to settings_; a key given twice simply keeps its last value, and
    // only that one is tested for range.
    numbers_.*setting->Value = Number(key, value, setting->Wide);
  } else if (key == "RESPONSE") {
    // The battle loops need at least one step between two looks at the
    // keyboard, so 0 is no positive number here.
    long response = Number(key, value, false);
    if (response == 0) LineError("Expecting a positive number after: " + key);
    settings_.Response = static_cast<uint16_t>(response);
  } else if (key == "VIEW") {
    settings_.View = OnOff(value);
    // Records that the user chose, so that ReadOptions doesn't derive View from the number of
    // rounds.
    settings_.ViewExplicit = true;
  } else if (key == "LIST") {
    settings_.List = OnOff(value);
  } else if (key == "DEBUG") {
    settings_.Debug = OnOff(value);
    // DEBUG OFF leaves DebugOnStart as it was; only ON touches it.
    if (settings_.Debug) settings_.DebugOnStart = true;
  } else if (key == "DISPLAY") {
    uint16_t lines = 0;
    if (!ParseWord(value, lines) || (lines != 25 && lines != 50))
      LineError("Valid arguments for " + key + " are 25 or 50");
    settings_.Display = static_cast<uint8_t>(lines);
  } else if (key == "DIRECTORY") {
    settings_.Directory = value;
  } else if (key == "EXTENSION") {
    settings_.Extension = value;
  } else {
    StyleValue(key);
  }
}

// A colour or character key of the display styles; any other key is unknown.
void ConfigReader::StyleValue(std::string_view key) {
  for (const StyleKey& style : StyleKeys) {
    if (style.Key != key) continue;
    if (style.IsColor)
      Colors(style.Field);
    else
      Characters(style.Field);
    return;
  }
  LineError("Unknown parameter: " + std::string(key));
}

void ConfigReader::StoreNumbers() {
  // All the numbers are tested before StoreValues narrows them, so one that is out of range never
  // reaches settings_.
  for (const NumericSetting& setting : NumericSettings)
    if (!InRange(setting, numbers_.*setting.Value)) RangeError(console_);
  StoreValues(numbers_, settings_);
}

void ConfigReader::Read() {
  std::optional<std::string> path = FindFile(fileName_);
  TextFile file;
  if (!path || !file.Open(*path))
    FatalError(console_, "Can't open configuration file " + fileName_);

  // Starts from the present settings, so a number the file doesn't mention keeps its value.
  numbers_ = ValuesOf(settings_);
  while (file.ReadLine(line_)) {
    ++lineNumber_;
    HandleLine();
  }
  StoreNumbers();
  // Done after the last line so that the order of VIEW and DEBUG in the file doesn't matter: with
  // the view explicitly off, debugging is off too.
  if (settings_.ViewExplicit && !settings_.View) settings_.Debug = false;
  file.Close();
  // A value runs up to the next blank, so a comment written right against it is still attached and
  // is cut off here.
  CutAt(settings_.Directory, '#');
  CutAt(settings_.Extension, '#');
}

}  // namespace

void ReadConfigFile(World& world, Console& console, const std::string& fileName) {
  ConfigReader(world, console, fileName).Read();
}

}  // namespace skarmix
