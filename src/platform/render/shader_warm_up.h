// What the loading screen asks of the renderer. A software GL builds a
// shader's machine code the first time it draws with a given program and
// state (blending, depth writes, the bound texture's kind), which costs tens
// of milliseconds each: left to the first frame of a run, that frame stalls.
// Drawing every state once behind the loading screen moves the cost there.
#pragma once

namespace md {

class ShaderWarmUp {
 public:
  virtual ~ShaderWarmUp() = default;
  // Queues one draw of every material's state (and the upload of every model
  // and texture); the renderer works through the queue a few milliseconds
  // per frame, drawing nothing that shows.
  virtual void RequestWarmUp() = 0;
  // 0 to 1: how far the requested warm-up has come; 1 when none is pending.
  virtual float WarmUpProgress() const = 0;
};

}  // namespace md
