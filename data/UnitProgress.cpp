/*
 * Holds one process-wide pointer to the active progress and hands out a reference that can be used
 * without a null test. The pointer isn't owned here, so a registered object must stay alive until
 * another is set.
 */
#include "data/UnitProgress.h"

namespace {

class NoProgress final : public UnitProgress {
public:
    [[nodiscard]] int32_t GetItemCount(int32_t) const override { return 0; }
    void AddItem(int32_t, int32_t) override {}
    [[nodiscard]] int32_t ScoutPoints() const override { return 0; }
    [[nodiscard]] int32_t Difficulty() const override { return 0; }
};

UnitProgress*& Registered()
{
    static UnitProgress* registered = nullptr;
    return registered;
}

} // namespace

UnitProgress* SetUnitProgress(UnitProgress* progress)
{
    UnitProgress* previous = Registered();
    Registered() = progress;
    return previous;
}

UnitProgress& CurrentUnitProgress()
{
    // The shared fallback drops every AddItem, so its stock stays at 0.
    static NoProgress none;
    UnitProgress* registered = Registered();
    return registered != nullptr ? *registered : none;
}
