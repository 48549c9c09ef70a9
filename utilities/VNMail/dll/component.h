#pragma once

// The automation class VNMail and the module's COM bookkeeping.

#include <windows.h>
#include <oaidl.h>

namespace vnmail {

// {F26966EC-B9C9-4F78-9E11-1D1EC7281E32}
inline const CLSID CLSID_VNMail = {0xF26966EC, 0xB9C9, 0x4F78, {0x9E, 0x11, 0x1D, 0x1E, 0xC7, 0x28, 0x1E, 0x32}};
// {DC5590A5-8371-45A7-AF44-D60C6FAF5902}
inline const IID DIID_VNMail_Dispatch = {0xDC5590A5, 0x8371, 0x45A7, {0xAF, 0x44, 0xD6, 0x0C, 0x6F, 0xAF, 0x59, 0x02}};
// {DCA8473E-DE4F-4FF6-913F-A864D406AEF3}
inline const GUID LIBID_VNMailDLL = {0xDCA8473E, 0xDE4F, 0x4FF6, {0x91, 0x3F, 0xA8, 0x64, 0xD4, 0x06, 0xAE, 0xF3}};

constexpr DISPID kDispidSend = 100;

// Living objects and class-object locks keep the module loaded.
void ModuleAddRef();
void ModuleRelease();

HRESULT CreateMailObject(REFIID riid, void** object);

}  // namespace vnmail
