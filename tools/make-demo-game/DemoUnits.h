#pragma once
// The demo's people: "data\database\Friend.dat" (the heroine, her companions and the hirelings),
// "data\database\Enemy.dat" (the raiders of the fort) and "data\RandomName.txt".
namespace demo {

// Needs the system data and the catalogues written before it (it loads them to check against).
bool WriteUnits();

} // namespace demo
