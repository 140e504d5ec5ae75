#pragma once

// Which colliders touch, step by step, and the enter/exit reports that follow. Internal to engine/physics.

#include "engine/core/Object.h"
#include "engine/physics/detail/BulletState.h"

#include <cstdint>
#include <vector>

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace engine::physics_detail {

// Contacts count while two shapes are closer than this (Bullet keeps points a little apart too).
constexpr float CONTACT_DISTANCE = 0.01f;

class ContactTracker
{
public:
    // Reads the touching pairs from the dispatcher after a step and queues enter and exit reports. Trigger
    // manifolds are cleared so that the next step sees only fresh points; a pair of sleeping objects keeps its
    // previous state since Bullet does not test it.
    void Collect(btDispatcher& dispatcher);
    // Delivers the queued reports: exits first, then enters, each in collider creation order.
    void Deliver();
    // A collider is being destroyed: its contacts end now and the other sides hear of it at once.
    void Destroyed(Collider& collider);
    size_t Count() const { return _contacts.size(); }

private:
    struct Key
    {
        uint64_t first = 0;  // lower collider serial
        uint64_t second = 0; // higher collider serial
        bool trigger = false;
        auto operator<=>(const Key&) const = default;
    };
    struct Touch
    {
        Key key;
        Collider* first;
        Collider* second;
    };
    struct Contact
    {
        Key key;
        Ref<Collider> first;
        Ref<Collider> second;
        Ref<Rigidbody> firstBody;
        Ref<Rigidbody> secondBody;
        bool entered = false; // the enter report has gone out
    };
    struct Report
    {
        Contact contact;
        bool enter = false;
        bool done = false;
    };

    void AddTouches(const btPersistentManifold& manifold, const ObjectEntry& first, const ObjectEntry& second);
    void KeepAsleep(const ObjectEntry& first, const ObjectEntry& second, bool trigger);
    void AddTouch(Collider* first, Collider* second, bool trigger);
    const Contact* FindPrevious(const Key& key) const;
    void Send(const Contact& contact, bool enter) const;

    std::vector<Contact> _contacts; // sorted by key
    std::vector<Touch> _touches;    // this step's, before sorting
    std::vector<Report> _reports;
    // Collect's working lists, kept so that a step allocates nothing.
    std::vector<Contact> _nextContacts;
    std::vector<Report> _enters;
    size_t _delivering = 0; // index of the report being delivered
    bool _inDelivery = false;
};

} // namespace engine::physics_detail
