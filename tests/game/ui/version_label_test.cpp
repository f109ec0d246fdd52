// The settings show the game's one version (the number CMake gives every executable's --version).
#include <gtest/gtest.h>

#include "engine/ui/text_label.h"
#include "tests/game/ui/menus_fixture.h"

TEST_F(MenusGame, TheSettingsShowTheVersionWithTheirToggles) {
  Launch();
  eng::GameObject* version = engine->scene().FindByName("Version");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->RequireComponent<eng::TextLabel>().text(), std::string("v") + SHAVINGS_VERSION);
  // It belongs to the last toggle, so it shows and hides with the settings.
  ASSERT_NE(version->parent(), nullptr);
  EXPECT_EQ(version->parent()->name(), "Vibration");
  EXPECT_EQ(version->parent()->parent()->name(), "SettingsPanel");
}
