// Particle plists, the emitter simulation (counts over time, seeds, stop, reset,
// free and following particles), the ParticleSystem node and malformed files.
#include <gtest/gtest.h>

#include <cmath>

#include "../skeleton/anim_fixtures.h"
#include "core/director.h"
#include "core/layer.h"
#include "core/texture_cache.h"
#include "particles/particle_system.h"

using namespace kite;

namespace {

// A function that returns a value cannot use ASSERT_TRUE, so a fixture that fails to parse marks
// the test as failed and the caller goes on with whatever def holds.
EmitterDef parseFixture(const std::string& name) {
    EmitterDef def;
    std::string error;
    EXPECT_TRUE(parseEmitterPlist(animtest::readFixture(name), def, error)) << error;
    return def;
}

// A plist from key/value XML lines, with a texture name unless one is given.
std::string plist(const std::string& body) {
    std::string s = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>" + body;
    // The search matches any key that contains "texture", so a body naming its own picture, by
    // file or embedded, is left alone. Other bodies get a valid name, which keeps a missing
    // picture from hiding the error a test is after.
    if (body.find("texture") == std::string::npos) s += "<key>textureFileName</key><string>spark.png</string>";
    return s + "</dict></plist>";
}

constexpr float kFrame = 1 / 60.0f;

// Counts after each frame for `seconds`.
std::vector<size_t> counts(ParticleEmitter& e, Random& rng, float seconds) {
    std::vector<size_t> out;
    // The half rounds to the nearest whole frame, because seconds / kFrame can land just under an
    // integer: 3 s must give 180 frames, not 179.
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) {
        e.update(kFrame, {}, rng);
        out.push_back(e.count());
    }
    return out;
}

}  // namespace

TEST(ParticlePlist, ReadsBothEmitterKinds) {
    const EmitterDef g = parseFixture("gravity.plist");
    EXPECT_EQ(g.kind, EmitterKind::Gravity);
    EXPECT_EQ(g.maxParticles, 40);
    EXPECT_FLOAT_EQ(g.duration, 2);
    EXPECT_FLOAT_EQ(g.emissionRate, 50);
    EXPECT_FLOAT_EQ(g.gravity.y, -300);
    EXPECT_FLOAT_EQ(g.speed.spread, 50);
    // Colour components are indexed red, green, blue, alpha, so this is the green channel with its
    // variance.
    EXPECT_FLOAT_EQ(g.startColor[1].base, 0.9f);
    EXPECT_FLOAT_EQ(g.startColor[1].spread, 0.1f);
    EXPECT_LT(g.endSize.base, 0);
    EXPECT_EQ(g.blend, (BlendFunc{blend::kSrcAlpha, blend::kOne}));
    EXPECT_EQ(g.textureFile, "spark.png");
    EXPECT_TRUE(g.textureData.empty());

    const EmitterDef r = parseFixture("radial.plist");
    EXPECT_EQ(r.kind, EmitterKind::Radial);
    EXPECT_FLOAT_EQ(r.duration, -1);
    EXPECT_FLOAT_EQ(r.emissionRate, 30);  // no emissionRate key: maxParticles / lifespan
    EXPECT_FLOAT_EQ(r.startRadius.base, 80);
    EXPECT_FLOAT_EQ(r.spin.spread, 30);
    // A file can carry its picture inside itself as text, so the test decodes it and checks the
    // size, not merely that some text was read.
    PngImage img;
    std::string error;
    ASSERT_TRUE(decodeEmbeddedPicture(r.textureData, img, error)) << error;
    EXPECT_EQ(img.width, 4);
    EXPECT_EQ(img.height, 4);
}

TEST(ParticleEmitter, CountsOverTimeFollowRateLifeAndDuration) {
    const EmitterDef def = parseFixture("gravity.plist");  // 50 per second, 0.5 s life, 2 s
    ParticleEmitter e(def);
    Random rng(7);
    const std::vector<size_t> c = counts(e, rng, 3.0f);
    // Entry i holds the count after i + 1 updates, hence the minus one: 0.2 s is 12 frames and
    // reads entry 11. A time of 0 would index before the start.
    auto at = [&](float t) { return c[static_cast<size_t>(t / kFrame + 0.5f) - 1]; };
    EXPECT_NEAR(static_cast<double>(at(0.2f)), 10, 1);   // still filling: rate x time
    EXPECT_NEAR(static_cast<double>(at(1.0f)), 25, 1);   // steady: rate x life
    EXPECT_NEAR(static_cast<double>(at(1.95f)), 25, 1);
    EXPECT_NEAR(static_cast<double>(at(2.2f)), 15, 1);   // emission over: those born after 1.7 s live on
    // The last births are at 2 s and live 0.5 s, so by 2.6 s none is left. Finished needs both the
    // end of emission and the death of the last particle.
    EXPECT_EQ(at(2.6f), 0u);
    EXPECT_TRUE(e.finished());
    for (size_t n : c) EXPECT_LE(n, 40u);
}

TEST(ParticleEmitter, NeverExceedsItsMaximum) {
    EmitterDef def = parseFixture("radial.plist");
    // At 1000 a second the 30 places fill within two frames. Testing for equality with 30 shows
    // that the limit is reached as well as kept.
    def.emissionRate = 1000;
    ParticleEmitter e(def);
    Random rng(3);
    const std::vector<size_t> c = counts(e, rng, 2.0f);
    EXPECT_EQ(*std::max_element(c.begin(), c.end()), 30u);
}

TEST(ParticleEmitter, ASeededRunRepeats) {
    const EmitterDef def = parseFixture("radial.plist");  // lifespan varies by 0.2 s
    // Emitter and generator both carry state, so each run builds its own pair from the seed. The
    // trace holds the count and then the x positions of every frame, so a difference in births,
    // deaths or places shows up.
    auto runWith = [&](uint64_t seed) {
        ParticleEmitter e(def);
        Random rng(seed);
        std::vector<float> trace;
        for (int i = 0; i < 120; ++i) {
            e.update(kFrame, {}, rng);
            trace.push_back(static_cast<float>(e.count()));
            for (const Particle& p : e.particles()) trace.push_back(p.pos.x);
        }
        return trace;
    };
    EXPECT_EQ(runWith(11), runWith(11));
    // Without this check, an emitter that ignored the generator would pass the comparison above.
    EXPECT_NE(runWith(11), runWith(12));
}

TEST(ParticleEmitter, StopEndsEmissionAndResetStartsAgain) {
    const EmitterDef def = parseFixture("radial.plist");  // runs until stopped
    ParticleEmitter e(def);
    Random rng(5);
    counts(e, rng, 1.0f);
    const size_t live = e.count();
    // This guards the checks below, which would hold trivially for an emitter that had nothing
    // alive when it was stopped.
    ASSERT_GT(live, 20u);
    e.stop();
    EXPECT_FALSE(e.active());
    const std::vector<size_t> after = counts(e, rng, 1.3f);  // longest life is 1.2 s
    // With no births the count can stay level or fall, but not rise.
    for (size_t i = 1; i < after.size(); ++i) EXPECT_LE(after[i], after[i - 1]);
    EXPECT_EQ(after.back(), 0u);
    EXPECT_TRUE(e.finished());
    e.reset();
    EXPECT_TRUE(e.active());
    EXPECT_FLOAT_EQ(e.elapsed(), 0);
    counts(e, rng, 0.5f);
    // After a reset the emitter fills from nothing: 30 a second for 0.5 s is 15. The shortest life
    // is 0.8 s, so no particle has died yet.
    EXPECT_NEAR(static_cast<double>(e.count()), 15, 2);
}

// A value with a variance v is drawn evenly from base - v to base + v: over 2,000
// births the draws stay inside, reach near both ends and centre on the base.
TEST(ParticleEmitter, EachVarianceSpreadsItsValueEvenlyAroundTheBase) {
    // The huge rate is there to fill the emitter in one update: 1e8 a second for 1e-4 s asks for
    // 10,000 births, which the maximum cuts to 2000. Red stays between 0.25 and 0.75, so clamping
    // to the colour range cannot distort its spread.
    const std::string text = plist(
        "<key>maxParticles</key><integer>2000</integer><key>emissionRate</key><real>1e8</real>"
        "<key>particleLifespan</key><real>5</real><key>particleLifespanVariance</key><real>2</real>"
        "<key>sourcePositionVariancex</key><real>30</real><key>sourcePositionVariancey</key><real>10</real>"
        "<key>startParticleSize</key><real>20</real><key>startParticleSizeVariance</key><real>10</real>"
        "<key>finishParticleSize</key><real>-1</real>"
        "<key>startColorRed</key><real>0.5</real><key>startColorVarianceRed</key><real>0.25</real>");
    EmitterDef def;
    std::string error;
    ASSERT_TRUE(parseEmitterPlist(text, def, error)) << error;
    ParticleEmitter e(def);
    Random rng(21);
    e.update(1e-4f, {}, rng);  // every particle born; one step ages them by next to nothing
    ASSERT_EQ(e.count(), 2000u);
    const struct {
        const char* name;
        float (*value)(const Particle&);
        float base, spread;
    } cases[] = {
        {"lifespan", [](const Particle& p) { return p.life; }, 5, 2},
        {"position x", [](const Particle& p) { return p.pos.x; }, 0, 30},
        {"position y", [](const Particle& p) { return p.pos.y; }, 0, 10},
        {"start size", [](const Particle& p) { return p.size; }, 20, 10},
        {"start red", [](const Particle& p) { return p.color[0]; }, 0.5f, 0.25f},
    };
    for (const auto& c : cases) {
        float low = 1e9f, high = -1e9f;
        double sum = 0;
        for (const Particle& p : e.particles()) {
            const float v = c.value(p);
            low = std::min(low, v);
            high = std::max(high, v);
            sum += v;
        }
        // A thousandth of the spread allows for float rounding and the one short step of ageing,
        // for example 0.03 units on the x position's 30.
        const float slack = c.spread * 1e-3f;
        EXPECT_GE(low, c.base - c.spread - slack) << c.name;
        EXPECT_LE(high, c.base + c.spread + slack) << c.name;
        // The outer twentieth of the spread is a fortieth of the whole range. The chance that 2000
        // even draws all miss it is 0.975 to the power 2000, practically nil, so a failure points
        // to a range that is too narrow.
        EXPECT_LT(low, c.base - 0.95f * c.spread) << c.name;
        EXPECT_GT(high, c.base + 0.95f * c.spread) << c.name;
        // The mean of 2000 even draws has a standard error of about 0.013 of the spread, so a
        // tolerance of 0.05 is nearly four times that. For x it is 1.5 units.
        EXPECT_NEAR(sum / 2000, c.base, 0.05 * c.spread) << c.name;
    }
}

TEST(ParticleEmitter, ParticlesMoveByTheirSettings) {
    // One particle: speed 100 along 90 degrees, gravity -200; radial: spins at 90 deg/s
    // while its radius closes in.
    const std::string gravity = plist(
        "<key>maxParticles</key><integer>1</integer><key>particleLifespan</key><real>5</real>"
        "<key>emissionRate</key><real>1000</real><key>angle</key><real>90</real>"
        "<key>speed</key><real>100</real><key>gravityy</key><real>-200</real>");
    EmitterDef def;
    std::string error;
    ASSERT_TRUE(parseEmitterPlist(gravity, def, error)) << error;
    ParticleEmitter e(def);
    Random rng(1);
    // At 1000 a second, a 1 ms update is worth exactly one birth, and the maximum of one prevents
    // a second while the particle is followed.
    e.update(0.001f, {}, rng);  // born
    for (int i = 0; i < 500; ++i) e.update(0.001f, {}, rng);
    ASSERT_EQ(e.count(), 1u);
    // y(t) = 100 t - 100 t^2 at t = 0.5 s: 25 (explicit steps land within a few tenths).
    EXPECT_NEAR(e.particles()[0].pos.y, 25, 0.3);
    EXPECT_NEAR(e.particles()[0].pos.x, 0, 1e-3);

    const std::string radial = plist(
        "<key>maxParticles</key><integer>1</integer><key>particleLifespan</key><real>5</real>"
        "<key>emissionRate</key><real>1000</real><key>emitterType</key><integer>1</integer>"
        "<key>maxRadius</key><real>50</real><key>minRadius</key><real>10</real>"
        "<key>rotatePerSecond</key><real>90</real>");
    // The same def is parsed into again, so this depends on the parser not keeping old values. A
    // leftover angle of 90 from the gravity text would make the particle end near (-42, 0) instead
    // of (0, 42).
    ASSERT_TRUE(parseEmitterPlist(radial, def, error)) << error;
    ParticleEmitter r(def);
    r.update(0.001f, {}, rng);
    for (int i = 0; i < 1000; ++i) r.update(0.001f, {}, rng);
    ASSERT_EQ(r.count(), 1u);
    // A quarter turn from +x; the radius has gone a fifth of the life from 50 to 10.
    EXPECT_NEAR(r.particles()[0].pos.x, 0, 0.1);
    // After 1 s of a 5 s life the radius has closed by (50 - 10) / 5 = 8, from 50 to 42, and 90
    // degrees of turn puts all of it on y.
    EXPECT_NEAR(r.particles()[0].pos.y, 42, 0.1);
}

// The one particle of an emitter of at most one, born in a first 20 ms update and
// then aged to `age` seconds in 10 ms steps.
ParticleEmitter& oneParticle(ParticleEmitter& e, float age) {
    Random rng(1);
    // At the callers' 100 births a second this step is worth two, so rounding cannot leave the
    // emitter one short of its first particle. The step also counts towards the particle's age,
    // which is why the loop starts at 0.02.
    e.update(0.02f, {}, rng);
    // The small margin keeps accumulated float error from adding one step too many: an age of 0.5
    // s takes 48 steps after the first update.
    for (float t = 0.02f; t < age - 1e-4f; t += 0.01f) e.update(0.01f, {}, rng);
    EXPECT_EQ(e.count(), 1u);
    return e;
}

TEST(ParticleEmitter, ColourSizeAndSpinGoFromStartToEndOverTheLife) {
    const std::string text = plist(
        "<key>maxParticles</key><integer>1</integer><key>particleLifespan</key><real>1</real>"
        "<key>emissionRate</key><real>100</real>"
        "<key>startColorRed</key><real>1</real><key>startColorAlpha</key><real>1</real>"
        "<key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>0</real>"
        "<key>startParticleSize</key><real>10</real><key>finishParticleSize</key><real>30</real>"
        "<key>rotationStart</key><real>0</real><key>rotationEnd</key><real>90</real>");
    EmitterDef def;
    std::string error;
    ASSERT_TRUE(parseEmitterPlist(text, def, error)) << error;
    ParticleEmitter e(def);
    const Particle& p = oneParticle(e, 0.5f).particles()[0];
    // Half way through a life of 1 s, every value is the mean of its two ends. Red goes 1 to 0 and
    // blue 0 to 1, an unset component counting as 0; size goes 10 to 30 and the turn 0 to 90
    // degrees.
    EXPECT_NEAR(p.color[0], 0.5f, 1e-3);
    EXPECT_NEAR(p.color[1], 0, 1e-3);
    EXPECT_NEAR(p.color[2], 0.5f, 1e-3);
    EXPECT_NEAR(p.color[3], 0.5f, 1e-3);
    EXPECT_NEAR(p.size, 20, 1e-2);
    EXPECT_NEAR(p.rotation, 45, 1e-2);
    // Drawn at twice the size by a node scaled 2: the diagonal stays size x sqrt 2 x 2
    // whatever the turn; the colour comes premultiplied.
    std::vector<Vertex> quad;
    e.appendQuads(Affine::scaling(2, 2), Affine{}, quad);
    ASSERT_EQ(quad.size(), 4u);
    // Corners 0 and 3 are opposite ones. The side is 20 x 2 = 40, so the diagonal is about 56.6.
    EXPECT_NEAR(std::hypot(quad[3].x - quad[0].x, quad[3].y - quad[0].y), 40 * std::sqrt(2.0f), 0.05);
    // Red 0.5 times alpha 0.5 is 0.25, or about 64 of 255, while alpha itself stays at 0.5, about
    // 128.
    EXPECT_NEAR(quad[0].color.r, 64, 1);
    EXPECT_EQ(quad[0].color.g, 0);
    EXPECT_NEAR(quad[0].color.b, 64, 1);
    EXPECT_NEAR(quad[0].color.a, 128, 1);
}

TEST(ParticleEmitter, RadialAndTangentialAccelerationPushAlongAndAcrossTheWayOut) {
    // Speed 100 along +x: after 0.5 s a plain particle is at (50, 0). Radial
    // acceleration pushes it further out, tangential acceleration turns it
    // counter-clockwise (negative: clockwise), each by about a t^2 / 2.
    struct Case {
        float radial, tangential, x, y;
    } cases[] = {
        {0, 0, 50, 0}, {100, 0, 62.5f, 0}, {0, 100, 48.5f, 12}, {0, -100, 48.5f, -12},
    };
    // An acceleration of 100 for 0.5 s adds 100 x 0.25 / 2 = 12.5, so the radial case ends at x =
    // 62.5. The tangential push keeps turning with the particle's direction from the source, which
    // costs a little x and gives slightly less than 12.5 in y.
    for (const Case& c : cases) {
        const std::string text = plist(
            "<key>maxParticles</key><integer>1</integer><key>particleLifespan</key><real>1</real>"
            "<key>emissionRate</key><real>100</real><key>speed</key><real>100</real>"
            "<key>radialAcceleration</key><real>" + std::to_string(c.radial) + "</real>"
            "<key>tangentialAcceleration</key><real>" + std::to_string(c.tangential) + "</real>");
        EmitterDef def;
        std::string error;
        ASSERT_TRUE(parseEmitterPlist(text, def, error)) << error;
        ParticleEmitter e(def);
        const Particle& p = oneParticle(e, 0.5f).particles()[0];
        EXPECT_NEAR(p.pos.x, c.x, 1.5) << c.radial << " " << c.tangential;
        EXPECT_NEAR(p.pos.y, c.y, 1.5) << c.radial << " " << c.tangential;
    }
}

TEST(ParticlePlist, MalformedTextFailsNamingTheKey) {
    // Each text has one flaw, and key is the part of the message that must point to it. Texts that
    // need broken XML, no picture or no dictionary are written out in full because plist() would
    // supply what they are meant to lack. The 1e300 case is a number that does not fit an integer
    // at all, unlike 1e6, which is merely too many.
    struct Case {
        std::string text;
        const char* key;
    } cases[] = {
        {plist("<key>maxParticles</key><integer>10</integer><key>particleLifespan</key>"), "particleLifespan"},
        {"<plist><dict><key>maxParticles</key><integer>1", "not valid XML"},
        {plist("<key>maxParticles</key><string>ten</string><key>particleLifespan</key><real>1</real>"), "maxParticles"},
        {plist("<key>maxParticles</key><real>1e6</real><key>particleLifespan</key><real>1</real>"), "maxParticles"},
        {plist("<key>maxParticles</key><real>1e300</real><key>particleLifespan</key><real>1</real>"), "maxParticles"},
        {plist("<key>particleLifespan</key><real>1</real>"), "maxParticles"},
        {plist("<key>maxParticles</key><real>5</real><key>particleLifespan</key><real>0</real>"), "particleLifespan"},
        {plist("<key>maxParticles</key><real>5</real><key>particleLifespan</key><real>1</real>"
               "<key>speed</key><real>fast</real>"), "speed"},
        {plist("<key>maxParticles</key><real>5</real><key>particleLifespan</key><real>1</real>"
               "<key>emitterType</key><real>2</real>"), "emitterType"},
        {plist("<key>maxParticles</key><real>5</real><key>particleLifespan</key><real>1</real>"
               "<key>blendFuncSource</key><integer>12345</integer>"), "blendFuncSource"},
        {plist("<key>maxParticles</key><real>5</real><key>particleLifespan</key><real>1</real>"
               "<key>textureFileName</key><real>3</real>"), "textureFileName"},
        {"<plist><dict><key>maxParticles</key><real>5</real><key>particleLifespan</key><real>1</real></dict></plist>",
         "textureFileName"},
        {"<plist><array/></plist>", "<dict>"},
        {plist("<real>5</real>"), "(dict)"},
    };
    for (const Case& c : cases) {
        EmitterDef def;
        std::string error;
        EXPECT_FALSE(parseEmitterPlist(c.text, def, error)) << c.text;
        // A bare refusal is not enough: the message has to contain the key, so that whoever edits
        // the file can find the bad entry.
        EXPECT_NE(error.find(c.key), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(ParticlePlist, ZeroLifespanWithAVarianceLivesUpToTheVariance) {
    // 40 particles, lifespan 0 +- 0.8 s, no emission rate: 40 / 0.8 = 50 a second.
    const EmitterDef def = parseFixture("lifespan0.plist");
    EXPECT_FLOAT_EQ(def.emissionRate, 50);
    // Lives are drawn from -0.8..0.8: half never show, the rest live 0.4 s on average,
    // so about 50 * 0.5 * 0.4 = 10 are alive at a time.
    ParticleEmitter e(def);
    Random rng(5);
    // One second is longer than the longest life of 0.8 s, so the averaging below starts from a
    // steady population instead of one still filling.
    counts(e, rng, 1);
    size_t sum = 0;
    for (size_t c : counts(e, rng, 2)) sum += c;
    // Two seconds are 120 frames. The average is used because the count of a single frame swings
    // too much around 10 to be tested closely.
    const double mean = static_cast<double>(sum) / 120;
    EXPECT_GT(mean, 7);
    EXPECT_LT(mean, 13);
    // A draw at or below zero must not leave a particle in the list, so whatever is found here has
    // a positive life within the variance.
    for (const Particle& p : e.particles()) {
        EXPECT_GT(p.life, 0);
        EXPECT_LE(p.life, 0.8f);
    }
    // No life at all, or a negative one, is still refused.
    for (const char* body : {"<real>0</real><key>particleLifespanVariance</key><real>0</real>",
                             "<real>-1</real><key>particleLifespanVariance</key><real>2</real>"}) {
        EmitterDef bad;
        std::string error;
        // Each body closes the value that the key before it opens. The second could reach a
        // positive life, -1 + 2 = 1 s, and is refused all the same: a negative base is an error
        // whatever its variance.
        EXPECT_FALSE(parseEmitterPlist(plist("<key>maxParticles</key><integer>5</integer>"
                                             "<key>particleLifespan</key>" + std::string(body)),
                                       bad, error))
            << body;
        EXPECT_NE(error.find("particleLifespan"), std::string::npos) << error;
    }
}

TEST(ParticlePlist, DamagedEmbeddedPicturesAreRefused) {
    // The intact text is the one that ReadsBothEmitterKinds decodes, so the shortened copy fails
    // because of the cut and for no other reason.
    const std::string good = parseFixture("radial.plist").textureData;
    struct Case {
        const char* what;
        std::string data;
    } cases[] = {
        {"not base64", "!!!!"},
        {"cut short", good.substr(0, good.size() / 2)},
        {"not compressed", "aGVsbG8gd29ybGQ="},
        // gzip of a PNG header claiming 100000 x 100000 pixels.
        {"huge picture", "H4sIAAAAAAACA+sM8HPn5ZLiYmBg4PX0cAliYGxbAMIcbECRFUHcJwDHQNi6IQAAAA=="},
    };
    for (const Case& c : cases) {
        PngImage img;
        std::string error;
        EXPECT_FALSE(decodeEmbeddedPicture(c.data, img, error)) << c.what;
        EXPECT_NE(error.find("textureImageData"), std::string::npos) << c.what;
        // A refused picture must leave no pixels behind, not even a partly filled buffer.
        EXPECT_TRUE(img.rgba.empty()) << c.what;
    }
}

namespace {

class ParticleNodeTest : public animtest::RunningScene {
protected:
    // Loaded particle files are shared through a cache, as ASecondCreateSharesTheLoadedFile shows,
    // so the base fixture is handed the function that clears it.
    ParticleNodeTest() : RunningScene(clearParticleCache) {}
};

}  // namespace

TEST_F(ParticleNodeTest, EnteringTheSceneIsTracedInWorldUnits) {
    Node* holder = Node::create();
    holder->setPosition(100, 200);
    scene_->addChild(holder);
    ParticleSystem* ps = ParticleSystem::create("gravity.plist");
    ps->setPosition(12, 34);
    // The recorder starts after the node is created, and the holder is already in the running
    // scene, so the one event comes from addChild. Its position adds up the parents: 100 + 12 =
    // 112 and 200 + 34 = 234.
    TraceRecorder rec;
    holder->addChild(ps, 7);
    const auto events = rec.ofKind("particle");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].str("file"), "gravity.plist");
    EXPECT_DOUBLE_EQ(events[0].number("x"), 112);
    EXPECT_DOUBLE_EQ(events[0].number("y"), 234);
    EXPECT_EQ(events[0].integer("z"), 7);
    EXPECT_STREQ(ps->typeName(), "ParticleSystem");
    EXPECT_EQ(ps->displayName(), "gravity.plist");
}

TEST_F(ParticleNodeTest, DrawsLiveParticlesInOneBatch) {
    ParticleSystem* ps = ParticleSystem::create("gravity.plist");
    ps->setPosition(500, 400);
    scene_->addChild(ps);
    seconds(0.5f);
    ASSERT_GT(ps->particleCount(), 10u);
    animtest::RecordingCanvas canvas;
    Director::instance().drawFrame(canvas);
    ASSERT_EQ(canvas.calls.size(), 1u);
    const animtest::DrawCall& call = canvas.calls[0];
    // Every live particle is one quad of four vertices, all in a single draw call. At 50 births a
    // second about 25 are alive here.
    EXPECT_EQ(call.vertices.size(), ps->particleCount() * 4);
    ASSERT_NE(call.texture, nullptr);
    EXPECT_EQ(call.texture->name, "spark.png");
    // Source alpha becomes one for the premultiplied picture; destination stays one.
    EXPECT_EQ(call.blend, (BlendFunc{blend::kOne, blend::kOne}));
    // Emitted upwards around (500, 400) within +-10 in x; gravity pulls them back down.
    for (size_t i = 0; i < call.vertices.size(); i += 4) {
        // Averaging two opposite corners gives the particle's centre, whatever its size or turn.
        const float cx = (call.vertices[i].x + call.vertices[i + 3].x) / 2;
        // The bound is the source's spread of 10 plus the farthest sideways travel: 250 units a
        // second for 0.5 s at 20 degrees from vertical is about 42.8, together 52.8.
        EXPECT_NEAR(cx, 500, 10 + 250 * 0.5f * std::sin(20 * 3.14159f / 180));
        EXPECT_GE((call.vertices[i].y + call.vertices[i + 3].y) / 2, 400 - 40);
    }
}

TEST_F(ParticleNodeTest, FreeParticlesStayWhereTheyWereBornFollowingOnesMove) {
    // No speed or gravity is set, so the particles stay put and any shift comes from the node.
    // Five births at 100 a second take 0.05 s, and a 10 s life keeps them all alive through the
    // test.
    const std::string body =
        "<key>maxParticles</key><integer>5</integer><key>particleLifespan</key><real>10</real>"
        "<key>emissionRate</key><real>100</real><key>startParticleSize</key><real>4</real>"
        "<key>finishParticleSize</key><real>-1</real>";
    animtest::ScratchDir dir("follow");
    dir.copyFixture("spark.png");
    dir.write("free.plist", plist(body));
    dir.write("follow.plist", plist(body + "<key>positionType</key><integer>1</integer>"));
    TextureCache::instance().setAssetRoot(dir.path());
    for (const char* file : {"free.plist", "follow.plist"}) {
        ParticleSystem* ps = ParticleSystem::create(file);
        ps->setPosition(100, 100);
        scene_->addChild(ps);
        seconds(0.1f);
        ASSERT_EQ(ps->particleCount(), 5u) << file;
        // The node moves after the births and no update follows before the draw, so the drawing
        // itself must tell the two position types apart.
        ps->setPosition(300, 100);
        animtest::RecordingCanvas canvas;
        Director::instance().drawFrame(canvas);
        ASSERT_EQ(canvas.calls.size(), 1u) << file;
        const Vertex& v = canvas.calls[0].vertices[0];
        // The first vertex is the left edge, half the size of 4 from the centre: 98 for the free
        // particle and 298 for the following one. The tolerance of 0.001 also shows that a finish
        // size of -1 keeps the start size, as shrinking towards -1 would already have moved the
        // edge by 0.025.
        const float expectedX = std::string(file) == "free.plist" ? 100 - 2 : 300 - 2;
        EXPECT_NEAR(v.x, expectedX, 1e-3) << file;
        ps->removeFromParent();
    }
}

TEST_F(ParticleNodeTest, StopResetAndAutoRemove) {
    RefPtr<ParticleSystem> ps = ParticleSystem::create("radial.plist");  // outlives its removal
    scene_->addChild(ps.get());
    seconds(1.0f);
    ASSERT_GT(ps->particleCount(), 0u);
    ps->pause();  // paused with its scene: nothing moves
    const size_t held = ps->particleCount();
    seconds(2.0f);
    EXPECT_EQ(ps->particleCount(), held);
    ps->resume();
    ps->stopSystem();
    EXPECT_FALSE(ps->isActive());
    seconds(1.3f);
    EXPECT_EQ(ps->particleCount(), 0u);
    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    seconds(0.5f);
    EXPECT_GT(ps->particleCount(), 0u);
    ps->setAutoRemoveOnFinish(true);
    ps->stopSystem();
    // The last particle can live 1.2 s after the stop, and the node leaves its parent once the
    // emitter has finished. Without the RefPtr the scene's reference could be the last one, and
    // the checks below would read a freed node.
    seconds(1.3f);
    EXPECT_EQ(ps->parent(), nullptr);
    EXPECT_EQ(scene_->childCount(), 0u);
}

TEST_F(ParticleNodeTest, ASecondCreateSharesTheLoadedFile) {
    const auto a = loadParticleAsset("radial.plist");
    ASSERT_NE(a, nullptr);
    // The comparison is between pointers: the second load must hand out the same object, not an
    // equal copy.
    EXPECT_EQ(loadParticleAsset("radial.plist"), a);
    EXPECT_EQ(a->texture->width, 4);
    EXPECT_TRUE(a->texture->premultiplied);
}

TEST_F(ParticleNodeTest, BadFilesMakeEmptyNodesWithOneError) {
    animtest::ScratchDir dir("bad-plist");
    // This is a valid minimum, so the cases built on it fail because of their picture alone. The
    // others break the XML or the particle count.
    const std::string ok = "<key>maxParticles</key><integer>5</integer><key>particleLifespan</key><real>1</real>";
    struct Case {
        const char* file;
        std::string text;
        const char* key;
    } cases[] = {
        {"truncated.plist", animtest::readFixture("gravity.plist").substr(0, 300), "XML"},
        {"type.plist", plist("<key>maxParticles</key><string>many</string>"), "maxParticles"},
        {"huge.plist", plist("<key>maxParticles</key><integer>99999999</integer>"), "maxParticles"},
        {"nopicture.plist", plist(ok + "<key>textureFileName</key><string>gone.png</string>"), "gone.png"},
        {"escape.plist", plist(ok + "<key>textureFileName</key><string>../spark.png</string>"), "../spark.png"},
        {"embedded.plist", plist(ok + "<key>textureImageData</key><string>H4sIAAAA</string>"), "textureImageData"},
    };
    for (const Case& c : cases) dir.write(c.file, c.text);
    TextureCache::instance().setAssetRoot(dir.path());
    for (const Case& c : cases) {
        // The error capture is set up before the node is created, because loading reports its
        // error during create().
        animtest::ErrorLines errors;
        TraceRecorder rec;
        ParticleSystem* ps = ParticleSystem::create(c.file);
        ASSERT_NE(ps, nullptr) << c.file;
        scene_->addChild(ps);
        // Reset, update, stop and draw are all run on the empty node, since game code that gets
        // one back from create() goes on using it like any other.
        ps->resetSystem();
        seconds(0.2f);
        ps->stopSystem();
        EXPECT_TRUE(ps->empty()) << c.file;
        EXPECT_EQ(ps->particleCount(), 0u) << c.file;
        animtest::RecordingCanvas canvas;
        Director::instance().drawFrame(canvas);
        EXPECT_TRUE(canvas.calls.empty()) << c.file;
        const auto lines = errors.lines();
        ASSERT_GE(lines.size(), 1u) << c.file;
        EXPECT_LE(lines.size(), 2u) << c.file;  // a missing picture is also reported by the texture cache
        // The last line must name both the plist and the cause. When a missing picture gives two
        // lines, the particle loader's own line therefore has to come after the texture cache's.
        EXPECT_NE(lines.back().find(c.file), std::string::npos) << lines.back();
        EXPECT_NE(lines.back().find(c.key), std::string::npos) << lines.back();
        // The node is removed so that the next case's draw check sees its own node and nothing
        // else.
        ps->removeFromParent();
    }
    animtest::ErrorLines errors;
    ParticleSystem::create("absent.plist");
    // A file that does not exist is reported exactly once, by its name. The returned node is not
    // needed for that.
    ASSERT_EQ(errors.lines().size(), 1u);
    EXPECT_NE(errors.lines()[0].find("absent.plist"), std::string::npos);
}
