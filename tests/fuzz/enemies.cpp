// Loads arbitrary bytes as "data\database\Enemy.dat": the templates with their map behaviour and
// battle command rules. Whatever the bytes, a load ends with success or a reported failure, never
// a crash, an overrun or a huge allocation; what loads checks itself against a small database and
// saves to bytes that load again and save to the same bytes.
#include "data/EnemyUnit.h"
#include "tests/fuzz/RoundTrip.h"
#include "tests/fuzz/SmallDatabase.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool tablesMade = MakeSmallDatabase();
    (void)tablesMade;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Vector<EnemyUnit> templates;
    const bool loaded = CheckRoundTrip(
        bytes, [&](DataFile& file) { templates.clear(); return LoadEnemyList(file, templates); },
        [&](DataFile& file) { SaveEnemyList(file, templates); });
    if (loaded)
        for (EnemyUnit& enemy : templates) {
            enemy.StripCR();
            enemy.Validate();
            (void)enemy.HasUsableMagicAttack();
        }
    return 0;
}
