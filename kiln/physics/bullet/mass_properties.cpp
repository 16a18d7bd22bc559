/*
 * Combines the solid colliders of a body into one centre of mass, one set of principal axes and
 * the moments for 1 kg. A single part is taken as it stands, while several are weighted by volume,
 * summed into one tensor and diagonalised. With no parts the defaults of the result stay.
 */
#include "kiln/physics/bullet/mass_properties.h"

#include <vector>

namespace kiln::bullet {

MassProperties massProperties(std::span<const MassPart> parts, float mass) {
    MassProperties result;
    if (parts.size() == 1) {
        const MassPart& part = parts[0];
        // One part's moments are already principal about its own centroid, so moving the origin
        // there is enough.
        result.principal = part.pose * btTransform(btQuaternion::getIdentity(), part.centroid);
        result.unitInertia = part.unitInertia;
    } else if (parts.size() > 1) {
        float totalVolume = 0.0f;
        for (const MassPart& part : parts) totalVolume += part.volume;
        std::vector<float> masses;
        masses.reserve(parts.size());
        // Parts of 1 and 3 m³ sharing 8 kg get 2 and 6 kg. The mass must not be zero, as it
        // divides again below.
        for (const MassPart& part : parts) masses.push_back(mass * part.volume / totalVolume);

        btVector3 center(0, 0, 0);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            center += (parts[i].pose * parts[i].centroid) * (masses[i] / mass);
        }
        // Each part's tensor turned into the body's axes, then moved to the common centre by the
        // parallel-axis rule.
        btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const MassPart& part = parts[i];
            btMatrix3x3 rotation = part.pose.getBasis();
            btMatrix3x3 local = btMatrix3x3::getIdentity().scaled(part.unitInertia * masses[i]);
            tensor = tensor + rotation * local * rotation.transpose();
            btVector3 d = part.pose * part.centroid - center;
            btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(),
                              -d.y() * d.x(), d.dot(d) - d.y() * d.y(), -d.y() * d.z(),
                              -d.z() * d.x(), -d.z() * d.y(), d.dot(d) - d.z() * d.z());
            tensor = tensor + shift * masses[i];
        }
        btMatrix3x3 axes = btMatrix3x3::getIdentity();
        // This leaves the moments on the tensor's own diagonal and the rotation in `axes`, so the
        // tensor may be read only afterwards.
        tensor.diagonalize(axes, 1e-6f, 32);
        result.principal = btTransform(axes, center);
        result.unitInertia = btVector3(tensor[0][0], tensor[1][1], tensor[2][2]) / mass;
    }
    result.unitInertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));
    return result;
}

}  // namespace kiln::bullet
