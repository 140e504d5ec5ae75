#include "app/FrameChecks.h"

#include "app/Program.h"
#include "engine/animation/Ragdoll.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/content/SawObstacle.h"
#include "game/panels/PowerView.h"
#include "game/units/Bubble.h"
#include "game/units/EnemyRagdoll.h"
#include "game/units/EnemyUnit.h"
#include "game/widgets/ScreenRects.h"

#include <fmt/format.h>

#include <array>

namespace app {

namespace {

// Half the width of an enemy's body, as it stands.
constexpr float BODY_RADIUS = 0.35f;
// A ragdoll counts as resting below this speed (that of its own stop check).
constexpr float RESTING_SPEED = 0.1f;

struct Box
{
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool HoldsFootprint(glm::vec3 point, float radius) const
    {
        return point.x + radius > min.x && point.x - radius < max.x && point.z + radius > min.z &&
               point.z - radius < max.z && point.y < max.y;
    }
};

// The world box around the touching part of a saw.
Box SawBox(const Gameplay::SawObstacle& saw)
{
    const engine::Transform* part = saw.MovablePart();
    const engine::BoxCollider* collider = part ? part->GetGameObject().GetComponent<engine::BoxCollider>() : nullptr;
    if (!collider)
        return {};
    const glm::vec3 half = collider->Size() * 0.5f;
    Box box{glm::vec3(1e9f), glm::vec3(-1e9f)};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local = collider->Center() + glm::vec3(corner & 1 ? half.x : -half.x,
                                                               corner & 2 ? half.y : -half.y,
                                                               corner & 4 ? half.z : -half.z);
        const glm::vec3 world = part->TransformPoint(local);
        box.min = glm::min(box.min, world);
        box.max = glm::max(box.max, world);
    }
    return box;
}

bool LabelShown(const UI::PowerView& view)
{
    const auto* canvas = view.GetComponent<engine::Canvas>();
    const auto* group = view.GetComponent<engine::CanvasGroup>();
    return canvas && canvas->IsVisible() && (!group || group->Alpha() > 0.01f);
}

} // namespace

float FightReach()
{
    // The player's fight volume reaches 1.8 ahead of its origin (see the player prefab); an enemy is met with the
    // front of its body.
    return 1.8f + BODY_RADIUS;
}

void InterfaceFaults(float reach, std::vector<std::string>& faults)
{
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return;
    const engine::Rect screen = UI::ScreenBounds();
    for (const Unit::Bubble* bubble : engine::FindObjectsOfType<Unit::Bubble>()) {
        const auto* canvas = bubble->GetComponent<engine::Canvas>();
        const auto* graphic = bubble->Graphic();
        if (!canvas || !canvas->IsVisible() || !graphic || bubble->DefaultScale().x <= 0.0f ||
            graphic->LocalScale().x < 0.01f * bubble->DefaultScale().x)
            continue;
        const std::optional<engine::Rect> rect = UI::ProjectedRect(*graphic, *camera);
        if (rect && !UI::Inside(*rect, screen))
            faults.push_back(fmt::format("bubble {} leaves the screen: ({:.0f}, {:.0f}) to ({:.0f}, {:.0f})",
                                         bubble->GetGameObject().Path(), rect->min.x, rect->min.y, rect->max.x,
                                         rect->max.y));
    }

    struct Shown
    {
        const UI::PowerView* view;
        glm::vec3 unit;
        engine::Rect rect;
    };
    std::vector<Shown> labels;
    for (const UI::PowerView* view : engine::FindObjectsOfType<UI::PowerView>()) {
        const auto* rect = dynamic_cast<const engine::RectTransform*>(&view->GetTransform());
        const engine::Transform* unit = view->GetTransform().Parent();
        if (!rect || !unit || !LabelShown(*view))
            continue;
        if (const std::optional<engine::Rect> projected = UI::ProjectedRect(*rect, *camera))
            labels.push_back({view, unit->Position(), *projected});
    }
    for (size_t a = 0; a < labels.size(); ++a)
        for (size_t b = a + 1; b < labels.size(); ++b)
            if (glm::distance(labels[a].unit, labels[b].unit) > reach && UI::Overlap(labels[a].rect, labels[b].rect))
                faults.push_back(fmt::format("labels {} and {} overlap, {:.1f} apart",
                                             labels[a].view->GetGameObject().Path(),
                                             labels[b].view->GetGameObject().Path(),
                                             glm::distance(labels[a].unit, labels[b].unit)));
}

void ObstacleFaults(std::vector<std::string>& faults)
{
    std::vector<std::pair<const Gameplay::SawObstacle*, Box>> saws;
    for (const Gameplay::SawObstacle* saw : engine::FindObjectsOfType<Gameplay::SawObstacle>())
        saws.emplace_back(saw, SawBox(*saw));
    if (saws.empty())
        return;
    for (const Unit::EnemyUnit* enemy : engine::FindObjectsOfType<Unit::EnemyUnit>()) {
        if (!enemy->IsAlive())
            continue;
        for (const auto& [saw, box] : saws)
            if (box.HoldsFootprint(enemy->GetTransform().Position(), BODY_RADIUS))
                faults.push_back(fmt::format("enemy {} stands in saw {}", enemy->GetGameObject().Path(),
                                             saw->GetGameObject().Path()));
    }
    for (const Unit::EnemyRagdoll* ragdoll : engine::FindObjectsOfType<Unit::EnemyRagdoll>()) {
        const engine::Rigidbody* spine = ragdoll->Spine();
        if (!ragdoll->IsCheckingMoving() || !spine || spine->IsKinematic() ||
            glm::length(spine->Velocity()) > RESTING_SPEED)
            continue;
        for (const auto& [saw, box] : saws)
            if (box.HoldsFootprint(spine->GetTransform().Position(), 0.0f))
                faults.push_back(fmt::format("ragdoll {} rests in saw {}", ragdoll->GetGameObject().Path(),
                                             saw->GetGameObject().Path()));
    }
    // The player's rig thrown off a saw that killed it.
    for (const engine::Ragdoll* rig : engine::FindObjectsOfType<engine::Ragdoll>()) {
        const engine::Rigidbody* spine = rig->Spine();
        if (!rig->IsRagdoll() || !spine || glm::length(spine->Velocity()) > RESTING_SPEED)
            continue;
        for (const auto& [saw, box] : saws)
            if (box.HoldsFootprint(spine->GetTransform().Position(), 0.0f))
                faults.push_back(fmt::format("ragdoll {} rests in saw {}", rig->GetGameObject().Path(),
                                             saw->GetGameObject().Path()));
    }
}

SweptLevel SweepLevel(int index, const std::filesystem::path& scratch, const FrameCheck& check,
                      const std::string& assets, int64_t maxFrames)
{
    const std::filesystem::path dataDir = scratch / fmt::format("level-{}", index);
    std::filesystem::create_directories(dataDir);
    Options options;
    options.headless = true;
    options.autoplay = true;
    options.quiet = true;
    options.levels = 1;
    options.seed = 1;
    options.maxFrames = maxFrames;
    options.assetsDir = assets;
    options.dataDir = dataDir.string();
    options.logFile = (dataDir / "log.txt").string();
    SweptLevel swept;
    Session session(options);
    std::string error;
    if (!session.Start(error)) {
        swept.faults.push_back(error);
        return swept;
    }
    engine::Prefs::SetInt("CurrentLevelNumber", index);
    std::vector<std::string> faults;
    while (session.Frame(1.0 / 60.0)) {
        faults.clear();
        check(faults);
        for (const std::string& fault : faults)
            swept.faults.push_back(fmt::format("frame {}: {}", session.FramesRun(), fault));
    }
    swept.frames = session.FramesRun();
    swept.finished = !session.Failure() && session.FramesRun() < maxFrames;
    return swept;
}

} // namespace app
