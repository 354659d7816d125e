/*
 * Groups face texture references by eyes, nose and mouth, and reads or writes them through a
 * single Serialize. It is a plain value, so ConfigManager embeds it and serializes it as one of
 * its own fields.
 */
#pragma once
// The face textures that faces switch between.
#include "engine/render/AssetRef.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/Archive.h"

struct ConfigFaces {
    using TextureRef = engine::AssetRef<engine::Texture2D>;
    TextureRef MatEyeClosed, MatEyeOpen, MatEyeOpen2, MatEyeShocked, MatEyeSmugCat, MatEyeWorried, MatEyeZapped;
    // The one nose texture; the eyes and mouths are the parts with alternatives here.
    TextureRef MatNoseStandard;
    TextureRef MatMouthFrown, MatMouthGrin, MatMouthOpenHappy, MatMouthOpenSad, MatMouthSmile, MatMouthSmugCat;

    // Each key repeats its field's name, so renaming a key cuts the link to data stored under the
    // old one.
    void Serialize(engine::Archive& a) {
        a.Field("MatEyeClosed", MatEyeClosed);
        a.Field("MatEyeOpen", MatEyeOpen);
        a.Field("MatEyeOpen2", MatEyeOpen2);
        a.Field("MatEyeShocked", MatEyeShocked);
        a.Field("MatEyeSmugCat", MatEyeSmugCat);
        a.Field("MatEyeWorried", MatEyeWorried);
        a.Field("MatEyeZapped", MatEyeZapped);
        a.Field("MatNoseStandard", MatNoseStandard);
        a.Field("MatMouthFrown", MatMouthFrown);
        a.Field("MatMouthGrin", MatMouthGrin);
        a.Field("MatMouthOpenHappy", MatMouthOpenHappy);
        a.Field("MatMouthOpenSad", MatMouthOpenSad);
        a.Field("MatMouthSmile", MatMouthSmile);
        a.Field("MatMouthSmugCat", MatMouthSmugCat);
    }
};
