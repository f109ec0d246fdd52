#pragma once
// The finish run: a gun drives forward down a lane of numbered blocks laid out in rows, firing
// bullets from the "FinishBullet" pool on a timer while the runner steers it sideways; it stops
// when the gun itself runs into a block.
//
// Nothing in the level flow starts it: the development key B does (StartAutoShoot with 200
// bullets). The rows are authored: an authoring tool (or a test) driving the scene as the editor
// makes the component with inEditor = true, and the rows are then generated (Refresh) when it
// wakes; such a Finish does nothing per frame.
//
// Bullets fly and the gun is pulled back along the world z axis, the lane's direction.
#include <vector>

#include "engine/base/math.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/time/routine.h"
#include "engine/ui/text_label.h"

class Finish : public eng::Component {
 public:
  static constexpr const char* kBulletPool = "FinishBullet";
  static constexpr const char* kFailHaptic = "FinishFail";
  static constexpr int kDevBulletCount = 200;  // bullets of a run started by the B key
  static constexpr float kPullBack = 0.5f;     // units the gun is pulled back on hitting a block
  static constexpr float kPullBackTime = 0.45f;

  Finish() = default;
  explicit Finish(bool inEditor) : inEditor(inEditor) {}

  bool inEditor = false;                      // driven by an authoring tool, not in play
  eng::Ref<eng::GameObject> objectsParent;    // parent of the rows of blocks
  eng::Ref<eng::GameObject> floorPlatform;    // floor under the rows; stretched to their length
  eng::Ref<eng::GameObject> objePrefab;       // template of one block (carries a FinishObject)
  std::vector<eng::Color> colors;             // colour bands of SetColorByIndex
  float rowsOffset = 1.0f;                    // distance between rows along the lane
  int rowCount = 5;                           // rows generated
  int valuesIncrease = 163;                   // row k (from 1) holds k x this
  eng::Ref<eng::GameObject> goingObject;      // driven forward during the run (carries the gun)
  eng::Ref<eng::GameObject> runnerMovingObject;  // handed to the runner to steer sideways
  eng::Ref<eng::GameObject> shootPoint;       // where each bullet starts
  eng::Ref<eng::TextLabel> tmpValue;          // bullets left
  float shootDuration = 0.2f;                 // seconds between shots
  float bulletSpeed = 4.0f;                   // units per second
  float shootDistance = 5.0f;                 // distance each bullet flies forward
  float goingSpeed = 4.0f;                    // forward speed of goingObject, units per second
  int bulletCount = 0;                        // bullets left in the current run
  bool isGoing = false;                       // the gun is driving forward

  void Awake() override;   // in the editor: Refresh
  void Update() override;  // in play: the forward drive and the B key

  // Starts the run (drive, runner steering goingObject's runnerMovingObject) and fires one bullet
  // now and one every shootDuration until totalBulletCount are gone or the gun hit a block. A
  // missing "FinishBullet" pool fails the shot (eng::MissingObjectError, ending the routine).
  eng::Routine StartAutoShoot(int totalBulletCount);
  // Ends the run: no drive, haptic "FinishFail", goingObject pulled back 0.5 (0.45 s, out-sine),
  // no bullets left, the runner may no longer steer.
  void GunHitTheWall();
  // Adds a "ROW" of three blocks (x = -3, 0, 3) and rowCount - 1 copies of it at z = rowsOffset x i
  // under objectsParent, numbers every row k (from 1) k x valuesIncrease and stretches the floor.
  void Refresh();
  // Colours the renderer's own material by row index from the colour bands, and its
  // "_ColorDimExtra" the same with red, green and blue halved. No colours, or fewer rows than
  // colours, is an eng::DataError; rows past the last full band take the last band's colour.
  void SetColorByIndex(int index, eng::Renderer& renderer);

 private:
  void Shoot();
};
