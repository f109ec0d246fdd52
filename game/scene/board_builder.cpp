/*
 * Builds the merge board out of scene objects: the helpers make one part apiece and BuildBoard
 * joins them. World parts are the trash, the drag plane, the cells and a set of inactive
 * templates; screen parts hang below the canvas. Helpers create the nodes, add the components and
 * store references between them, then hand back what BuildBoard must wire into GridController,
 * Trash or MenuManager. The canvas and the MenuManager have to exist beforehand, and the trash has
 * to be built before the board.
 */
#include "game/scene/board_builder.h"

#include <string>

#include "engine/base/errors.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text_label.h"
#include "game/art/board_art.h"
#include "game/board/auto_merge.h"
#include "game/board/buy_button.h"
#include "game/board/gift.h"
#include "game/board/grid.h"
#include "game/board/grid_controller.h"
#include "game/board/layers.h"
#include "game/board/scraper.h"
#include "game/board/trash.h"
#include "game/core/level_system.h"
#include "game/ui/animation_gift.h"
#include "game/ui/audio_manager.h"
#include "game/ui/menu_manager.h"
#include "game/ui/game_texts.h"

namespace {

// Distance between neighbouring board columns. Cell colliders, tiles and the trash height are
// derived from it, and GridController receives the same value.
constexpr float kGridWidth = 2;
constexpr int kBoardColumns = 5;
constexpr float kTrashHeight = kGridWidth + 0.4f;  // above the first row; each added row lifts it
constexpr float kTrashIconAlpha = 0.55f;
const eng::Vec3 kDraggingOffset{0, 0.5f, 0};  // the held scraper floats just above the finger

// Deduces the type, so a reference can be stored in a component's field without spelling it out.
template <class T>
eng::Ref<T> RefTo(T& t) {
  return eng::Ref<T>(t);
}

// ---- world objects ----

void BuildCell(eng::Scene& scene, eng::GameObject& cell) {
  // One recipe serves both the authored first row and the cell template, so a copied cell matches
  // the cells already standing.
  cell.AddComponent<Grid>();
  cell.SetLayer(kLayerGrid);
  auto& box = cell.AddComponent<eng::BoxCollider>();
  // 1.9 wide at a spacing of 2, which leaves 0.1 between neighbours so their colliders do not
  // overlap. The tile, at 1.84, is slightly smaller still.
  box.size = {kGridWidth * 0.95f, kGridWidth * 0.95f, 0.3f};
  auto& tile = scene.CreateObject("Tile", &cell);
  tile.SetLocalPosition({0, 0, 0.5f});  // behind the scraper standing on it
  tile.AddComponent<eng::MeshRenderer>(CellMesh(kGridWidth * 0.92f), CellMaterial());
}

// The root carries the Scraper component, while DW below it holds the models and the label, so the
// visible part can be shifted without moving the root. The sparks hang from the root and do not
// follow DW.
eng::GameObject& BuildScraperTemplate(eng::Scene& scene, eng::GameObject& holder) {
  auto& root = scene.CreateObject("Scraper", &holder);
  auto& dw = scene.CreateObject("DW", &root);
  // The model stands in front of its collider's centre, so in a column it peels the block's
  // face from in front instead of sinking into the block.
  dw.SetLocalPosition({0, 0, -0.4f});
  auto& levels = scene.CreateObject("Levels", &dw);
  // Levels count from 1 but children from 0, so the model of level 3 is child 2. The creation
  // order therefore has to stay the level order.
  for (int level = 1; level <= kScraperModelCount; ++level) {
    auto& model = scene.CreateObject("Level" + std::to_string(level), &levels);
    model.AddComponent<eng::MeshRenderer>(ScraperModelMesh(level), ScraperMaterial(level));
    auto& outline = model.AddComponent<eng::Outline>();
    outline.color = ScraperOutlineColor();
    outline.Show(false);
    // Just the first model starts switched on; this agrees with the label text "1" and with
    // scraper.level = 1 below, and the three must change together.
    model.SetActive(level == 1);
  }
  auto& labelObject = scene.CreateObject("LevelLabel", &dw);
  labelObject.SetLocalPosition({0, 0.42f, -0.3f});  // on the grip, facing the camera
  auto& label = labelObject.AddComponent<eng::TextLabel>("1");
  label.fontSize = 0.35f;
  label.color = {0.1f, 0.1f, 0.12f, 1};

  auto& sparks = scene.CreateObject("ScrapeParticle", &root);
  sparks.SetLocalPosition({0, -0.35f, 0});
  sparks.SetLocalRotation(eng::Euler(90, 0, 0));  // sprays downwards
  auto& ps = sparks.AddComponent<eng::ParticleSystem>();
  ps.startColor = {1.0f, 0.85f, 0.4f, 1};
  ps.startSize = 0.06f;
  ps.startSpeed = 3;
  ps.startLifetime = 0.4f;
  ps.emissionRate = 40;
  ps.looping = true;
  ps.coneAngle = 40;
  ps.gravityModifier = 1;

  // Added last, when the parts its fields refer to exist.
  auto& scraper = root.AddComponent<Scraper>();
  scraper.levelsParent = RefTo(levels);
  scraper.dwParent = RefTo(dw);
  scraper.tmpLevel = RefTo(label);
  scraper.ScrapeParticle = RefTo(ps);
  scraper.level = 1;
  return root;
}

eng::GameObject& BuildGiftTemplate(eng::Scene& scene, eng::GameObject& holder) {
  auto& root = scene.CreateObject("Gift", &holder);
  auto& box = scene.CreateObject("Box", &root);
  auto& renderer = box.AddComponent<eng::MeshRenderer>(GiftMesh(), GiftMaterial());
  box.AddComponent<AnimationGift>();
  auto& gift = root.AddComponent<Gift>();
  // Spelled out because RefTo would deduce the mesh renderer's own type instead of the base type
  // Renderer.
  gift.renderer = eng::Ref<eng::Renderer>(renderer);
  gift.isOpenNow = true;
  return root;
}

// Makes a one-shot effect template: the emission rate is 0, so the particles come from the burst
// alone, and playOnAwake starts a copy as soon as it wakes. The template itself stays silent
// because its holder is inactive.
eng::GameObject& BuildBurstTemplate(eng::Scene& scene, eng::GameObject& holder, const char* name, eng::Color color,
                                    int count) {
  auto& root = scene.CreateObject(name, &holder);
  root.SetLocalRotation(eng::Euler(-90, 0, 0));  // bursts upwards
  auto& ps = root.AddComponent<eng::ParticleSystem>();
  ps.startColor = color;
  ps.startSize = 0.15f;
  ps.startSpeed = 4;
  ps.startLifetime = 0.8f;
  ps.emissionRate = 0;
  ps.burstCount = count;
  ps.duration = 0.5f;
  ps.coneAngle = 70;
  ps.gravityModifier = 0.6f;
  ps.playOnAwake = true;
  return root;
}

// The collider, bin and icon sit together under TrashAll, with the layer set there because that
// node carries the collider. At a root height of 2.4 the 1.6-high box spans y = 1.6 to 3.2, clear
// of the first row, whose cell colliders end at 0.95.
Trash& BuildTrash(eng::Scene& scene) {
  auto& root = scene.CreateObject("Trash");
  root.SetPosition({0, kTrashHeight, 0});
  auto& all = scene.CreateObject("TrashAll", &root);
  all.SetLayer(kLayerThrash);
  auto& box = all.AddComponent<eng::BoxCollider>();
  box.size = {1.5f, 1.6f, 1.0f};
  auto& bin = scene.CreateObject("Bin", &all);
  bin.AddComponent<eng::MeshRenderer>(TrashBinMesh(), TrashBinMaterial());
  auto& icon = scene.CreateObject("Icon", &all);
  // Negative z is towards the camera, so the see-through icon stands in front of the bin; the
  // sorting order below also ranks it for drawing.
  icon.SetLocalPosition({0, -0.05f, -0.45f});
  auto& picture = icon.AddComponent<eng::MeshRenderer>(TrashIconMesh(), TrashIconMaterial(kTrashIconAlpha));
  picture.sortingOrder = 1;

  auto& trash = root.AddComponent<Trash>();
  trash.AllParent = RefTo(all);
  trash.spriteRenderer = RefTo(picture);
  return trash;
}

// ---- screen objects ----

eng::RectNode& MakeRect(eng::Scene& scene, eng::GameObject& parent, const std::string& name, eng::Vec2 anchor,
                        eng::Vec2 position, eng::Vec2 size) {
  auto& o = scene.CreateObject(name, &parent);
  auto& rect = o.AddComponent<eng::RectNode>(position, size);
  // Both anchors share one point, so the rectangle keeps its given size however large the parent
  // is, and position is an offset from that point: {0.5, 0} is the parent's bottom centre, {0.5,
  // 1} its top centre.
  rect.anchorMin = rect.anchorMax = anchor;
  return rect;
}

eng::TextLabel& MakeLabel(eng::Scene& scene, eng::GameObject& parent, const std::string& name, eng::Vec2 position,
                          eng::Vec2 size, float fontSize) {
  auto& rect = MakeRect(scene, parent, name, {0.5f, 0.5f}, position, size);
  auto& label = rect.gameObject().AddComponent<eng::TextLabel>();
  label.fontSize = fontSize;
  return label;
}

// A picture that never takes a press: the press belongs to the button behind it.
eng::Image& MakeImage(eng::Scene& scene, eng::GameObject& parent, const std::string& name, eng::Vec2 position,
                      eng::Vec2 size, eng::Color color) {
  auto& rect = MakeRect(scene, parent, name, {0.5f, 0.5f}, position, size);
  auto& image = rect.gameObject().AddComponent<eng::Image>(color);
  image.raycastTarget = false;
  return image;
}

eng::Image& MakeGray(eng::Scene& scene, eng::GameObject& parent, const std::string& name, eng::Vec2 position,
                     eng::Vec2 size) {
  // Partly see-through, so the control stays readable beneath the grey. The image component starts
  // disabled while its object stays active; the owner gets a reference through which to enable it.
  auto& gray = MakeImage(scene, parent, name, position, size, {0.25f, 0.25f, 0.28f, 0.65f});
  gray.sprite = "Button_Face";  // the control's own shape, greyed
  gray.SetEnabled(false);
  return gray;
}

eng::GameObject& MakeButton(eng::Scene& scene, eng::GameObject& parent, const char* name, eng::Vec2 position,
                            eng::Vec2 size, eng::Color color) {
  auto& rect = MakeRect(scene, parent, name, {0.5f, 0}, position, size);
  // The image shares the button's object and, unlike the pictures from MakeImage, keeps its
  // raycastTarget setting, so the press lands here.
  rect.gameObject().AddComponent<eng::Image>(color).sprite = "Button_Face";
  rect.gameObject().AddComponent<eng::Button>();
  return rect.gameObject();
}

// The control's word, along its top edge.
void MakeWord(eng::Scene& scene, eng::GameObject& control, const std::string& text, eng::Vec2 size, float fontSize) {
  // The control needs its RectNode already, as the result is used untested. For a control 190 high
  // and a word 36 high, y = 95 - 18 - 8 = 69, which leaves a margin of 8 below the top edge.
  const eng::Vec2 controlSize = control.GetComponent<eng::RectNode>()->sizeDelta;
  auto& word = MakeLabel(scene, control, "Word", {0, controlSize.y / 2 - size.y / 2 - 8}, size, fontSize);
  word.SetText(text);
}

void BuildBuyButton(eng::Scene& scene, eng::GameObject& menu) {
  const eng::Vec2 size{220, 190};
  // The three controls share one row: Buy spans x = -345 to -125, Drop -100 to 100 and AutoMerge
  // 125 to 345, with gaps of 25. Widening one means moving its neighbours.
  auto& o = MakeButton(scene, menu, "Buy", {-235, 115}, size, {0.30f, 0.70f, 0.35f, 1});
  auto& buy = o.AddComponent<BuyButton>();
  MakeWord(scene, o, GameText(TextId::Buy), {120, 36}, 32);
  buy.imgScraper = RefTo(MakeImage(scene, o, "ScraperImage", {0, 20}, {60, 60}, {1, 1, 1, 1}));
  buy.tmpScraperLevel = RefTo(MakeLabel(scene, o, "ScraperLevel", {-80, 68}, {44, 40}, 28));
  buy.tmpCounter = RefTo(MakeLabel(scene, o, "Counter", {0, -30}, {180, 30}, 24));
  auto& fill = MakeImage(scene, o, "CounterFill", {0, -52}, {180, 12}, {1.0f, 0.85f, 0.3f, 1});
  fill.fillMethod = eng::FillMethod::Horizontal;
  fill.SetFillAmount(0);
  buy.counterFillImage = RefTo(fill);
  buy.tmpPrice = RefTo(MakeLabel(scene, o, "Price", {10, -75}, {160, 36}, 30));
  MakeImage(scene, o, "CoinIcon", {-65, -75}, {30, 30}, {1, 1, 1, 1}).sprite = "Icon_Coin";
  // Created after the other children so that they lie over them. The first covers the whole
  // control, the second just the price row.
  buy.imgGray = RefTo(MakeGray(scene, o, "Gray", {0, 0}, size));
  buy.imgGray2 = RefTo(MakeGray(scene, o, "Gray2", {0, -75}, {200, 40}));
  // The listener runs long after this function has returned, so it captures a reference object by
  // value instead of the local variable.
  eng::Ref<BuyButton> ref(buy);
  // Heard as a purchase when coins were spent, else as a plain click.
  o.RequireComponent<eng::Button>().AddListener([ref] {
    LevelSystem* levels = LevelSystem::Ins().get();
    // The balance has to be read before Click, which may spend from it. 100 coins falling to 60
    // plays "Buy"; a balance still at 100, or no LevelSystem at all, plays "Click".
    const int before = levels ? levels->Coin() : 0;
    ref->Click();
    if (AudioManager* audio = AudioManager::Ins().get()) audio->Play(levels && levels->Coin() < before ? "Buy" : "Click");
  });
}

void BuildAutoMergeButton(eng::Scene& scene, eng::GameObject& menu) {
  const eng::Vec2 size{220, 190};
  auto& o = MakeButton(scene, menu, "AutoMerge", {235, 115}, size, {0.30f, 0.50f, 0.85f, 1});
  auto& autoMerge = o.AddComponent<AutoMerge>();
  MakeWord(scene, o, GameText(TextId::AutoMerge), {204, 34}, 25);
  MakeImage(scene, o, "Icon", {0, 18}, {64, 64}, {1, 1, 1, 1}).sprite = "Icon_AutoMerge";

  // TopArea with the counter and BotArea with the price occupy the same rectangle, so showing both
  // would print one text over the other. Both are left active here, and AutoMerge receives a
  // reference to each.
  auto& top = MakeRect(scene, o, "TopArea", {0.5f, 0.5f}, {0, -50}, {200, 70}).gameObject();
  autoMerge.tmpCounter = RefTo(MakeLabel(scene, top, "Counter", {0, 0}, {180, 40}, 30));
  auto& bot = MakeRect(scene, o, "BotArea", {0.5f, 0.5f}, {0, -50}, {200, 70}).gameObject();
  autoMerge.tmpPrice = RefTo(MakeLabel(scene, bot, "Price", {10, 0}, {160, 40}, 30));
  MakeImage(scene, bot, "CoinIcon", {-65, 0}, {30, 30}, {1, 1, 1, 1}).sprite = "Icon_Coin";
  autoMerge.topArea = RefTo(top);
  autoMerge.botArea = RefTo(bot);

  // The order in the list matters to anyone indexing it: entry 0 covers the whole control, entry 1
  // just the shared counter and price area.
  autoMerge.imgGrays.push_back(RefTo(MakeGray(scene, o, "Gray", {0, 0}, size)));
  autoMerge.imgGrays.push_back(RefTo(MakeGray(scene, o, "Gray2", {0, -50}, {200, 70})));
  eng::Ref<AutoMerge> ref(autoMerge);
  o.RequireComponent<eng::Button>().AddListener([ref] { ref->Click(); });
}

eng::GameObject& BuildDropButton(eng::Scene& scene, eng::GameObject& menu) {
  auto& o = MakeButton(scene, menu, "Drop", {0, 115}, {200, 150}, {0.95f, 0.55f, 0.20f, 1});
  MakeWord(scene, o, GameText(TextId::Drop), {150, 40}, 36);
  MakeImage(scene, o, "Icon", {0, -18}, {84, 84}, {1, 1, 1, 1}).sprite = "Icon_Drop";
  // BuildMenus binds the press to MenuManager.DropBTN.
  return o;
}

eng::GameObject& BuildSellPopUpTemplate(eng::Scene& scene, eng::GameObject& canvas) {
  auto& holder = scene.CreateObject("BoardPopUpTemplates", &canvas);
  holder.AddComponent<eng::RectNode>().Stretch();
  // Keeps the template hidden, while the pop-up below it stays active in itself, so a copy placed
  // under an active parent shows without being switched on.
  holder.SetActive(false);
  // Anchored to the parent's lower-left corner, so a position given to a copy counts from there
  // and not from the middle of the screen.
  auto& popUp = MakeRect(scene, holder, "SellPopUp", {0, 0}, {0, 0}, {200, 60}).gameObject();
  // A dark pill behind the amount: gold text reads over gold, lava and the sky alike.
  MakeImage(scene, popUp, "Backdrop", {4, 0}, {224, 66}, {0.07f, 0.05f, 0.1f, 0.72f}).sprite = "Button_Face";
  auto& label = MakeLabel(scene, popUp, "Amount", {20, 0}, {150, 60}, 40);
  label.color = {1.0f, 0.9f, 0.3f, 1};
  MakeImage(scene, popUp, "Coin", {-70, 0}, {44, 44}, {1, 1, 1, 1}).sprite = "Icon_Coin";
  return popUp;
}

// The full board's way out, under the top row and clear of the board however many rows it has
// (a boss's health bar, the only other thing there, stands lower); part of the in-game menu, so
// the win and fail screens hide it.
eng::GameObject& BuildFullBoardHint(eng::Scene& scene, eng::GameObject& parent) {
  auto& rect = MakeRect(scene, parent, "FullBoardHint", {0.5f, 1}, {0, -255}, {680, 80});
  auto& label = rect.gameObject().AddComponent<eng::TextLabel>();
  label.fontSize = 28;
  label.color = {1.0f, 0.9f, 0.3f, 1};
  label.SetText(GameText(TextId::BoardFull));
  // Starts hidden; BuildBoard passes the returned object to GridController as fullBoardHint.
  rect.gameObject().SetActive(false);
  return rect.gameObject();
}

}  // namespace

void BuildBoard(eng::Scene& scene, const GameData& data) {
  eng::GameObject* canvas = scene.FindByName("Canvas");
  // Both lookups and their checks come before the first object is created, so a missing
  // prerequisite throws without leaving a half-built board in the scene.
  if (!canvas) throw eng::MissingObjectError("the board needs the heads-up canvas \"Canvas\"");
  MenuManager* menus = scene.FindFirst<MenuManager>();
  if (!menus) throw eng::MissingObjectError("the board needs the MenuManager");

  // The trash wakes before the board, which switches it on or off by level.
  Trash& trash = BuildTrash(scene);
  trash.canvas = RefTo(*canvas);
  trash.sellPopUpPrefab = RefTo(BuildSellPopUpTemplate(scene, *canvas));

  // Templates: active roots under a holder that never wakes.
  auto& templates = scene.CreateObject("BoardTemplates");
  // Switched off before the templates are added, so none of their components wakes while being
  // built.
  templates.SetActive(false);
  eng::GameObject& scraperTemplate = BuildScraperTemplate(scene, templates);
  eng::GameObject& giftTemplate = BuildGiftTemplate(scene, templates);
  auto& cellTemplate = scene.CreateObject("Grid", &templates);
  BuildCell(scene, cellTemplate);
  eng::GameObject& mergeBurst = BuildBurstTemplate(scene, templates, "MergeParticle", {1.0f, 0.9f, 0.35f, 1}, 40);
  eng::GameObject& giftBurst = BuildBurstTemplate(scene, templates, "GiftParticle", {1.0f, 0.45f, 0.7f, 1}, 30);

  auto& dragPlane = scene.CreateObject("DragPlane");
  dragPlane.SetLayer(kLayerDragPlane);
  // Its face towards the camera lies in the board's plane, so the held scraper keeps under the finger.
  dragPlane.SetPosition({0, 4, 0.01f});
  // Half the 0.02 thickness equals the 0.01 offset above, which puts the near face at exactly z =
  // 0; change the two together.
  dragPlane.AddComponent<eng::BoxCollider>().size = {60, 60, 0.02f};

  // The board: five board columns, one authored row of cells.
  auto& board = scene.CreateObject("Board");
  for (int c = 0; c < kBoardColumns; ++c) {
    auto& column = scene.CreateObject("BoardColumn" + std::to_string(c), &board);
    // Integer division makes the middle index 2, so columns 0 to 4 land at x = -4, -2, 0, 2 and 4.
    // An even column count would leave the board off centre.
    column.SetLocalPosition({kGridWidth * float(c - kBoardColumns / 2), 0, 0});
    BuildCell(scene, scene.CreateObject("Grid", &column));
  }
  // Joins the board after the columns and their first cells are in place beneath it.
  auto& grid = board.AddComponent<GridController>();
  grid.prefabScraper = RefTo(scraperTemplate);
  grid.particleMerge = RefTo(mergeBurst);
  grid.gridPrefab = RefTo(cellTemplate);
  grid.prefabGift = RefTo(giftTemplate);
  grid.particleGift = RefTo(giftBurst);
  // These fields take masks, whereas SetLayer on the cells, the plane and the trash takes layer
  // numbers; the two kinds are not interchangeable.
  grid.layerGrid = kMaskGrid;
  grid.layerDragPlane = kMaskDragPlane;
  grid.layerThrash = kMaskThrash;
  grid.draggingOffset = kDraggingOffset;
  grid.dataOfGrids = data.tuning.dataOfGrids;
  grid.gridWidth = kGridWidth;
  grid.isActive = true;
  // Falls back to the canvas when the MenuManager has no in-game menu, in which case hiding that
  // menu no longer hides the hint.
  grid.fullBoardHint = RefTo(BuildFullBoardHint(scene, menus->InGameMenuGO ? *menus->InGameMenuGO : *canvas));

  // The main menu's controls under the board, inside the safe area when the canvas has one.
  eng::GameObject* safe = scene.FindByName("SafeArea");
  auto& menu = scene.CreateObject("MainMenu", safe ? safe : canvas);
  // Fills the whole parent, so the buttons' bottom-centre anchors refer to the lower edge of the
  // safe area, or of the canvas without one.
  menu.AddComponent<eng::RectNode>().Stretch();
  BuildBuyButton(scene, menu);
  menus->dropBTN = RefTo(BuildDropButton(scene, menu));
  BuildAutoMergeButton(scene, menu);
}
