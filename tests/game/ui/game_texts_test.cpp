#include "game/ui/game_texts.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/ui/text_label.h"
#include "tests/game/ui/menus_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;

// The shipped table with every text replaced by its own id in brackets (and the placeholders
// it may use after it), so a label shows where its words came from.
std::shared_ptr<const GameData> WithMarkedTexts(const eng::testing::TempDir& dir) {
  json table = json::parse(eng::testing::ReadBytes(MenusGame::RealData()->dir / "texts" / "en.json"));
  for (auto& [key, value] : table["texts"].items()) {
    std::string text = "[" + key + "]";
    for (const TextRule& rule : TextRules())
      for (std::string_view rest = key == rule.key ? rule.placeholders : ""; !rest.empty();) {
        const std::size_t end = std::min(rest.find(' '), rest.size());
        text += " {" + std::string(rest.substr(0, end)) + "}";
        rest.remove_prefix(std::min(end + 1, rest.size()));
      }
    value = text;
  }
  eng::testing::WriteBytes(dir / "en.json", table.dump());
  auto data = std::make_shared<GameData>(*MenusGame::RealData());
  data->texts = TextTable::Load(dir.path());
  return data;
}

// Numbers, coins and percentages are the game's own figures, not words.
bool IsFigure(const std::string& s) { return s.find_first_not_of("0123456789$%.,+-/ KMBT\n") == std::string::npos; }

TEST_F(MenusGame, EveryWordOnScreenComesFromTheGamesTextTable) {
  eng::testing::TempDir dir;
  const auto marked = WithMarkedTexts(dir);
  std::vector<std::string> strays;
  auto look = [&](const std::string& when) {
    engine->scene().ForEachComponent([&](eng::Component& c) {
      if (auto* label = dynamic_cast<eng::TextLabel*>(&c))
        if (!IsFigure(label->text()) && label->text().find('[') == std::string::npos)
          strays.push_back(when + ": " + label->gameObject().name() + ": \"" + label->text() + "\"");
    });
  };
  Launch({}, {}, marked);
  EXPECT_EQ(menus().LevelNoTXT->text(), "[hud.level] 1");
  look("at start");
  levels().CompleteLvl(0, 0, 0, 1);
  Seconds(3);
  look("on the win screen");
  Launch({}, {}, marked);
  levels().FailLevel();
  Seconds(3);
  look("on the fail screen");
  EXPECT_TRUE(strays.empty()) << ::testing::PrintToString(strays);
  // A game built by hand with no table installed shows the shipped English.
  engine.reset();
  EXPECT_EQ(Texts().Get(TextId::Drop), "DROP");
}

}  // namespace
