/*
 * Maps an item to its stored fields, keeps its list indices valid and works out its sell price.
 * Validate runs after loading and before saving.
 */
#include "data/ItemRecord.h"

#include "data/CatalogueRules.h"
#include "data/NumberConversion.h"
#include "data/SystemData.h"

void ItemRecord::RegisterFields(int32_t version)
{
    ClearFieldLists();
    AddField(&unused0);
    AddField(&id);
    AddField(&price);
    if (Stores(version, 99))
        AddField(&stackLimit);
    AddField(&kindIndex);
    AddField(&itemKind);
    AddField(&attribute);
    if (Stores(version, 82))
        AddField(&valuesArePercent);
    AddField(statValue, 9);
    AddField(&hit);
    AddField(&critical);
    AddField(unused2, 2);
    AddField(&effectAnim);
    AddField(&effectColour);
    AddStrings(&name);
    AddStrings(&description);
    AddStrings(&sound);
    AddStrings(&unusedText);
}

bool ItemRecord::Load(DataFile& file)
{
    const bool ok = LoadBody(file);
    Validate();
    return ok;
}

bool ItemRecord::Save(DataFile& file)
{
    Validate();
    SaveBody(file);
    return true;
}

void ItemRecord::Validate()
{
    // The system data has to be loaded before the items: against empty lists every index would
    // become 0.
    kindIndex = IndexOrZero(kindIndex, GameSystem.itemKinds.size());
    attribute = IndexOrZero(attribute, GameSystem.attributes.size());
}

int32_t ItemRecord::SellPrice() const
{
    // The product is taken in double, so a high price cannot overflow int32. Price 15 at 50
    // percent is 7.5 and gives 8.
    return RoundHalfAway(static_cast<double>(price) * GameSystem.sellPercent * 0.01);
}
