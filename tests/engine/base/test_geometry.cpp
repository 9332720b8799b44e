// Rect edges, inclusive hit tests, "{..}" strings and the affine transform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

using namespace eng;

namespace {

// The corners lie at x = 10 and x = 10 - 4 = 6, so the smaller one is the minimum although the
// origin holds the larger.
TEST(Geometry, RectExtentsUseMinAndMaxOfBothCorners) {
    Rect r(10, 20, -4, 6);  // negative width: origin is the right edge
    EXPECT_EQ(r.getMinX(), 6);
    EXPECT_EQ(r.getMaxX(), 10);
    EXPECT_EQ(r.getMinY(), 20);
    EXPECT_EQ(r.getMaxY(), 26);
}

TEST(Geometry, ContainsPointIncludesAllFourEdges) {
    const Rect r(0, 0, 10, 20);
    struct Case {
        Vec2 p;
        bool inside;
    };
    const std::vector<Case> cases = {
        {{0, 0}, true},   {{10, 20}, true},  {{10, 0}, true},     {{0, 20}, true},  {{5, 10}, true},
        {{-0.001f, 5}, false}, {{10.001f, 5}, false}, {{5, 20.001f}, false}, {{5, -0.001f}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    // With inclusive edges a rect of no size still contains one point, its own origin.
    EXPECT_TRUE(Rect(3, 4, 0, 0).containsPoint(Vec2(3, 4)));
}

TEST(Geometry, IntersectsRectIsInclusive) {
    const Rect a(0, 0, 10, 10);
    struct Case {
        const char* name;
        Rect b;
        bool hit;
    };
    // Sharing a single edge or corner point counts as a hit, and a gap of 0.01 is enough to miss.
    const std::vector<Case> cases = {
        {"overlap", {5, 5, 10, 10}, true},
        {"touching edge", {10, 0, 5, 5}, true},
        {"touching corner", {10, 10, 5, 5}, true},
        {"zero size inside", {4, 4, 0, 0}, true},
        {"zero size on the edge", {0, 7, 0, 0}, true},
        {"apart in x", {10.01f, 0, 5, 5}, false},
        {"apart in y", {0, -5.01f, 5, 5}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(a.intersectsRect(c.b), c.hit) << c.name;
        // The answer must not depend on which rect is asked.
        EXPECT_EQ(c.b.intersectsRect(a), c.hit) << c.name << " (swapped)";
    }
}

TEST(Geometry, FromStringReadsBracedNumbersOrGivesZeros) {
    EXPECT_EQ(PointFromString("{12.5, -3}"), Vec2(12.5f, -3));
    EXPECT_EQ(PointFromString("{1,2}"), Vec2(1, 2));
    EXPECT_EQ(SizeFromString("{ 64 , 32 }"), Size(64, 32));
    EXPECT_EQ(RectFromString("{{1, 2}, {3, 4}}"), Rect(1, 2, 3, 4));
    EXPECT_EQ(RectFromString("{{1,2},{3,4}}"), Rect(1, 2, 3, 4));
    // None of these strings is valid as a point or as a rect, so one list serves both parsers. A
    // bad string gives all zeros and never a partly filled value: "{1, 2" does not yield 1 and 2.
    for (const char* bad : {"", "1, 2", "{1, 2", "{a, b}", "{1, 2, 3}", "{{1, 2}, {3}}", "{1}"}) {
        EXPECT_EQ(PointFromString(bad), Vec2()) << bad;
        EXPECT_EQ(RectFromString(bad), Rect()) << bad;
    }
    EXPECT_EQ(SizeFromString("{{1, 2}, {3, 4}}"), Size());  // a rect is not a size
}

TEST(Geometry, TransformComposesInverseAndBoxes) {
    // The rightmost factor applies first. (1, 1) scales to (2, 3), turns to (3, -2) and moves by
    // (10, 20) to (13, 18). Swapping the factors would give another point.
    AffineTransform m = AffineTransform::translation(10, 20) * AffineTransform::rotationCW(90) *
                        AffineTransform::scale(2, 3);
    Vec2 p = m.apply(Vec2(1, 1));  // scale (2, 3), turn clockwise: (3, -2), move
    EXPECT_NEAR(p.x, 13, 1e-5);
    EXPECT_NEAR(p.y, 18, 1e-5);
    Vec2 back = m.inverse().apply(p);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 1, 1e-5);

    // A zero scale on one axis flattens that axis, so the original points cannot be recovered.
    EXPECT_FALSE(AffineTransform::scale(0, 1).invertible());
    // Scaling x by -2 maps 0..5 to 0..-10. The box is rebuilt from the smallest corner, giving
    // origin -10 and a positive width of 10.
    Rect box = AffineTransform::scale(-2, 1).applyToRect(Rect(0, 0, 5, 5));
    EXPECT_EQ(box, Rect(-10, 0, 10, 5));
    // The union spans x from 0 to 4 and y from -1 to 1.
    EXPECT_EQ(Rect(0, 0, 1, 1).unionWithRect(Rect(3, -1, 1, 1)), Rect(0, -1, 4, 2));
}

}  // namespace
