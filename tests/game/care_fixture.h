// care_fixture.h - the care activity on the virtual clock, played by touches.
//
// CareTest starts CareView_Tindlewick with "openLevelNo" 2 and plays it the way a
// child does: a touch that begins on a tool, moves that bring the tool's working
// box onto its target (the tissue's box onto the nose square, the tube's tip onto a
// sore's square, the powder's tip onto a powder spot, the diapers' boxes onto the
// dustbin mouth or the baby's bottom), and the release. It builds on the bath
// fixture's touch, timeline and sound helpers. Needs the generated assets.
#pragma once

#include <string>
#include <vector>

#include "audio/audio.h"
#include "bath_fixture.h"
#include "core/random.h"
#include "care/CareView_Tindlewick.h"
#include "skeleton/skeleton_node.h"

class CareTest : public BathTest {
protected:
    // Runs a fresh care scene as the first scene with the random source at `seed`.
    void startCare(uint64_t seed = 1) {
        REQUIRE_ASSETS();
        kite::KeyValueStore::instance().setInt(kKeyOpenLevelNo, 2);
        kite::random().seed(seed);
        trace->clear();
        show("CareView_Tindlewick");
        ASSERT_NE(care(), nullptr);
    }
    CareView_Tindlewick* care() const { return screen<CareView_Tindlewick>(); }
    const CareState& cs() const { return care()->state(); }

    // Where the finger goes so that the held tool reaches a target.
    static kite::Vec2 tubeOver(const kite::Rect& square) {
        // The tube's tip is drawn at the finger - (140, 80).
        return {square.origin.x + 5 + 140, square.origin.y + 5 + 80};
    }
    static kite::Vec2 powderOver(kite::Vec2 spot) { return {spot.x + 150, spot.y + 100}; }
    // The tissue and the diapers are drawn 80 above the finger.
    static kite::Vec2 carried(kite::Vec2 target) { return {target.x, target.y - 80}; }
    static constexpr kite::Vec2 kNose{555, 468};
    static constexpr kite::Vec2 kBinMouth{84, 250};
    static constexpr kite::Vec2 kBottom{561, 230};
    static constexpr kite::Vec2 kDiaperSpot{541, 226};
    static constexpr kite::Vec2 kPack{950, 355};
    static constexpr kite::Vec2 kLeftPowder{564, 311};
    static constexpr kite::Vec2 kRightPowder{508, 301};

    // --- whole steps by touches; each ends with the finger up ---
    void wipeNose() {
        down(centre(*care()->tissueBox()));
        move(carried(kNose));
        up();
    }
    // Treats the sores `which` in one drag of the tube.
    void treat(const std::vector<int>& which) {
        down(centre(*care()->tube()));
        for (int i : which) move(tubeOver(care()->spots()[static_cast<size_t>(i)].square));
        up();
    }
    void treatAll() { treat({0, 1, 2, 3, 4, 5, 6, 7, 8}); }
    void dirtyDiaperToBin() {
        down(kDiaperSpot);
        move({300, 200});
        move(carried(kBinMouth));
        up();
    }
    // Waits for the hint hand to finish (it blocks the pack), then carries the new
    // diaper to the baby's bottom in one touch.
    void newDiaper() {
        seconds(3.1);
        down(kPack);
        move({750, 250});
        move(carried(kBottom));
        up();
    }
    void powderBoth() {
        down(centre(*care()->powderTin()));
        move(powderOver(kLeftPowder));
        move(powderOver(kRightPowder));
        up();
    }
    // Everything the activity needs, in a child's order; the tube treats `sores`.
    void careForEverything(const std::vector<int>& sores = {0, 1, 2, 3, 4, 5, 6, 7, 8}) {
        wipeNose();
        seconds(1.2);
        treat(sores);
        seconds(0.3);
        dirtyDiaperToBin();
        seconds(1.6);
        powderBoth();
        seconds(1.2);
        newDiaper();
    }

    // Skeleton track operations since the trace was cleared, as "op anim loop".
    std::vector<std::string> babyOps() const {
        std::vector<std::string> out;
        for (const kite::TraceEvent& e : events("skeleton")) {
            const std::string op = e.str("op");
            if (op == "set" || op == "queue")
                out.push_back(op + " " + e.str("anim") + (e.integer("loop") == 1 ? " loop" : " once"));
        }
        return out;
    }
    std::string lastAnimation() const { return std::string(care()->baby()->currentAnimation(0)); }
    // Effects started since the trace was cleared, as "file" or "file loop".
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (const kite::TraceEvent& e : events("sound"))
            if (e.str("op") == "effect")
                out.push_back(e.str("file") + (e.integer("loop") == 1 ? " loop" : ""));
        return out;
    }
};
