/*
 * Follows which service answers through a ServiceSlot as services are installed, replaced and
 * destroyed. Install returns a registration; when that ends, by End or with its owner, the slot
 * goes back to its fallback unless a newer service has taken over.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/ServiceSlot.h"

using namespace engine;

namespace {
class Service {
public:
    virtual ~Service() = default;
    virtual int Answer() const = 0;
};
class FixedService final : public Service {
public:
    explicit FixedService(int answer) : _answer(answer) {}
    int Answer() const override { return _answer; }
    ServiceRegistration registration;  // ends with this object

private:
    int _answer;
};
}  // namespace

TEST(ServiceSlot, FallsBackWhenTheInstallingOwnerIsDestroyed) {
    // Declared before the slot, which keeps a pointer to it, so it is destroyed after the slot.
    FixedService standIn(0);
    ServiceSlot<Service> slot(&standIn);
    EXPECT_EQ(slot->Answer(), 0);
    auto first = std::make_unique<FixedService>(1);
    first->registration = slot.Install(*first);
    EXPECT_EQ(slot->Answer(), 1);
    first.reset();
    EXPECT_EQ(slot.Get(), &standIn) << "no pointer to the destroyed service is left";

    FixedService older(2), newer(3);
    older.registration = slot.Install(older);
    newer.registration = slot.Install(newer);
    older.registration.End();
    EXPECT_EQ(slot->Answer(), 3) << "an older registration never removes the service that replaced it";
    EXPECT_FALSE(older.registration.active());
    EXPECT_TRUE(newer.registration.active());

    // Declared outside the block so that both the slot and the service are gone before End is
    // called.
    ServiceRegistration outlives;
    {
        ServiceSlot<Service> shortLived;
        FixedService service(4);
        outlives = shortLived.Install(service);
        EXPECT_EQ(shortLived->Answer(), 4);
    }
    outlives.End();  // its slot is gone: nothing to touch
    EXPECT_FALSE(outlives.active());
}
