/*
 * Presents one grid entry from values pushed into it through Show, without asking the catalogue or
 * the wardrobe itself. Presses travel the other way, from the button through Press to OnChosen,
 * and the listener decides what the choice means.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <string>

namespace UI {

// One skin in the shop's grid: its name, its price or state, and a frame when chosen.
class ShopCell : public engine::Behaviour
{
public:
    enum class State
    {
        Locked,
        Affordable,
        Owned,
        Worn,
    };

    static void Reflect(engine::Fields<ShopCell>& f)
    {
        f.Field("_background", &ShopCell::_background)
            .Field("_button", &ShopCell::_button)
            .Field("_nameText", &ShopCell::_nameText)
            .Field("_priceText", &ShopCell::_priceText)
            .Field("_frame", &ShopCell::_frame);
    }

    // The cell was pressed.
    engine::Event<> OnChosen;

    void Awake() override;
    void OnDestroy() override;

    void Show(const std::string& name, int price, State state, bool chosen);
    // The state last given to Show, or Locked before the first call.
    State GetState() const { return _state; }
    // Dereferences without a check, so the button must be set before this is called.
    engine::Button& GetButton() const { return *_button; }

private:
    void Press() { OnChosen.Invoke(); }

    engine::Ref<engine::Image> _background;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Label> _nameText;
    engine::Ref<engine::Label> _priceText;
    engine::Ref<engine::Image> _frame;
    State _state = State::Locked;
};

} // namespace UI
