// ChainParent: the node above a chain's links. It kicks all of them loose at once when the glass
// ball touches any one, once for each pass of the ball through the chain, and offers the designer
// command "GetAllChains" that lists the links (tools/get_all_chains runs it over a scene or
// template file).
#pragma once

#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"

class ChainLink;

class ChainParent : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<ChainParent>& type);

    // The chain's links, as the designer command last listed them.
    std::vector<kiln::Ref<ChainLink>> allChains;

    // Kicks every listed link loose, in list order (links kicked before are kicked again); links
    // switched off or destroyed are passed over.
    void KillAllChains();
    // The glass ball touched a link. The touches of one pass through the chain, each within a
    // second of the one before, kick the links once, at the first: a ball pushing through meets
    // link after link, and every kick would speed every link up again.
    void OnBallTouched();
    // Designer command: lists every ChainLink on this node and below it, in hierarchy order,
    // switched-off links included. Nothing in the running game calls it.
    void GetAllChains();

private:
    // Game time of the latest touch by the glass ball; below zero before the first.
    double m_lastTouch = -1.0;
};
