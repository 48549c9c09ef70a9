#include "vmfiles.h"

namespace {
const VMFileServices* installed = nullptr;
}

const VMFileServices* VMFiles() { return installed; }

void SetVMFiles(const VMFileServices* services) { installed = services; }
