#pragma once
// The pages the home menu's settings open in the system browser, "Configs/ConfigLinks".
#include <string>

#include "GameLib/ScriptableObjectConfig.h"

class ConfigLinks : public GameLib::ScriptableObjectConfig<ConfigLinks> {
public:
    static constexpr const char* DEFAULT_PRIVACY_POLICY_URL = "https://velmoragames.com/privacy-policy";
    static constexpr const char* DEFAULT_TERMS_OF_USE_URL = "https://velmoragames.com/terms-of-use";

    std::string privacyPolicyUrl = DEFAULT_PRIVACY_POLICY_URL;
    std::string termsOfUseUrl = DEFAULT_TERMS_OF_USE_URL;

    // The asset's pages, or the defaults when it cannot be loaded (logged by the loader).
    static std::string PrivacyPolicyUrl();
    static std::string TermsOfUseUrl();

    SERIALIZE_FIELDS(ConfigLinks, GameLib::ScriptableObjectConfig<ConfigLinks>) {
        archive.Field("privacyPolicyUrl", privacyPolicyUrl);
        archive.Field("termsOfUseUrl", termsOfUseUrl);
    }
};
