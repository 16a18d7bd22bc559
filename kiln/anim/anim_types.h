// Registers the animation components (Animator, Bobbing) with the type registration, so that
// scene files, templates and timed calls know them. Call once at start-up; again is harmless.
#pragma once

namespace kiln {

void registerAnimTypes();

}  // namespace kiln
