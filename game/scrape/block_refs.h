#pragma once
// What the scrape loop needs of one block look (a child of a block's typesParent): the two
// surfaces that are peeled, the colour of the scrape particles, and the look's special part.
#include "engine/base/math.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "game/board/gift.h"
#include "game/encounters/chest.h"
#include "game/scrape/line_killer.h"

class BlockRefs : public eng::Component {
 public:
  // The peeled front face: blend shape 0 is its bulge, blend shape 1 the peel progress (0-100);
  // its own material carries "_Tiling" (x, y, 0, 0) and its shared material the texture "_Texture".
  eng::Ref<eng::SkinnedMeshRenderer> smrFront;
  eng::Ref<eng::SkinnedMeshRenderer> smrBack;  // the body behind it: blend shape 0
  eng::Color particleColor{1, 1, 1, 1};        // scrape particles of this kind
  eng::Ref<Gift> gift;                         // the gift of a gift-box look
  eng::Ref<Chest> chest;                       // the chest of a chest look
  eng::Ref<LineKiller> lineKiller;  // the charge of a line-killer look
};
