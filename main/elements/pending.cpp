// Services of the element database subsystem that later work builds; each
// answers the way the service reports its result until then.
#include "attrchecks.h"

// No attribute tables exist yet, so none can be repaired.
int32_t RepairAttrChecks(bool) { return 0; }

// No attribute tables exist yet: no attribute record, so no layer is
// hidden. Declared for its readers in main/plan/planservices.h.
const void* GetAttrPtr(int16_t, int32_t)
{
    return nullptr;
}
