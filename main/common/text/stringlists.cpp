#include "stringlists.h"

#include "chstrings.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The strings of a list, stopping at an empty one or the handle's end.
std::vector<std::string> Items(Handle list)
{
    std::vector<std::string> out;
    if (!list || !*list)
        return out;
    const int32_t size = MemHandleSize(list);
    for (int32_t at = 0; at < size;) {
        const char* p = *list + at;
        const size_t length = strnlen(p, size_t(size - at));
        if (length == 0 || CHCharBytesSys(p) == 0)
            break;
        out.emplace_back(p, length);
        at += int32_t(length) + 1;
    }
    return out;
}

bool Store(Handle* list, const std::vector<std::string>& items)
{
    std::string bytes;
    for (const std::string& s : items)
        bytes.append(s.c_str(), s.size() + 1);
    Handle h = MemNewHandle(int32_t(bytes.size()));
    if (!h)
        return false;
    if (!bytes.empty())
        std::memcpy(*h, bytes.data(), bytes.size());
    MemDisposeHandle(list);
    *list = h;
    return true;
}

void Shorten(const std::string& s, char* buffer, int32_t size, bool middle)
{
    if (size <= 0)
        return;
    if (int32_t(s.size()) < size || size < 4) {
        std::snprintf(buffer, size_t(size), "%s", s.c_str());
        return;
    }
    const size_t keep = size_t(size - 4);  // room for "..." and the zero
    std::string out = middle ? s.substr(0, (keep + 1) / 2) + "..." + s.substr(s.size() - keep / 2)
                             : s.substr(0, keep) + "...";
    std::snprintf(buffer, size_t(size), "%s", out.c_str());
}

// The path part of a library entry, without its final separator.
std::string EntryPath(const std::string& entry)
{
    std::string path = entry.size() > 5 ? entry.substr(5) : std::string();
    while (!path.empty() && (path.back() == '\\' || path.back() == '/'))
        path.pop_back();
    return path;
}

RememberedLists lists = {nullptr, nullptr, kURLMaxDefault, kLibraryMaxDefault};

}  // namespace

int16_t AddToStringList(Handle* list, const char* text, int32_t maximum)
{
    if (!list || !text || CHCharBytesSys(text) == 0)
        return -1;
    std::vector<std::string> items{text};
    for (const std::string& s : Items(*list)) {
        if (int32_t(items.size()) >= maximum)
            break;
        if (!CHEqualIntlStrings(s.c_str(), text, true))
            items.push_back(s);
    }
    if (maximum <= 0)
        items.clear();
    return Store(list, items) ? 0 : -1;
}

bool GetStringListItem(Handle list, int32_t n, char* buffer, int32_t* length, bool shortenMiddle, bool stripHttp)
{
    const std::vector<std::string> items = Items(list);
    if (n < 1 || n > int32_t(items.size()) || !buffer || !length)
        return false;
    std::string s = items[size_t(n - 1)];
    if (stripHttp && s.compare(0, 5, "http:") == 0) {
        size_t from = 5;
        while (from < s.size() && (s[from] == '/' || s[from] == '\\'))
            ++from;
        s = s.substr(from);
    }
    Shorten(s, buffer, *length, shortenMiddle);
    *length = int32_t(s.size());
    return true;
}

int32_t CountStringListItems(Handle list) { return int32_t(Items(list).size()); }

void RemoveStringListItem(Handle list, int32_t n)
{
    std::vector<std::string> items = Items(list);
    if (n < 1 || n > int32_t(items.size()))
        return;
    items.erase(items.begin() + (n - 1));
    std::string bytes;
    for (const std::string& s : items)
        bytes.append(s.c_str(), s.size() + 1);
    if (MemSetHandleSize(list, int32_t(bytes.size())) && !bytes.empty())
        std::memcpy(*list, bytes.data(), bytes.size());
}

RememberedLists& TheRememberedLists() { return lists; }

int16_t AddURL(const char* url) { return AddToStringList(&lists.urls, url, lists.urlMax); }

bool GetURL(int32_t n, char* buffer, int32_t* length, bool shortenMiddle, bool stripHttp)
{
    return GetStringListItem(lists.urls, n, buffer, length, shortenMiddle, stripHttp);
}

int32_t CountURLs() { return CountStringListItems(lists.urls); }

Handle CopyURLList()
{
    Handle copy = nullptr;
    return lists.urls && MemCopyHandle(lists.urls, &copy) == 0 ? copy : nullptr;
}

void MakeLibraryEntry(const char* path, uint16_t flags, char* entry, int32_t size)
{
    std::string p = path ? path : "";
    const char separator = p.compare(0, 6, "ftp://") == 0 ? '/' : '\\';
    while (!p.empty() && p.back() == separator)
        p.pop_back();
    if (flags & 0x41)
        p += separator;
    std::snprintf(entry, size_t(size), "%04X_%s", unsigned(flags), p.c_str());
}

int16_t AddLibraryEntry(const char* path, uint16_t flags)
{
    char entry[1100];
    MakeLibraryEntry(path, flags, entry, sizeof entry);
    std::vector<std::string> items = Items(lists.libraries);
    std::vector<std::string> kept;
    for (const std::string& s : items)
        if (!CHEqualFileNames(EntryPath(s).c_str(), EntryPath(entry).c_str()))
            kept.push_back(s);
    if (kept.size() != items.size() && !Store(&lists.libraries, kept))
        return -1;
    return AddToStringList(&lists.libraries, entry, lists.libraryMax);
}

bool GetLibraryEntry(int32_t n, char* buffer, int32_t* length)
{
    const std::vector<std::string> items = Items(lists.libraries);
    if (n < 1 || n > int32_t(items.size()))
        return false;
    const std::string& s = items[size_t(n - 1)];
    if (s.size() > 5 && s[4] != '_')
        return false;
    return GetStringListItem(lists.libraries, n, buffer, length, false, false);
}

int32_t CountLibraryEntries() { return CountStringListItems(lists.libraries); }

void RemoveLibraryEntry(int32_t n) { RemoveStringListItem(lists.libraries, n); }

Handle CopyLibraryList()
{
    Handle copy = nullptr;
    return lists.libraries && MemCopyHandle(lists.libraries, &copy) == 0 ? copy : nullptr;
}
