// The event types are header-only; this unit keeps their vtables in one place.
#include "engine/events/Event.h"
