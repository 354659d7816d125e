#pragma once
// Runs the consent chain once per run: each adapter in turn (the UMP step is skipped once its
// form has been shown), then marks consent complete. Game thread only.
#include <functional>
#include <memory>
#include <vector>

#include "VelmoraFoundation/consent/IConsentAdapter.h"

namespace VelmoraFoundation {

class VLMConsentManager {
public:
    static VLMConsentManager& Instance();

    void StartConsentProgressInternal(std::function<void()> onConsentFinished = nullptr);
    // Ends the flow at once: completed, the callback called.
    void CompleteConsent();
    bool IsConsentCompleted() const { return _isConsentCompleted; }
    bool IsConsentInProgress() const { return _isConsentInProgress; }

    // Replaces the chain (tests); the default chain is one GoogleConsent.
    void SetAdaptersForTests(std::vector<std::unique_ptr<IConsentAdapter>> adapters);
    void ResetForTests();

private:
    VLMConsentManager();
    void StartCurrentAdapter();
    void Unsubscribe();
    void OnFormShowed();
    void OnFinished();

    std::vector<std::unique_ptr<IConsentAdapter>> _adapters;
    size_t _currentAdapterIndex = 0;
    std::function<void()> _onConsentFinished;
    bool _isConsentInProgress = false;
    bool _isConsentCompleted = false;
    engine::EventHandle _formShowedHandle, _finishedHandle;
};

}  // namespace VelmoraFoundation
