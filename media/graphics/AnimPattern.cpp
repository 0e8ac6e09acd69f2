/*
 * Moves a cursor of sequence, frame and tick through tables of AnimFrame, resolving a control step
 * in the call that reaches it.
 */
#include "media/graphics/AnimPattern.h"

void AnimPattern::Set(AnimPattern* ap, int sequence)
{
    ap->frame = 0;
    ap->tick = 0;
    ap->sequence = sequence;
}

int AnimPattern::Get(AnimPattern* ap)
{
    return ap->sequences[ap->sequence][ap->frame].value;
}

int AnimPattern::Next(AnimPattern* ap)
{
    ap->tick += 1;
    if (ap->tick >= ap->sequences[ap->sequence][ap->frame].duration) {
        ap->tick = 0;
        ap->frame += 1;
        // One control step is followed per call, so a loop or switch must land on a step with a
        // value.
        const AnimFrame& step = ap->sequences[ap->sequence][ap->frame];
        if (step.value == kAnimSwitch) {
            Set(ap, step.duration);
        } else if (step.value == kAnimLoop) {
            ap->frame = 0;
        } else if (step.value == kAnimHold) {
            ap->frame -= 1;
        }
    }
    return Get(ap);
}
