// What the round robin's reports share: JSON text, CSV fields, tables of
// aligned columns, numbers and the settings as every output gives them.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "settings/numeric_settings.h"

namespace skarmix {

// JSON text of JSON, indented by INDENT (-1: one line); names go in through
// JsonFromBytes, and any other byte that is not UTF-8 becomes U+FFFD.
std::string JsonDump(const nlohmann::ordered_json& json, int indent);

// {"rounds", "cycles", "core_size", "max_proc", "max_instr", "seed"}.
nlohmann::ordered_json SettingsJson(const NumericValues& values, uint64_t seed);

// "Partial: 3 of 6 pairs finished" and a line end.
std::string PartialLine(size_t finished, size_t planned);

// TEXT as one CSV field, quoted when it must be.
std::string CsvField(const std::string& text);

// A whole number as it is, any other with two decimals: "300", "183.33".
std::string Decimal(double value);

// ROWS (the first one the heading) as lines of columns two spaces apart,
// by the columns a terminal gives them, control characters shown as
// ShowControls shows them; the columns RIGHT marks are right-aligned, the
// last one is not padded.
std::string TableLines(std::vector<std::vector<std::string>> rows, const std::vector<bool>& right);

}  // namespace skarmix
