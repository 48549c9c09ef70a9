#pragma once

// Shared state of the Resource Manager's sources: the chain of maps and
// the handles it hands out.

#include "include/files.h"
#include "include/resources.h"

#include "client.h"
#include "modres.h"
#include "resfile.h"

#include <functional>
#include <vector>

namespace tbxrm {

// One map of the chain.  The map itself lives in a handle in the layout
// of the file format; the module handle (pointer-sized) lives here.
struct Map {
    Handle h = nullptr;
    SInt16 refnum = 0;
    bool isModule = false;
    HMODULE module = nullptr;
};

struct Chain {
    bool started = false;
    std::vector<Map> maps;  // maps[0] is the top of the chain
    size_t current = 0;
    OSErr lastError = 0;
    bool resLoad = true;
    SInt16 lastModuleRef = 256;
    HINSTANCE app = nullptr;
};
Chain& State();
void EnsureChain();

HMODULE AppInstance();
Handle CurrentMap();
Handle NextMap(Handle map);
bool MapModule(Handle map, HMODULE& module);  // false for a file map

tbxres::MapView View(const Map& m);
// Replaces a map's bytes; false when the handle cannot take the size.
bool StoreMap(Map& m, const std::vector<uint8_t>& bytes);
Map* MapOfRefnum(SInt16 refnum);
void Relink();

// Resource handles: the resource flag lives in the handle's state byte.
Handle NewEmptyResourceHandle();
Handle FillHandle(Handle h, const void* data, uint32_t length);  // h null: a new one
void SetResourceFlag(Handle h, bool on);
bool HandleAddress(Handle h, uint32_t& token);  // false when it does not fit the map's 32 bits

// Where a handle sits: map index, type index, reference index.
struct Where {
    size_t map = 0;
    int type = 0, ref = 0;
};
bool FindHandle(Handle h, Where& where);
uint8_t* RefOf(const Where& w);

// Adds an entry to a map: false when the map cannot hold it.
bool AddEntry(Map& m, ResType type, SInt16 id, const std::string& name, uint8_t attrs, Handle h);

// Drops the entries with the removed bit that `which` selects.
void DropRemoved(Map& m, const std::function<bool(ResType, int16_t)>& which);
void InsertMap(const Map& m);

// Fetches a resource from a module map's module; null and -192 when none.
Handle FetchModuleResource(const Map& m, ResType type, SInt16 id, Handle existing);
std::string ModuleResourceName(const Map& m, ResType type, SInt16 id);

// Resource files.
Handle LoadFileResource(const Map& m, const uint8_t* ref, Handle existing);
enum class Rewrite { Write, Update };
OSErr RewriteResourceFile(Map& m, Rewrite mode, Handle target);

}  // namespace tbxrm
