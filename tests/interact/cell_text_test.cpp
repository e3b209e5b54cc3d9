/*
 * Checks CellText on single core cells: the name, the mode signs and both fields must fill exactly
 * 18 characters, whatever the core size.
 */
#include "interact/cell_text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/test_world.h"

namespace skarmix {
namespace {

struct CellTextCase {
  const char* name;
  int coreSize;
  CoreCell cell;
  const char* expected;
};

TEST(CellText, WritesNameModesAndSignedFieldsInEighteenColumns) {
  const CellTextCase cases[] = {
      {"empty cell", 8000, EmptyCell, "DAT      0 ,     0"},
      {"immediate and indirect", 8000, test::ParseCell("MOV #0, @-1", 8000), "MOV #    0 ,@   -1"},
      {"predecrement", 8000, test::ParseCell("DJN 3, <7", 8000), "DJN      3 ,<    7"},
      {"half the core is positive",
       8000,
       {PackOp(JMP, Direct, Direct), 3999, 4000},
       "JMP   3999 , -4000"},
      {"odd core size", 7, {PackOp(SPL, Direct, Immediate), 3, 4}, "SPL      3 ,#   -3"},
      {"largest core", 10000, {PackOp(CMP, Indirect, Direct), 4999, 5000}, "CMP @ 4999 , -5000"},
      {"code outside the name table", 8000, {0xF5, 1, 2}, "???      1 ,     2"},
  };
  for (const CellTextCase& c : cases) {
    Settings settings;
    // MaxAddress is one below the core size. A field of at least half the core shows as negative:
    // 3999 of 8000 stays, 4000 becomes 4000 - 8000 = -4000, and 4 of 7 becomes -3.
    settings.MaxAddress = static_cast<int16_t>(c.coreSize - 1);
    const std::string text = CellText(c.cell, settings);
    EXPECT_EQ(text, c.expected) << c.name;
    EXPECT_EQ(text.size(), 18u) << c.name;
  }
}

}  // namespace
}  // namespace skarmix
