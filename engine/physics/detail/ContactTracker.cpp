/*
 * Turns Bullet's contact manifolds into enter and exit callbacks on game components. Collect
 * reduces the manifolds to a sorted list of touching collider pairs, compares it with the list of
 * the call before and queues a report for each difference; Deliver then sends the queue. Destroyed
 * ends the contacts of one collider at once, and may be called from a handler while Deliver is
 * running. They share the contact list, which must stay sorted by key because it is searched by
 * halving. Its entered flag is set only when the enter report is about to be sent, so a pair never
 * announced gets no exit.
 */
#include "engine/physics/detail/ContactTracker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine::physics_detail {

namespace {

// The collider a contact point belongs to: compound points carry the child index.
Collider* ColliderOf(const ObjectEntry& entry, int index)
{
    // Triggers and statics hold a single collider, so the index is ignored for them.
    if (entry.kind != ObjectKind::Body)
        return entry.collider;
    const ColliderList& solids = *entry.solids;
    // With three solids, index 2 names the last one. Index 3 or -1 falls through, and since three
    // solids leave the choice open, the result is null and AddTouches drops the point.
    if (index >= 0 && static_cast<size_t>(index) < solids.size())
        return solids[static_cast<size_t>(index)];
    // Points Bullet makes itself (continuous collision) carry no index.
    return solids.size() == 1 ? solids.front() : nullptr;
}

size_t ColliderCount(const ObjectEntry& entry)
{
    return entry.kind == ObjectKind::Body ? entry.solids->size() : 1;
}

Collider* ColliderAt(const ObjectEntry& entry, size_t index)
{
    return entry.kind == ObjectKind::Body ? (*entry.solids)[index] : entry.collider;
}

bool Involves(uint64_t first, uint64_t second, uint64_t serial)
{
    return first == serial || second == serial;
}

Rigidbody* BodyOf(const Collider& collider)
{
    // The state's body counts only in the Compound and Attached roles; in any other role the
    // collider is treated as having no body.
    const ColliderState& state = collider.State();
    return state.role == ColliderRole::Compound || state.role == ColliderRole::Attached ? state.body : nullptr;
}

template <class F> void Notify(GameObject& target, const char* callback, F&& call)
{
    if (!target.IsAlive() || !target.ActiveInHierarchy())
        return;
    target.ForEachComponent<Component>([&](Component& component) {
        // Asked again before each component, since an earlier handler may have deactivated the
        // object; the remaining components then hear nothing.
        if (!target.ActiveInHierarchy())
            return;
        // An exception from one handler is logged and the other components are still called.
        try {
            call(component);
        } catch (const std::exception& error) {
            const TypeInfo* type = ComponentRegistry::Instance().Of(component);
            Log::Error("{}.{} on {}: {}", type ? type->name : std::string("Component"), callback, target.Name(),
                       error.what());
        }
    });
}

void SendSide(Collider& self, Rigidbody* selfBody, Collider& other, Rigidbody* otherBody, bool trigger, bool enter)
{
    // A collider being destroyed hears nothing itself, while the opposite call of SendSide still
    // informs the other party.
    if (self.State().dying)
        return;
    GameObject* targets[2] = {&self.GetGameObject(), nullptr};
    // The body's object is added only when it differs from the collider's, otherwise its
    // components would be called twice for one contact.
    if (selfBody && &selfBody->GetGameObject() != targets[0] && !selfBody->State().dying)
        targets[1] = &selfBody->GetGameObject();
    Ref<Collider> otherRef(other);
    for (GameObject* target : targets) {
        if (!target)
            continue;
        if (trigger) {
            Notify(*target, enter ? "OnTriggerEnter" : "OnTriggerExit", [&](Component& component) {
                // Looked up for each component, because an earlier handler may have destroyed the
                // other collider.
                if (Collider* live = otherRef.Get())
                    enter ? component.OnTriggerEnter(*live) : component.OnTriggerExit(*live);
            });
            continue;
        }
        Collision collision;
        collision.collider = otherRef;
        collision.rigidbody = otherBody;
        collision.gameObject = otherBody ? &otherBody->GetGameObject() : &other.GetGameObject();
        Notify(*target, enter ? "OnCollisionEnter" : "OnCollisionExit", [&](Component& component) {
            enter ? component.OnCollisionEnter(collision) : component.OnCollisionExit(collision);
        });
    }
}

} // namespace

void ContactTracker::Collect(btDispatcher& dispatcher)
{
    _touches.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* objectA = manifold->getBody0();
        const btCollisionObject* objectB = manifold->getBody1();
        const auto* first = static_cast<const ObjectEntry*>(objectA->getUserPointer());
        const auto* second = static_cast<const ObjectEntry*>(objectB->getUserPointer());
        if (!first || !second)
            continue;
        const bool trigger = first->kind == ObjectKind::Trigger || second->kind == ObjectKind::Trigger;
        // MarkActivity left each object's activity at the time of the narrow phase in user index 2.
        if (!objectA->getUserIndex2() && !objectB->getUserIndex2())
            KeepAsleep(*first, *second, trigger);
        else
            AddTouches(*manifold, *first, *second);
        // Must come after AddTouches, which reads the points. KeepAsleep does without them, as it
        // works from the previous contacts.
        if (trigger)
            manifold->clearManifold();
    }
    // Several points can name the same pair, so equal keys are reduced to one. Sorting also makes
    // the order of reports follow collider serials instead of Bullet's manifold order.
    std::sort(_touches.begin(), _touches.end(), [](const Touch& a, const Touch& b) { return a.key < b.key; });
    _touches.erase(
        std::unique(_touches.begin(), _touches.end(), [](const Touch& a, const Touch& b) { return a.key == b.key; }),
        _touches.end());

    std::vector<Contact>& next = _nextContacts;
    std::vector<Report>& enters = _enters;
    next.clear();
    enters.clear();
    // Both lists are sorted, so one pass finds the differences. With old keys A, C and new touches
    // B, C: A is smaller than B and ends, B has no old match and begins, C matches and is carried
    // over.
    size_t old = 0;
    for (const Touch& touch : _touches) {
        while (old < _contacts.size() && _contacts[old].key < touch.key) {
            if (_contacts[old].entered)
                _reports.push_back({_contacts[old], false, false});
            ++old;
        }
        if (old < _contacts.size() && _contacts[old].key == touch.key) {
            // Moving the old record keeps its entered flag and the bodies noted when the contact
            // began, which its exit will name.
            next.push_back(std::move(_contacts[old++]));
            continue;
        }
        Contact contact{touch.key, touch.first, touch.second, BodyOf(*touch.first), BodyOf(*touch.second), false};
        next.push_back(contact);
        enters.push_back({std::move(contact), true, false});
    }
    for (; old < _contacts.size(); ++old)
        if (_contacts[old].entered)
            _reports.push_back({_contacts[old], false, false});
    // Enters are queued behind the exits found in this call, so handlers hear of ended contacts
    // first.
    _reports.insert(_reports.end(), std::make_move_iterator(enters.begin()), std::make_move_iterator(enters.end()));
    // The lists trade places and keep their storage for the next step.
    _contacts.swap(next);
    next.clear();
    enters.clear();
}

void ContactTracker::AddTouches(const btPersistentManifold& manifold, const ObjectEntry& first,
                                const ObjectEntry& second)
{
    const bool trigger = first.kind == ObjectKind::Trigger || second.kind == ObjectKind::Trigger;
    // With one collider a side, one close point settles the pair.
    const bool single = ColliderCount(first) == 1 && ColliderCount(second) == 1;
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btManifoldPoint& point = manifold.getContactPoint(i);
        // Bullet also keeps points whose surfaces are still slightly apart; those beyond
        // CONTACT_DISTANCE do not count as touching.
        if (point.getDistance() > CONTACT_DISTANCE)
            continue;
        Collider* a = ColliderOf(first, point.m_index0);
        Collider* b = ColliderOf(second, point.m_index1);
        if (!a || !b)
            continue;
        AddTouch(a, b, trigger);
        if (single)
            return;
    }
}

void ContactTracker::KeepAsleep(const ObjectEntry& first, const ObjectEntry& second, bool trigger)
{
    // Checks each collider pairing of the two objects, so two solids against three take six
    // searches. A pair left out here would be reported as ended by Collect, and this must run
    // before the contact lists are swapped.
    for (size_t i = 0; i < ColliderCount(first); ++i)
        for (size_t j = 0; j < ColliderCount(second); ++j) {
            Collider* a = ColliderAt(first, i);
            Collider* b = ColliderAt(second, j);
            const uint64_t sa = a->State().serial;
            const uint64_t sb = b->State().serial;
            if (FindPrevious({std::min(sa, sb), std::max(sa, sb), trigger}))
                AddTouch(a, b, trigger);
        }
}

void ContactTracker::AddTouch(Collider* first, Collider* second, bool trigger)
{
    // The lower serial goes first, so a pair has one key whichever way round Bullet lists it:
    // serials 7 and 3 give the key 3, 7.
    if (first->State().serial > second->State().serial)
        std::swap(first, second);
    _touches.push_back({{first->State().serial, second->State().serial, trigger}, first, second});
}

const ContactTracker::Contact* ContactTracker::FindPrevious(const Key& key) const
{
    auto found = std::lower_bound(_contacts.begin(), _contacts.end(), key,
                                  [](const Contact& contact, const Key& k) { return contact.key < k; });
    return found != _contacts.end() && found->key == key ? &*found : nullptr;
}

void ContactTracker::Deliver()
{
    _inDelivery = true;
    // The position is a member because Destroyed, called from a handler, needs to know which
    // reports are still waiting.
    for (_delivering = 0; _delivering < _reports.size(); ++_delivering) {
        Report& report = _reports[_delivering];
        if (report.done)
            continue;
        report.done = true;
        if (report.enter) {
            // A handler earlier in the queue may have destroyed one of the colliders, and
            // Destroyed then removed the contact; its enter is dropped.
            auto found = std::lower_bound(_contacts.begin(), _contacts.end(), report.contact.key,
                                          [](const Contact& contact, const Key& k) { return contact.key < k; });
            if (found == _contacts.end() || found->key != report.contact.key)
                continue;
            // Set before sending: if a handler destroys one of the pair during this very enter,
            // Destroyed finds the flag and sends the matching exit.
            found->entered = true;
        }
        Send(report.contact, report.enter);
    }
    _reports.clear();
    _inDelivery = false;
}

void ContactTracker::Destroyed(Collider& collider)
{
    const uint64_t serial = collider.State().serial;
    // Waiting reports that name this collider are settled now. Exits are sent while it can still
    // be named, and enters are cancelled, since the pair is about to be removed.
    if (_inDelivery)
        for (size_t i = _delivering + 1; i < _reports.size(); ++i) {
            Report& report = _reports[i];
            if (report.done || !Involves(report.contact.key.first, report.contact.key.second, serial))
                continue;
            report.done = true;
            if (!report.enter)
                Send(report.contact, false);
        }
    // The contacts are copied out and erased before anything is sent. A handler may destroy
    // another collider and enter this method again, which changes the contact list, and the early
    // removal keeps a pair from ending twice. Erasing leaves the rest in sorted order.
    std::vector<Contact> ended;
    for (const Contact& contact : _contacts)
        if (contact.entered && Involves(contact.key.first, contact.key.second, serial))
            ended.push_back(contact);
    std::erase_if(_contacts, [&](const Contact& c) { return Involves(c.key.first, c.key.second, serial); });
    for (const Contact& contact : ended)
        Send(contact, false);
}

void ContactTracker::Send(const Contact& contact, bool enter) const
{
    // Each side is read afresh: the first side's handlers may destroy the second.
    if (contact.first && contact.second)
        SendSide(*contact.first, contact.firstBody.Get(), *contact.second, contact.secondBody.Get(),
                 contact.key.trigger, enter);
    if (contact.first && contact.second)
        SendSide(*contact.second, contact.secondBody.Get(), *contact.first, contact.firstBody.Get(),
                 contact.key.trigger, enter);
}

} // namespace engine::physics_detail
