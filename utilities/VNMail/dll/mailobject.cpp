#include "component.h"

#include <atomic>
#include <string>

#include "platform.h"

namespace vnmail {

namespace {

// The one method: send(path) at DISPID 100, returning the result code.
class MailObject : public IDispatch {
public:
    MailObject() { ModuleAddRef(); }
    virtual ~MailObject() { ModuleRelease(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
            IsEqualIID(riid, DIID_VNMail_Dispatch)) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        ULONG n = --refs_;
        if (n == 0)
            delete this;
        return n;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        ITypeInfo* info = nullptr;
        *count = SUCCEEDED(GetTypeInfo(0, 0, &info)) ? 1 : 0;
        if (info)
            info->Release();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override
    {
        if (!info)
            return E_POINTER;
        *info = nullptr;
        if (index != 0)
            return DISP_E_BADINDEX;
        WCHAR path[MAX_PATH];
        if (!GetModuleFileNameW(g_module, path, MAX_PATH))
            return E_UNEXPECTED;
        ITypeLib* library = nullptr;
        HRESULT hr = LoadTypeLibEx(path, REGKIND_NONE, &library);
        if (FAILED(hr))
            return hr;
        hr = library->GetTypeInfoOfGuid(DIID_VNMail_Dispatch, info);
        library->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        if (!names || !ids || count == 0)
            return E_INVALIDARG;
        HRESULT hr = S_OK;
        for (UINT i = 0; i < count; ++i)
            ids[i] = DISPID_UNKNOWN;
        if (names[0] && lstrcmpiW(names[0], L"send") == 0)
            ids[0] = kDispidSend;
        else
            hr = DISP_E_UNKNOWNNAME;
        if (count > 1)
            hr = DISP_E_UNKNOWNNAME;  // the one parameter has no name to ask for
        return hr;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT* argumentError) override
    {
        if (id != kDispidSend)
            return DISP_E_MEMBERNOTFOUND;
        if (!(flags & DISPATCH_METHOD))
            return DISP_E_MEMBERNOTFOUND;
        if (!params || params->cArgs != 1)
            return DISP_E_BADPARAMCOUNT;
        if (params->cNamedArgs != 0)
            return DISP_E_NONAMEDARGS;
        VARIANT path;
        VariantInit(&path);
        if (FAILED(VariantChangeType(&path, &params->rgvarg[0], 0, VT_BSTR))) {
            if (argumentError)
                *argumentError = 0;
            return DISP_E_TYPEMISMATCH;
        }
        BSTR bstr = V_BSTR(&path);
        WideString text = bstr ? WideString(reinterpret_cast<const char16_t*>(bstr), SysStringLen(bstr)) : WideString();
        VariantClear(&path);
        int code;
        try {
            code = SendDescribedMail(text);
        } catch (...) {
            code = -8;  // never an exception across the COM boundary
        }
        if (result) {
            VariantInit(result);
            V_VT(result) = VT_I4;
            V_I4(result) = code;
        }
        return S_OK;
    }

private:
    std::atomic<ULONG> refs_{1};
};

}  // namespace

HRESULT CreateMailObject(REFIID riid, void** object)
{
    MailObject* mail = new (std::nothrow) MailObject;
    if (!mail)
        return E_OUTOFMEMORY;
    HRESULT hr = mail->QueryInterface(riid, object);
    mail->Release();
    return hr;
}

}  // namespace vnmail
