#include "app/Autoplay.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/content/TapBar.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManagerController.h"
#include "game/flow/SceneUI.h"
#include "game/flow/SkinShop.h"
#include "game/maker/MyPoliciesManager.h"
#include "game/maker/RateUsManager.h"
#include "game/units/EnemyUnit.h"
#include "game/units/PlayerUnit.h"
#include "game/units/Power.h"
#include "game/widgets/ActionToPlay.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace app {

namespace {

// The centre of the first interactable button of a window.
std::optional<glm::vec2> ButtonUnder(const engine::Component& window)
{
    for (engine::Button* button : window.GetComponentsInChildren<engine::Button>()) {
        if (!button->IsInteractable())
            continue;
        auto* rect = dynamic_cast<engine::RectTransform*>(&button->GetTransform());
        if (!rect)
            continue;
        if (std::optional<engine::Rect> screen = rect->ScreenRect())
            return screen->Center();
    }
    return std::nullopt;
}

// A window is shown while its canvas is on.
bool WindowShown(const engine::Component& window)
{
    const auto* canvas = window.GetComponent<engine::Canvas>();
    return canvas && canvas->IsActiveAndEnabled();
}

// The centre of an active component's rectangle on screen.
std::optional<glm::vec2> CentreOf(const engine::Component& component)
{
    auto* rect = dynamic_cast<engine::RectTransform*>(&component.GetTransform());
    if (!component.IsActiveAndEnabled() || !rect)
        return std::nullopt;
    if (std::optional<engine::Rect> screen = rect->ScreenRect())
        return screen->Center();
    return std::nullopt;
}

// ... of a button while it takes presses.
std::optional<glm::vec2> CentreOf(const UI::MyButton& button)
{
    return button.Interactable() ? CentreOf(static_cast<const engine::Component&>(button)) : std::nullopt;
}

} // namespace

// The objects the bot presses on live as long as the game and are looked up once. The scene interface is needed
// to play, so it is looked for each frame until it is there; the pop-up managers, which a scene may lack, at most
// once a press interval, so a scene without them costs no walk a frame.
void Autoplay::FindSights()
{
    if (!_sceneUi)
        _sceneUi = engine::FindObjectOfType<UI::SceneUI>();
    if ((_policies && _rateUs) || engine::Time::FrameCount() < _nextSightSearch)
        return;
    _nextSightSearch = engine::Time::FrameCount() + PRESS_INTERVAL;
    if (!_policies)
        _policies = engine::FindObjectOfType<Brackenfly::Scripts::PolicesPopUp::MyPoliciesManager>();
    if (!_rateUs)
        _rateUs = engine::FindObjectOfType<Brackenfly::Scripts::RateUsPopUp::RateUsManager>();
}

// The maker's pop-ups sit above the game: accept the policies notice, close the rate-us prompt.
std::optional<glm::vec2> Autoplay::PopUpTarget() const
{
    if (_policies)
        if (auto* notice = _policies->CurrentPopUp())
            if (std::optional<glm::vec2> accept = CentreOf(notice->AcceptButton()))
                return accept;
    if (_rateUs)
        if (auto* prompt = _rateUs->CurrentPopUp())
            if (std::optional<glm::vec2> close = CentreOf(prompt->CloseButton()))
                return close;
    return std::nullopt;
}

std::optional<glm::vec2> Autoplay::ChooseTarget()
{
    FindSights();
    if (std::optional<glm::vec2> popUp = PopUpTarget())
        return popUp;
    if (!_sceneUi)
        return std::nullopt;
    const engine::Component* windows[] = {&_sceneUi->GetVictoryWindow(), &_sceneUi->GetLosingWindow()};
    for (const engine::Component* window : windows)
        if (WindowShown(*window))
            return ButtonUnder(*window);
    if (!_level || _level->LevelStarted())
        return std::nullopt;
    if (_buySkin && _shoppedLevel.Get() != _level.Get()) {
        _shoppedLevel = _level;
        if (std::optional<std::string> bought = Infrastructure::SkinShop::BuyAndWearFirstAffordable())
            engine::Log::Info("Autoplay: bought and wears the skin \"{}\"", *bought);
    }
    return CentreOf(_sceneUi->GetGameWindow().GetActionToPlay());
}

// The level on screen; the controller is looked up once, the level read from it each frame.
Infrastructure::Level* Autoplay::CurrentLevel()
{
    if (!_controller)
        _controller = engine::FindObjectOfType<Infrastructure::LevelManagerController>();
    if (!_controller || !_controller->Current())
        return nullptr;
    Infrastructure::Level* level = _controller->Current()->CurrentLevel();
    if (level != _level.Get()) {
        _level = level;
        _player = level ? level->Player() : nullptr;
        _run.reset();
        _tapBars.clear();
        _nextEnemy = 0;
    }
    return _level.Get();
}

// Plans once per level, when the run starts, and keeps the references it will follow.
void Autoplay::BeginRun(Infrastructure::Level& level)
{
    LevelRun run;
    run.track = SurveyTrack(level);
    run.plan = _steering ? LanePlanner::Plan(run.track) : LanePlanner::Straight(run.track);
    if (_traits && _steering)
        run.plan = PlanWithSlips(run.track, run.plan, *_traits, _random);
    run.startTime = engine::Time::CurrentTime();
    // The bot's own record stays out of the frames of play it measures.
    run.powerAtEnemies.reserve(run.track.enemies.size());
    _run = std::move(run);
    for (Gameplay::TapBar* bar : engine::FindObjectsOfType<Gameplay::TapBar>())
        _tapBars.emplace_back(bar);
    if (!_tapBars.empty() && _run->track.finisherKind != "plain")
        _run->track.contest =
            TrackSurvey::Contest{_tapBars[0]->DefaultBarRatio(), _tapBars[0]->TapValue(), _tapBars[0]->LoweringSpeed()};
    WatchFights(level);
    // The level outlives neither this system nor its own run record.
    level.OnLevelCompleted += engine::Delegate<>([this] { Finish(true); });
    level.OnLevelLosing += engine::Delegate<>([this] { Finish(false); });
    for (const engine::Ref<Gameplay::TapBar>& bar : _tapBars)
        bar->OnTappingSuccessfulEvent += engine::Delegate<>([this] {
            if (_run)
                _run->contestWon = true;
        });
}

// An enemy that fights the player either dies or wins; one the player keeps clear of does neither.
void Autoplay::WatchFights(Infrastructure::Level& level)
{
    const std::vector<TrackSurvey::Enemy>& enemies = _run->track.enemies;
    _run->fought.assign(enemies.size(), false);
    Infrastructure::Level* watched = &level;
    for (Unit::EnemyUnit* unit : level.GetGameObject().GetComponentsInChildren<Unit::EnemyUnit>()) {
        const glm::vec3 at = unit->GetTransform().Position();
        const auto found = std::find_if(enemies.begin(), enemies.end(), [&](const TrackSurvey::Enemy& enemy) {
            return enemy.x == at.x && enemy.z == at.z;
        });
        if (found == enemies.end())
            continue;
        const size_t index = static_cast<size_t>(found - enemies.begin());
        auto mark = [this, watched, index] {
            if (_run && _level.Get() == watched && index < _run->fought.size())
                _run->fought[index] = true;
        };
        unit->OnDieEvent += engine::Delegate<>(mark);
        unit->OnWinEvent += engine::Delegate<>(mark);
    }
}

void Autoplay::Finish(bool won)
{
    if (!_run || _run->won)
        return;
    _run->won = won;
    _run->seconds = engine::Time::CurrentTime() - _run->startTime;
}

bool Autoplay::PlayLevel()
{
    Infrastructure::Level* level = CurrentLevel();
    if (!level || !level->LevelStarted() || !_player)
        return false;
    if (!_run) {
        BeginRun(*level);
        // The press that started the run is not a drag.
        if (_down) {
            Release();
            return true;
        }
    }
    Unit::PlayerUnit& player = *_player;
    Record(player);
    for (const engine::Ref<Gameplay::TapBar>& bar : _tapBars)
        if (bar && bar->IsStartTapping()) {
            Tap();
            return true;
        }
    if (player.IsRunning() && !player.IsDied()) {
        Steer(player);
        return true;
    }
    if (!_down)
        return false;
    Release();
    return true;
}

void Autoplay::Record(Unit::PlayerUnit& player)
{
    const float power = player.PowerHandler() ? player.PowerHandler()->CurrentPowerValue() : 0.0f;
    const float z = player.GetTransform().Position().z;
    _run->playerDied = _run->playerDied || player.IsDied();
    const std::vector<TrackSurvey::Enemy>& enemies = _run->track.enemies;
    while (_nextEnemy < enemies.size() && !player.IsDied() &&
           z >= enemies[_nextEnemy].minZ - _run->track.playerRadius) {
        _run->powerAtEnemies.push_back(power);
        ++_nextEnemy;
    }
    if (!_run->finishPower && !player.IsRunning() && !player.IsDied())
        _run->finishPower = power;
}

// Follows the plan a little ahead of the player: the drag of this frame moves it from the next physics step on.
void Autoplay::Steer(Unit::PlayerUnit& player)
{
    const float width = static_cast<float>(engine::Screen::Width());
    const glm::vec2 grip(width * 0.5f, static_cast<float>(engine::Screen::Height()) * 0.25f);
    if (!_down) {
        Press(grip);
        return;
    }
    if (!_steering)
        return;
    const glm::vec3 position = player.GetTransform().Position();
    const float speed = player.BaseUnitData().Speed;
    float lead = speed * 2.0f / 60.0f;
    float wobble = 0.0f;
    if (_traits) {
        // A person sees the path late: it follows where the plan was a reaction time ago.
        lead -= static_cast<float>(_traits->reactionSeconds) * speed;
        wobble = Wobble();
    }
    const float error = PlannedX(_run->plan, _run->track, position.z + lead) + wobble - position.x;
    const Unit::PlayerUnitData& data = player.PlayerUnitData();
    const float response = std::clamp(static_cast<float>(engine::Time::FixedDeltaTime()) * data.SideSpeed, 0.0f, 1.0f) *
                           data.SwipeSensitivity;
    if (response <= 0.0f || width <= 0.0f)
        return;
    const float pixels = std::clamp(error, -MAX_STEP, MAX_STEP) * width / response;
    const float x = _pressed.x + pixels;
    // A finger that reaches the screen's edge lifts and takes hold again in the middle.
    if (x < width * 0.05f || x > width * 0.95f) {
        Release();
        return;
    }
    _pressed.x = x;
    engine::Input::QueuePointer(engine::PointerPhase::Move, _pressed);
}

void Autoplay::SetPlayer(const PlayerTraits& traits)
{
    _traits = traits;
    _random.seed(traits.seed);
    _wobble = 0.0f;
}

// A slow random wander around the path, with the player's deviation once settled.
float Autoplay::Wobble()
{
    const double keep = std::exp(-engine::Time::FixedDeltaTime() / PlayerTraits::NOISE_TIME);
    const float fresh = static_cast<float>(std::sqrt(1.0 - keep * keep)) * _traits->lateralNoise;
    _wobble = static_cast<float>(keep) * _wobble + fresh * std::normal_distribution<float>(0.0f, 1.0f)(_random);
    return _wobble;
}

void Autoplay::Tap()
{
    if (_down) {
        Release();
        return;
    }
    const int64_t frame = engine::Time::FrameCount();
    if (_traits) {
        if (static_cast<double>(frame) < _nextTapFrame)
            return;
        const double interval = 60.0 / _traits->tapsPerSecond;
        // The first tap of a contest starts the count afresh.
        if (_nextTapFrame + interval < static_cast<double>(frame))
            _nextTapFrame = static_cast<double>(frame);
        _nextTapFrame += interval;
    } else if (frame - _lastPress < TAP_INTERVAL) {
        return;
    }
    Press(glm::vec2(static_cast<float>(engine::Screen::Width()) * 0.5f,
                    static_cast<float>(engine::Screen::Height()) * 0.25f));
    ++_run->taps;
}

void Autoplay::Press(glm::vec2 at)
{
    _pressed = at;
    engine::Input::QueuePointer(engine::PointerPhase::Down, _pressed);
    _down = true;
    _lastPress = engine::Time::FrameCount();
}

void Autoplay::Release()
{
    engine::Input::QueuePointer(engine::PointerPhase::Up, _pressed);
    _down = false;
}

void Autoplay::OnFrameBegin()
{
    if (PlayLevel())
        return;
    if (_down) {
        Release();
        return;
    }
    if (engine::Time::FrameCount() - _lastPress < PRESS_INTERVAL)
        return;
    if (std::optional<glm::vec2> target = ChooseTarget())
        Press(*target);
}

} // namespace app
