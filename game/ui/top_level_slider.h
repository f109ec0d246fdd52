#pragma once
// TopLevelSlider: the level progress bar at the top of the screen. Levels come in groups of
// five; the bar shows the five numbers of the current group, greys the finished ones, highlights
// the current one, marks hard and boss levels with their icons, and fills the slider to the
// current position (0, 0.25 ... 1). Drawn once per scene load, before the first frame.
//
// Hard and boss marks come from the level asset of LevelGenerator, and only while the level
// number is within the unique levels (the generator has clamped seviyeNumarasi to them). Without
// a level generator in the scene no level is marked.
#include <vector>

#include "engine/base/math.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"

class TopLevelSlider : public eng::Component {
 public:
  eng::Ref<eng::Slider> slider;              // the bar's fill, 0 to 1
  std::vector<eng::Ref<eng::Image>> LevelIcons;  // left to right; each one's second child is its boss marker
  std::vector<eng::Ref<eng::TextLabel>> LevelTXTs;  // the numbers, left to right; their count drives the update
  eng::TextureHandle currentLevelIMG;
  eng::TextureHandle hardLevelIMG;
  eng::TextureHandle bossLevelIMG;
  eng::Color currentLevelColor{0.75f, 0.33f, 0.23f, 1};

  static constexpr eng::Color kGrey{0.5f, 0.5f, 0.5f, 1};
  static constexpr eng::Color kWhite{1, 1, 1, 1};

  // Redraws the bar for LevelSystem.levelNo. Fewer icons than labels, or an icon without a
  // second child, is an eng::IndexError.
  void UpdateUI();

  void Start() override;  // UpdateUI()
};
