#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

// What the groups above an element allow: alpha multiplies, the switches must all be on.
struct GroupState
{
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// One alpha and two switches for a whole subtree of interface. Interactable off leaves the elements hit by the
// pointer but makes their controls ignore it; blocks raycasts off lets the pointer pass through to what lies below.
// Groups combine down the hierarchy unless a group ignores its parents.
class CanvasGroup : public Behaviour
{
public:
    static void Reflect(Fields<CanvasGroup>& fields);

    float Alpha() const { return _alpha; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

    // The combined state of the enabled groups on `object` and above it.
    static GroupState StateOf(const GameObject& object);
    // `inherited` (the state above `object`) combined with the enabled groups on `object` itself.
    static GroupState Apply(const GameObject& object, GroupState inherited);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

} // namespace engine
