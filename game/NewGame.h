#pragma once
// A new game from the title: the game progress set up for a fresh start, then the start event's
// first page run (the author's starting party, money, items, companion-shop offers, variables and
// music). Everything else keeps its value from before start-up: a new game happens once per run.
void StartNewGame();

// The goods of the start event's shop acts (お店 with its first parameter set) made known to the
// shop, so that the intermission can sell them before the first stage. A new game does not open
// the shop window itself.
void RecordStartingGoods();
