// pose.cpp - keyed values onto bones, slots and constraints; the bone chain's
// transforms with inheritance modes and shear; IK and transform constraints.
#include "skeleton/pose.h"

#include <algorithm>

namespace kite {
namespace {

// Poses a skeleton: keyed values are written into bone, slot and constraint states, and world
// transforms are then built from them. applyClip() changes only those states, so updateWorld()
// must follow before bone transforms or meshPoints() are read. updateWorld() goes through the
// bones parent first, which needs parents to stand before their children in the list, and then
// runs the active constraints in order. Constraints work on applied_, a copy of the local values,
// so the keyed values stay as they were. The curve and angle helpers serve the blending between
// keys.
float cubic(float p1, float p2, float t) {
    const float u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

// The derivative of cubic() with respect to t, used for the Newton steps. For p1 = 0, p2 = 1 and t
// = 0.5 it is 1.5.
float cubicSlope(float p1, float p2, float t) {
    const float u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

// Index of the last key at or before `time` (keys are sorted; time >= keys[0].time).
size_t keyBefore(const std::vector<Key>& keys, float time) {
    // Finds the first key after `time` and steps back one. Among keys with equal times this picks
    // the last: times 0, 1, 1, 2 at time 1 give index 2. A time before the first key would wrap
    // below zero, so applyChannel() handles that case itself.
    const auto it = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const Key& k) { return t < k.time; });
    return static_cast<size_t>(it - keys.begin()) - 1;
}

// Signed difference b - a folded into [-180, 180): the shorter way round.
float angleDelta(float a, float b) {
    // From 350 to 10 the plain difference is -340, which becomes +20.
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
        // Zero keeps the earlier key's value until the next key is reached.
        case CurveKind::Stepped: return 0;
        case CurveKind::Bezier: break;
    }
    // Solve x(s) = t for the curve parameter s (x is monotonic, control x in 0..1):
    // Newton steps, kept inside a shrinking bracket so a flat slope cannot throw it off.
    float lo = 0, hi = 1, s = t;
    // err > 0 means s is too far along, so it becomes the upper end of the bracket, otherwise the
    // lower one. A step that would leave the bracket, or a slope near zero, is replaced by the
    // bracket's middle.
    for (int i = 0; i < 24; ++i) {
        const float err = cubic(curve.cx1, curve.cx2, s) - t;
        if (std::fabs(err) < 1e-6f) break;
        (err > 0 ? hi : lo) = s;
        const float slope = cubicSlope(curve.cx1, curve.cx2, s);
        float next = slope > 1e-6f ? s - err / slope : (lo + hi) / 2;
        if (next <= lo || next >= hi) next = (lo + hi) / 2;
        s = next;
    }
    // The y controls are not limited to 0..1, so the result may pass below 0 or above 1 and the
    // blend overshoots its keys.
    return cubic(curve.cy1, curve.cy2, s);
}

namespace {

constexpr float kDegrees = 180.0f / 3.14159265358979f;
constexpr float kRadians = 3.14159265358979f / 180.0f;

float axisAngle(float x, float y) { return std::atan2(y, x) * kDegrees; }

// Angle folded into [-180, 180).
float wrap(float degrees) {
    // fmod keeps the sign of its input, hence the correction: -190 gives -10, then 350, then 170.
    float d = std::fmod(degrees + 180.0f, 360.0f);
    if (d < 0) d += 360;
    return d - 180;
}

// The linear part of `m` turned by `degrees` counter-clockwise (position kept).
Affine turned(const Affine& m, float degrees) {
    const float r = degrees * kRadians, cs = std::cos(r), sn = std::sin(r);
    // (a, b) is the x axis and (c, d) the y axis, and both are turned alike, so lengths and the
    // angle between them stay.
    return {cs * m.a - sn * m.b, sn * m.a + cs * m.b, cs * m.c - sn * m.d, sn * m.c + cs * m.d, m.tx, m.ty};
}

// A bone's own axes before any parent: x axis at rotation + shearX, y axis at
// rotation + 90 + shearY, scaled.
Affine ownAxes(float rotation, float scaleX, float scaleY, float shearX, float shearY) {
    const float rx = (rotation + shearX) * kRadians, cx = std::cos(rx), sx = std::sin(rx);
    // Without shear the y axis is the x direction turned by 90 degrees, so the second pair of sine
    // and cosine is not needed.
    if (shearX == 0 && shearY == 0) return {cx * scaleX, sx * scaleX, -sx * scaleY, cx * scaleY, 0, 0};
    const float ry = (rotation + 90 + shearY) * kRadians;
    return {cx * scaleX, sx * scaleX, std::cos(ry) * scaleY, std::sin(ry) * scaleY, 0, 0};
}

}  // namespace

// Keeps a pointer to `data`, which must outlive the pose. `base` acts as the parent transform of
// the root bones.
Pose::Pose(const SkeletonData& data, Affine base)
    : data_(&data), base_(base), bones_(data.bones.size()), slots_(data.slots.size()),
      ik_(data.ik.size()), mixes_(data.transforms.size()) {
    // Comes before updateWorld(), which reads the constraint flags set here.
    updateActive();
    bonesToSetup();
    slotsToSetup();
    updateWorld();
}

void Pose::bonesToSetup() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneSetup& s = data_->bones[i];
        BoneState& b = bones_[i];
        b.x = s.x, b.y = s.y, b.rotation = s.rotation, b.scaleX = s.scaleX, b.scaleY = s.scaleY;
        b.shearX = s.shearX, b.shearY = s.shearY;
    }
    // Clips can key the constraint mixes too, so they go back to setup together with the bones.
    // World transforms stay stale until updateWorld().
    for (size_t i = 0; i < ik_.size(); ++i) {
        const IkSetup& s = data_->ik[i];
        ik_[i] = {s.mix, s.softness, s.bendPositive, s.compress, s.stretch};
    }
    for (size_t i = 0; i < mixes_.size(); ++i) {
        const TransformSetup& s = data_->transforms[i];
        mixes_[i] = {s.rotateMix, s.translateMix, s.scaleMix, s.shearMix};
    }
}

void Pose::slotsToSetup() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        SlotState& slot = slots_[i];
        slot.color = data_->slots[i].color;
        slot.deform.clear();
        slot.name = -2;  // forces the lookup
        showAttachment(i, data_->slots[i].attachmentName);
    }
    // Entry i is the index of the slot drawn at place i, so counting upwards is the setup order.
    drawOrder_.resize(slots_.size());
    for (size_t i = 0; i < drawOrder_.size(); ++i) drawOrder_[i] = static_cast<int>(i);
}

void Pose::updateActive() {
    const std::vector<int>& bones = data_->skinBones[static_cast<size_t>(skin_)];
    const std::vector<ConstraintRef>& constraints = data_->skinConstraints[static_cast<size_t>(skin_)];
    active_.assign(bones_.size(), 1);
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneSetup& b = data_->bones[i];
        const bool listed = std::find(bones.begin(), bones.end(), static_cast<int>(i)) != bones.end();
        // The parent's flag is already final because parents come first; one inactive bone thus
        // switches off everything below it. Inactive bones still get world transforms.
        active_[i] = (!b.skinRequired || listed) && (b.parent < 0 || active_[static_cast<size_t>(b.parent)]);
    }
    constraintActive_.assign(data_->constraintOrder.size(), 1);
    for (size_t i = 0; i < constraintActive_.size(); ++i) {
        const ConstraintRef& c = data_->constraintOrder[i];
        const bool ik = c.kind == ConstraintKind::Ik;
        const size_t at = static_cast<size_t>(c.index);
        const bool required = ik ? data_->ik[at].skinRequired : data_->transforms[at].skinRequired;
        const int target = ik ? data_->ik[at].target : data_->transforms[at].target;
        const std::vector<int>& moved = ik ? data_->ik[at].bones : data_->transforms[at].bones;
        const bool listed = std::any_of(constraints.begin(), constraints.end(), [&](const ConstraintRef& r) {
            return r.kind == c.kind && r.index == c.index;
        });
        // A constraint needs its target and all the bones it moves to be active, besides being
        // listed by the skin if it requires one.
        bool on = (!required || listed) && active_[static_cast<size_t>(target)];
        for (int b : moved) on = on && active_[static_cast<size_t>(b)];
        constraintActive_[i] = on;
    }
}

void Pose::setSkin(int skin) {
    // An index out of range is ignored and the current skin stays.
    if (skin < 0 || static_cast<size_t>(skin) >= data_->skins.size()) return;
    skin_ = skin;
    updateActive();
    for (size_t i = 0; i < slots_.size(); ++i) {
        // The name is kept but may stand for another picture in the new skin, so the stored name
        // is spoiled to get past the early return in showAttachment(). World transforms are not
        // rebuilt here.
        const int name = slots_[i].name;
        slots_[i].name = -2;
        showAttachment(i, name);
    }
}

// Shows attachment `name` (-1 = none) on a slot; a change of attachment drops the
// slot's deform unless the new mesh follows the same deform keys.
void Pose::showAttachment(size_t slot, int name) {
    SlotState& s = slots_[slot];
    if (s.name == name) return;
    const int before = s.attachment;
    s.name = name;
    s.attachment = data_->resolveAttachment(skin_, static_cast<int>(slot), name);
    auto deformOf = [&](int picture) {
        if (picture < 0) return -1;
        const int mesh = data_->pictures[static_cast<size_t>(picture)].mesh;
        return mesh < 0 ? -1 : data_->meshes[static_cast<size_t>(mesh)].deformOf;
    };
    // Two meshes with the same deformOf share deform keys, so going from one to the other keeps
    // the deform. Pictures without a mesh give -1, which never counts as a match.
    if (s.attachment != before && (deformOf(s.attachment) < 0 || deformOf(s.attachment) != deformOf(before)))
        s.deform.clear();
}

Affine Pose::worldOf(size_t bone, const Local& l) const {
    const int parent = data_->bones[bone].parent;
    const Affine& p = parent < 0 ? base_ : bones_[static_cast<size_t>(parent)].world;
    // The position goes through the parent's full transform in all modes; the inherit mode decides
    // only the axes.
    const Vec2 at = p.apply({l.x, l.y});
    Affine w;
    switch (data_->bones[bone].inherit) {
        case Inherit::Normal:
            w = p * ownAxes(l.rotation, l.scaleX, l.scaleY, l.shearX, l.shearY);
            break;
        case Inherit::OnlyTranslation:
            w = ownAxes(l.rotation, l.scaleX, l.scaleY, l.shearX, l.shearY);
            break;
        case Inherit::NoRotationOrReflection: {
            // The parent's stretch along its own axes, without its turn or mirroring:
            // R(t) * diag(sx, sy) * R(-t), t being the parent's x axis angle.
            float sx = std::hypot(p.a, p.b), sy = 0, t = 0;
            // sy is the parent's area divided by its x length, which leaves its shear out. A
            // parent turned by 90 degrees with an x scale of 2 has t = 90, sx = 2 and sy = 1: its
            // children are stretched twofold along the vertical but not turned.
            if (sx > 1e-4f) {
                t = axisAngle(p.a, p.b);
                sy = std::fabs(p.determinant()) / sx;
            } else {
                // The x axis has collapsed, so the direction is taken from the y axis, less the
                // right angle between them.
                sx = 0;
                t = axisAngle(p.c, p.d) - 90;
                sy = std::hypot(p.c, p.d);
            }
            const Affine stretch = turned(Affine::scaling(sx, sy) * turned(Affine{}, -t), t);
            w = stretch * ownAxes(l.rotation, l.scaleX, l.scaleY, l.shearX, l.shearY);
            break;
        }
        case Inherit::NoScale:
        case Inherit::NoScaleOrReflection: {
            // The bone's direction carried through the parent, at unit length; the y
            // axis square to it (mirrored with the parent for NoScale).
            const float r = l.rotation * kRadians;
            float ux = p.a * std::cos(r) + p.c * std::sin(r), uy = p.b * std::cos(r) + p.d * std::sin(r);
            const float len = std::hypot(ux, uy);
            // A parent that squashes this direction to nothing leaves no angle to keep, so the
            // bone's own rotation is used and a division by zero avoided.
            if (len > 1e-5f) ux /= len, uy /= len;
            else ux = std::cos(r), uy = std::sin(r);
            float vx = -uy, vy = ux;
            if (data_->bones[bone].inherit == Inherit::NoScale && p.determinant() < 0) vx = -vx, vy = -vy;
            const Affine frame{ux, uy, vx, vy, 0, 0};
            // The rotation is already in `frame`, so passing it again would turn the bone twice.
            w = frame * ownAxes(0, l.scaleX, l.scaleY, l.shearX, l.shearY);
            break;
        }
    }
    // Overwrites whatever translation the cases above left in w.
    w.tx = at.x, w.ty = at.y;
    return w;
}

void Pose::updateWorld() {
    const bool constrained = !data_->constraintOrder.empty();
    // applied_ is read only while constraints run, so a skeleton without any skips the copy.
    if (constrained) applied_.resize(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        BoneState& b = bones_[i];
        const Local l{b.x, b.y, b.rotation, b.scaleX, b.scaleY, b.shearX, b.shearY};
        if (constrained) applied_[i] = l;
        b.world = worldOf(i, l);
    }
    // The order matters: a constraint sees the transforms as the ones before it left them.
    for (size_t k = 0; k < data_->constraintOrder.size(); ++k) {
        if (!constraintActive_[k]) continue;
        const ConstraintRef& c = data_->constraintOrder[k];
        const size_t i = static_cast<size_t>(c.index);
        if (c.kind == ConstraintKind::Ik) applyIk(data_->ik[i], ik_[i]);
        else applyTransform(data_->transforms[i], mixes_[i]);
    }
}

void Pose::refresh(size_t bone, bool childrenOnly) {
    // One forward pass is enough to reach all descendants, since a parent is marked before its
    // children are looked at. With childrenOnly the bone's own world is kept, for callers that
    // have just set it directly.
    dirty_.assign(bones_.size(), 0);
    dirty_[bone] = 1;
    if (!childrenOnly) bones_[bone].world = worldOf(bone, applied_[bone]);
    for (size_t i = bone + 1; i < bones_.size(); ++i) {
        const int parent = data_->bones[i].parent;
        if (parent < 0 || !dirty_[static_cast<size_t>(parent)]) continue;
        dirty_[i] = 1;
        bones_[i].world = worldOf(i, applied_[i]);
    }
}

float Pose::turnSign(size_t bone) const {
    const int parent = data_->bones[bone].parent;
    const Affine& p = parent < 0 ? base_ : bones_[static_cast<size_t>(parent)].world;
    // Under a mirrored parent a growing local rotation turns the bone clockwise in the skeleton,
    // so angles measured there change sign. The first two modes drop the mirroring;
    // NoScaleOrReflection does not belong with them, as its x direction still passes through the
    // parent.
    switch (data_->bones[bone].inherit) {
        case Inherit::OnlyTranslation:
        case Inherit::NoRotationOrReflection: return 1;
        default: return p.determinant() < 0 ? -1.0f : 1.0f;
    }
}

// One bone turns to point at the target; two bones bend at the joint so that the
// child's tip reaches it (law of cosines), straight when it is out of reach. The
// result is mixed with the animated rotation by `mix`.
void Pose::applyIk(const IkSetup& c, const IkState& s) {
    if (s.mix == 0) return;
    const Affine& target = bones_[static_cast<size_t>(c.target)].world;
    // Copied, because refresh() may rewrite the target's transform if it hangs below a moved bone.
    const Vec2 t{target.tx, target.ty};
    const size_t a = static_cast<size_t>(c.bones[0]);
    auto pointAt = [&](size_t bone, float mix) {
        const Affine& w = bones_[bone].world;
        const float delta = wrap(axisAngle(t.x - w.tx, t.y - w.ty) - axisAngle(w.a, w.b));
        applied_[bone].rotation += delta * turnSign(bone) * mix;
    };
    if (c.bones.size() == 1) {
        const Affine& w = bones_[a].world;
        // The length as it appears in the skeleton, with the scale of the parents and the bone
        // included.
        const float length = data_->bones[a].length * std::hypot(w.a, w.b);
        const float d = std::hypot(t.x - w.tx, t.y - w.ty);
        pointAt(a, s.mix);
        if (length > 1e-4f && ((s.compress && d < length) || (s.stretch && d > length))) {
            // With a length of 100, a distance of 150 and a mix of 0.5, the factor is (1.5 - 1) *
            // 0.5 + 1 = 1.25.
            const float f = (d / length - 1) * s.mix + 1;
            applied_[a].scaleX *= f;
            if (c.uniform) applied_[a].scaleY *= f;
        }
        refresh(a, false);
        return;
    }
    const size_t b = static_cast<size_t>(c.bones[1]);
    // These references follow later changes, so the lengths and the angles from them are taken
    // before the first refresh().
    const Affine& wa = bones_[a].world;
    const Affine& wb = bones_[b].world;
    const Vec2 tip = wb.apply({data_->bones[b].length, 0});
    // Measured between the two bone origins, not from the bone's stated length, since the child
    // may sit anywhere relative to its parent.
    const float l1 = std::hypot(wb.tx - wa.tx, wb.ty - wa.ty);
    const float l2 = std::hypot(tip.x - wb.tx, tip.y - wb.ty);
    const float d = std::hypot(t.x - wa.tx, t.y - wa.ty);
    // A target on the parent's origin gives no direction to aim in, so both bones keep their pose.
    if (d < 1e-4f) return;
    const Local startA = applied_[a];
    float bend = 0;  // the joint's angle at the parent, degrees
    if (l1 > 1e-4f && l2 > 1e-4f && d < l1 + l2) {
        // Sides 3 and 4 with a distance of 5 give a cosine of 0.6, a bend of about 53 degrees. The
        // clamp covers a target too close to reach: lengths 10 and 4 at distance 3 give 1.55,
        // which acos cannot take.
        const float cosine = std::clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0f, 1.0f);
        bend = std::acos(cosine) * kDegrees;
    }
    // A positive bend turns the child counter-clockwise from its parent (on screen,
    // unless the parent's frame is mirrored), so the joint sits clockwise of the line.
    const float side = (s.bendPositive ? 1.0f : -1.0f) * (wa.determinant() < 0 ? -1.0f : 1.0f);
    const float wanted = axisAngle(t.x - wa.tx, t.y - wa.ty) - bend * side;
    // The turn is measured from the line between the origins, not from the parent's x axis, so a
    // child placed off that axis still lands where it should.
    const float fullA = wrap(wanted - axisAngle(wb.tx - wa.tx, wb.ty - wa.ty)) * turnSign(a);
    float stretch = 1;
    if (s.stretch && l1 + l2 > 1e-4f && d > l1 + l2) stretch = d / (l1 + l2);
    // The solution is first applied at full strength, because the child's turn can only be
    // measured once its joint is in its final place.
    applied_[a].rotation = startA.rotation + fullA;
    applied_[a].scaleX = startA.scaleX * stretch;
    refresh(a, false);
    const Affine& wb2 = bones_[b].world;
    const float fullB = wrap(axisAngle(t.x - wb2.tx, t.y - wb2.ty) - axisAngle(wb2.a, wb2.b)) * turnSign(b);
    // Starts again from startA, so the full turn above is replaced and not added to. A stretch of
    // 1.5 with a mix of 0.5 scales the parent by 1.25.
    applied_[a].rotation = startA.rotation + fullA * s.mix;
    applied_[a].scaleX = startA.scaleX * ((stretch - 1) * s.mix + 1);
    applied_[b].rotation += fullB * s.mix;
    refresh(a, false);
}

// Moves each bone towards the target's rotation, position, scale and shear by the
// mixes: in skeleton space or in the bones' own (local) values, absolutely or
// added on (relative).
void Pose::applyTransform(const TransformSetup& c, const TransformMixState& m) {
    const size_t ti = static_cast<size_t>(c.target);
    const Affine& t = bones_[ti].world;
    // Offsets are given as if the target were not mirrored; a mirrored one turns the other way.
    const float mirrored = t.determinant() < 0 ? -1.0f : 1.0f;
    const float offRot = c.offsetRotation * mirrored, offShear = c.offsetShearY * mirrored;
    for (int bi : c.bones) {
        const size_t b = static_cast<size_t>(bi);
        if (c.local) {
            const Local& tl = applied_[ti];
            Local& l = applied_[b];
            if (c.relative) {
                l.rotation += (tl.rotation + offRot) * m.rotate;
                l.x += (tl.x + c.offsetX) * m.translate, l.y += (tl.y + c.offsetY) * m.translate;
                // Only the target's distance from 1 counts: a scale of 1.5 with a mix of 0.5 and
                // no offset multiplies by 1.25.
                l.scaleX *= (tl.scaleX - 1 + c.offsetScaleX) * m.scale + 1;
                l.scaleY *= (tl.scaleY - 1 + c.offsetScaleY) * m.scale + 1;
                l.shearY += (tl.shearY + offShear) * m.shear;
            } else {
                // wrap() takes the shorter way: from 170 to -170 is +20, so a mix of 0.5 adds 10.
                l.rotation += wrap(tl.rotation - l.rotation + offRot) * m.rotate;
                l.x += (tl.x - l.x + c.offsetX) * m.translate, l.y += (tl.y - l.y + c.offsetY) * m.translate;
                if (m.scale != 0) {
                    l.scaleX += (tl.scaleX - l.scaleX + c.offsetScaleX) * m.scale;
                    l.scaleY += (tl.scaleY - l.scaleY + c.offsetScaleY) * m.scale;
                }
                l.shearY += wrap(tl.shearY - l.shearY + offShear) * m.shear;
            }
            refresh(b, false);
            continue;
        }
        Affine w = bones_[b].world;
        const float targetAngle = axisAngle(t.a, t.b);
        const float targetShear = wrap(axisAngle(t.c, t.d) - targetAngle);
        const float tsx = std::hypot(t.a, t.b), tsy = std::hypot(t.c, t.d);
        // The offset is laid along the target's own axes, so it turns and scales with the target.
        const Vec2 at = t.apply({c.offsetX, c.offsetY});
        if (m.rotate != 0) {
            const float delta = c.relative ? targetAngle + offRot : wrap(targetAngle + offRot - axisAngle(w.a, w.b));
            w = turned(w, delta * m.rotate);
        }
        if (m.translate != 0) {
            w.tx += (c.relative ? at.x : at.x - w.tx) * m.translate;
            w.ty += (c.relative ? at.y : at.y - w.ty) * m.translate;
        }
        if (m.scale != 0) {
            const float sx = std::hypot(w.a, w.b), sy = std::hypot(w.c, w.d);
            // The absolute form moves the length towards the target's and divides by the old one:
            // from 2 to 4 with a mix of 0.5 the factor is 3 / 2 = 1.5. An axis with almost no
            // length keeps a factor of 1 to avoid dividing by zero.
            const float fx = c.relative ? (tsx - 1 + c.offsetScaleX) * m.scale + 1
                                        : sx > 1e-5f ? (sx + (tsx - sx + c.offsetScaleX) * m.scale) / sx : 1;
            const float fy = c.relative ? (tsy - 1 + c.offsetScaleY) * m.scale + 1
                                        : sy > 1e-5f ? (sy + (tsy - sy + c.offsetScaleY) * m.scale) / sy : 1;
            w.a *= fx, w.b *= fx, w.c *= fy, w.d *= fy;
        }
        if (m.shear != 0) {
            const float shear = wrap(axisAngle(w.c, w.d) - axisAngle(w.a, w.b));
            // Unsheared axes are 90 degrees apart, so the relative form subtracts 90 to get the
            // target's shear alone. Only the y axis is turned below; the x axis keeps the rotation
            // set above.
            const float delta = c.relative ? (targetShear - 90 + offShear) : wrap(targetShear - shear + offShear);
            const float r = delta * m.shear * kRadians, cs = std::cos(r), sn = std::sin(r);
            const float cx = w.c, cy = w.d;
            w.c = cs * cx - sn * cy, w.d = sn * cx + cs * cy;
        }
        // The result is written straight to the world transform, without a matching local value.
        // Rebuilding this bone from applied_ would undo it, so only its children are refreshed.
        bones_[b].world = w;
        refresh(b, true);
    }
}

const BoneState* Pose::findBone(std::string_view name) const {
    const int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

void Pose::meshPoints(int slot, const SkinPicture& pic, const Affine& world, std::vector<Vec2>& out) const {
    out.clear();
    if (pic.mesh < 0) return;
    const MeshShape& m = data_->meshes[static_cast<size_t>(pic.mesh)];
    const std::vector<float>& deform = slots_[static_cast<size_t>(slot)].deform;
    // A deform of another length, such as the empty one of an undeformed slot, is ignored and the
    // vertices are used as they are.
    const bool deformed = deform.size() == static_cast<size_t>(m.deformSize);
    out.reserve(static_cast<size_t>(m.vertexCount));
    if (!m.weighted()) {
        const Affine to = world * bones_[static_cast<size_t>(data_->slots[static_cast<size_t>(slot)].bone)].world;
        for (size_t i = 0; i + 1 < m.vertices.size(); i += 2) {
            const float x = m.vertices[i] + (deformed ? deform[i] : 0);
            const float y = m.vertices[i + 1] + (deformed ? deform[i + 1] : 0);
            out.push_back(to.apply({x, y}));
        }
        return;
    }
    size_t inf = 0, v = 0, d = 0;  // positions in influences, vertices (3 each), deform (2 each)
    for (int vertex = 0; vertex < m.vertexCount; ++vertex) {
        // `influences` holds a count and then that many bone indices, vertex after vertex. The run
        // 2, 5, 7 blends bones 5 and 7 and uses up six floats of `vertices` and four of `deform`.
        const int n = m.influences[inf++];
        float x = 0, y = 0, weights = 0;
        for (int k = 0; k < n; ++k, v += 3, d += 2) {
            const Affine& bone = bones_[static_cast<size_t>(m.influences[inf++])].world;
            const Vec2 p = bone.apply({m.vertices[v] + (deformed ? deform[d] : 0),
                                       m.vertices[v + 1] + (deformed ? deform[d + 1] : 0)});
            const float w = m.vertices[v + 2];
            x += p.x * w, y += p.y * w, weights += w;
        }
        // `world` applied to the weighted sum; its offset counts as often as the weights add up.
        out.push_back({world.a * x + world.c * y + world.tx * weights, world.b * x + world.d * y + world.ty * weights});
    }
}

// The channel order matters: a deform channel tests the attachment shown at that moment, so
// attachment channels must come before it, as the clip reader arranges.
void Pose::applyClip(const Clip& clip, float time) {
    for (const Channel& ch : clip.channels) applyChannel(clip, ch, time);
}

void Pose::applyChannel(const Clip& clip, const Channel& ch, float time) {
    const size_t target = static_cast<size_t>(ch.target);
    const bool beforeFirst = time < ch.keys.front().time;
    float v[4] = {};
    size_t ka = 0, kb = 0;
    float f = 0;
    if (!beforeFirst) {
        ka = keyBefore(ch.keys, time);
        const Key& a = ch.keys[ka];
        const Key* b = ka + 1 < ch.keys.size() ? &ch.keys[ka + 1] : nullptr;
        kb = b ? ka + 1 : ka;
        // After the last key there is no next one, so the span and f are 0 and the last value
        // holds. Between 10 at time 1 and 30 at time 2, a linear curve gives 20 at time 1.5.
        const float span = b ? b->time - a.time : 0;
        f = span > 0 ? curveFraction(a.curve, (time - a.time) / span) : 0;
        for (int k = 0; k < 4; ++k) v[k] = a.value[k] + (b ? (b->value[k] - a.value[k]) * f : 0);
        // Replaces the plain blend with the shorter way round: halfway from 350 to 10 is 360, not
        // 180.
        if (ch.kind == ChannelKind::Rotate && b) v[0] = a.value[0] + angleDelta(a.value[0], b->value[0]) * f;
        if (ch.kind == ChannelKind::Attachment || ch.kind == ChannelKind::DrawOrder) v[0] = a.value[0];
        // The bend direction and the packed flags hold until the next key, while mix and softness
        // are blended.
        if (ch.kind == ChannelKind::Ik) v[2] = a.value[2], v[3] = a.value[3];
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
            // Scale keys multiply the setup value, so 1 is their neutral value; the other bone
            // channels add to it and use 0.
            bones_[target].scaleX = s.scaleX * (beforeFirst ? 1 : v[0]);
            bones_[target].scaleY = s.scaleY * (beforeFirst ? 1 : v[1]);
            break;
        }
        case ChannelKind::Shear: {
            const BoneSetup& s = data_->bones[target];
            bones_[target].shearX = s.shearX + (beforeFirst ? 0 : v[0]);
            bones_[target].shearY = s.shearY + (beforeFirst ? 0 : v[1]);
            break;
        }
        case ChannelKind::Attachment:
            showAttachment(target, beforeFirst ? data_->slots[target].attachmentName : static_cast<int>(v[0]));
            break;
        case ChannelKind::Color:
            slots_[target].color = beforeFirst ? data_->slots[target].color : Color4F{v[0], v[1], v[2], v[3]};
            break;
        case ChannelKind::Deform: {
            SlotState& slot = slots_[target];
            if (slot.attachment < 0) break;
            const int mesh = data_->pictures[static_cast<size_t>(slot.attachment)].mesh;
            // The keys apply only if the mesh shown follows this channel's deform keys; otherwise
            // the slot is left alone.
            if (mesh < 0 || data_->meshes[static_cast<size_t>(mesh)].deformOf != ch.attachment) break;
            if (beforeFirst) {
                slot.deform.clear();
                break;
            }
            // value[0] is a frame index here, so the two frames are looked up and blended instead
            // of v. At the last key kb equals ka and the frame is used unchanged.
            const std::vector<float>& a = ch.frames[static_cast<size_t>(ch.keys[ka].value[0])];
            const std::vector<float>& b = ch.frames[static_cast<size_t>(ch.keys[kb].value[0])];
            slot.deform.resize(a.size());
            for (size_t i = 0; i < a.size(); ++i) slot.deform[i] = a[i] + (b[i] - a[i]) * f;
            break;
        }
        case ChannelKind::DrawOrder: {
            // A key value of -1 stands for the setup order, just like a time before the first key.
            const int order = beforeFirst ? -1 : static_cast<int>(v[0]);
            if (order < 0) {
                for (size_t i = 0; i < drawOrder_.size(); ++i) drawOrder_[i] = static_cast<int>(i);
            } else {
                drawOrder_ = clip.drawOrders[static_cast<size_t>(order)];
            }
            break;
        }
        case ChannelKind::Ik: {
            const IkSetup& s = data_->ik[target];
            ik_[target] = beforeFirst ? IkState{s.mix, s.softness, s.bendPositive, s.compress, s.stretch}
                                      : IkState{v[0], v[1], v[2] > 0, (static_cast<int>(v[3]) & 1) != 0,
                                                (static_cast<int>(v[3]) & 2) != 0};
            break;
        }
        case ChannelKind::TransformMix: {
            const TransformSetup& s = data_->transforms[target];
            mixes_[target] = beforeFirst ? TransformMixState{s.rotateMix, s.translateMix, s.scaleMix, s.shearMix}
                                         : TransformMixState{v[0], v[1], v[2], v[3]};
            break;
        }
    }
}

}  // namespace kite
