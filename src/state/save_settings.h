// Build settings of the save store. The built-in cipher key only ever
// enciphers values written before the load routine replaces it with the
// device's own key (none in the game), so it is a setting of the build rather
// than a constant buried in the cipher: a build can change it without
// touching code, and stored data keeps its meaning as long as it does not.
#pragma once

// Five lower-case Latin letters and one digit.
#ifndef MD_DEFAULT_SAVE_KEY
#define MD_DEFAULT_SAVE_KEY "tzqbe4"
#endif

namespace md {

inline constexpr char kDefaultSaveKey[] = MD_DEFAULT_SAVE_KEY;

}  // namespace md
