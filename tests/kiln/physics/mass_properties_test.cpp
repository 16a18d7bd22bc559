#include "kiln/physics/bullet/mass_properties.h"

#include <gtest/gtest.h>

#include <vector>

namespace kiln::bullet {
namespace {

constexpr float kTolerance = 1e-4f;

// A ball of radius 0.5 (0.1 kg·m² per kg about any axis) centred at `position`.
MassPart ball(btVector3 position, float volume = 1.0f) {
    MassPart part;
    part.pose.setOrigin(position);
    part.unitInertia = btVector3(0.1f, 0.1f, 0.1f);
    part.volume = volume;
    return part;
}

// The principal moment about `direction`, which must be one of the principal axes.
float momentAbout(const MassProperties& properties, btVector3 direction) {
    direction.normalize();
    for (int i = 0; i < 3; ++i) {
        btVector3 axis = properties.principal.getBasis().getColumn(i);
        if (std::abs(std::abs(axis.dot(direction)) - 1.0f) < kTolerance) {
            return properties.unitInertia[i];
        }
    }
    ADD_FAILURE() << "no principal axis along (" << direction.x() << ", " << direction.y() << ", "
                  << direction.z() << ")";
    return 0.0f;
}

TEST(MassProperties, WithoutPartsTheBodyKeepsItsFrameAndASmallRoundInertia) {
    MassProperties properties = massProperties({}, 3.0f);
    EXPECT_TRUE(properties.principal.getOrigin().fuzzyZero());
    EXPECT_EQ(properties.principal.getBasis(), btMatrix3x3::getIdentity());
    EXPECT_NEAR(properties.unitInertia.x(), 0.1f, kTolerance);
    EXPECT_NEAR(properties.unitInertia.z(), 0.1f, kTolerance);
}

TEST(MassProperties, OnePartPutsTheCentreOnItsCentroidAndKeepsItsAxes) {
    MassPart part;
    part.pose = btTransform(btQuaternion(btVector3(0, 0, 1), SIMD_HALF_PI), btVector3(1, 2, 3));
    part.centroid = btVector3(0.5f, 0, 0);  // along the part's x, the body's y
    part.unitInertia = btVector3(0.2f, 0.3f, 0.4f);
    part.volume = 2.0f;
    MassProperties properties = massProperties(std::vector{part}, 5.0f);
    btVector3 centre = properties.principal.getOrigin();
    EXPECT_NEAR(centre.x(), 1.0f, kTolerance);
    EXPECT_NEAR(centre.y(), 2.5f, kTolerance);
    EXPECT_NEAR(centre.z(), 3.0f, kTolerance);
    EXPECT_NEAR(momentAbout(properties, {0, 1, 0}), 0.2f, kTolerance);
    EXPECT_NEAR(momentAbout(properties, {1, 0, 0}), 0.3f, kTolerance);
    EXPECT_NEAR(momentAbout(properties, {0, 0, 1}), 0.4f, kTolerance);
}

TEST(MassProperties, PartsShareTheMassByVolume) {
    // A quarter of the mass at x = 0, three quarters at x = 4: the centre sits at x = 3.
    std::vector parts{ball({0, 0, 0}, 1.0f), ball({4, 0, 0}, 3.0f)};
    MassProperties properties = massProperties(parts, 8.0f);
    EXPECT_NEAR(properties.principal.getOrigin().x(), 3.0f, kTolerance);
    EXPECT_NEAR(properties.principal.getOrigin().y(), 0.0f, kTolerance);
    // Per kg about y through the centre: 0.1 of the balls' own, plus 1/4·3² + 3/4·1² = 3.
    EXPECT_NEAR(momentAbout(properties, {0, 1, 0}), 3.1f, kTolerance);
    EXPECT_NEAR(momentAbout(properties, {1, 0, 0}), 0.1f, kTolerance);
}

TEST(MassProperties, ThePrincipalAxesFollowPartsLaidOffTheBodysAxes) {
    // Two equal balls on the diagonal of the xy plane: turning about the diagonal costs only the
    // balls' own inertia, across it each ball adds its squared distance (2 m²) per kg.
    std::vector parts{ball({1, 1, 0}), ball({-1, -1, 0})};
    MassProperties properties = massProperties(parts, 2.0f);
    EXPECT_TRUE(properties.principal.getOrigin().fuzzyZero());
    EXPECT_NEAR(momentAbout(properties, {1, 1, 0}), 0.1f, kTolerance);
    EXPECT_NEAR(momentAbout(properties, {1, -1, 0}), 2.1f, kTolerance);
    EXPECT_NEAR(momentAbout(properties, {0, 0, 1}), 2.1f, kTolerance);
    // The axes stay a proper rotation, so that the centre-of-mass frame is a frame.
    EXPECT_NEAR(properties.principal.getBasis().determinant(), 1.0f, kTolerance);
}

TEST(MassProperties, NoAxisIsLeftWithoutInertia) {
    MassPart flat = ball({0, 0, 0});
    flat.unitInertia = btVector3(0, 0, 0);
    for (std::size_t count : {1u, 2u}) {
        std::vector<MassPart> parts(count, flat);
        MassProperties properties = massProperties(parts, 1.0f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(properties.unitInertia[i], 1e-6f) << count << " parts, axis " << i;
        }
    }
}

}  // namespace
}  // namespace kiln::bullet
