#pragma once
// A sound clip with the volume it plays at.
#include "engine/audio/AudioClip.h"
#include "engine/render/AssetRef.h"
#include "engine/serial/Archive.h"

struct AudioClipInfo {
    engine::AssetRef<engine::AudioClip> audioClip;
    float defaultVolume = 1;

    void Serialize(engine::Archive& a) {
        a.Field("audioClip", audioClip);
        a.Field("defaultVolume", defaultVolume);
    }
};
