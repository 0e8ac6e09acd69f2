#pragma once
// The effects of the six event commands that change game state only (6 variables, 9 music,
// 11 money, 12 items, 14 companion shop, 15 party). Each returns 1: the act is finished. A new
// game runs the start event's first page through them; the stage calls them for its own acts.
#include "data/EventCommands.h"

class EventAct;
class FriendUnit;

int EventCmd_Variable(const EventAct& act);
int EventCmd_ChangeBgm(const EventAct& act);
int EventCmd_Money(const EventAct& act);
int EventCmd_Items(const EventAct& act);
int EventCmd_CompanionShop(const EventAct& act);
int EventCmd_Party(const EventAct& act);

// The party change with a hook that runs on a unit just before it leaves the party (the stage
// takes it off its unit grid there); EventCmd_Party passes none.
int ApplyPartyChange(const EventAct& act, void (*beforeRemoval)(FriendUnit& unit));

// Runs the acts of the start event's first page through EventCommandEffects. Acts without an
// effect are passed over; a start event without pages does nothing.
void RunStartEvent();
