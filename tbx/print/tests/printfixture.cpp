#include "printfixture.h"

#include <winspool.h>

#include <cstdio>
#include <cstring>

#include "include/emulation.h"
#include "include/quickdraw.h"
#include "include/windowmgr.h"

namespace printtest {

const char kPrinter[] = "TBX Test Printer";
const char kOtherPrinter[] = "TBX Test Printer 2";
const char kManyResolutionsPrinter[] = "TBX Test Printer Many";

namespace {

const char kProgramKey[] = "Software\\Carvelline\\TbxPrintProbe";

struct TestDriver {
    const char* name;
    const char* resource;  // its printer description
    const char* file;
};
const TestDriver kDrivers[] = {{"TBX Test PostScript", "TBXPPD", "tbxtest.ppd"},
                               {"TBX Test PostScript Many", "TBXMANYPPD", "tbxmany.ppd"}};
struct TestPrinter {
    const char* name;
    const char* driver;
};
const TestPrinter kPrinters[] = {{kPrinter, kDrivers[0].name},
                                 {kOtherPrinter, kDrivers[0].name},
                                 {kManyResolutionsPrinter, kDrivers[1].name}};
// Jobs without a file name of their own go to the printer's port, a file.
const char kPort[] = "C:\\tbxprint-port.ps";

HANDLE TakeTurn(const char* name)
{
    HANDLE turn = CreateMutexA(nullptr, FALSE, name);
    WaitForSingleObject(turn, INFINITE);
    return turn;
}

void InstallDriver(const char* folder, const TestDriver& d)
{
    std::string ppd = std::string(folder) + "\\" + d.file;
    HRSRC found = FindResourceA(nullptr, d.resource, MAKEINTRESOURCEA(10));  // RT_RCDATA
    ASSERT_NE(found, nullptr);
    const void* text = LockResource(LoadResource(nullptr, found));
    HANDLE file = CreateFileA(ppd.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, text, SizeofResource(nullptr, found), &written, nullptr);
    CloseHandle(file);

    DRIVER_INFO_3A driver = {};
    driver.cVersion = 3;
    driver.pName = const_cast<char*>(d.name);
    driver.pDriverPath = const_cast<char*>("wineps.drv");
    driver.pDataFile = const_cast<char*>(ppd.c_str());
    driver.pConfigFile = const_cast<char*>("wineps.drv");
    driver.pDefaultDataType = const_cast<char*>("RAW");
    ASSERT_TRUE(AddPrinterDriverA(nullptr, 3, reinterpret_cast<BYTE*>(&driver)) ||
                GetLastError() == ERROR_PRINTER_DRIVER_ALREADY_INSTALLED);
}

// The drivers, their description files and the printers: made once per
// prefix, checked by every test program.
void InstallPrinters()
{
    char folder[MAX_PATH] = "";
    DWORD needed = 0;
    ASSERT_TRUE(GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(folder), sizeof folder, &needed));
    for (const TestDriver& d : kDrivers) {
        InstallDriver(folder, d);
        if (::testing::Test::HasFatalFailure())
            return;
    }
    for (const TestPrinter& p : kPrinters) {
        HANDLE existing = nullptr;
        if (OpenPrinterA(const_cast<char*>(p.name), &existing, nullptr)) {
            ClosePrinter(existing);
            continue;
        }
        PRINTER_INFO_2A info = {};
        info.pPrinterName = const_cast<char*>(p.name);
        info.pPortName = const_cast<char*>(kPort);
        info.pDriverName = const_cast<char*>(p.driver);
        info.pPrintProcessor = const_cast<char*>("WinPrint");
        info.pDatatype = const_cast<char*>("RAW");
        HANDLE made = AddPrinterA(nullptr, 2, reinterpret_cast<BYTE*>(&info));
        ASSERT_NE(made, nullptr) << p.name << " " << GetLastError();
        ClosePrinter(made);
    }
    ASSERT_TRUE(SetDefaultPrinterA(kPrinter));
}

}  // namespace

void Printing::SetUp()
{
    // The printers are the prefix's, and Wine's spooler does not take jobs
    // of two processes at once: one test program at a time.
    turn_ = TakeTurn("TbxPrintProbeTurn");
    InstallPrinters();
    if (HasFatalFailure())
        return;
    RegDeleteTreeA(HKEY_CURRENT_USER, kProgramKey);
    ASSERT_EQ(BindEnvironmentInterfaces(), 0) << "VNBase beside the test";
    SInt32 result = 0;
    ASSERT_EQ(InitTbxEmulation(GetModuleHandleA(nullptr), "", 1, &result), 1) << result;
    InitGraf(nullptr);
    InitWindows();
}

void Printing::TearDown()
{
    for (Handle& h : records_)
        MemDisposeHandle(&h);
    PrClose();
    DestroyTBXEmulation();
    RegDeleteTreeA(HKEY_CURRENT_USER, kProgramKey);
    ReleaseMutex(turn_);
    CloseHandle(turn_);
}

THPrint Printing::NewRecord(int32_t extra)
{
    Handle h = MemNewHandle(int32_t(sizeof(TPrint)) + extra, 2);
    records_.push_back(h);
    return reinterpret_cast<THPrint>(h);
}

namespace {

struct DialogSearch {
    ULONG_PTR id;
    HWND found;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<DialogSearch*>(data);
    if (reinterpret_cast<ULONG_PTR>(GetPropA(window, "DLGID")) != search->id)
        return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

HWND Printing::FindDialog(ULONG_PTR id)
{
    DialogSearch search = {id, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), MatchDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string Printing::ReadFile(const std::string& path)
{
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            text.append(chunk, n);
        std::fclose(f);
    }
    return text;
}

WORD Printing::PaperNumber(const char* name)
{
    int count = DeviceCapabilitiesA(kPrinter, nullptr, DC_PAPERS, nullptr, nullptr);
    if (count <= 0)
        return 0;
    std::vector<WORD> numbers(count);
    std::vector<char> names(size_t(count) * 64);
    DeviceCapabilitiesA(kPrinter, nullptr, DC_PAPERS, reinterpret_cast<char*>(numbers.data()), nullptr);
    DeviceCapabilitiesA(kPrinter, nullptr, DC_PAPERNAMES, names.data(), nullptr);
    for (int i = 0; i < count; ++i) {
        if (std::strncmp(&names[size_t(i) * 64], name, 64) == 0)
            return numbers[i];
    }
    return 0;
}

}  // namespace printtest
