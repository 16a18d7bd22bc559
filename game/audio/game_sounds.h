// The game's sounds by asset path. Every file is written by tools/make_sounds.py.
#pragma once

namespace GameSounds {

inline constexpr const char* kGlassTick = "audio/glass_tick.wav";    // a knock, or a first crack
inline constexpr const char* kGlassCrack = "audio/glass_crack.wav";  // the glass close to breaking
inline constexpr const char* kGlassShatter = "audio/glass_shatter.wav";  // glass bursting
inline constexpr const char* kGateGood = "audio/gate_good.wav";          // adds or multiplies
inline constexpr const char* kGateBad = "audio/gate_bad.wav";            // subtracts or divides
inline constexpr const char* kCoin = "audio/coin.wav";
inline constexpr const char* kBallPickup = "audio/ball_pickup.wav";
inline constexpr const char* kSplash = "audio/splash.wav";
inline constexpr const char* kFanWhoosh = "audio/fan_whoosh.wav";
inline constexpr const char* kGumballPlop = "audio/gumball_plop.wav";
inline constexpr const char* kWin = "audio/win.wav";
inline constexpr const char* kLose = "audio/lose.wav";
inline constexpr const char* kUiClick = "audio/ui_click.wav";
inline constexpr const char* kMusic = "audio/music.wav";

}  // namespace GameSounds
