// clouds.cpp - cloud spawners shared by the menu screens.
#include "shell/clouds.h"

#include "core/actions.h"
#include "core/random.h"
#include "shell/layout.h"
#include "shell/screen_layer.h"

namespace {

constexpr float kCloudInterval = 2.5f;
constexpr int kCloudZ = 2;

// Places and launches one cloud; `scaleOf` maps a fresh random draw to its scale.
void spawnCloud(kite::Node& layer, const char* file, float (*scaleOf)(uint32_t draw)) {
    kite::Random& random = kite::random();
    const float y = 460.0f + static_cast<float>(random.uniform(254));
    const float scale = scaleOf(random.next32());
    const float seconds = 13.0f + static_cast<float>(random.uniform(8));
    kite::Sprite* cloud = addSprite(layer, file, -250, y, kCloudZ, uniformScale(scale));
    // Gone once it has crossed the screen, so the sky does not fill with hidden clouds.
    cloud->runAction(kite::Sequence::create(kite::MoveTo::create(seconds, designPoint(1500, y)),
                                            kite::CallFunc::create([cloud] {
                                                cloud->removeFromParent();
                                            })));
}

float bigCloudScale(uint32_t draw) {
    static constexpr float kScales[3] = {1.0f, 0.8f, 0.5f};
    return kScales[draw % 3];
}

float smallCloudScale(uint32_t draw) { return draw % 2 == 1 ? 0.8f : 1.0f; }

}  // namespace

void spawnBigCloud(kite::Node& layer) { spawnCloud(layer, "cloud.png", bigCloudScale); }

void spawnSmallCloud(kite::Node& layer) { spawnCloud(layer, "cloude2.png", smallCloudScale); }

void startClouds(kite::Node& layer) {
    kite::Node* target = &layer;
    layer.schedule("bigCloud", [target](float) { spawnBigCloud(*target); }, kCloudInterval);
    spawnBigCloud(layer);
    spawnBigCloud(layer);
    layer.schedule("smallCloud", [target](float) { spawnSmallCloud(*target); }, kCloudInterval);
    spawnSmallCloud(layer);
}
