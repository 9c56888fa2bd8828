// The node events of entering, restarting and leaving a picture are found by
// their own names, and a restart is an entry as well.

#include <gtest/gtest.h>

#include "game/view/GameNavigationEvents.h"

TEST(GameNavigationEvents, EachIsNamedAfterItsKindAndARestartCarriesAnEntry) {
  game::EnterGame enter;
  game::ResetGame reset;
  game::ExitGame exit;
  EXPECT_EQ(enter.name(), "EnterGame");
  EXPECT_EQ(reset.name(), "ResetGame");
  EXPECT_EQ(exit.name(), "ExitGame");
  game::EnterGame& asEntry = reset;
  EXPECT_EQ(asEntry.location, shell::ViewType::None);
  EXPECT_EQ(asEntry.tab, -1);
  EXPECT_EQ(static_cast<int>(shell::ViewType::GameView), 6);
}
