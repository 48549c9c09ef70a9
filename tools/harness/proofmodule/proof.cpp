#include <windows.h>

// Exports of the harness's proof module: one of each calling convention
// that module boundaries of the system use.
extern "C" int WINAPI ProofAdd(int a, int b) { return a + b; }
extern "C" const char* __cdecl ProofName() { return "HarnessProof"; }
