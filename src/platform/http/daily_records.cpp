/*
 * Splits a record at its separators and judges it field by field: the field count first, then the
 * identity texts, then the numbers and their ranges. A number is converted only after
 * IsRecordNumber has accepted its text, so NumberOf can do without checks. The first rule that
 * fails refuses the whole record.
 */
#include "platform/http/daily_records.h"

#include <cstdint>

#include "platform/engine/split_text.h"
#include "platform/http/utf8_text.h"

namespace md {

namespace {

// Needs digits only, nine at most: 999999999 is then the largest result.
std::int64_t NumberOf(std::string_view digits) {
  std::int64_t v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  return v;
}

bool HasControl(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20) return true;
  return false;
}

// Fields 0 and 1 are the record's identity; the game only carries them, but
// a line break in them would end the reply early.
bool IsIdentity(std::string_view field) {
  return !field.empty() && !HasControl(field) && IsValidUtf8(field);
}

}  // namespace

bool IsRecordNumber(std::string_view text) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool IsValidMissionRecord(std::string_view record, int tokenKinds) {
  const std::vector<std::string_view> f = SplitText(record, ';');
  if (f.size() != 6 || !IsIdentity(f[0]) || !IsIdentity(f[1])) return false;
  for (std::size_t i = 2; i < 6; ++i)
    if (!IsRecordNumber(f[i])) return false;
  // Kinds count from 0: with tokenKinds 3, kinds 0 to 2 pass. The count must be above 0, but the
  // amount in f[5] may be 0.
  return NumberOf(f[2]) < tokenKinds && NumberOf(f[3]) > 0 && NumberOf(f[4]) <= kLastRewardKind;
}

bool IsValidChallengeRecord(std::string_view record) {
  const std::vector<std::string_view> f = SplitText(record, ';');
  if (f.size() != 5 || !IsIdentity(f[0]) || !IsIdentity(f[1])) return false;
  const std::string_view word = f[2];
  if (word.empty() || HasControl(word) || !IsValidUtf8(word)) return false;
  if (!IsRecordNumber(f[3]) || NumberOf(f[3]) > kLastRewardKind) return false;
  const std::vector<std::string_view> range = SplitText(f[4], ',');
  // Equal ends pass, so "5,5" is a range; "9,5" is not.
  return range.size() == 2 && IsRecordNumber(range[0]) && IsRecordNumber(range[1]) &&
         NumberOf(range[0]) <= NumberOf(range[1]);
}

}  // namespace md
