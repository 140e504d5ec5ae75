/*
 * Passes a pointer click on to the dropdown given to Init as a choice of the stored index, and
 * ignores it once that dropdown reads null.
 */
#include "engine/ui/DropdownItem.h"

#include "engine/ui/Dropdown.h"

namespace engine {

void DropdownItem::Reflect(Fields<DropdownItem>& fields)
{
    fields.Field("_dropdown", &DropdownItem::_dropdown).Field("_index", &DropdownItem::_index);
}

void DropdownItem::Init(Dropdown& dropdown, int index)
{
    _dropdown.Reset(&dropdown);
    _index = index;
}

void DropdownItem::HandlePointerClick(const PointerEventData&)
{
    if (Dropdown* dropdown = _dropdown.Get())
        dropdown->Choose(_index);
}

} // namespace engine
