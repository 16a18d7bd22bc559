// Bobbing: moves its object up and down about its starting local height on a smooth sine wave,
//   local y = start y + verticalOffsetAmplitude × sin(2π × t / verticalOffsetCycleDuration),
// t being the game time since the engine started (so bobbers with the same settings move in
// step). The starting height is the local height when the component starts; x and z are left
// to whatever else moves the object. Both settings may be changed at any time and take effect
// on the next frame; a cycle duration of 0 holds the object at its starting height.
#pragma once

#include "kiln/core/component.h"

namespace kiln {

template <class C>
class TypeBuilder;

class Bobbing : public Component {
public:
    static void describe(TypeBuilder<Bobbing>& type);

    float verticalOffsetAmplitude = 0.1f;      // metres; negative starts downwards
    float verticalOffsetCycleDuration = 1.0f;  // seconds for one full up-and-down

    // The local height the object bobs about.
    float startHeight() const { return startHeight_; }

    void Start() override;
    void Update() override;

private:
    float startHeight_ = 0.0f;
};

}  // namespace kiln
