#pragma once

#include <cstdint>

// Four-character interface codes of the base environment library and the
// calling conventions of its tables.  Win32-free: the native check build
// compiles this too.

// Slots of the interface tables and their callbacks use the platform's
// standard convention (callee removes arguments); GetInterface is cdecl.
// On x86-64 both are the Windows x64 convention, which differs from the
// Unix one, so the annotation is spelt out here for code without Win32
// headers as well.
#if defined(__x86_64__)
#define VN_STDCALL __attribute__((ms_abi))
#define VN_CDECL __attribute__((ms_abi))
#elif defined(__i386__)
#define VN_STDCALL __attribute__((stdcall))
#define VN_CDECL __attribute__((cdecl))
#else
#define VN_STDCALL
#define VN_CDECL
#endif

typedef uint32_t InterfaceCode;

// First character in the most significant byte: "BM02" is 0x424D3032.
constexpr InterfaceCode MakeInterfaceCode(const char (&text)[5])
{
    return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) |
           (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3]));
}

namespace vncode {
constexpr InterfaceCode PM01 = MakeInterfaceCode("PM01");
constexpr InterfaceCode RN01 = MakeInterfaceCode("RN01");
constexpr InterfaceCode DB01 = MakeInterfaceCode("DB01");
constexpr InterfaceCode DB02 = MakeInterfaceCode("DB02");
constexpr InterfaceCode BRR1 = MakeInterfaceCode("BRR1");
constexpr InterfaceCode BRR2 = MakeInterfaceCode("BRR2");
constexpr InterfaceCode CK01 = MakeInterfaceCode("CK01");
constexpr InterfaceCode TP01 = MakeInterfaceCode("TP01");
constexpr InterfaceCode TI01 = MakeInterfaceCode("TI01");
constexpr InterfaceCode DT01 = MakeInterfaceCode("DT01");
constexpr InterfaceCode BM01 = MakeInterfaceCode("BM01");
constexpr InterfaceCode BM02 = MakeInterfaceCode("BM02");
constexpr InterfaceCode BN01 = MakeInterfaceCode("BN01");
constexpr InterfaceCode CH01 = MakeInterfaceCode("CH01");
constexpr InterfaceCode IV01 = MakeInterfaceCode("IV01");
constexpr InterfaceCode VA01 = MakeInterfaceCode("VA01");
constexpr InterfaceCode VA02 = MakeInterfaceCode("VA02");
constexpr InterfaceCode RS01 = MakeInterfaceCode("RS01");
constexpr InterfaceCode VT01 = MakeInterfaceCode("VT01");
static_assert(BM02 == 0x424D3032 && PM01 == 0x504D3031);
}  // namespace vncode

// The library's single export: the table for a code, or null.
typedef const void*(VN_CDECL* GetInterfaceProc)(InterfaceCode code);
