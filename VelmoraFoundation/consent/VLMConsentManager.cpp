/*
 * Walks a list of consent adapters one at a time and calls back when the list is used up.
 * StartCurrentAdapter subscribes to the adapter at the current index and starts it; its finished
 * event leads to OnFinished, which moves the index on and starts the next. GoogleConsent, also
 * implemented here, moves its results to the main-thread dispatcher before raising events, because
 * the manager's state has no lock.
 */
#include "VelmoraFoundation/consent/VLMConsentManager.h"

#include "VelmoraFoundation/common/VDebug.h"
#include "VelmoraFoundation/common/VLMMainThreadDispatcher.h"
#include "VelmoraFoundation/consent/GoogleConsent.h"
#include "VelmoraFoundation/data/VLMData.h"
#include "sdk/UmpStandIn.h"

namespace VelmoraFoundation {

VLMConsentManager& VLMConsentManager::Instance() {
    static VLMConsentManager instance;
    return instance;
}

VLMConsentManager::VLMConsentManager() { ResetForTests(); }

void VLMConsentManager::ResetForTests() {
    _adapters.clear();
    _adapters.push_back(std::make_unique<GoogleConsent>());
    _currentAdapterIndex = 0;
    _onConsentFinished = nullptr;
    _isConsentInProgress = _isConsentCompleted = false;
}

void VLMConsentManager::SetAdaptersForTests(std::vector<std::unique_ptr<IConsentAdapter>> adapters) {
    _adapters = std::move(adapters);
}

void VLMConsentManager::StartConsentProgressInternal(std::function<void()> onConsentFinished) {
    _onConsentFinished = std::move(onConsentFinished);
    _isConsentInProgress = true;
    _currentAdapterIndex = 0;
    StartCurrentAdapter();  // an empty chain completes here, inside the call
}

void VLMConsentManager::StartCurrentAdapter() {
    for (; _currentAdapterIndex < _adapters.size(); ++_currentAdapterIndex) {
        IConsentAdapter& adapter = *_adapters[_currentAdapterIndex];
        // The stored flag applies to GoogleConsent alone; other adapters run whatever it says.
        bool skip = dynamic_cast<GoogleConsent*>(&adapter) && VLMData::PopupConsentShowed();
        if (skip) continue;
        // Subscribe before starting: an adapter such as ATTConsentAdapter raises finished inside
        // StartConsentProgress. The rest of the chain then runs nested in that call, and the
        // return below keeps this loop from going on with an index that has moved.
        _formShowedHandle = adapter.OnConsentFormShowed().Add([this] { OnFormShowed(); });
        _finishedHandle = adapter.OnConsentProgressFinished().Add([this] { OnFinished(); });
        adapter.StartConsentProgress();
        return;
    }
    CompleteConsent();
}

void VLMConsentManager::Unsubscribe() {
    if (_currentAdapterIndex >= _adapters.size()) return;
    _adapters[_currentAdapterIndex]->OnConsentFormShowed().Remove(_formShowedHandle);
    _adapters[_currentAdapterIndex]->OnConsentProgressFinished().Remove(_finishedHandle);
}

void VLMConsentManager::OnFormShowed() {
    if (_currentAdapterIndex >= _adapters.size()) return;
    IConsentAdapter& adapter = *_adapters[_currentAdapterIndex];
    // Dropped after the first report, so the flag is written at most once per step.
    adapter.OnConsentFormShowed().Remove(_formShowedHandle);
    if (dynamic_cast<GoogleConsent*>(&adapter)) VLMData::SetPopupConsentShowed(true);
}

void VLMConsentManager::OnFinished() {
    // Must come before the increment, since Unsubscribe finds the adapter through the current
    // index.
    Unsubscribe();
    ++_currentAdapterIndex;
    StartCurrentAdapter();
}

void VLMConsentManager::CompleteConsent() {
    _isConsentInProgress = false;
    _isConsentCompleted = true;
    // The member is emptied before the call, so a second CompleteConsent does not call it again
    // and the callback may itself start a new flow.
    if (auto callback = std::exchange(_onConsentFinished, nullptr)) callback();
}

void GoogleConsent::StartConsentProgress() {
    sdk::ump::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    sdk::ump::ConsentInformation::Update(parameters, [this](std::string updateError) {
        if (!updateError.empty()) {
            // A failed update still finishes the step, so the chain goes on without a form.
            VLMMainThreadDispatcher::Enqueue([this, updateError] {
                VDebug::LogError("Consent information update failed: " + updateError);
                _finished.Invoke();
            });
            return;
        }
        sdk::ump::ConsentForm::LoadAndShowConsentFormIfRequired([this](std::string formError) {
            VLMMainThreadDispatcher::Enqueue([this, formError] {
                // The shown event must precede finished: finishing removes both handlers, and the
                // stored flag would then never be set.
                if (!formError.empty()) VDebug::LogError("Consent form failed: " + formError);
                else _formShowed.Invoke();
                _finished.Invoke();
            });
        });
    });
}

}  // namespace VelmoraFoundation
