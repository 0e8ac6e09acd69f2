#pragma once
// What the unit rules need from the game progress: the party's item stock (equipping swaps items
// with it), the scout points (a friendly unit's random bonus) and the difficulty (the enemies'
// bonus). The game progress registers itself here; without one the stock is empty and both
// numbers are 0.
#include <cstdint>

class UnitProgress {
public:
    virtual ~UnitProgress() = default;
    [[nodiscard]] virtual int32_t GetItemCount(int32_t itemId) const = 0;
    virtual void AddItem(int32_t itemId, int32_t delta) = 0;
    [[nodiscard]] virtual int32_t ScoutPoints() const = 0;
    [[nodiscard]] virtual int32_t Difficulty() const = 0;
};

// Makes progress the one the units use (null: none); returns the one before.
UnitProgress* SetUnitProgress(UnitProgress* progress);
[[nodiscard]] UnitProgress& CurrentUnitProgress();
