#include "online/race_rules.h"

namespace md {

namespace {

struct Milestone {
  int wins;
  int bonusWin;
  // The coins paid on reaching this milestone by the milestone paid before.
  int coinsFrom[3];
};

// Reaching 10 from 0 pays the 3's 1000 too; reaching 30 from 0 or 1 pays the
// lower ones too.
constexpr Milestone kMilestones[] = {
    {30, 3, {16000, 15000, 10000}},
    {10, 2, {6000, 5000, 0}},
    {3, 1, {1000, 0, 0}},
};

}  // namespace

WinBonus WinBonusFor(int winsReached, int bonusWinBefore) {
  WinBonus bonus{0, bonusWinBefore, 0};
  if (winsReached > kMaxCountedWins) return bonus;
  for (const Milestone& m : kMilestones) {
    if (winsReached < m.wins) continue;
    if (bonusWinBefore < m.bonusWin && bonusWinBefore >= 0) {
      bonus.coins = m.coinsFrom[bonusWinBefore];
      bonus.bonusWinAfter = m.bonusWin;
      bonus.milestone = m.wins;
    }
    break;
  }
  return bonus;
}

std::string ImportDataArray(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) text += separator;
    text += parts[i];
  }
  return text;
}

std::vector<std::string> ExportDataArray(std::string_view text, std::string_view separators) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (separators.find(c) != std::string_view::npos)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

bool JpegSize(std::span<const uint8_t> b, int* width, int* height) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
  size_t i = 2;
  while (i + 4 <= b.size()) {
    if (b[i] != 0xFF) return false;
    const uint8_t marker = b[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    const size_t length = static_cast<size_t>(b[i + 2]) << 8 | b[i + 3];
    if (length < 2 || i + 2 + length > b.size()) return false;
    // The start-of-frame markers (all but DHT, JPG and DAC in C0..CF) hold the size.
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 7) return false;
      *height = b[i + 5] << 8 | b[i + 6];
      *width = b[i + 7] << 8 | b[i + 8];
      return *width > 0 && *height > 0;
    }
    if (marker == 0xDA || marker == 0xD9) return false;  // scan or end before any frame
    i += 2 + length;
  }
  return false;
}

bool PictureFits(std::span<const uint8_t> bytes, size_t maxBytes, int maxWidth, int maxHeight) {
  int w = 0, h = 0;
  return bytes.size() <= maxBytes && JpegSize(bytes, &w, &h) && w <= maxWidth && h <= maxHeight;
}

}  // namespace md
