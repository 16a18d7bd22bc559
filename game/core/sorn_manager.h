// SornManager: reports the start, win and loss of each level to the analytics service. A
// singleton of the persistent main scene.
#pragma once

#include "kiln/core/mono_singleton.h"
#include "kiln/core/registration.h"

class SornManager : public kiln::MonoSingleton<SornManager> {
public:
    static void describe(kiln::TypeBuilder<SornManager>& type);

    // When false the analytics service is neither set up nor called.
    bool useSorn = false;

    // Each reports one parameter, "Game <level> start|Victory|Fails" = "Level <level>", with
    // `p_level` counted from 0.
    void CallSornEventGameStart(int p_level);
    void CallSornEventGameWin(int p_level);
    void CallSornEventGameLose(int p_level);

    // Sets the service up, once, from the singleton instance only.
    void Start() override;
};
