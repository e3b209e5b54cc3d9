#include "screen/transcript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/capture_console.h"

namespace skarmix {
namespace {

// Each line reaches the console in one write, and a result's line end
// stands for the line break that follows it on the screen.
TEST(Transcript, WritesWholeLines) {
  // Steps: "w" writes TEXT, "r" a result line, "b" a line break, "c" clears.
  struct Step {
    char op;
    const char* text = "";
  };
  struct Case {
    std::vector<Step> steps;
    std::vector<std::string> writes;
  } cases[] = {
      {{{'w', "Skarmix"}, {'w', " 88"}, {'b'}}, {"Skarmix 88\n"}},
      {{{'b'}, {'w', "1: Imp"}, {'b'}}, {"\n", "1: Imp\n"}},
      {{{'r', "Round 1: Tie"}, {'b'}, {'b'}}, {"Round 1: Tie\n", "\n"}},
      {{{'r', "Tie"}, {'r', "Tie"}}, {"Tie\n", "Tie\n"}},
      {{{'r', "Tie"}, {'c'}, {'b'}}, {"Tie\n", "\n"}},
      {{{'w', "Round 2: "}, {'r', "Tie"}, {'w', "x"}, {'b'}}, {"Round 2: Tie\n", "x\n"}},
      {{{'w', "cut"}, {'c'}, {'b'}}, {"cut\n"}},
      {{{'w', "no end"}}, {}},
  };
  for (const Case& c : cases) {
    test::CaptureConsole console;
    Transcript transcript(console);
    std::string steps;
    for (const Step& step : c.steps) {
      steps += std::string(1, step.op) + step.text + " ";
      switch (step.op) {
        case 'w': transcript.Write(step.text); break;
        case 'r': transcript.ResultLine(step.text); break;
        case 'b': transcript.LineBreak(); break;
        case 'c': transcript.ClearScreen(); break;
      }
    }
    EXPECT_EQ(console.outPieces, c.writes) << steps;
  }
}

}  // namespace
}  // namespace skarmix
