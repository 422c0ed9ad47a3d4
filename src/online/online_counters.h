// What the online components loaded, for the run report: the rivals of the
// latest rival list and the rows of each board's latest fill. Process
// lifetime; never saved.
#pragma once

#include "online/score_requests.h"

namespace md {

struct OnlineCounters {
  static inline int rivals = 0;
  static inline int boardRows[3] = {0, 0, 0};  // by BoardKind
  static int& BoardRows(BoardKind board) { return boardRows[static_cast<int>(board)]; }
  static void Reset() { rivals = boardRows[0] = boardRows[1] = boardRows[2] = 0; }
};

}  // namespace md
