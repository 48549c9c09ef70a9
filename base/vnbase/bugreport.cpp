// The report writer: appends one framed report (who, which program, which
// system, and the caller's text) to the report file beside the program.

#include <windows.h>

#include <string>

#include "debug_format.h"
#include "program_paths.h"
#include "service_tables.h"
#include "services_internal.h"

namespace vnbase {

namespace {

std::string reportPath;
bool reportPathFixed = false;

const char kBegin[] = "\r\n\r\n//================= BEGIN REPORT ======================\r\n";
const char kEnd[] = "\r\n\r\n//+=+=+=+=+=+=+=+=+ END REPORT +=+=+=+=+=+=+=+=+=+=+=+=+\r\n";

// Every piece goes to the file and to the debugger.
void Put(HANDLE file, const char* text)
{
    DWORD written = 0;
    WriteFile(file, text, static_cast<DWORD>(lstrlenA(text)), &written, nullptr);
    OutputDebugStringA(text);
}

void PutFormatted(HANDLE file, const char* format, const char* value)
{
    char line[512];
    FormatText(line, sizeof line, format, value);
    Put(file, line);
}

void WriteUserBlock(HANDLE file)
{
    char computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof computer;
    GetComputerNameA(computer, &size);
    PutFormatted(file, "NetBIOS name: %s\r\n", computer);

    char user[257] = {};
    size = sizeof user;
    GetUserNameA(user, &size);
    PutFormatted(file, "User name   : %s\r\n", user);

    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return;
    char buffer[256];
    DWORD needed = 0;
    if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &needed)) {
        char account[256] = {}, domain[256] = {};
        DWORD accountSize = sizeof account, domainSize = sizeof domain;
        SID_NAME_USE use;
        if (LookupAccountSidA(nullptr, reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, account, &accountSize,
                              domain, &domainSize, &use)) {
            PutFormatted(file, "Account name: %s\r\n", account);
            PutFormatted(file, "Domain name : %s\r\n\r\n", domain);
        }
    }
    CloseHandle(token);
}

// The FileVersion string of the program's version resource, or "".
std::string ProgramVersion()
{
    typedef DWORD(WINAPI * SizeProc)(LPCSTR, LPDWORD);
    typedef BOOL(WINAPI * InfoProc)(LPCSTR, DWORD, DWORD, LPVOID);
    typedef BOOL(WINAPI * QueryProc)(LPCVOID, LPCSTR, LPVOID*, PUINT);
    std::string version;
    std::string program = ProgramPath();
    HMODULE library = LoadLibraryA("version.dll");
    if (!library || program.empty())
        return version;
    auto getSize = reinterpret_cast<SizeProc>(GetProcAddress(library, "GetFileVersionInfoSizeA"));
    auto getInfo = reinterpret_cast<InfoProc>(GetProcAddress(library, "GetFileVersionInfoA"));
    auto query = reinterpret_cast<QueryProc>(GetProcAddress(library, "VerQueryValueA"));
    DWORD handle = 0;
    DWORD size = getSize && getInfo && query ? getSize(program.c_str(), &handle) : 0;
    if (size > 0) {
        std::string data(size, '\0');
        WORD* translation = nullptr;
        UINT length = 0;
        if (getInfo(program.c_str(), 0, size, data.data()) &&
            query(data.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length) &&
            length >= 4) {
            char key[64];
            wsprintfA(key, "\\StringFileInfo\\%04x%04x\\FileVersion", translation[0], translation[1]);
            char* text = nullptr;
            if (query(data.data(), key, reinterpret_cast<void**>(&text), &length) && text)
                version = text;
        }
    }
    FreeLibrary(library);
    return version;
}

void WriteSystemBlock(HANDLE file)
{
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof info;
    GetVersionExA(&info);
    bool nt = info.dwPlatformId == VER_PLATFORM_WIN32_NT;
    char line[256];
    FormatText(line, sizeof line, "OS Version : %s%d.%d.%d %s\r\n", nt ? "Windows NT " : "Windows 9x ",
               static_cast<int>(info.dwMajorVersion), static_cast<int>(info.dwMinorVersion),
               static_cast<int>(nt ? info.dwBuildNumber : info.dwBuildNumber & 0xFFFF), info.szCSDVersion);
    Put(file, line);
    SYSTEMTIME now;
    GetSystemTime(&now);
    FormatText(line, sizeof line, "System time: %d/%d/%d %d:%d:%d\r\n\r\n", now.wYear, now.wMonth, now.wDayOfWeek,
               now.wDay, now.wHour, now.wMinute);
    Put(file, line);
}

std::string DefaultReportPath()
{
    std::string program = ProgramPath();
    return program.empty() ? std::string() : ReportFileName(program);
}

}  // namespace

int32_t VN_STDCALL BugRep_ReportError(const char* text)
{
    if (!reportPathFixed && reportPath.empty())
        reportPath = DefaultReportPath();
    if (reportPath.empty())
        return 0;
    HANDLE file = CreateFileA(reportPath.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    SetFilePointer(file, 0, nullptr, FILE_END);
    Put(file, kBegin);
    WriteUserBlock(file);
    PutFormatted(file, "Program Version: %s\r\n", ProgramVersion().c_str());
    WriteSystemBlock(file);
    if (text)
        Put(file, text);
    Put(file, kEnd);
    return CloseHandle(file);
}

void SetReportPath(const char* path)
{
    reportPathFixed = path != nullptr;
    reportPath = path ? path : DefaultReportPath();
}

}  // namespace vnbase
