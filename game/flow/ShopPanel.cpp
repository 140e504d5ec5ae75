/*
 * Runs the skin picker around one index, _chosen, which addresses both the catalogue and the cells
 * built from it in the same order. Awake hooks up the buttons, builds the cells and hides the
 * window. Open and Close are a pair: they suspend and resume tap-to-play, and move the character
 * onto the turntable and back. Choose, Buy and Wear each end in Refresh, which redraws the cells
 * and buttons from the wardrobe's present state.
 */
#include "game/flow/ShopPanel.h"

#include "engine/assets/PrefabLoader.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/content/PlayerSkin.h"
#include "game/flow/SkinShop.h"
#include "game/widgets/KeyboardFocus.h"

#include <algorithm>
#include <cmath>

namespace UI {

namespace {

const SkinCatalog& Catalog()
{
    return SkinCatalog::Shipped();
}

} // namespace

void ShopPanel::Awake()
{
    CanvasBasedWindow::Awake();
    _openButton->OnClick += engine::Bind(this, &ShopPanel::Open);
    _closeButton->OnClick += engine::Bind(this, &ShopPanel::Close);
    _buyButton->OnClick += engine::Bind(this, &ShopPanel::Buy);
    _wearButton->OnClick += engine::Bind(this, &ShopPanel::Wear);
    // Taken before any shake can move the label; Shake and Close both place the price relative to
    // this point.
    _priceHome = _priceText->GetComponent<engine::RectTransform>()->AnchoredPosition();
    BuildGrid();
    _focusScope.Reset(&AddFocusScope(GetGameObject()));
    // Before the first tap up, down and Enter reach the open button; left and right still start the run.
    AddFocusScope(_openButton->GetGameObject(), _openButton.Get(), false);
    Enable(false, 0.0f, 0.0f);
}

void ShopPanel::OnDestroy()
{
    if (_openButton)
        _openButton->OnClick -= engine::Bind(this, &ShopPanel::Open);
}

// Fills the grid row by row, downwards from the template's anchor. With cells of 100 by 120, index
// 7 falls in column 2, row 1, and sits at (240, -140).
void ShopPanel::BuildGrid()
{
    const std::vector<Skin>& skins = Catalog().Skins();
    for (size_t i = 0; i < skins.size(); ++i) {
        auto& cell = engine::Instantiate(*_cellTemplate, &_grid->GetTransform());
        auto* rect = cell.GetComponent<engine::RectTransform>();
        const glm::vec2 size = rect->SizeDelta();
        const auto column = static_cast<float>(i % COLUMNS);
        const auto row = static_cast<float>(i / COLUMNS);
        rect->SetAnchoredPosition({column * (size.x + CELL_GAP), -row * (size.y + CELL_GAP)});
        // The index is captured by value, because the handler runs long after the loop variable is
        // gone.
        cell.OnChosen += engine::Delegate<>([this, i] { Choose(i); });
        _cells.emplace_back(cell);
    }
}

void ShopPanel::Update()
{
    // Runs before the check on _open, since the open button has to appear and vanish while the
    // shop is closed.
    FollowPreRun();
    if (!_open)
        return;
    const auto deltaTime = static_cast<float>(engine::Time::DeltaTime());
    FitGrid();
    TurnPreview(deltaTime);
    Shake(deltaTime);
}

// A tall phone's canvas is narrower than the grid: the grid shrinks to keep a margin inside the sheet.
void ShopPanel::FitGrid()
{
    const auto* sheet = dynamic_cast<const engine::RectTransform*>(_grid->GetTransform().Parent());
    const float width = _grid->SizeDelta().x;
    if (!sheet || width <= 0.0f)
        return;
    // One gap is kept free on each side, and the grid is never enlarged. A sheet 900 wide and a
    // grid 1000 wide give (900 - 40) / 1000 = 0.86.
    const float scale = std::min(1.0f, (sheet->LocalRect().Width() - 2.0f * CELL_GAP) / width);
    _grid->GetTransform().SetLocalScale({scale, scale, 1.0f});
}

// The open button belongs to the wait before the first tap.
void ShopPanel::FollowPreRun()
{
    const bool wanted = !_open && _gameWindow->IsShown() && _gameWindow->GetActionToPlay().IsWaiting();
    // Touches the object only when the wanted state differs, not on every frame.
    if (_openButton->GetGameObject().ActiveSelf() != wanted)
        _openButton->GetGameObject().SetActive(wanted);
}

void ShopPanel::Open()
{
    // A second opening would make ShowStage save the raised pose as the one to return to.
    if (_open)
        return;
    _open = true;
    _gameWindow->GetActionToPlay().SetSuspended(true);
    const std::string worn = SkinWardrobe::Worn(Catalog()).Name;
    // The choice starts on the worn skin; if no name matches, the previous choice stays.
    for (size_t i = 0; i < Catalog().Skins().size(); ++i)
        if (Catalog().Skins()[i].Name == worn)
            _chosen = i;
    ShowStage(true);
    if (ShopCell* cell = _chosen < _cells.size() ? _cells[_chosen].Get() : nullptr)
        _focusScope->SetFirstSelected(&cell->GetButton());
    Enable(true, USE_OWN, USE_OWN);
    Infrastructure::SkinShop::Enter();
    Refresh();
}

void ShopPanel::Close()
{
    if (!_open)
        return;
    _open = false;
    // Update stops calling Shake once _open is false, so a shake cut short must be ended here or
    // the price would stay off its place.
    _shakeLeft = 0.0f;
    _priceText->GetComponent<engine::RectTransform>()->SetAnchoredPosition(_priceHome);
    ShowStage(false);
    // Choose may have dressed the character in a skin that was never bought or worn, so the worn
    // one is put back before play resumes.
    if (Gameplay::PlayerSkin* preview = Preview())
        preview->Show(SkinWardrobe::Worn(Catalog()));
    Enable(false, USE_OWN, USE_OWN);
    _gameWindow->GetActionToPlay().SetSuspended(false);
}

// Only previews the skin: nothing is bought or worn until Buy or Wear is called. An index past the
// catalogue is ignored and the old choice stays.
void ShopPanel::Choose(size_t index)
{
    if (index >= Catalog().Skins().size())
        return;
    _chosen = index;
    if (Gameplay::PlayerSkin* preview = Preview())
        preview->Show(Catalog().Skins()[index]);
    Refresh();
}

void ShopPanel::Buy()
{
    const Skin& skin = Catalog().Skins()[_chosen];
    const SkinWardrobe::BuyResult result = Infrastructure::SkinShop::Buy(skin.Name);
    // Only a lack of money starts the shake; other results show through Refresh alone.
    if (result == SkinWardrobe::BuyResult::CannotAfford)
        _shakeLeft = SHAKE_DURATION;
    Refresh();
}

void ShopPanel::Wear()
{
    SkinWardrobe::Wear(Catalog(), Catalog().Skins()[_chosen].Name);
    Refresh();
}

const std::string& ShopPanel::ChosenName() const
{
    return Catalog().Skins()[_chosen].Name;
}

void ShopPanel::Refresh()
{
    const std::string worn = SkinWardrobe::Worn(Catalog()).Name;
    const std::vector<Skin>& skins = Catalog().Skins();
    for (size_t i = 0; i < skins.size() && i < _cells.size(); ++i) {
        const Skin& skin = skins[i];
        // The order of the tests matters: the worn skin must be caught before the owned test, and
        // an owned skin before its price is compared with the balance.
        const ShopCell::State state = skin.Name == worn                             ? ShopCell::State::Worn
                                      : SkinWardrobe::IsOwned(Catalog(), skin.Name) ? ShopCell::State::Owned
                                      : SkinWardrobe::CanAfford(skin)               ? ShopCell::State::Affordable
                                                                                    : ShopCell::State::Locked;
        if (ShopCell* cell = _cells[i].Get())
            cell->Show(skin.Name, skin.Price, state, i == _chosen);
    }
    // Needs a catalogue with at least one skin: _chosen starts at 0, and Open and Choose only give
    // it indices inside the list.
    const Skin& chosen = skins[_chosen];
    const bool owned = SkinWardrobe::IsOwned(Catalog(), chosen.Name);
    _nameText->SetText(chosen.Name);
    _priceText->SetText(owned ? "" : std::to_string(chosen.Price));
    // Buy and wear exclude each other: an unowned skin offers only the purchase, an owned one only
    // the wearing.
    _buyButton->GetGameObject().SetActive(!owned);
    _wearButton->GetGameObject().SetActive(owned);
    _wearButton->SetInteractable(chosen.Name != worn);
    _wearText->SetText(chosen.Name == worn ? "WORN" : "WEAR");
    // The button's plate is white while it can be pressed and half grey when not (its image colour is the button's
    // state), so the caption takes the colour.
    _wearText->SetColor(chosen.Name == worn ? WORN_CAPTION : WEAR_CAPTION);
}

// Character and turntable turn by the same angle, so the feet do not slide on the plate. At 90
// degrees a second a frame of 0.02 s adds 1.8 degrees.
void ShopPanel::TurnPreview(float deltaTime)
{
    if (Gameplay::PlayerSkin* preview = Preview())
        preview->GetTransform().Rotate({0.0f, TURN_SPEED * deltaTime, 0.0f});
    if (engine::Transform* turntable = _stage ? _stage->GetTransform().Find("Turntable") : nullptr)
        turntable->Rotate({0.0f, TURN_SPEED * deltaTime, 0.0f});
}

// The character steps onto the turntable where it stands, and the stage's camera takes the shot; closing puts it
// back as it was and the level's own shot returns.
void ShopPanel::ShowStage(bool shown)
{
    Gameplay::PlayerSkin* preview = Preview();
    if (!preview)
        return;
    engine::Transform& model = preview->GetTransform();
    if (!shown) {
        if (_stage)
            _stage->SetActive(false);
        model.SetLocalRotation(_previewRotation);
        model.SetLocalPosition(_previewPosition);
        return;
    }
    // The pose is saved before the lift below and before TurnPreview adds any rotation, so closing
    // undoes both.
    _previewRotation = model.LocalRotation();
    _previewPosition = model.LocalPosition();
    if (!_stage && _stageTemplate)
        _stage.Reset(&engine::Instantiate(*_stageTemplate));
    if (_stage) {
        // The stage takes the character's position before the lift; done afterwards, the turntable
        // would rise with the character.
        _stage->GetTransform().SetPosition(model.Position());
        _stage->SetActive(true);
    }
    model.SetPosition(model.Position() + glm::vec3(0.0f, TURNTABLE_HEIGHT, 0.0f));
}

void ShopPanel::Shake(float deltaTime)
{
    if (_shakeLeft <= 0.0f)
        return;
    _shakeLeft = std::max(0.0f, _shakeLeft - deltaTime);
    const float fade = _shakeLeft / SHAKE_DURATION;
    // The swing shrinks with the time left. With 0.2 s of 0.4 s remaining, fade is 0.5 and the
    // offset stays within 9 units; at 0 the sine is 0 too, so the label ends exactly at home.
    const float offset = std::sin(_shakeLeft * 60.0f) * SHAKE_DISTANCE * fade;
    _priceText->GetComponent<engine::RectTransform>()->SetAnchoredPosition(_priceHome + glm::vec2(offset, 0.0f));
}

// The character standing on the loaded level.
Gameplay::PlayerSkin* ShopPanel::Preview()
{
    // Looked up on first use and again whenever the reference is empty; the result can still be
    // null, which callers check.
    if (!_preview)
        _preview = engine::FindObjectOfType<Gameplay::PlayerSkin>();
    return _preview.Get();
}

} // namespace UI
