#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/maker/CreativeEndCard.h"
#include "game/panels/ResourceType.h"

#include <optional>
#include <string>
#include <vector>

namespace Brackenfly::Scripts::Creatives {

// The maker's tool for recording advertising videos from the game itself. It sits switched off on the boot scene
// and nothing in the game calls it; switched on, the number keys pick time-scale presets, one key grants an
// amount of a resource, one hides or shows the whole interface and one ends the video on its end card (the game
// stands still under it and the sound fades out), and a key list shows on the window (never in a screenshot or a
// video). A finale's own time scale wins while it lasts; the chosen preset comes back after.
class CreativeRecorder : public engine::Behaviour
{
public:
    // Presets past this many have no number key.
    static constexpr size_t MAX_PRESETS = 9;

    static void Reflect(engine::Fields<CreativeRecorder>& f)
    {
        f.Field("_timeScalePresets", &CreativeRecorder::_timeScalePresets)
            .Field("_grantResource", &CreativeRecorder::_grantResource)
            .Field("_grantAmount", &CreativeRecorder::_grantAmount)
            .Field("_grantKey", &CreativeRecorder::_grantKey)
            .Field("_hideInterfaceKey", &CreativeRecorder::_hideInterfaceKey)
            .Field("_endCardKey", &CreativeRecorder::_endCardKey)
            .Field("_endCardTitle", &CreativeRecorder::_endCardTitle)
            .Field("_endCardAction", &CreativeRecorder::_endCardAction)
            .Field("_endCardIcon", &CreativeRecorder::_endCardIcon)
            .Field("_endCardFadeSeconds", &CreativeRecorder::_endCardFadeSeconds);
    }

    // Switches on the tool of the loaded scenes, which ships switched off (--creative-recorder); false when no
    // scene holds one.
    static bool SwitchOn();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The preset on number key `index + 1`; out-of-range indices do nothing.
    void SelectPreset(size_t index);
    void Grant();
    // Hiding before the game scene's interface exists hides it as soon as it does.
    void ToggleInterface();
    // Shows the end card once; the game's time stands still from then on and the sound fades out over
    // _endCardFadeSeconds of real time.
    void ShowEndCard();
    bool EndCardShown() const { return static_cast<bool>(_endCard); }

    // What the key list on the window says.
    std::vector<std::string> KeyLines() const;
    bool InterfaceHidden() const { return _interfaceHidden; }

private:
    // The presets that can be used: the first MAX_PRESETS, each above zero.
    std::vector<double> UsablePresets() const;
    // Puts the chosen preset back when no finale is holding the time scale.
    void FollowTimeScale();
    void ApplyChosen();
    void SetInterfaceActive(bool active);
    void HoldEndCard();

    // Game seconds per real second on the number keys 1, 2, 3, ...
    std::vector<float> _timeScalePresets{0.25f, 0.5f, 1.0f, 1.5f, 2.0f};
    Enums::ResourceType _grantResource = Enums::ResourceType::Money;
    int _grantAmount = 1000;
    // A number key or a letter; anything else leaves the action without a key.
    std::string _grantKey = "M";
    std::string _hideInterfaceKey = "H";
    std::string _endCardKey = "E";
    std::string _endCardTitle = "Tobble Rush";
    std::string _endCardAction = "PLAY NOW";
    // A PNG under assets/ui/.
    std::string _endCardIcon = "creatives/icon.png";
    float _endCardFadeSeconds = 1.0f;

    // The preset picked last, once one is picked: the tool leaves time alone until then.
    std::optional<double> _chosen;
    // The time scale the tool set last.
    std::optional<double> _applied;
    bool _interfaceHidden = false;
    // A hide asked before there was an interface to hide.
    bool _hidePending = false;
    engine::Ref<engine::GameObject> _endCard;
    double _endCardSeconds = 0.0;
};

} // namespace Brackenfly::Scripts::Creatives
