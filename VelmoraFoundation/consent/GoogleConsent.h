#pragma once
// The consent step through Google's User Messaging Platform: refresh the consent information,
// then show the form when one is required. Both reports reach the chain on the game thread.
#include "VelmoraFoundation/consent/IConsentAdapter.h"

namespace VelmoraFoundation {

class GoogleConsent final : public IConsentAdapter {
public:
    void StartConsentProgress() override;
};

}  // namespace VelmoraFoundation
