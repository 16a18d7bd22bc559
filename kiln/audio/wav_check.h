// The check a WAV file passes before SDL or the mixer decodes it: the RIFF WAVE header, every
// chunk inside the file, a 'fmt ' chunk of samples the game plays (PCM of 8 to 32 bits or 32-bit
// floats, 1 to 8 channels, a rate of 1000 to 384000 a second, a block size that fits them) and a
// 'data' chunk no longer than kLongestSeconds. Compressed formats are refused: their decoders are
// where damaged files do harm, and the game ships none.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kiln {

// A sound longer than this is refused: the mixer holds every effect whole, converted to the
// device's rate, and a lying rate would make that gigabytes.
inline constexpr int kLongestSeconds = 600;

// What is wrong with the file, as the reader would say it after the file's name ("cut short: the
// 'data' chunk at byte 36 claims 90000 bytes, 1200 remain"); empty for a sound file.
std::string wavProblem(std::span<const std::uint8_t> file);

}  // namespace kiln
