// The score requests' waiting rule: the reply is checked every `step`
// seconds for `limit` seconds, then simply awaited. The request is never
// given up; the client's own time-outs end a silent one.
#pragma once

#include "platform/engine/routine.h"
#include "platform/http/http_client.h"

namespace md {

// Awaited by a routine: `co_await WaitForScoreReply(request, step, limit);`
// runs the rule as a routine of its own caller.
inline Routine WaitForScoreReply(HttpRequestRef request, float step, float limit) {
  float elapsed = 0;
  while (!request->Done()) {
    if (elapsed < limit) {
      elapsed += step;
      co_await WaitSeconds{step};
    } else {
      co_await request->Wait();
    }
  }
}

}  // namespace md
