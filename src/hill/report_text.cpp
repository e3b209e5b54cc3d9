#include "hill/report_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/std_streams.h"
#include "platform/utf8.h"

namespace skarmix {

namespace {

// Padded to WIDTH columns as a terminal shows them.
std::string Padded(std::string text, size_t width, bool right) {
  const size_t shown = DisplayWidth(text);
  if (shown >= width) return text;
  std::string pad(width - shown, ' ');
  return right ? pad + text : text + pad;
}

}  // namespace

std::string JsonDump(const nlohmann::ordered_json& json, int indent) {
  // Names go through JsonFromBytes; a text that did not would show U+FFFD
  // for a byte that is not UTF-8 rather than end the run.
  return json.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

nlohmann::ordered_json SettingsJson(const NumericValues& v, uint64_t seed) {
  return {{"rounds", v.Rounds},    {"cycles", v.Cycles},      {"core_size", v.MaxCoreSize},
          {"max_proc", v.MaxProc}, {"max_instr", v.MaxInstr}, {"seed", seed}};
}

std::string PartialLine(size_t finished, size_t planned) {
  return "Partial: " + std::to_string(finished) + " of " + std::to_string(planned) +
         " pairs finished\n";
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string Decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, value == std::floor(value) ? "%.0f" : "%.2f", value);
  return text;
}

std::string TableLines(std::vector<std::vector<std::string>> rows, const std::vector<bool>& right) {
  // Names from files are shown as a terminal shows them (ESC as "^["), so
  // that every output of the table lines up alike.
  for (auto& row : rows)
    for (std::string& cell : row) cell = ShowControls(cell);
  std::vector<size_t> widths(right.size(), 0);
  for (const auto& row : rows)
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], DisplayWidth(row[c]));
  std::string text;
  for (const auto& row : rows) {
    std::string line;
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) line += "  ";
      line += c + 1 == row.size() ? row[c] : Padded(row[c], widths[c], right[c]);
    }
    // An empty last column leaves no blanks at the line's end.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
}

}  // namespace skarmix
