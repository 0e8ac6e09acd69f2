#pragma once
// What the battle scene needs of the scene that sent it into a fight: the two units and the land,
// whose phase it is, whether the stage is a replay, and a way to take a defeated unit off the map.
// The stage implements it and stays alive while the battle runs; the battle finds it through the
// scene manager's stage slot.
#include <cstdint>

class Unit;

// One fight. The order is the same whichever side attacks: ally is the player-side unit, enemy
// the enemy-side unit, land the terrain index of the defending unit's cell.
struct BattleRequest {
    Unit* ally = nullptr;
    Unit* enemy = nullptr;
    int32_t land = 0;
};

class BattleHost {
public:
    virtual ~BattleHost() = default;

    [[nodiscard]] virtual const BattleRequest& Request() const = 0;
    // True while the player's units act (the ally attacked), false in the enemy phase.
    [[nodiscard]] virtual bool IsPlayerPhase() const = 0;
    // 1 when the stage has been cleared before (the experience then uses the replay percentage).
    [[nodiscard]] virtual int ReplayFlag() const = 0;
    // Every map cell holding the unit becomes empty; the unit's own flags are left alone.
    virtual void RemoveUnitFromGrid(Unit* unit) = 0;
};

// The stage scene held by the scene manager, or null when there is none (or it is not a host).
[[nodiscard]] BattleHost* FindBattleHost();
