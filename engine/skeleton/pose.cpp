// pose.cpp - keyed values onto bones and slots, and the bone chain's transforms.
#include "skeleton/pose.h"

#include <algorithm>

namespace kite {
namespace {

float cubic(float p1, float p2, float t) {
    const float u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

float cubicSlope(float p1, float p2, float t) {
    const float u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

// Index of the last key at or before `time` (keys are sorted; time >= keys[0].time).
size_t keyBefore(const std::vector<Key>& keys, float time) {
    const auto it = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const Key& k) { return t < k.time; });
    return static_cast<size_t>(it - keys.begin()) - 1;
}

// Signed difference b - a folded into [-180, 180): the shorter way round.
float angleDelta(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d >= 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace

float curveFraction(const Curve& curve, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (curve.kind) {
        case CurveKind::Linear: return t;
        case CurveKind::Stepped: return 0;
        case CurveKind::Bezier: break;
    }
    // Solve x(s) = t for the curve parameter s (x is monotonic, control x in 0..1):
    // Newton steps, kept inside a shrinking bracket so a flat slope cannot throw it off.
    float lo = 0, hi = 1, s = t;
    for (int i = 0; i < 24; ++i) {
        const float err = cubic(curve.cx1, curve.cx2, s) - t;
        if (std::fabs(err) < 1e-6f) break;
        (err > 0 ? hi : lo) = s;
        const float slope = cubicSlope(curve.cx1, curve.cx2, s);
        float next = slope > 1e-6f ? s - err / slope : (lo + hi) / 2;
        if (next <= lo || next >= hi) next = (lo + hi) / 2;
        s = next;
    }
    return cubic(curve.cy1, curve.cy2, s);
}

Pose::Pose(const SkeletonData& data, Affine base)
    : data_(&data), base_(base), bones_(data.bones.size()), slots_(data.slots.size()) {
    bonesToSetup();
    slotsToSetup();
    updateWorld();
}

void Pose::bonesToSetup() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneSetup& s = data_->bones[i];
        BoneState& b = bones_[i];
        b.x = s.x, b.y = s.y, b.rotation = s.rotation, b.scaleX = s.scaleX, b.scaleY = s.scaleY;
    }
}

void Pose::slotsToSetup() {
    for (size_t i = 0; i < slots_.size(); ++i)
        slots_[i] = {data_->slots[i].color, data_->slots[i].attachment};
}

void Pose::updateWorld() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        BoneState& b = bones_[i];
        const Affine local = boneLocal(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
        const int parent = data_->bones[i].parent;
        b.world = (parent < 0 ? base_ : bones_[static_cast<size_t>(parent)].world) * local;
    }
}

const BoneState* Pose::findBone(std::string_view name) const {
    const int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

void Pose::applyClip(const Clip& clip, float time) {
    for (const Channel& ch : clip.channels) applyChannel(ch, time);
}

void Pose::applyChannel(const Channel& ch, float time) {
    const size_t target = static_cast<size_t>(ch.target);
    const bool beforeFirst = time < ch.keys.front().time;
    float v[4] = {};
    if (!beforeFirst) {
        const size_t i = keyBefore(ch.keys, time);
        const Key& a = ch.keys[i];
        const Key* b = i + 1 < ch.keys.size() ? &ch.keys[i + 1] : nullptr;
        const float span = b ? b->time - a.time : 0;
        const float f = span > 0 ? curveFraction(a.curve, (time - a.time) / span) : 0;
        for (int k = 0; k < 4; ++k) v[k] = a.value[k] + (b ? (b->value[k] - a.value[k]) * f : 0);
        if (ch.kind == ChannelKind::Rotate && b) v[0] = a.value[0] + angleDelta(a.value[0], b->value[0]) * f;
        if (ch.kind == ChannelKind::Attachment) v[0] = a.value[0];
    }
    // Before the first key a channel shows the setup value.
    switch (ch.kind) {
        case ChannelKind::Rotate: {
            const BoneSetup& s = data_->bones[target];
            bones_[target].rotation = s.rotation + (beforeFirst ? 0 : v[0]);
            break;
        }
        case ChannelKind::Translate: {
            const BoneSetup& s = data_->bones[target];
            bones_[target].x = s.x + (beforeFirst ? 0 : v[0]);
            bones_[target].y = s.y + (beforeFirst ? 0 : v[1]);
            break;
        }
        case ChannelKind::Scale: {
            const BoneSetup& s = data_->bones[target];
            bones_[target].scaleX = s.scaleX * (beforeFirst ? 1 : v[0]);
            bones_[target].scaleY = s.scaleY * (beforeFirst ? 1 : v[1]);
            break;
        }
        case ChannelKind::Attachment:
            slots_[target].attachment =
                beforeFirst ? data_->slots[target].attachment : static_cast<int>(v[0]);
            break;
        case ChannelKind::Color:
            slots_[target].color = beforeFirst ? data_->slots[target].color
                                               : Color4F{v[0], v[1], v[2], v[3]};
            break;
    }
}

}  // namespace kite
