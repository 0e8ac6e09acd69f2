#pragma once
// The renderer chosen in the start dialog and whether the dialog is shown again:
// "user_data\Boot.dat", the record {renderer, skipDialog} (20 bytes).
#include "data/DataRecord.h"

inline constexpr const char* kBootSettingsPath = "user_data\\Boot.dat";

class BootSettings : public DataRecord {
public:
    BootSettings();
    void RegisterFields(int32_t version) override;
    // Refuses (reports) a body that is not two fields and no strings.
    bool Load(DataFile& file) override;
    // renderer 1 (Direct3D), skipDialog 0.
    void SetDefaults();

    int32_t renderer = 1; // 1 Direct3D, 0 DirectDraw
    int32_t skipDialog = 0;
};

extern BootSettings TheBootSettings;

// Loads the file; 1 when it loaded. Missing or damaged: 0 and the record holds the defaults.
int LoadBootSettings(BootSettings& settings, const char* path = kBootSettingsPath);
