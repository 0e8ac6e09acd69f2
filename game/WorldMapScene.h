#pragma once
// The world map between stages: the player walks a cursor over the map and chooses the next
// stage. Stepping onto a point, or pressing decide on it, opens the confirmation of the point's
// active stage entry; accepting loads the stage file and starts the stage scene; cancel returns
// to the intermission. The view scrolls so that the cursor always stands at (288, 224).
//
// The map (background, chips, icons) is rendered into surface 22 only when the view origin
// changes; every frame copies that image and draws the cursor over it.
#include "game/Scene.h"
#include "media/input/InputState.h"
#include "media/input/MenuCursor.h"

class InputState;
class WorldMapPoint;
class WorldMapStage;
namespace gfx {
struct SD;
}

class WorldMapScene final : public Scene {
public:
    WorldMapScene();
    ~WorldMapScene() override;

    void Run() override { RunFrame(kButtonDecide | kButtonCancel); }
    void Init() override;
    void Start() override;
    void Exit() override;

    // The first stage entry of the point whose required flag is set (or 0) and whose variable
    // test holds (or has index 0); null for a null point and when every entry is skipped.
    [[nodiscard]] static WorldMapStage* ActiveStage(WorldMapPoint* point);
    // 1 when the entry's clear flag is set (flag 0 always is); 0 for null.
    [[nodiscard]] static int IsCleared(const WorldMapStage* entry);
    // 1 when the entry opens only on decide: its confirm-on-decide is set, or it is cleared.
    [[nodiscard]] static int NeedsDecide(const WorldMapStage* entry);

    // The cursor picture sheet rows and the screen position of the cursor.
    static constexpr int kCursorX = 288;
    static constexpr int kCursorY = 224;
    static constexpr int kConfirmX = 80;
    static constexpr int kConfirmY = 272;

    [[nodiscard]] int ViewX() const { return viewX_; }
    [[nodiscard]] int ViewY() const { return viewY_; }
    [[nodiscard]] int Facing() const { return facing_; }
    [[nodiscard]] WorldMapStage* ActiveEntry() const { return activeEntry_; }

private:
    void StateCursor();
    void StateConfirm();
    void MoveCursor(MenuCursor& cursor, const InputState& input);
    void UpdateView(const CursorEntry& cursor);
    void FindPointAndEntry();
    void LeaveConfirmation();

    void DrawFrame();
    void DrawCursor();
    void RenderMap(gfx::SD* target);
    void DrawBackground(gfx::SD* target) const;
    void DrawChips(gfx::SD* target) const;
    void DrawIcons(gfx::SD* target) const;

    int viewX_ = 0;
    int viewY_ = 0;
    WorldMapPoint* currentPoint_ = nullptr;
    WorldMapStage* activeEntry_ = nullptr;
    int facing_ = 0;
    CursorEntry savedCursor_;
    int renderedX_ = 0;
    int renderedY_ = 0;
    bool rendered_ = false;
    int cursorCounter_ = 0;
    bool stageLoaded_ = false;
    // After a refused confirmation the cell the cursor stands on does not open again by itself
    // until the cursor has left it (so that a start on a point can still go back or elsewhere).
    bool holdCell_ = false;
    int heldX_ = 0;
    int heldY_ = 0;
};
