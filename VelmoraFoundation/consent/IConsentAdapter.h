#pragma once
// One step of the consent chain: it may show a form, reports when it did, and when it is done.
#include "engine/core/Event.h"

namespace VelmoraFoundation {

class IConsentAdapter {
public:
    virtual ~IConsentAdapter() = default;
    engine::Event<>& OnConsentFormShowed() { return _formShowed; }
    engine::Event<>& OnConsentProgressFinished() { return _finished; }
    virtual void StartConsentProgress() = 0;

protected:
    engine::Event<> _formShowed, _finished;
};

}  // namespace VelmoraFoundation
