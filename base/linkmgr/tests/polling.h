#pragma once

#include <windows.h>

// Polls a condition every 20 ms for at most the given time.
template <typename Condition>
bool WaitFor(Condition condition, DWORD milliseconds = 20000)
{
    DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > milliseconds)
            return false;
        Sleep(20);
    }
    return true;
}
