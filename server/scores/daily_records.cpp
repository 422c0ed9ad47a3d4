/*
 * Checks mission and challenge records, which are texts cut at ";" into a fixed number of fields.
 * Both validators test the field count before they index a field, and let IsRecordNumber pass a
 * text before NumberOf reads it, since NumberOf itself checks nothing. The pieces are views into
 * the caller's text, so nothing is copied.
 */
#include "server/scores/daily_records.h"

#include <cstdint>

#include "server/scores/utf8_text.h"

namespace md::scores {

namespace {

std::int64_t NumberOf(std::string_view digits) {
  std::int64_t v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  return v;
}

bool HasControl(std::string_view text) {
  // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and count as
  // control characters.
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
  // Nine digits at most, so 999999999 is the largest value and NumberOf cannot overflow.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Empty pieces are kept: "a;;b" gives three fields and an empty text gives one, so a stray
// separator changes the count the validators test.
std::vector<std::string_view> SplitFields(std::string_view text, char separator) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

bool IsValidMissionRecord(std::string_view record, int tokenKinds) {
  const std::vector<std::string_view> f = SplitFields(record, ';');
  if (f.size() != 6 || !IsIdentity(f[0]) || !IsIdentity(f[1])) return false;
  for (std::size_t i = 2; i < 6; ++i)
    if (!IsRecordNumber(f[i])) return false;
  // A kind is an index, so it must stay below tokenKinds; the count must be at least 1, while the
  // amount in f[5] may be 0.
  return NumberOf(f[2]) < tokenKinds && NumberOf(f[3]) > 0 && NumberOf(f[4]) <= kLastRewardKind;
}

bool IsValidChallengeRecord(std::string_view record) {
  const std::vector<std::string_view> f = SplitFields(record, ';');
  if (f.size() != 5 || !IsIdentity(f[0]) || !IsIdentity(f[1])) return false;
  const std::string_view word = f[2];
  if (word.empty() || HasControl(word) || !IsValidUtf8(word)) return false;
  if (!IsRecordNumber(f[3]) || NumberOf(f[3]) > kLastRewardKind) return false;
  // The range is one field of the record, "low,high"; equal ends such as "5,5" pass.
  const std::vector<std::string_view> range = SplitFields(f[4], ',');
  return range.size() == 2 && IsRecordNumber(range[0]) && IsRecordNumber(range[1]) &&
         NumberOf(range[0]) <= NumberOf(range[1]);
}

}  // namespace md::scores
