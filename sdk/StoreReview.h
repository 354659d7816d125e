#pragma once
// The store's in-app review, as the game calls it: request a review flow, then launch it with
// what the request returned. Both answer on the main thread; `ok` false is the store's error.
#include <functional>

namespace sdk {

class IStoreReview {
public:
    // What a successful request returns, handed back to the launch.
    struct ReviewInfo {
        int flow = 0;
    };

    virtual ~IStoreReview() = default;
    virtual void RequestReviewFlow(std::function<void(bool ok, ReviewInfo info)> done) = 0;
    virtual void LaunchReviewFlow(ReviewInfo info, std::function<void(bool ok)> done) = 0;
};

// No store on the desktop: every request and launch succeeds a frame later (posted to the
// main thread) and is recorded in the analytics sink as "store" / "review".
class StoreReviewStandIn final : public IStoreReview {
public:
    static StoreReviewStandIn& Instance();

    void RequestReviewFlow(std::function<void(bool ok, ReviewInfo info)> done) override;
    void LaunchReviewFlow(ReviewInfo info, std::function<void(bool ok)> done) override;

private:
    int _flows = 0;
};

}  // namespace sdk
