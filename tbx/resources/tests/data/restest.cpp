#include <windows.h>

// A module that only carries resources in TBX's conventions, for tests.
extern "C" int WINAPI TbxResTestModuleVersion() { return 1; }
