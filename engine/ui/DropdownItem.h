#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Dropdown;

// One entry of an open drop-down list, or (with index -1) the screen-wide blocker that closes the list when the
// pointer clicks anywhere else. Made by Dropdown::Show.
class DropdownItem : public Behaviour, public IPointerClickHandler
{
public:
    static constexpr int BLOCKER = -1;
    static void Reflect(Fields<DropdownItem>& fields);

    void Init(Dropdown& dropdown, int index);
    int Index() const { return _index; }

    void HandlePointerClick(const PointerEventData& data) override;

private:
    Ref<Dropdown> _dropdown;
    int _index = BLOCKER;
};

} // namespace engine
