// Services of the element database subsystem that later work builds; each
// answers the way the service reports its result until then.
#include "attrchecks.h"

// No attribute tables exist yet, so none can be repaired.
int32_t RepairAttrChecks(bool) { return 0; }
