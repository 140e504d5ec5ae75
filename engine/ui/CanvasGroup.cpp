/*
 * Folds the groups above an element into one GroupState, from the root down. StateOf climbs by
 * recursion and runs Apply on the way back; CanvasSystem calls Apply directly while descending,
 * which saves climbing again for each object.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"

namespace engine {

void CanvasGroup::Reflect(Fields<CanvasGroup>& fields)
{
    fields.Field("_alpha", &CanvasGroup::_alpha)
        .Field("_interactable", &CanvasGroup::_interactable)
        .Field("_blocksRaycasts", &CanvasGroup::_blocksRaycasts)
        .Field("_ignoreParentGroups", &CanvasGroup::_ignoreParentGroups);
}

void CanvasGroup::SetAlpha(float alpha)
{
    _alpha = Clamp01(alpha);
}

GroupState CanvasGroup::Apply(const GameObject& object, GroupState inherited)
{
    GroupState state = inherited;
    object.ForEachComponent<CanvasGroup>([&](const CanvasGroup& group) {
        if (!group.IsActiveAndEnabled())
            return;
        // Discards everything gathered so far, including earlier groups on this same object. With
        // 0.5 inherited and 0.8 here, the result is 0.8, not 0.4.
        if (group._ignoreParentGroups)
            state = GroupState{};
        state.alpha *= Clamp01(group._alpha);
        state.interactable = state.interactable && group._interactable;
        state.blocksRaycasts = state.blocksRaycasts && group._blocksRaycasts;
    });
    return state;
}

GroupState CanvasGroup::StateOf(const GameObject& object)
{
    // The root's groups apply first; recursion keeps the walk off the heap.
    const Transform* parent = object.GetTransform().Parent();
    return Apply(object, parent ? StateOf(parent->GetGameObject()) : GroupState{});
}

} // namespace engine
