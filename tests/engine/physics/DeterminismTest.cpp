/*
 * Runs one crowded physics scene twice in the same process and requires both runs to agree bit for
 * bit. Simulate builds the scene inside a fresh context, advances it 150 fixed steps and calls
 * Record after each one, so a difference is kept even if the poses later converge. Contact lines
 * reach the same RunTrace through the static ContactJournal::lines pointer, which has to be set
 * before stepping and cleared before the trace is handed back.
 */
#include "PhysicsTestScene.h"

#include <bit>
#include <cstring>
#include <memory>

using namespace physics_test;

namespace {

// The bits of every body's position and rotation after every step, plus the contact journal.
struct RunTrace
{
    // Seven words per object per step: 12 crates, 4 links and the paddle give 17 * 7 * 150 = 17850
    // entries. Comparing bits tells 0.0 from -0.0, which a float comparison would treat as equal.
    std::vector<uint32_t> bits;
    Lines contacts;
};

class DeterminismTest : public ::testing::Test
{
protected:
    static void Record(RunTrace& run, const std::vector<GameObject*>& objects)
    {
        for (GameObject* object : objects) {
            const glm::vec3 p = object->GetTransform().Position();
            const glm::quat q = object->GetTransform().Rotation();
            for (float value : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
                run.bits.push_back(std::bit_cast<uint32_t>(value));
        }
    }

    // A pile of crates, a ragdoll-like chain, a sweeping kinematic paddle and a few trigger zones.
    static RunTrace Simulate()
    {
        RunTrace run;
        // The journal writes straight into this local trace, so the pointer must not outlive the
        // function. The inner scope ends first, so a callback raised while the context is torn
        // down still has a live target.
        ContactJournal::lines = &run.contacts;
        {
            testing_support::SceneTestContext context;
            std::vector<GameObject*> objects;
            auto make = [&](const std::string& name, glm::vec3 position, Transform* parent = nullptr) -> GameObject& {
                GameObject& object = GameObject::Create(name, parent);
                object.GetTransform().SetPosition(position);
                object.AddComponent<ContactJournal>();
                return object;
            };
            GameObject& ground = make("Ground", {0, -0.5f, 0});
            ground.AddComponent<BoxCollider>().SetSize({40, 1, 40});
            // Position and mass both depend on i, so the crates land off-centre on one another.
            // Crate 4 starts at (0.3, 5.0, 0) with mass 2.
            for (int i = 0; i < 12; ++i) {
                GameObject& crate = make("Crate" + std::to_string(i),
                                         {0.3f * static_cast<float>(i % 3), 0.6f + 1.1f * static_cast<float>(i),
                                          0.2f * static_cast<float>(i % 2)});
                crate.AddComponent<BoxCollider>();
                crate.AddComponent<Rigidbody>().SetMass(1.0f + 0.25f * static_cast<float>(i));
                objects.push_back(&crate);
            }
            Rigidbody* previous = nullptr;
            for (int i = 0; i < 4; ++i) {
                GameObject& link = make("Link" + std::to_string(i), {3, 4.0f - 0.5f * static_cast<float>(i), 0});
                link.AddComponent<SphereCollider>().SetRadius(0.2f);
                Rigidbody& body = link.AddComponent<Rigidbody>();
                if (previous) {
                    auto& joint = link.AddComponent<CharacterJoint>();
                    joint.SetConnectedBody(previous);
                    // The anchor lies halfway to the link above, as neighbouring centres are 0.5
                    // apart.
                    joint.SetAnchor({0, 0.25f, 0});
                }
                if (i == 0)
                    body.AddForce({0, 0, 40}, ForceMode::Impulse);
                previous = &body;
                objects.push_back(&link);
            }
            GameObject& paddle = make("Paddle", {-3, 0.5f, 0});
            paddle.AddComponent<BoxCollider>().SetSize({0.5f, 1, 4});
            Rigidbody& paddleBody = paddle.AddComponent<Rigidbody>();
            paddleBody.SetIsKinematic(true);
            objects.push_back(&paddle);
            for (int i = 0; i < 3; ++i) {
                GameObject& zone = make("Zone" + std::to_string(i), {-2.0f + 2.0f * static_cast<float>(i), 1, 0});
                auto& box = zone.AddComponent<BoxCollider>();
                box.SetSize({1, 2, 6});
                box.SetIsTrigger(true);
            }
            for (int step = 0; step < 150; ++step) {
                // The target is set before the step that consumes it. It runs from x = -3 at step
                // 0 to 2.96 at step 149, crossing the crates and the zones.
                paddleBody.MovePosition({-3.0f + 0.04f * static_cast<float>(step), 0.5f, 0});
                context.FixedStep();
                Record(run, objects);
            }
        }
        ContactJournal::lines = nullptr;
        return run;
    }
};

TEST_F(DeterminismTest, TheSameSceneAndInputsGiveBitIdenticalPoses)
{
    // A block allocated between the runs moves every later heap address of the second run.
    const RunTrace first = Simulate();
    // Must stay alive until the second run ends; freed earlier, its space could be reused and the
    // addresses might match again.
    auto shift = std::make_unique<char[]>(4096);
    std::memset(shift.get(), 1, 4096);
    const RunTrace second = Simulate();
    ASSERT_EQ(first.bits.size(), second.bits.size());
    EXPECT_TRUE(first.bits == second.bits);
    EXPECT_EQ(first.contacts, second.contacts);
    // Two empty journals would also compare equal.
    EXPECT_GT(first.contacts.size(), 20u) << "the scene is busy enough to mean something";
}

} // namespace
