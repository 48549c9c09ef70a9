// Kept apart from the Win32 headers: the Unix side of link detection.
#include <sys/stat.h>

bool UnixPathIsLink(const char* unixPath)
{
    struct stat st;
    return unixPath && lstat(unixPath, &st) == 0 && S_ISLNK(st.st_mode);
}
