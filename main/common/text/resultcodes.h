// The 16-bit result codes that the common library's text and file services
// share: the Toolbox File Manager's and the program's own.
#pragma once

#include <cstdint>

enum : int16_t {
    kFileNoErr = 0,
    kFileIOErr = -36,
    kFileEOFErr = -39,
    kFileNotFound = -43,
    kFileParamErr = -50,
    kFileMemFull = -108,
    kFileDirNotFound = -120,
    kFileProtected = -1234,
    kErrReported = -1111,
    kErrLineTooLong = -1112,
    kErrCancelled = -2222,
};
