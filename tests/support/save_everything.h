// Calls every save routine of the shared record once: a store holding every
// saved value, for the save tests and the save benchmark.
#pragma once

#include "state/saved_values.h"

namespace md::test {

inline void SaveEverything() { SavedValues::SaveAll(); }

}  // namespace md::test
