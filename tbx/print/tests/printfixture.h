#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "include/printing.h"

#include "client.h"
#include "tempfolder.h"

// A started emulation whose printers are the tests' own: two PostScript
// printers of Wine's driver, defined in the test's Wine prefix, the first
// one the default printer.  Jobs print to files.
namespace printtest {

extern const char kPrinter[];
extern const char kOtherPrinter[];
extern const char kManyResolutionsPrinter[];

// Exported data of TBX.
template <class T>
T& Data(const char* name)
{
    return *reinterpret_cast<T*>(GetProcAddress(GetModuleHandleA("TBX"), name));
}
inline char* Name(const char* which) { return reinterpret_cast<char*>(GetProcAddress(GetModuleHandleA("TBX"), which)); }
inline DEVMODEA* CurrentDevMode() { return reinterpret_cast<DEVMODEA*>(*Data<Handle>("hPrnDevMode")); }

class Printing : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A print record in a handle with `extra` bytes of the program's own
    // behind it.
    THPrint NewRecord(int32_t extra = 0);
    // The top-level window of this thread with the given "DLGID".
    static HWND FindDialog(ULONG_PTR id);
    static std::string ReadFile(const std::string& path);
    // The paper number of a page size of the test printer, by its name.
    static WORD PaperNumber(const char* name);

    swtest::TempFolder folder;

private:
    HANDLE turn_ = nullptr;
    std::vector<Handle> records_;
};

}  // namespace printtest
