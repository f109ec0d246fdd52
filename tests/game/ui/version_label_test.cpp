// The settings show the game's one version (the number CMake gives every executable's --version).
#include <gtest/gtest.h>

#include "engine/ui/text_label.h"
#include "tests/game/ui/menus_fixture.h"

TEST_F(MenusGame, TheSettingsShowTheVersionOnTheirCardAndNowhereElse) {
  Launch();
  EXPECT_EQ(engine->scene().FindByName("Version"), nullptr) << "closed settings show no version over the board";
  eng::GameObject* gear = engine->scene().FindByName("Settings");
  ASSERT_NE(gear, nullptr);
  ASSERT_TRUE(ButtonOf(*gear).Click());
  engine->Frame();
  eng::GameObject* version = engine->scene().FindByName("Version");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->RequireComponent<eng::TextLabel>().text(), std::string("v") + SHAVINGS_VERSION);
  ASSERT_NE(version->parent(), nullptr);
  EXPECT_EQ(version->parent()->name(), "SettingsCard");
  // It goes with the settings.
  ASSERT_TRUE(ButtonOf(*gear).Click());
  Seconds(0.4f);
  EXPECT_EQ(engine->scene().FindByName("Version"), nullptr);
}
