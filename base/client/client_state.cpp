#include <cstdlib>

#include "client.h"
#include "client_module.h"

// The client's state and its binding steps.  Built twice: the current
// generation (sixteen codes) and, with VN_CLIENT_PREVIOUS, the previous one
// (twelve codes, "BM01" memory layout).  Win32-free: loading the library is
// client_module.cpp (or, in the native check build, client_inprocess.cpp).

namespace vnclient {

const void* interfaces[kInterfaceCount];
int32_t useCount;
const char kBindFailureText[] = "The VNBase library is not found or has incorrect version.";

namespace {

struct Asked {
    InterfaceCode code;
    Index index;
};

#ifndef VN_CLIENT_PREVIOUS
const Asked kAsked[] = {
    {vncode::PM01, kPM01}, {vncode::RN01, kRN01}, {vncode::DB02, kDB02}, {vncode::BRR1, kBRR1},
    {vncode::BRR2, kBRR2}, {vncode::CK01, kCK01}, {vncode::TP01, kTP01}, {vncode::TI01, kTI01},
    {vncode::DT01, kDT01}, {vncode::BM02, kBM02}, {vncode::BN01, kBN01}, {vncode::CH01, kCH01},
    {vncode::IV01, kIV01}, {vncode::VA02, kVA02}, {vncode::RS01, kRS01}, {vncode::VT01, kVT01},
};
[[maybe_unused]] const Index kRequiredFromLibrary[] = {kCK01, kTP01, kTI01, kDT01, kCH01, kBM02, kBN01, kIV01, kRS01, kVA02, kVT01};
#else
const Asked kAsked[] = {
    {vncode::PM01, kPM01}, {vncode::DB02, kDB02}, {vncode::CK01, kCK01}, {vncode::TP01, kTP01},
    {vncode::TI01, kTI01}, {vncode::DT01, kDT01}, {vncode::BM01, kBM02}, {vncode::BN01, kBN01},
    {vncode::CH01, kCH01}, {vncode::IV01, kIV01}, {vncode::VA02, kVA02}, {vncode::VT01, kVT01},
};
[[maybe_unused]] const Index kRequiredFromLibrary[] = {kCK01, kTP01, kTI01, kDT01, kBM02, kBN01, kCH01, kIV01, kVA02, kVT01};
#endif

#ifdef VN_CLIENT_IN_PROCESS
// The in-process core of the native check build answers only the memory
// manager, which is then all that is required.
const Index kRequired[] = {kBM02};
#else
constexpr const auto& kRequired = kRequiredFromLibrary;
#endif

// Codes that AcceptBaseInterface knows besides those asked for.
const Asked kAliases[] = {
    {vncode::DB01, kDB02},
    {vncode::VA01, kVA02},
#ifndef VN_CLIENT_PREVIOUS
    {vncode::BM01, kBM02},
#endif
};

void ClearInterfaces()
{
    for (const void*& p : interfaces)
        p = nullptr;
}

int Fail(int code)
{
    FreeBaseLibrary();
    ClearInterfaces();
    ShowBindFailure(kBindFailureText);
    return code;
}

// Every deliverable binds at static initialisation and releases at exit,
// after its own exit code.
struct StaticBinding {
    StaticBinding()
    {
        BindEnvironmentInterfaces();
        std::atexit([] { ReleaseEnvironmentInterfaces(); });
    }
} staticBinding;

}  // namespace

}  // namespace vnclient

using namespace vnclient;

int BindEnvironmentInterfaces()
{
    if (useCount >= 1) {
        ++useCount;
        return 0;
    }
    if (LoadBaseLibrary() != 0)
        return Fail(-1);
    GetInterfaceProc getInterface;
    if (GetBaseInterfaceProc(&getInterface) != 0)
        return Fail(-2);
    for (const Asked& a : kAsked)
        interfaces[a.index] = getInterface(a.code);
    for (Index i : kRequired)
        if (!interfaces[i])
            return Fail(-3);
    ++useCount;
    return 0;
}

// An unmatched release (the exit-time release after a failed static
// binding) leaves the count at zero instead of driving it negative, which
// would make a later binding count from below zero and never unload.
int ReleaseEnvironmentInterfaces()
{
    if (useCount <= 0)
        return 0;
    if (--useCount == 0) {
        FreeBaseLibrary();
        ClearInterfaces();
    }
    return 0;
}

int AcceptBaseInterface(InterfaceCode code, const void* iface)
{
    for (const Asked& a : kAsked)
        if (a.code == code) {
            interfaces[a.index] = iface;
            return 0;
        }
    for (const Asked& a : kAliases)
        if (a.code == code) {
            interfaces[a.index] = iface;
            return 0;
        }
    return -3;
}

#ifndef VN_CLIENT_PREVIOUS
// "BRR2" is an object: its first word points at its operations, and each
// operation takes the object first.
void ForwardEnvironmentText(const char* text)
{
    const void* object = interfaces[kBRR2];
    if (!object)
        return;
    typedef void(VN_STDCALL * TextOperation)(const void* self, const char* text);
    TextOperation first = *static_cast<const TextOperation* const*>(object)[0];
    first(object, text);
}
#endif
