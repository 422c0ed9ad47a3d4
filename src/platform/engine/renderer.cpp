#include "platform/engine/renderer.h"
