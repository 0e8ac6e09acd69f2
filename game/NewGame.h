#pragma once
// A new game from the title: the game progress set up for a fresh start, then the start event's
// first page run (the author's starting party, money, items, companion-shop offers, variables and
// music). Everything else keeps its value from before start-up: a new game happens once per run.
void StartNewGame();
