/*
 * Plays the store's review service by recording a call in the analytics sink at once and posting a
 * successful answer to the main-thread queue.
 */
#include "sdk/StoreReview.h"

#include <utility>

#include "engine/core/MainThreadQueue.h"
#include "sdk/AnalyticsSink.h"

namespace sdk {

StoreReviewStandIn& StoreReviewStandIn::Instance() {
    static StoreReviewStandIn instance;
    return instance;
}

void StoreReviewStandIn::RequestReviewFlow(std::function<void(bool ok, ReviewInfo info)> done) {
    // Counted up before use, so the first flow is 1 and 0 stays the mark of a ReviewInfo no
    // request filled.
    ReviewInfo info{++_flows};
    AnalyticsSink::RecordValue("store", "review", "request_review_flow", std::to_string(info.flow));
    engine::PostToMainThread([done = std::move(done), info] {
        if (done) done(true, info);
    });
}

void StoreReviewStandIn::LaunchReviewFlow(ReviewInfo info, std::function<void(bool ok)> done) {
    AnalyticsSink::RecordValue("store", "review", "launch_review_flow", std::to_string(info.flow));
    engine::PostToMainThread([done = std::move(done)] {
        if (done) done(true);
    });
}

}  // namespace sdk
