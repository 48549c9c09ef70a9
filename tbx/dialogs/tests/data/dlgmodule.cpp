#include <windows.h>

// A module that only carries dialog templates in TBX's conventions, for tests.
extern "C" int WINAPI TbxDlgTestModuleVersion() { return 1; }
