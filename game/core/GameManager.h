#pragma once
// Boot: configuration, save data, the home menu and the saved level step. Also hosts the
// routines that must outlive their starters (level loads, the entry ride).
#include "GameLib/SingletonMono.h"
#include "engine/core/Routine.h"
#include "engine/core/ServiceSlot.h"
#include "sdk/StoreReview.h"

class GameManager : public GameLib::SingletonMono<GameManager> {
public:
    static constexpr int TARGET_FRAME_RATE = 60;
    static constexpr int QUALITY_LEVEL = 3;

    // Set at the end of boot; level props that need the managers wait for it.
    static inline bool isLoaded = false;

    // The store's review prompt (the stand-in unless another is installed; the registration
    // ends with its owner).
    [[nodiscard]] static engine::ServiceRegistration SetStoreReview(sdk::IStoreReview& review) {
        return _storeReview.Install(review);
    }

    // Asks the store for a review: request a flow, launch it when the request had no error,
    // and mark the record rated and save when the launch had none. Hosted here so that it
    // outlives the popup that asked.
    void RequestReview();

    void Start() override;

private:
    engine::Routine CRReview();

    static inline engine::ServiceSlot<sdk::IStoreReview> _storeReview{&sdk::StoreReviewStandIn::Instance()};
};
