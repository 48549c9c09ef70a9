// The module's exports: registration, the class object and unloading.

#include <windows.h>
#include <oleauto.h>
#include <olectl.h>

#include <atomic>
#include <string>

#include "component.h"
#include "platform.h"

namespace vnmail {

namespace {

std::atomic<LONG> g_users{0};

const WideString kProgId = u"VNMailDLL.VNMail";
const WideString kClsid = u"{F26966EC-B9C9-4F78-9E11-1D1EC7281E32}";
const WideString kLibid = u"{DCA8473E-DE4F-4FF6-913F-A864D406AEF3}";

class ClassFactory : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *out = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The class object lives as long as the module.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return CreateMailObject(riid, object);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override
    {
        if (lock)
            ModuleAddRef();
        else
            ModuleRelease();
        return S_OK;
    }
};

ClassFactory g_factory;

bool SetKey(const WideString& key, LPCWSTR name, const WideString& value)
{
    HKEY h;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, Wide(key), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) != ERROR_SUCCESS)
        return false;
    LONG r = RegSetValueExW(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
    RegCloseKey(h);
    return r == ERROR_SUCCESS;
}

WideString ModulePath()
{
    WCHAR path[MAX_PATH];
    DWORD n = GetModuleFileNameW(g_module, path, MAX_PATH);
    return n == 0 || n >= MAX_PATH ? WideString() : WideString(reinterpret_cast<const char16_t*>(path), n);
}

WideString WideNumber(unsigned n)
{
    WideString s;
    for (char c : std::to_string(n))
        s += static_cast<char16_t>(c);
    return s;
}

// Every TYPELIB resource: 1 under the module's path, N as path\N.
BOOL CALLBACK RegisterOneTypeLib(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR context)
{
    auto* failed = reinterpret_cast<bool*>(context);
    WideString path = ModulePath();
    if (!IS_INTRESOURCE(name) || LOWORD(reinterpret_cast<ULONG_PTR>(name)) != 1) {
        path += u"\\";
        path += IS_INTRESOURCE(name) ? WideNumber(LOWORD(reinterpret_cast<ULONG_PTR>(name)))
                                     : WideString(reinterpret_cast<const char16_t*>(name));
    }
    ITypeLib* library = nullptr;
    if (FAILED(LoadTypeLibEx(Wide(path), REGKIND_REGISTER, &library)))
        *failed = true;
    else
        library->Release();
    return TRUE;
}

}  // namespace

void ModuleAddRef() { ++g_users; }
void ModuleRelease() { --g_users; }

}  // namespace vnmail

using namespace vnmail;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!IsEqualCLSID(clsid, CLSID_VNMail))
        return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, object);
}

extern "C" HRESULT WINAPI DllCanUnloadNow()
{
    return g_users.load() > 0 ? S_FALSE : S_OK;
}

extern "C" HRESULT WINAPI DllRegisterServer()
{
    WideString path = ModulePath();
    if (path.empty())
        return E_UNEXPECTED;
    WideString clsidKey = u"CLSID\\" + kClsid;
    RegDeleteTreeW(HKEY_CLASSES_ROOT, Wide(clsidKey));
    WideString version = WideNumber(1) + u"." + WideNumber(0);
    bool ok = SetKey(kProgId, nullptr, kProgId) && SetKey(kProgId + u"\\CLSID", nullptr, kClsid) &&
              SetKey(clsidKey, nullptr, kProgId) && SetKey(clsidKey + u"\\InprocServer32", nullptr, path) &&
              SetKey(clsidKey + u"\\InprocServer32", L"ThreadingModel", u"Both") &&
              SetKey(clsidKey + u"\\ProgID", nullptr, kProgId) && SetKey(clsidKey + u"\\TypeLib", nullptr, kLibid) &&
              SetKey(clsidKey + u"\\Version", nullptr, version);
    if (!ok)
        return E_UNEXPECTED;
    bool failed = false;
    EnumResourceNamesW(g_module, L"TYPELIB", RegisterOneTypeLib, reinterpret_cast<LONG_PTR>(&failed));
    return failed ? E_UNEXPECTED : S_OK;
}

extern "C" HRESULT WINAPI DllUnregisterServer()
{
    WideString clsidKey = u"CLSID\\" + kClsid;
    LONG a = RegDeleteTreeW(HKEY_CLASSES_ROOT, Wide(clsidKey));
    LONG b = RegDeleteTreeW(HKEY_CLASSES_ROOT, Wide(kProgId));
    HRESULT t = UnRegisterTypeLib(LIBID_VNMailDLL, 1, 0, 0x409, SYS_WIN64);
    bool keysGone = (a == ERROR_SUCCESS || a == ERROR_FILE_NOT_FOUND) && (b == ERROR_SUCCESS || b == ERROR_FILE_NOT_FOUND);
    return keysGone && SUCCEEDED(t) ? S_OK : E_UNEXPECTED;
}
