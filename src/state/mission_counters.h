// How many missions and daily challenges this run of the program accepted
// and completed, for the run report. Process lifetime; never saved.
#pragma once

namespace md {

struct MissionCounters {
  static inline int missionsAccepted = 0;
  static inline int missionsCompleted = 0;
  static inline int challengesAccepted = 0;
  static inline int challengesCompleted = 0;
  static void Reset() {
    missionsAccepted = missionsCompleted = challengesAccepted = challengesCompleted = 0;
  }
};

}  // namespace md
