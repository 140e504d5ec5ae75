#pragma once

#include "engine/core/Reflection.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameWindow.h"
#include "game/flow/ShopCell.h"
#include "game/widgets/CanvasBasedWindow.h"
#include "game/widgets/MyButton.h"

#include <string>
#include <vector>

namespace Gameplay {
class PlayerSkin;
}

namespace UI {

// The skins shop: an opaque sheet over the upper screen, opened from the game window before the first tap. The grid
// shows each skin locked, affordable, owned or worn; below the sheet the character turns in the chosen skin on a
// turntable, filmed close by the stage's own camera; the game window's money counter shows the balance.
// Tap-to-play waits while it is open.
class ShopPanel : public CanvasBasedWindow
{
public:
    static constexpr int COLUMNS = 5;
    static constexpr float CELL_GAP = 20.0f;
    // Preview turn, degrees a second.
    static constexpr float TURN_SPEED = 90.0f;
    static constexpr float SHAKE_DURATION = 0.4f;
    static constexpr float SHAKE_DISTANCE = 18.0f;
    // WEAR in the wear button's blue on its white plate; WORN in white on its grey one.
    static constexpr engine::Color WEAR_CAPTION{0.3f, 0.55f, 0.95f, 1.0f};
    static constexpr engine::Color WORN_CAPTION{1.0f, 1.0f, 1.0f, 1.0f};
    // The character stands this much higher while on the turntable (its top).
    static constexpr float TURNTABLE_HEIGHT = 0.2f;

    static void Reflect(engine::Fields<ShopPanel>& f)
    {
        f.Base<CanvasBasedWindow>()
            .Field("_gameWindow", &ShopPanel::_gameWindow)
            .Field("_openButton", &ShopPanel::_openButton)
            .Field("_grid", &ShopPanel::_grid)
            .Field("_cellTemplate", &ShopPanel::_cellTemplate)
            .Field("_stageTemplate", &ShopPanel::_stageTemplate)
            .Field("_nameText", &ShopPanel::_nameText)
            .Field("_priceText", &ShopPanel::_priceText)
            .Field("_buyButton", &ShopPanel::_buyButton)
            .Field("_wearButton", &ShopPanel::_wearButton)
            .Field("_wearText", &ShopPanel::_wearText)
            .Field("_closeButton", &ShopPanel::_closeButton);
    }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Open();
    void Close();
    bool IsOpen() const { return _open; }
    void Choose(size_t index);
    void Buy();
    void Wear();

    const std::string& ChosenName() const;
    const std::vector<engine::Ref<ShopCell>>& Cells() const { return _cells; }
    // Seconds of price shake left.
    float ShakeLeft() const { return _shakeLeft; }
    // The turntable and its camera, while the shop is open.
    engine::GameObject* Stage() const { return _stage.Get(); }

private:
    void BuildGrid();
    void Refresh();
    void FollowPreRun();
    void FitGrid();
    void TurnPreview(float deltaTime);
    void ShowStage(bool shown);
    void Shake(float deltaTime);
    Gameplay::PlayerSkin* Preview();

    engine::Ref<GameWindow> _gameWindow;
    engine::Ref<MyButton> _openButton;
    engine::Ref<engine::RectTransform> _grid;
    engine::Ref<ShopCell> _cellTemplate;
    engine::Ref<engine::GameObject> _stageTemplate;
    engine::Ref<engine::Label> _nameText;
    engine::Ref<engine::Label> _priceText;
    engine::Ref<MyButton> _buyButton;
    engine::Ref<MyButton> _wearButton;
    engine::Ref<engine::Label> _wearText;
    engine::Ref<MyButton> _closeButton;

    engine::Ref<engine::FocusScope> _focusScope;
    std::vector<engine::Ref<ShopCell>> _cells;
    size_t _chosen = 0;
    bool _open = false;
    float _shakeLeft = 0.0f;
    glm::vec2 _priceHome{0.0f};
    engine::Ref<Gameplay::PlayerSkin> _preview;
    glm::quat _previewRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _previewPosition{0.0f};
    // Made on the first opening in each level (a level's load takes it away with the level).
    engine::Ref<engine::GameObject> _stage;
};

} // namespace UI
