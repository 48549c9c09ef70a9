#include <windows.h>
#include <winspool.h>

#include <clocale>
#include <cstring>

#include "include/printing.h"

#include "client.h"

// Printer drivers may change the run-time library's locale and the
// floating-point control word; every call that may load one runs under a
// cover that puts both back.

namespace {

class Cover {
public:
    Cover()
    {
        if (const char* locale = std::setlocale(LC_ALL, nullptr)) {
            size_t size = std::strlen(locale) + 1;
            locale_ = MemNewPtr(int32_t(size));
            if (locale_)
                std::memcpy(locale_, locale, size);
        }
        __asm__ volatile("fnstcw %0" : "=m"(x87_));
        __asm__ volatile("stmxcsr %0" : "=m"(sse_));
    }
    ~Cover()
    {
        __asm__ volatile("fldcw %0" : : "m"(x87_));
        __asm__ volatile("ldmxcsr %0" : : "m"(sse_));
        if (locale_) {
            std::setlocale(LC_ALL, locale_);
            MemDisposePtr(&locale_);
        }
    }
    Cover(const Cover&) = delete;
    Cover& operator=(const Cover&) = delete;

private:
    Ptr locale_ = nullptr;
    uint16_t x87_ = 0;
    uint32_t sse_ = 0;
};

}  // namespace

extern "C" HDC TBXAPI CoverCreateIC(const char* driver, const char* device, const char* output, const DEVMODEA* devMode)
{
    Cover cover;
    return CreateICA(driver, device, output, devMode);
}

HDC CoverCreateDC(const char* driver, const char* device, const char* output, const DEVMODEA* devMode)
{
    Cover cover;
    return CreateDCA(driver, device, output, devMode);
}

extern "C" BOOL TBXAPI CoverPrintDlg(PRINTDLGA* dialog)
{
    Cover cover;
    return PrintDlgA(dialog);
}

int CoverDeviceCapabilities(const char* device, const char* port, WORD capability, char* output, const DEVMODEA* devMode)
{
    Cover cover;
    return DeviceCapabilitiesA(device, port, capability, output, const_cast<DEVMODEA*>(devMode));
}

LONG CoverDocumentProperties(HWND window, HANDLE printer, const char* device, DEVMODEA* output, DEVMODEA* input,
                             DWORD mode)
{
    Cover cover;
    return DocumentPropertiesA(window, printer, const_cast<char*>(device), output, input, mode);
}
