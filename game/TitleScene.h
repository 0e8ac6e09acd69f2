#pragma once
// The title: a picture with three choices, new game, continue (the list of the 99 save slots)
// and end. Both ways into the game lead to the intermission. It runs once per program run.
#include "game/Scene.h"
#include "media/input/InputState.h"

class TitleScene final : public Scene {
public:
    TitleScene();
    ~TitleScene() override;

    void Run() override { RunFrame(kButtonDecide | kButtonCancel); }
    void Init() override;
    void Start() override;
    void Exit() override;

    // The save slot list's position.
    static constexpr int kListX = 152;
    static constexpr int kListY = 32;

private:
    void StateMenu();
    void StateLoadList();
    void DrawScreen();

    int entryCount_ = 3;
    int entryIds_[3] = {0, 1, 2};
    int listTop_ = 0;
    int listRows_ = 0;
};
