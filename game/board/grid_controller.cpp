/*
 * Runs the merge board: Awake builds the rows and restores the saved occupants, then Update turns
 * pointer events into holding, moving, merging, selling and opening gift boxes. A cell and its
 * occupant point at each other, so code that places or removes one has to keep the cell's
 * reference, its isFull flag, the occupant's grid and the scrapers list in step. Changes then go
 * through EmptyGridCountChanged, which reads the board through those links, so the links come
 * first. Start-up order matters as well: rows are added before the cells are gathered, and cells
 * are gathered before the restore, because saved entries match cells by index.
 */
#include "game/board/grid_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/saturating.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "game/board/auto_merge.h"
#include "game/board/buy_button.h"
#include "game/board/gift.h"
#include "game/board/trash.h"
#include "game/core/game_manager.h"
#include "game/core/level_system.h"
#include "game/rules/economy_rules.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/menu_manager.h"
#include "game/ui/vibration.h"

namespace {

constexpr float kRayLength = 500;
constexpr float kGiftBias = 0.2f;
// Runs from the same moment as the pair's animation. The pair glides together for 0.21 s and plays
// for another 0.7 s, shrinking from 0.805 s to 0.91 s, so the new scraper starts to grow just
// before the old ones shrink.
constexpr float kMergeResultDelay = 0.77f;
// Scales the steps of AnimationMerge rather than capping them: the whole sequence lasts 1.3 times
// this value, 0.91 s.
constexpr float kMergeDuration = 0.7f;

void PlayHaptic(const char* name) {
  if (auto* v = Vibration::Ins().get()) v->Play(name);
}

// Takes a handle because tween callbacks call it later, when the object may already be gone; then
// it does nothing.
void DestroyLater(const eng::Ref<eng::GameObject>& object) {
  if (auto* o = object.get()) o->scene().Destroy(*o);
}

bool GuideActive() {
  const TutorialManager* guide = TutorialManager::Ins().get();
  return guide && guide->isActive;
}

}  // namespace

// ---- start-up ----

void GridController::Awake() {
  const int levelNo = LevelSystem::Ins()->levelNo;
  Trash& trash = *Trash::Ins();
  if (levelNo >= dataOfGrids.trashOpenLevel)
    trash.Active();
  else
    trash.DeActive();

  const int rows = AddedRowCount(levelNo);
  for (int i = 0; i < rows; ++i) AddRow();

  grids.clear();
  for (Grid* g : gameObject().GetComponentsInChildren<Grid>()) grids.emplace_back(g);
  SpawnSavedScrapers();
}

// The comparison is strict, so a row appears on the level after its entry: with entries 5, 10 and
// 20, level 10 gives one row and level 11 gives two.
int GridController::AddedRowCount(int levelNo) const {
  // Counting stops at three: no more rows are ever added, and a list that failed to rise
  // could not keep the count going for ever.
  int n = 0;
  while (n < 3 && dataOfGrids.levelNosOfAddingRow[n] < levelNo) ++n;
  return n;
}

// Puts one more cell on every board column and moves the trash and the camera along. Both moves
// are relative and add up over calls: with a gridWidth of 2, two rows shift the trash by 4 and the
// camera by 1.2.
void GridController::AddRow() {
  eng::GameObject& trash = Trash::Ins()->gameObject();
  trash.SetLocalPosition(trash.localPosition() + eng::Vec3{0, gridWidth, 0});
  if (eng::Camera* camera = eng::Camera::Main()) camera->gameObject().Translate({0, 0.3f * gridWidth, 0});

  const eng::GameObject& cell = *gridPrefab;
  for (eng::GameObject* column : gameObject().children()) {
    eng::GameObject& copy = scene().Instantiate(cell, cell.position(), cell.rotation(), column);
    // The sibling index serves as the row number, so index 3 with a gridWidth of 2 lands at height
    // 6. A column child that is not a cell would leave a gap in the stack.
    copy.SetLocalPosition({0, gridWidth * float(copy.siblingIndex()), 0});
  }
}

// ---- placing ----

Grid* GridController::GetEmptyGrid() const {
  for (const eng::Ref<Grid>& g : grids)
    if (Grid* cell = g.get(); cell && !cell->isFull) return cell;
  return nullptr;
}

std::vector<Scraper*> GridController::ColumnScrapers(int column) const {
  std::vector<Scraper*> pile;
  const eng::GameObject& board = gameObject();
  if (column < 0 || column >= board.childCount()) return pile;
  // Empty cells and gift boxes leave no gaps: scrapers in cells 0 and 3 come back as entries 0 and
  // 1.
  for (Grid* cell : board.child(column).GetComponentsInChildren<Grid>())
    if (Scraper* scraper = cell->scraper.get()) pile.push_back(scraper);
  return pile;
}

// Counts live handles instead of using the list's size, since a destroyed scraper can stay listed
// until RemoveFromScrapers next runs.
int GridController::scraperCount() const {
  return static_cast<int>(std::count_if(scrapers.begin(), scrapers.end(), [](const auto& s) { return s.Alive(); }));
}

// On a full board nothing is placed and the caller is not told, so a caller that charges coins has
// to check for a free cell itself.
void GridController::AddScraper(int level) {
  Grid* cell = GetEmptyGrid();
  if (!cell) return;
  Scraper& scraper = InstantiateScraperToGrid(*cell, std::clamp(level, 1, MaxScraperLevel()));
  AnimationSpawn(scraper, 0, false);
  ShowDropForFirstScraper();
}

// Must run after the scraper is placed: a count of exactly one then means the board had none
// before. PointerReleased closes the button again when the last scraper is sold.
void GridController::ShowDropForFirstScraper() {
  // While the first-run guide runs, Drop waits for the first merge.
  if (scraperCount() == 1 && !GuideActive())
    if (auto* menus = MenuManager::Ins().get()) menus->DropButtonOpen();
}

// Sets the links in both directions before EmptyGridCountChanged, which saves the board by reading
// them. A scraper already on the cell would lose the cell's reference but stay in scrapers, so the
// caller has to remove it, as Merge does.
Scraper& GridController::InstantiateScraperToGrid(Grid& grid, int level) {
  const eng::GameObject& original = *prefabScraper;
  eng::GameObject& copy = scene().Instantiate(original, grid.gameObject().position(), original.rotation());
  Scraper& scraper = copy.RequireComponent<Scraper>();
  scrapers.emplace_back(scraper);
  scraper.level = level;
  scraper.LevelChanged();
  scraper.grid = eng::Ref<Grid>(grid);
  grid.scraper = eng::Ref<Scraper>(scraper);
  grid.isFull = true;
  EmptyGridCountChanged();
  return scraper;
}

void GridController::AnimationSpawn(Scraper& scraper, float delay, bool spawnMergeParticle) {
  eng::GameObject& dw = *scraper.dwParent;
  // An older tween left running would fight the new one over the scale.
  eng::KillTweens(dw);
  dw.SetLocalScale({0, 0, 0});
  eng::Ref<Scraper> self(scraper);
  eng::Ref<GridController> board(this);
  eng::TweenScale(dw, 1.0f, 0.5f)
      .SetEase(eng::Easing::OutBack)
      .SetDelay(delay)
      .OnPlay([self, board, spawnMergeParticle] {
        if (!spawnMergeParticle) return;
        Scraper* s = self.get();
        GridController* b = board.get();
        // mergeParent is read when the callback fires, not when it is set up, because Merge
        // assigns it only after AnimationSpawn has returned. If the new scraper has itself been
        // merged by then, the handle is empty and no particle appears.
        eng::GameObject* node = s ? s->mergeParent.get() : nullptr;
        if (!node || !b) return;
        if (const eng::GameObject* particle = b->particleMerge.get())
          node->scene().Instantiate(*particle, node->position(), particle->rotation(), node);
        eng::KillTweens(*node);
        // A 2 s timer on the node; the merged pair and the particle go with it.
        eng::Ref<eng::GameObject> nodeRef(node);
        eng::TweenScale(*node, node->localScale(), 2.0f).OnComplete([nodeRef] { DestroyLater(nodeRef); });
      });
}

// Call this after the links are up to date. During a restore only the save is held back; the
// buttons and the hint are still refreshed for each placed occupant.
void GridController::EmptyGridCountChanged() {
  SaveScrapers();
  if (auto* a = AutoMerge::Ins().get()) a->GrayControl();
  if (auto* b = BuyButton::Ins().get()) b->GrayControl();
  // The answer is kept because finding it may compare every pair of scrapers; Update only reads
  // the flag each frame.
  hintWanted_ = FullBoardHintWanted();
  ShowFullBoardHint();
}

bool GridController::Stuck() const {
  // The pass over the cells comes first as it can stop at the first free cell or gift box, while
  // the pair search may have to compare all scrapers.
  for (const eng::Ref<Grid>& g : grids)
    if (const Grid* cell = g.get(); cell && (!cell->isFull || cell->gift.Alive())) return false;
  return !GetOutoMergeList();
}

bool GridController::FullBoardHintWanted() const {
  const Trash* trash = Trash::Ins().get();
  if (!trash || !trash->isActive || GuideActive() || !Stuck()) return false;
  // A board of top scrapers is as strong as a board gets: selling two of them is no way out.
  const int top = MaxScraperLevel();
  int belowTop = 0;
  for (const eng::Ref<Scraper>& s : scrapers)
    if (const Scraper* p = s.get(); p && p->level < top) ++belowTop;
  // A stuck board of top scrapers with a single level 3 among them gives no hint; with a level 3
  // and a level 5, both below the top, it does.
  return belowTop >= 2;
}

void GridController::ShowFullBoardHint() {
  // Hidden through a drop: its scrapers are not the board's to sell then.
  if (eng::GameObject* hint = fullBoardHint.get()) {
    const bool show = hintWanted_ && isActive;
    if (hint->activeSelf() != show) hint->SetActive(show);
  }
}

void GridController::OutlinesOpenByLevel(int level) {
  for (const eng::Ref<Scraper>& s : scrapers)
    if (Scraper* p = s.get(); p && p->level == level) p->OutlineOpen();
}

void GridController::OutlinesCloseByLevel(int level) {
  for (const eng::Ref<Scraper>& s : scrapers)
    if (Scraper* p = s.get(); p && p->level == level) p->OutlineClose();
}

// Moves only the object; the caller sets the links between scraper and cell.
void GridController::PlaceScraperToGrid(Scraper& scraper, Grid& grid) {
  eng::GameObject& o = scraper.gameObject();
  const eng::Vec3 to = grid.gameObject().position();
  const eng::Vec3 d = o.position() - to;
  // The squared distance is compared, so anything nearer than 0.00001 units counts as already
  // there and starts no tween.
  if (glm::dot(d, d) < 1e-10f) return;
  eng::KillTweens(o);
  eng::TweenPosition(o, to, 0.2f);
}

int GridController::GetHighestLevelOfScrapers() const {
  if (scraperCount() == 0) return 1;
  int highest = 1;
  for (const eng::Ref<Scraper>& s : scrapers)
    if (const Scraper* p = s.get()) highest = std::max(highest, p->level);
  return highest;
}

// Tiers count from 0 and levels from 1, so tier 0 gives level 1 and tier 4 gives level 5 if there
// is a model for it.
int GridController::GetBuyButtonLevel() const {
  // Buy tiers go on past the models; a gift or a chest reward never rolls a level with no model.
  return std::min(eng::SaturatingAdd(BuyButton::Ins()->scraperLevel, 1), MaxScraperLevel());
}

// Reads the template rather than a scraper on the board, so it works on an empty board too. The
// result is at least 1 even without a template, which keeps the bounds valid where it is the upper
// end of a clamp from 1.
int GridController::MaxScraperLevel() const {
  const eng::GameObject* original = prefabScraper.get();
  const Scraper* scraper = original ? original->GetComponent<Scraper>() : nullptr;
  return std::max(1, scraper ? scraper->highestLevel() : 1);
}

// A sale passes its refund as negative coins, so the subtraction adds it: with 30 coins and a
// refund of 20 the test is whether 50 reaches the price.
bool GridController::PlayableAfterSpending(int coins, const Scraper* without) const {
  for (const eng::Ref<Grid>& g : grids) {
    const Grid* cell = g.get();
    if (!cell) continue;
    if (cell->gift.Alive()) return true;
    if (cell->scraper.Alive() && cell->scraper.get() != without) return true;
  }
  const LevelSystem* levels = LevelSystem::Ins().get();
  const BuyButton* buy = BuyButton::Ins().get();
  // Reached only when the cells hold nothing else to play with, so coins decide. With no level
  // system or no buy button to ask, the spending is allowed.
  return !levels || !buy || eng::SaturatingSub(levels->Coin(), coins) >= buy->priceNow;
}

// The identity test is needed because GetOutoMergeList also compares each scraper with itself.
bool GridController::CanMerge(const Scraper& a, const Scraper& b) const {
  return &a != &b && a.level == b.level && a.level < MaxScraperLevel();
}

int GridController::GetGiftRandomScraperLevel(float bias) const {
  float t = eng::Engine::Current().random().Range(0.0f, 1.0f);
  // The divisor is the natural logarithm of 0.5, so a draw of 0.5 comes out as the bias itself,
  // while 0 and 1 stay put. A bias of 0.2 raises the draw to a power of about 2.32, and 0.7
  // becomes about 0.44. At 0.5 the power would be 1, so the step is skipped.
  if (bias != 0.5f) t = std::pow(t, std::log(bias) / -0.6931472f);
  // A bias outside (0, 1) gives powers that leave [0, 1] or are not numbers at all.
  if (!(t >= 0.0f)) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  const int highestModel = std::max(1, MaxScraperLevel());
  const long long top = std::clamp<long long>(
      static_cast<long long>(GetHighestLevelOfScrapers()) - dataOfGrids.giftLevelsBelowHighest, 1, highestModel);
  // Every level from 1 to the top has its share; t = 1 alone would otherwise be the top.
  const long long step = std::min<long long>(static_cast<long long>(std::floor(double(t) * double(top))), top - 1);
  return static_cast<int>(1 + step);
}

int GridController::TrashRefund(int level) const {
  const DataOfBuyButton* prices = nullptr;
  if (const GameManager* gm = GameManager::Ins().get()) prices = &gm->dataOfBuyButton;
  const double cheapest = prices ? double(prices->buttonPrices[0]) : 0.0;
  // Each merge joins two equal scrapers, so the count doubles per level: level 4 stands for 8. At
  // a cheapest price of 10 and a refund share of 0.5 that pays 40. Levels past 31 count as 31, and
  // without a GameManager the price is 0.
  const double made = std::ldexp(1.0, std::clamp(level, 1, 31) - 1);  // level-1 scrapers merged into it
  return economy::AddCoins(0, cheapest * made * dataOfGrids.trashRefundShare);
}

void GridController::GiftToGrid(Gift& gift, Grid& grid, bool pumpscale, bool domove) {
  // The cell is taken at once, even when the box still has two seconds to travel, so nothing else
  // is placed there and the save already includes it.
  grid.isFull = true;
  grid.gift = eng::Ref<Gift>(gift);
  gift.grid = eng::Ref<Grid>(grid);
  EmptyGridCountChanged();
  eng::GameObject& o = gift.gameObject();
  // Old tweens are ended once, before either animation starts; doing it inside the second branch
  // would also end the pump just begun.
  if (pumpscale || domove) eng::KillTweens(o);
  if (pumpscale) {
    eng::TweenScale(o, 1.2f, 0.2f);
    // Waits out the first 0.2 s, so the box swells to 1.2 and only then settles back to 1.
    eng::TweenScale(o, 1.0f, 0.2f).SetDelay(0.2f);
  }
  if (domove) eng::TweenPosition(o, grid.gameObject().position(), 2.0f);
}

std::vector<int> GridController::ScrapersData() const {
  std::vector<int> out;
  out.reserve(grids.size());
  // Each cell writes one entry, and a cell that no longer exists writes 0, so later entries keep
  // their index.
  for (const eng::Ref<Grid>& g : grids) {
    const Grid* cell = g.get();
    if (cell && cell->scraper.Alive())
      out.push_back(cell->scraper->level);
    else if (cell && cell->gift.Alive())
      out.push_back(-1);
    else
      out.push_back(0);
  }
  return out;
}

void GridController::SaveScrapers() {
  if (restoring_) return;
  eng::Engine& engine = eng::Engine::Current();
  const std::vector<int> data = ScrapersData();
  // Writing the same text again would change nothing but the write volume.
  eng::Store& store = engine.store();
  // The type is tested first, so a missing entry or one of another type is written afresh instead
  // of being compared as text.
  if (store.TypeOf(kScrapersDataKey) == eng::StoreType::String &&
      store.GetString(kScrapersDataKey) == eng::TamperStore::EncodeIntArray(data))
    return;
  engine.tamperStore().SetIntArray(kScrapersDataKey, data);
}

void GridController::SpawnSavedScrapers() {
  eng::Engine& engine = eng::Engine::Current();
  // Read in cell order: the first four cells are empty and the fifth holds a level-1 scraper.
  // Cells beyond a shorter list stay empty.
  const std::vector<int> firstLaunch{0, 0, 0, 0, 1};
  // A stored board that does not decode reads as the first-launch board (the store warns).
  const std::vector<int> saved =
      engine.store().HasKey(kScrapersDataKey) ? engine.tamperStore().GetIntArray(kScrapersDataKey, firstLaunch) : firstLaunch;
  if (saved.size() > grids.size())
    eng::LogWarning(std::string(kScrapersDataKey) + " has " + std::to_string(saved.size()) + " entries for " +
                    std::to_string(grids.size()) + " cells; the extra entries are ignored");
  const std::size_t n = std::min(saved.size(), grids.size());
  // One save at the end: a restore cut short must never have written a partial board.
  restoring_ = true;
  // Clears the flag even if an exception leaves the loop; left set, it would make SaveScrapers
  // skip every later save.
  struct EndRestore {
    bool& restoring;
    ~EndRestore() { restoring = false; }
  } endRestore{restoring_};
  for (std::size_t i = 0; i < n; ++i) {
    Grid* cell = grids[i].get();
    // A cell that already holds something keeps it: a cell never holds two occupants.
    if (!cell || cell->isFull) continue;
    int entry = saved[i];
    // A saved level no merge can make: the highest model (a level past it would make a drop
    // scrape for ever and pay without end), or an empty cell for what no cell holds.
    if (entry > MaxScraperLevel() || entry < -1) {
      // With 10 models, a saved 14 becomes 10 and a saved -7 becomes 0.
      const int kept = entry > MaxScraperLevel() ? MaxScraperLevel() : 0;
      eng::LogWarning("Saved value \"" + std::string(kScrapersDataKey) + "\" holds " + std::to_string(entry) + " in cell " + std::to_string(i) +
                      ", outside -1 to " + std::to_string(MaxScraperLevel()) + "; it reads as " + std::to_string(kept));
      entry = kept;
    }
    if (entry >= 1) {
      InstantiateScraperToGrid(*cell, entry);
    } else if (entry == -1 && !cell->gift.Alive()) {
      const eng::GameObject& original = *prefabGift;
      eng::GameObject& copy = scene().Instantiate(original, cell->gameObject().position(), original.rotation());
      GiftToGrid(copy.RequireComponent<Gift>(), *cell, false, false);
    }
  }
  // Cleared by hand here because the guard acts only at the end of the scope, and SaveScrapers
  // would return at once while the flag is set.
  restoring_ = false;
  SaveScrapers();
}

// Frees the cell immediately, while the occupant shrinks for 0.3 s and is then destroyed, so a new
// occupant may arrive before the old one has vanished. With updateGridCount false, saving and
// refreshing the buttons are left to the caller.
void GridController::ClearThisGrid(Grid& grid, bool moveToTrash, bool updateGridCount) {
  grid.isFull = false;
  eng::GameObject* occupant = nullptr;
  if (Scraper* s = grid.scraper.get()) {
    RemoveFromScrapers(*s);
    grid.scraper.Reset();
    s->grid.Reset();
    occupant = &s->gameObject();
  } else if (Gift* g = grid.gift.get()) {
    grid.gift.Reset();
    g->grid.Reset();
    occupant = &g->gameObject();
  }
  if (occupant) {
    eng::KillTweens(*occupant);
    eng::Ref<eng::GameObject> ref(occupant);
    eng::TweenScale(*occupant, 0.0f, 0.3f).OnComplete([ref] { DestroyLater(ref); });
    if (moveToTrash)
      if (auto* trash = Trash::Ins().get()) eng::TweenPosition(*occupant, trash->gameObject().position(), 0.3f);
  }
  if (updateGridCount) EmptyGridCountChanged();
}

// Drops dead handles along the way and keeps the order of the rest, on which the choice of pair in
// GetOutoMergeList depends.
void GridController::RemoveFromScrapers(const Scraper& scraper) {
  std::erase_if(scrapers, [&](const eng::Ref<Scraper>& s) { return s.get() == &scraper || !s.Alive(); });
}

// ---- the pointer ----

std::optional<eng::RaycastHit> GridController::DrawRayByLayer(std::uint32_t layerMask) const {
  eng::Engine& engine = eng::Engine::Current();
  const eng::Camera* camera = eng::Camera::Main(engine);
  if (!camera) return std::nullopt;
  return engine.Get<eng::PhysicsWorld>().RaycastFromCamera(*camera, engine.input().pointerPosition(), kRayLength,
                                                           layerMask);
}

Grid* GridController::StruckGrid(std::uint32_t layerMask) const {
  const std::optional<eng::RaycastHit> hit = DrawRayByLayer(layerMask);
  if (!hit || !hit->gameObject) return nullptr;
  // Searches upwards from the struck object, so a collider on a child of the cell still finds the
  // cell.
  return hit->gameObject->GetComponentInParent<Grid>();
}

void GridController::Update() {
  ShowFullBoardHint();
  if (!isActive) return;
  const eng::Input& input = eng::Engine::Current().input();
  // Press, hold and release are handled in this order, so a tap whose press and release fall in
  // one frame is still picked up and let go.
  if (input.pointerDown()) PointerPressed();
  if (input.pointerHeld() && holdingScraper.Alive()) PointerHeld();
  if (input.pointerUp() && holdingScraper.Alive()) PointerReleased();
}

void GridController::PointerPressed() {
  Grid* cell = StruckGrid(layerGrid);
  if (!cell || !cell->isFull) return;
  if (Scraper* s = cell->scraper.get()) {
    // The held scraper keeps its cell while it is dragged: the cell stays full and is saved as
    // such, and links change only on release.
    holdingScraper = eng::Ref<Scraper>(s);
    OutlinesOpenByLevel(s->level);
    if (auto* trash = Trash::Ins().get()) trash->Shine();
  } else if (Gift* gift = cell->gift.get()) {
    PlayHaptic("GiftOpen");
    gift->Close();
    const eng::Vec3 at = gift->gameObject().position();
    if (const eng::GameObject* particle = particleGift.get()) {
      eng::GameObject& burst = scene().Instantiate(*particle, at, eng::kIdentity);
      // The burst is gone once its particles have lived out.
      const auto* ps = burst.GetComponentInChildren<eng::ParticleSystem>(true);
      const float life = ps ? ps->duration + ps->startLifetime : 1.0f;
      eng::Ref<eng::GameObject> ref(burst);
      eng::TweenValue(0, 1, life).SetTarget(burst).OnComplete([ref] { DestroyLater(ref); });
    }
    Scraper& scraper = InstantiateScraperToGrid(*cell, GetGiftRandomScraperLevel(kGiftBias));
    AnimationSpawn(scraper, 0, false);
    cell->gift.Reset();
    ShowDropForFirstScraper();
  }
}

void GridController::PointerHeld() {
  const std::optional<eng::RaycastHit> hit = DrawRayByLayer(layerDragPlane);
  // When the ray misses the drag plane, the scraper waits at its last position.
  if (!hit) return;
  eng::GameObject& o = holdingScraper->gameObject();
  // Stops a glide home from an earlier release, which would pull against the pointer.
  eng::KillTweens(o);
  o.SetPosition({hit->point.x + draggingOffset.x, hit->point.y + draggingOffset.y, o.position().z + draggingOffset.z});
}

void GridController::PointerReleased() {
  // Needs a live held scraper, which Update checks before calling.
  Scraper& held = *holdingScraper;
  // Done before the release is settled, since a merge takes both scrapers out of the list this
  // call walks and their outlines would stay on.
  OutlinesCloseByLevel(held.level);
  Grid* home = held.grid.get();
  auto goHome = [&] {
    if (home) PlaceScraperToGrid(held, *home);
  };

  if (Grid* cell = StruckGrid(layerGrid)) {
    Scraper* other = cell->scraper.get();
    // The home cell is tested first because its occupant is the held scraper itself.
    if (cell == home) {
      goHome();
    } else if (other && CanMerge(held, *other)) {
      Merge({eng::Ref<Scraper>(held), eng::Ref<Scraper>(other)});
    } else if (cell->isFull) {
      goHome();  // another level, two of the top level, or a gift box: no swap
    } else {
      // The old cell is emptied before the link moves on; otherwise it would stay full with the
      // same scraper on two cells.
      if (home) {
        home->scraper.Reset();
        home->isFull = false;
      }
      held.grid = eng::Ref<Grid>(cell);
      cell->scraper = eng::Ref<Scraper>(held);
      cell->isFull = true;
      PlaceScraperToGrid(held, *cell);
    }
  } else if (DrawRayByLayer(layerThrash) && !GuideActive() &&  // no sales while the first-run guide runs
             // nor a sale of the last scraper whose refund cannot buy another: the board would be stuck
             PlayableAfterSpending(eng::SaturatingSub(0, TrashRefund(held.level)), &held)) {
    Trash* trash = Trash::Ins().get();
    LevelSystem& levels = *LevelSystem::Ins();
    const int price = TrashRefund(held.level);
    if (trash) trash->PopUp(trash->gameObject().position(), price);
    // The coins are raised before the cell is cleared, because clearing refreshes the Buy button,
    // which weighs its price against them.
    levels.SetCoinShown(eng::SaturatingAdd(levels.Coin(), price));
    PlayHaptic("Thrash");
    if (home) ClearThisGrid(*home, true, true);
    if (scraperCount() == 0)
      if (auto* menus = MenuManager::Ins().get()) menus->DropButtonClose();
  } else {
    goHome();
  }

  // The move to a free cell edits the links directly, so it is saved and announced here. After a
  // merge or a sale the stored text already matches and nothing is written again.
  SaveScrapers();
  EmptyGridCountChanged();
  // A merged scraper stays alive through its animation, so the hold has to be dropped explicitly
  // or the next frames could go on dragging it.
  holdingScraper.Reset();
  if (auto* trash = Trash::Ins().get()) trash->UnShine();
}

// ---- merging ----

void GridController::Merge(const MergeList& scrapersMerge) {
  Scraper& first = *eng::At(scrapersMerge, 0);
  Scraper& second = *eng::At(scrapersMerge, 1);
  // Two of the top level would make one of the same level: a scraper lost for nothing.
  if (!CanMerge(first, second) || !second.grid.get()) return;
  if (auto* guide = TutorialManager::Ins().get()) guide->Merged();
  if (Grid* cell = first.grid.get()) {
    // Only the first cell is emptied; the second stays full and its reference passes to the
    // result.
    cell->scraper.Reset();
    cell->isFull = false;
  }
  Scraper& result = InstantiateScraperToGrid(*second.grid, eng::SaturatingAdd(first.level, 1));
  AnimationSpawn(result, kMergeResultDelay, true);
  for (Scraper* s : {&first, &second}) {
    RemoveFromScrapers(*s);
    // A merge of this scraper still animating ends now, with the pair it was showing.
    if (s->mergeParent.Alive()) DestroyLater(s->mergeParent);
    s->mergeParent.Reset();
  }
  eng::GameObject& node = scene().CreateObject("MergeParent");
  // The node sits where the result stands, so gliding to local zero brings the pair onto that
  // cell.
  node.SetPosition(result.gameObject().position());
  result.mergeParent = eng::Ref<eng::GameObject>(node);
  AnimationMerge(scrapersMerge, node, kMergeDuration);
  // Placing the result already refreshed everything, but with the merged pair still in scrapers.
  // This second pass lets the hint judge the final list.
  EmptyGridCountChanged();
}

void GridController::AnimationMerge(const MergeList& scrapersMerge, eng::GameObject& mergeParent, float duration) {
  const float d = duration;
  for (std::size_t i = 0; i < scrapersMerge.size(); ++i) {
    Scraper* s = scrapersMerge[i].get();
    if (!s) continue;
    // The pair parts to opposite sides: the first scraper moves to +1 and the second to -1, then
    // both return to 0.
    const float m = i == 0 ? 1.0f : -1.0f;
    // The pair's numbers would stand side by side over the new scraper ("1 1" for a 2): the
    // numbers go, the new one brings its own.
    if (eng::TextLabel* label = s->tmpLevel.get()) label->gameObject().SetActive(false);
    eng::GameObject& o = s->gameObject();
    o.SetParent(&mergeParent, true);
    eng::KillTweens(o);
    eng::Ref<Scraper> ref(s);
    // The second stage starts only once the glide has ended, and looks the scraper up again
    // because it may have been destroyed meanwhile.
    eng::TweenLocalPosition(o, {0, 0, 0}, 0.3f * d).OnComplete([ref, m, d] {
      Scraper* sc = ref.get();
      eng::GameObject* dw = sc ? sc->dwParent.get() : nullptr;
      if (!dw) return;
      dw->SetLocalScale({1, 1, 1});
      eng::KillTweens(*dw);
      eng::TweenLocalPositionX(*dw, m, 0.5f * d);
      eng::TweenLocalPositionX(*dw, 0, 0.5f * d).SetDelay(0.5f * d);
      eng::TweenScale(*dw, 0.0f, 0.15f * d).SetDelay(0.85f * d).OnComplete([] { PlayHaptic("Merge"); });
      // The three tilts follow on from each other, at 0.4 to 0.46, 0.46 to 0.58 and 0.58 to 0.65
      // of d, so the wobble spans the turning point at 0.5. Changing one length means moving the
      // delays after it.
      eng::TweenLocalRotation(*dw, eng::Vec3{0, 0, 15 * m}, 0.06f * d).SetDelay(0.4f * d);
      eng::TweenLocalRotation(*dw, eng::Vec3{0, 0, -15 * m}, 0.12f * d).SetDelay(0.4f * d + 0.06f * d);
      eng::TweenLocalRotation(*dw, eng::Vec3{0, 0, 0}, 0.07f * d).SetDelay(0.4f * d + 0.18f * d);
    });
  }
}

std::optional<MergeList> GridController::GetOutoMergeList() const {
  // The earliest placed scraper that has a partner wins, not the lowest or highest level: for
  // levels 1, 2, 2, 1 the pair is the two 1s, and the result takes the cell of the last one.
  for (const eng::Ref<Scraper>& a : scrapers) {
    const Scraper* pa = a.get();
    if (!pa) continue;
    for (const eng::Ref<Scraper>& b : scrapers) {
      const Scraper* pb = b.get();
      // The handles are copied into the list, so Merge can erase both scrapers from the board's
      // own list while still using the pair.
      if (pb && CanMerge(*pa, *pb)) return MergeList{a, b};
    }
  }
  return std::nullopt;
}

void GridController::AutoMergeAction() {
  if (std::optional<MergeList> pair = GetOutoMergeList()) Merge(*pair);
}
