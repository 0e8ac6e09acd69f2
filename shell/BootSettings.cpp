/*
 * Registers the two fields of the boot record, checks the body's shape before loading it, and
 * falls back to the defaults.
 */
#include "shell/BootSettings.h"

#include "shell/SettingsRecord.h"

namespace {
constexpr int32_t kFieldCount = 2;
} // namespace

BootSettings TheBootSettings;

BootSettings::BootSettings()
{
    RegisterFields(CurrentDataVersion);
    SetDefaults();
}

void BootSettings::RegisterFields(int32_t)
{
    ClearFieldLists();
    AddField(&renderer);
    AddField(&skipDialog);
}

bool BootSettings::Load(DataFile& file)
{
    return CheckFlatBody(file, kFieldCount) && LoadBody(file);
}

void BootSettings::SetDefaults()
{
    renderer = 1;
    skipDialog = 0;
}

int LoadBootSettings(BootSettings& settings, const char* path)
{
    if (settings.LoadFromFile(path, 0) == 1)
        return 1;
    // Resets both fields, so no value from a failed load remains.
    settings.SetDefaults();
    return 0;
}
