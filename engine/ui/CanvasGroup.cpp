#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"

#include <vector>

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
    for (CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (!group->IsActiveAndEnabled())
            continue;
        if (group->_ignoreParentGroups)
            state = GroupState{};
        state.alpha *= Clamp01(group->_alpha);
        state.interactable = state.interactable && group->_interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->_blocksRaycasts;
    }
    return state;
}

GroupState CanvasGroup::StateOf(const GameObject& object)
{
    std::vector<const GameObject*> chain;
    for (const Transform* node = &object.GetTransform(); node; node = node->Parent())
        chain.push_back(&node->GetGameObject());
    GroupState state;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        state = Apply(**it, state);
    return state;
}

} // namespace engine
