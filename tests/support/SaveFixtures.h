#pragma once
// A small loaded database for the progress, save and event-effect tests: two classes, three
// items, two friend templates without random flags (so their stats do not depend on the seed),
// the default world map and stage, and a fresh game in play. The set-up is in the source, so that
// a test includes the headers of only the records it uses.
#include "tests/data/RecordBytes.h"

#include <cstdint>
#include <string>

class FriendUnit;

namespace save_test {

FriendUnit TemplateUnit(int32_t id, const char* name, int32_t offered);

class GameDataTest : public record_test::DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A game in play: the hero leads, money and items, a flag, a variable, a shop offer.
    static void StartSomeGame();

    [[nodiscard]] std::string SlotBytes(int slot) const;
    void WriteSlot(int slot, const std::string& bytes);
};

} // namespace save_test
