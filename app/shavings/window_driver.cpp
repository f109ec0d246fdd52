#include "window_driver.h"

#include <stdexcept>

#include "engine/ui/canvas.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text_label.h"

using nlohmann::json;

namespace {

json RectJson(const eng::Rect& r) { return json::array({r.min.x, r.min.y, r.width(), r.height()}); }

// Whether an object's interface is drawn at all: active, under an enabled canvas.
bool OnEnabledCanvas(const eng::GameObject& o) {
  const eng::Canvas* canvas = o.GetComponentInParent<eng::Canvas>();
  return canvas && canvas->enabled();
}

}  // namespace

void WindowDriver::AfterFrame(eng::Engine& engine) {
  window_.Present(engine);
  presented_ = true;
}

std::optional<json> WindowDriver::Command(const std::string& cmd, const json& command, eng::Engine& engine) {
  if (cmd != "screenshot") return std::nullopt;
  auto file = command.find("file");
  if (file == command.end() || !file->is_string() || file->get<std::string>().empty())
    throw std::runtime_error("field \"file\" must be a file name");
  if (!presented_) AfterFrame(engine);  // nothing shown yet: draw the current state once
  window_.SaveScreenshot(file->get<std::string>());

  json images = json::array(), labels = json::array();
  for (const eng::Image* image : engine.scene().FindAll<eng::Image>()) {
    const eng::GameObject& o = image->gameObject();
    const eng::RectNode* node = o.GetComponent<eng::RectNode>();
    if (!image->enabled() || !node || !OnEnabledCanvas(o) || image->displayColor().a <= 0.01f) continue;
    const eng::Rect r = node->screenRect();
    if (r.width() <= 0 || r.height() <= 0) continue;
    images.push_back({{"name", o.name()}, {"sprite", image->sprite.name()}, {"rect", RectJson(r)}});
  }
  for (const eng::TextLabel* label : engine.scene().FindAll<eng::TextLabel>()) {
    const eng::GameObject& o = label->gameObject();
    const eng::RectNode* node = o.GetComponent<eng::RectNode>();
    if (!label->enabled() || !node || label->text().empty() || !OnEnabledCanvas(o) ||
        label->color.a * eng::GroupFader::EffectiveAlpha(o) <= 0.01f)
      continue;
    labels.push_back({{"name", o.name()}, {"text", label->text()}, {"rect", RectJson(node->screenRect())}});
  }
  return json{{"ok", true},
              {"file", file->get<std::string>()},
              {"width", window_.framebufferWidth()},
              {"height", window_.framebufferHeight()},
              {"images", images},
              {"labels", labels}};
}
