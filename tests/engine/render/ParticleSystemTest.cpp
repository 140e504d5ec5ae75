/*
 * Runs particle systems in a stepped scene and checks when bursts fire, how long a system counts
 * as playing, and what its stop action does to its object. Most tests build a system with
 * MakeBurst, advance the fixture's context by frames or seconds, and then look at the particle
 * count and the object's active state. The remaining checks cover repeatable seeds and palette
 * colours.
 */
#include "support/SceneTestContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using engine::GameObject;
using engine::ParticleBurst;
using engine::ParticleStopAction;
using engine::ParticleSystem;

class ParticleSystemTest : public ::testing::Test
{
protected:
    testing_support::SceneTestContext context;

    // A one-shot burst of `count` particles living `lifetime` seconds, set up before it first plays.
    static ParticleSystem& MakeBurst(const std::string& name, ParticleStopAction action, float lifetime = 0.5f,
                                     int count = 5, engine::Transform* parent = nullptr)
    {
        GameObject& object = GameObject::Create(name, parent);
        // The object stays inactive while the setters run. Switching it on at the end starts
        // playback, so the burst at time zero already uses these values.
        object.SetActive(false);
        ParticleSystem& system = object.AddComponent<ParticleSystem>();
        system.SetDuration(0.1f);
        system.SetLooping(false);
        // With no continuous emission the burst is the only source of particles, which makes exact
        // counts possible.
        system.SetRate(0.0f);
        // Equal minimum and maximum give all particles the same lifetime, so a burst dies
        // together.
        system.SetLifetime(lifetime, lifetime);
        system.SetBursts({ParticleBurst{0.0f, count}});
        system.SetStopAction(action);
        object.SetActive(true);
        return system;
    }
};

TEST_F(ParticleSystemTest, ABurstWithStopActionDisableSwitchesItsObjectOffWhenItsLastParticleDies)
{
    ParticleSystem& burst = MakeBurst("Burst", ParticleStopAction::Disable, 0.5f);
    context.Frame();
    EXPECT_EQ(burst.ParticleCount(), 5);
    EXPECT_TRUE(burst.IsPlaying());

    // This stays just short of the 0.5 second lifetime but well past the 0.1 second duration, so
    // the object is being kept on by its living particles. The next 0.1 seconds carry it over the
    // lifetime.
    context.RunSeconds(0.45);
    EXPECT_TRUE(burst.GetGameObject().ActiveSelf());
    EXPECT_EQ(burst.ParticleCount(), 5);

    context.RunSeconds(0.1);
    EXPECT_FALSE(burst.GetGameObject().ActiveSelf());
    EXPECT_FALSE(burst.IsPlaying());
}

TEST_F(ParticleSystemTest, StopActionsTable)
{
    ParticleSystem& none = MakeBurst("None", ParticleStopAction::None);
    ParticleSystem& disable = MakeBurst("Disable", ParticleStopAction::Disable);
    ParticleSystem& destroy = MakeBurst("Destroy", ParticleStopAction::Destroy);
    // The plain reference must not be used once the object is destroyed, so a Ref is taken
    // beforehand; it tests false when its object is gone.
    engine::Ref<GameObject> destroyed(destroy.GetGameObject());
    context.RunSeconds(1.0);

    EXPECT_TRUE(none.GetGameObject().ActiveSelf());
    EXPECT_FALSE(none.IsPlaying());
    EXPECT_EQ(none.ParticleCount(), 0);
    EXPECT_FALSE(disable.GetGameObject().ActiveSelf());
    EXPECT_FALSE(destroyed);
}

TEST_F(ParticleSystemTest, AStoppedLoopingSystemDisablesOnlyAfterItsParticlesHaveDied)
{
    // A burst of 0 leaves the rate as the only source. At 30 particles a second living 0.3
    // seconds, about 9 are alive at a time.
    ParticleSystem& aura = MakeBurst("Aura", ParticleStopAction::Disable, 0.3f, 0);
    aura.SetLooping(true);
    aura.SetRate(30.0f);
    context.RunSeconds(2.0);
    EXPECT_TRUE(aura.GetGameObject().ActiveSelf());
    EXPECT_GT(aura.ParticleCount(), 0);

    aura.Stop();
    EXPECT_FALSE(aura.IsPlaying());
    // Nothing is emitted after Stop, so from here the count can only stay or fall.
    const int left = aura.ParticleCount();
    context.Frame();
    EXPECT_TRUE(aura.GetGameObject().ActiveSelf());
    EXPECT_LE(aura.ParticleCount(), left);

    // Longer than the 0.3 second lifetime, so even the youngest particle has died by the end.
    context.RunSeconds(0.35);
    EXPECT_FALSE(aura.GetGameObject().ActiveSelf());
}

TEST_F(ParticleSystemTest, AStoppedSystemPlaysAgainFromTheStartOfItsCycle)
{
    ParticleSystem& aura = MakeBurst("Aura", ParticleStopAction::None, 2.0f, 7);
    aura.SetLooping(true);
    // The cycle is far longer than the few frames run here, so looping cannot fire the burst a
    // second time; only a restart could.
    aura.SetDuration(10.0f);
    context.Frame();
    ASSERT_EQ(aura.ParticleCount(), 7);

    // A restart here would fire the burst again while the first particles still live, giving 14
    // instead of 7.
    aura.Play();
    context.Frame();
    EXPECT_EQ(aura.ParticleCount(), 7) << "Play on a playing system restarted it";

    // This form of Stop must also remove the living particles: they last 2 seconds, so otherwise
    // the new burst would bring the count to 14.
    aura.Stop(true, true);
    aura.Play();
    context.Frame();
    EXPECT_EQ(aura.ParticleCount(), 7) << "the burst at the cycle's start did not fire again";
}

TEST_F(ParticleSystemTest, APooledEffectSwitchedOnAgainPlaysAndSwitchesItselfOffAgain)
{
    ParticleSystem& effect = MakeBurst("CollectEffect", ParticleStopAction::Disable, 0.2f);
    context.RunSeconds(0.5);
    ASSERT_FALSE(effect.GetGameObject().ActiveSelf());

    effect.GetGameObject().SetActive(true);
    context.Frame();
    EXPECT_EQ(effect.ParticleCount(), 5);
    context.RunSeconds(0.5);
    EXPECT_FALSE(effect.GetGameObject().ActiveSelf());
}

TEST_F(ParticleSystemTest, AParentWaitsForItsChildSystemsBeforeItsStopAction)
{
    ParticleSystem& parent = MakeBurst("Hit", ParticleStopAction::Disable, 0.2f);
    // The parent is switched off while the child is added, so that both systems start from the
    // same activation.
    parent.GetGameObject().SetActive(false);
    MakeBurst("Sparks", ParticleStopAction::None, 0.6f, 5, &parent.GetTransform());
    parent.GetGameObject().SetActive(true);

    // After 0.4 seconds the parent's own particles, living 0.2, are gone but the child's, living
    // 0.6, are not. The further 0.3 seconds outlast both.
    context.RunSeconds(0.4);
    EXPECT_TRUE(parent.GetGameObject().ActiveSelf());
    context.RunSeconds(0.3);
    EXPECT_FALSE(parent.GetGameObject().ActiveSelf());
}

// Each run makes its own runtime, so this test has no fixture.
TEST(ParticleSystemSeedTest, TheSameSeedGivesTheSameParticles)
{
    auto positions = [&](uint32_t seed) {
        testing_support::SceneTestContext run;
        GameObject& object = GameObject::Create("Sparks");
        object.SetActive(false);
        ParticleSystem& system = object.AddComponent<ParticleSystem>();
        engine::ReadContext read("test.json");
        // The fields are set by their serialized names while the object is still inactive, so the
        // seed is in place before the first particle is emitted.
        engine::ComponentRegistry::Instance().Of(system)->ReadFields(
            system, {{"_seed", seed}, {"_rate", 50}, {"_speed", {1, 4}}, {"_shape", "Sphere"}}, read);
        object.SetActive(true);
        run.Frames(20);
        std::vector<glm::vec3> result;
        for (const engine::Particle& particle : system.Particles())
            result.push_back(particle.position);
        // The positions are copied out because the runtime and its particles end with this call.
        return result;
    };
    const std::vector<glm::vec3> first = positions(7);
    // Two empty lists would compare equal, so the equality below only means something if particles
    // exist.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, positions(7));
    EXPECT_NE(first, positions(8));
}

TEST_F(ParticleSystemTest, WithAPaletteEachParticleTakesOneOfItsColoursAndFadesToTheEndAlpha)
{
    // With 40 particles, both colours can be expected to turn up, which the last check relies on.
    ParticleSystem& system = MakeBurst("Confetti", ParticleStopAction::None, 1.0f, 40);
    const engine::Color red{1, 0, 0, 1};
    const engine::Color blue{0, 0, 1, 1};
    system.SetPalette({red, blue});
    context.Frame();
    ASSERT_EQ(system.ParticleCount(), 40);
    std::set<int> seen;
    for (const engine::Particle& particle : system.Particles()) {
        const engine::Color colour = system.ColorOf(particle);
        ASSERT_TRUE(particle.paletteIndex == 0 || particle.paletteIndex == 1);
        const engine::Color born = particle.paletteIndex == 0 ? red : blue;
        EXPECT_EQ(glm::vec3(colour.r, colour.g, colour.b), glm::vec3(born.r, born.g, born.b));
        seen.insert(particle.paletteIndex);
        // A copy aged to its full lifetime gives the end colour without stepping the scene, and
        // leaves the real particle alone.
        engine::Particle old = particle;
        old.age = old.lifetime;
        EXPECT_FLOAT_EQ(system.ColorOf(old).a, 0.0f) << "fades to the end colour's alpha";
    }
    EXPECT_EQ(seen.size(), 2u) << "both colours are used";
}

} // namespace
