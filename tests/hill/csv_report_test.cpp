// The CSV report against numbers worked out by hand, each column where its
// header says (losses and ties apart: the fixture's differ).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hill/report.h"

namespace skarmix {
namespace {

HillWarrior Named(const char* file, const char* name, const char* author) {
  HillWarrior w;
  w.File = file;
  w.Name = name;
  w.Author = author;
  return w;
}

TEST(CsvReport, RowsHoldTheHandWorkedStandings) {
  const std::vector<HillWarrior> warriors = {
      Named("a.red", "Alpha", "Ann"), Named("b.red", "Beta", "Bob"),
      Named("c.red", "Dwarf, Jr", "Cy \"C\""), Named("d.red", "Delta", "Di")};
  // The standings test's fixture: see the sums worked out there.
  const std::vector<PairResult> pairs = {
      {{0, 1}, 5, 3, 2},  {{0, 2}, 0, 10, 0}, {{0, 3}, 1, 1, 8},
      {{1, 2}, 0, 0, 10}, {{1, 3}, 2, 0, 8},  {{2, 3}, 4, 6, 0},
  };
  HillReport report{warriors, NumericValues{}, 1, pairs, pairs.size(), false};
  EXPECT_EQ(CsvText(report),
            "rank,score,wins,losses,ties,name,author,file\n"
            "1,52,14,6,10,\"Dwarf, Jr\",\"Cy \"\"C\"\"\",c.red\n"
            "2,37,7,7,16,Delta,Di,d.red\n"
            "3,35,5,5,20,Beta,Bob,b.red\n"
            "4,28,6,14,10,Alpha,Ann,a.red\n");
}

}  // namespace
}  // namespace skarmix
