#include "controls/ctlinternal.h"
#include "include/windowmgr.h"

// Where the controls of an owner window are kept.

namespace ctl {

ControlHandle* ControlListOf(void* owner)
{
    return owner ? &static_cast<WindowRecord*>(owner)->controlList : nullptr;
}

}  // namespace ctl
