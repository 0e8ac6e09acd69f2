#pragma once
// What a unit needs of the stage event it carries: the event follows the unit's moves. The
// stage's event record implements it. Apart from Unit.h so that the event record can carry a unit
// without including the unit's whole declaration.
#include <cstdint>

class CarriedEvent {
public:
    virtual ~CarriedEvent() = default;
    virtual void MoveTo(int32_t x, int32_t y) = 0;
};
