// The arithmetic of a race, kept free of the engine so it can be tested by
// tables: the win bonuses, the name list's text form, and which received
// pictures are worth decoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace md {

// Wins are counted up to this many; later wins show but pay nothing.
inline constexpr int kMaxCountedWins = 100;

struct WinBonus {
  int coins = 0;          // 0: nothing paid
  int bonusWinAfter = 0;  // the milestone paid after this win
  int milestone = 0;      // the wins the title names (3, 10, 30), 0 when none
};

// The bonus paid on the win that brings the counted wins to `winsReached`,
// given the highest milestone paid so far (0 none, 1 three wins, 2 ten, 3
// thirty). A milestone skipped (a save that came in at 0 and 10 wins) pays
// the coins of the ones below it too.
WinBonus WinBonusFor(int winsReached, int bonusWinBefore);

// Texts joined with `separator` between them, and a text split at any of
// `separators` (empty parts kept, as the name list needs its positions).
std::string ImportDataArray(const std::vector<std::string>& parts, std::string_view separator);
std::vector<std::string> ExportDataArray(std::string_view text, std::string_view separators);

// Limits on what a peer may send: the avatar, and one live picture.
inline constexpr size_t kMaxAvatarBytes = 64 * 1024;
inline constexpr int kAvatarSide = 128;
inline constexpr size_t kMaxLiveBytes = 16 * 1024;
inline constexpr int kLiveWidth = 60, kLiveHeight = 80;

// Reads a JPEG's size from its frame header without decoding it; false when
// there is no well-formed header to read.
bool JpegSize(std::span<const uint8_t> bytes, int* width, int* height);
// True when the bytes are a JPEG no larger than the caps, judged from the
// header alone, so a hostile picture never reaches the decoder.
bool PictureFits(std::span<const uint8_t> bytes, size_t maxBytes, int maxWidth, int maxHeight);

}  // namespace md
