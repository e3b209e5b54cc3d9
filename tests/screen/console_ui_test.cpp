#include "screen/console_ui.h"

#include <gtest/gtest.h>

#include "support/capture_console.h"

namespace skarmix {
namespace {

TEST(ConsoleUi, ResultGoesToTheTranscriptAndInViewRoundsIntoTheBox) {
  for (bool view : {false, true}) {
    World world;
    world.settings.Display = 25;
    world.battle.ViewActive = view;
    test::CaptureConsole console;
    ConsoleUi ui(console);
    ui.ShowResult(world, "Tie");
    ui.LineBreak();  // the next round's: the screen's cursor is back on the result's line
    ui.LineBreak();
    EXPECT_EQ(console.out, "Tie\n\n");
    EXPECT_EQ(ui.screen().At(38, 12).Char, view ? 'T' : ' ') << view;
    EXPECT_EQ(ui.screen().At(38, 12).Attr, view ? 112 : 7) << view;
  }
}

}  // namespace
}  // namespace skarmix
