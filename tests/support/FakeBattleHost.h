#pragma once
// A stand-in for the stage that sends a battle: it sits in the scene manager's stage slot, hands
// out the request and flags a test sets, and records which units the battle took off the map.
#include "game/Scene.h"
#include "game/SceneManager.h"
#include "game/stage/BattleHost.h"

#include <vector>

namespace test_support {

class FakeBattleHost final : public Scene, public BattleHost {
public:
    FakeBattleHost() : Scene(kSceneStage)
    {
        BeginStateTable();
        EndStateTable();
    }

    [[nodiscard]] const BattleRequest& Request() const override { return request; }
    [[nodiscard]] bool IsPlayerPhase() const override { return playerPhase; }
    [[nodiscard]] int ReplayFlag() const override { return replay; }
    void RemoveUnitFromGrid(Unit* unit) override { removed.push_back(unit); }

    BattleRequest request;
    bool playerPhase = true;
    int replay = 0;
    std::vector<Unit*> removed;
};

// Puts a fake host into the manager's stage slot (kept alive, as the stage is during a battle) and
// returns it; the manager owns it. The manager's factory is replaced: other types get nothing.
inline FakeBattleHost* InstallFakeBattleHost(SceneManager& manager = gSceneManager)
{
    FakeBattleHost* host = nullptr;
    manager.SetFactory([&host](SceneType type) -> std::unique_ptr<Scene> {
        if (type != kSceneStage)
            return nullptr;
        auto made = std::make_unique<FakeBattleHost>();
        host = made.get();
        return made;
    });
    manager.keep = 1;
    manager.SwitchTo(kSceneStage);
    manager.SetFactory(nullptr);
    return host;
}

} // namespace test_support
