/*
 * Looks up each page address through E() on every call, falling back to compiled-in constants.
 */
#include "game/core/ConfigLinks.h"

#include "engine/serial/TypeRegistry.h"

REGISTER_ASSET(ConfigLinks);

std::string ConfigLinks::PrivacyPolicyUrl() {
    const ConfigLinks* links = E();
    // The result is a copy, so it outlives the asset.
    return links ? links->privacyPolicyUrl : DEFAULT_PRIVACY_POLICY_URL;
}

std::string ConfigLinks::TermsOfUseUrl() {
    const ConfigLinks* links = E();
    return links ? links->termsOfUseUrl : DEFAULT_TERMS_OF_USE_URL;
}
