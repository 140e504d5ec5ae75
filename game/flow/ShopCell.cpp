/*
 * Turns a state, a price and a chosen flag into texts and colours, and forwards button presses for
 * as long as the component lives.
 */
#include "game/flow/ShopCell.h"

namespace UI {

namespace {

engine::Color BackgroundOf(ShopCell::State state)
{
    switch (state) {
    case ShopCell::State::Locked:
        return {0.55f, 0.57f, 0.62f, 1.0f};
    case ShopCell::State::Affordable:
        return {1.0f, 1.0f, 1.0f, 1.0f};
    case ShopCell::State::Owned:
        return {0.62f, 0.88f, 0.66f, 1.0f};
    case ShopCell::State::Worn:
        return {0.45f, 0.8f, 0.98f, 1.0f};
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return engine::Color::White();
}

} // namespace

void ShopCell::Awake()
{
    _button->OnClick += engine::Bind(this, &ShopCell::Press);
}

void ShopCell::OnDestroy()
{
    if (_button)
        _button->OnClick -= engine::Bind(this, &ShopCell::Press);
}

void ShopCell::Show(const std::string& name, int price, State state, bool chosen)
{
    _state = state;
    _nameText->SetText(name);
    // Locked and Affordable both show the number; only the background tells them apart.
    _priceText->SetText(state == State::Worn    ? "WORN"
                        : state == State::Owned ? "OWNED"
                                                : std::to_string(price));
    _background->SetColor(BackgroundOf(state));
    // Alpha 0 hides the frame while its object stays active.
    _frame->SetColor({1.0f, 0.85f, 0.2f, chosen ? 1.0f : 0.0f});
}

} // namespace UI
