#pragma once
// The game's own record of its Adjust app token. Nothing reads it: the token in use comes
// from the framework's settings asset.
struct GameSDKSettings {
    static constexpr const char* adjustAppId = "xs7d2k9q4m1p";
};
