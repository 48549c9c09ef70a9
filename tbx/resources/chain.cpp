#include "resourcemanager.h"

#include "include/dialogs.h"
#include "include/menus.h"
#include "include/pictures.h"

#include <algorithm>
#include <cstring>
#include <map>

using namespace tbxres;

namespace tbxrm {

namespace {

Chain g;

// The index lists of CountResources, one per type.
struct IndexEntry {
    Handle map;
    int type, ref;
    SInt16 refnum;
};
std::map<ResType, std::vector<IndexEntry>> indexLists;

void PreloadExtraResources()
{
    Handle list = nullptr;
    SInt32 size = 0;
    if (!GetModuleResource(nullptr, "PRELOAD_EXTRA", MAKEINTRESOURCEA(10) /* RT_RCDATA */, 11, nullptr, &list, &size))
        return;
    std::vector<PreloadEntry> entries;
    if (ParsePreloadList(reinterpret_cast<const uint8_t*>(*list), size_t(size), entries))
        for (const PreloadEntry& e : entries) {
            if (!(e.flags & 1))
                g.resLoad = false;
            Get1Resource(e.type, e.id);
        }
    g.resLoad = true;
    MemDisposeHandle(&list);
}

}  // namespace

Chain& State() { return g; }

void EnsureChain()
{
    if (!g.started)
        InitResourceChain(GetModuleHandleA(nullptr));
}

HMODULE AppInstance() { return g.app; }

Handle CurrentMap()
{
    EnsureChain();
    return g.maps.empty() ? nullptr : g.maps[g.current].h;
}

Handle NextMap(Handle map)
{
    for (size_t i = 0; i + 1 < g.maps.size(); ++i)
        if (g.maps[i].h == map)
            return g.maps[i + 1].h;
    return nullptr;
}

bool MapModule(Handle map, HMODULE& module)
{
    for (const Map& m : g.maps)
        if (m.h == map) {
            module = m.module;
            return m.isModule;
        }
    return false;
}

MapView View(const Map& m) { return MapView(reinterpret_cast<uint8_t*>(*m.h), size_t(MemHandleSize(m.h))); }

bool StoreMap(Map& m, const std::vector<uint8_t>& bytes)
{
    if (!MemSetHandleSize(m.h, SInt32(bytes.size())) || !*m.h)
        return false;
    memcpy(*m.h, bytes.data(), bytes.size());
    return true;
}

Map* MapOfRefnum(SInt16 refnum)
{
    EnsureChain();
    for (Map& m : g.maps)
        if (m.refnum == refnum)
            return &m;
    return nullptr;
}

void Relink()
{
    for (size_t i = 0; i < g.maps.size(); ++i) {
        uint32_t next = 0;
        if (i + 1 < g.maps.size())
            HandleAddress(g.maps[i + 1].h, next);
        uint8_t* bytes = reinterpret_cast<uint8_t*>(*g.maps[i].h);
        Put32(bytes + kMapNext, next);
        Put16(bytes + kMapRefnum, uint16_t(g.maps[i].refnum));
        Put32(bytes + kMapModule, g.maps[i].isModule ? 1 : 0);
    }
}

bool FindHandle(Handle h, Where& where)
{
    uint32_t token;
    if (!h || !HandleAddress(h, token))
        return false;
    EnsureChain();
    for (size_t i = 0; i < g.maps.size(); ++i) {
        MapView v = View(g.maps[i]);
        for (int t = 0; t < v.typeCount(); ++t)
            for (int r = 0; r < v.refCount(t); ++r)
                if (RefHandle(v.ref(t, r)) == token) {
                    where = {i, t, r};
                    return true;
                }
    }
    return false;
}

uint8_t* RefOf(const Where& w) { return View(g.maps[w.map]).ref(w.type, w.ref); }

bool AddEntry(Map& m, ResType type, SInt16 id, const std::string& name, uint8_t attrs, Handle h)
{
    uint32_t token = 0;
    if (h && !HandleAddress(h, token))
        return false;
    UnpackedMap u;
    MapView v = View(m);
    if (!UnpackMap(v.bytes(), v.size(), u))
        return false;
    auto t = std::find_if(u.types.begin(), u.types.end(), [&](const MapType& x) { return x.type == type; });
    if (t == u.types.end()) {
        u.types.push_back({type, {}});
        t = u.types.end() - 1;
    }
    t->entries.push_back({id, name.substr(0, 255), attrs, token, 0});
    std::vector<uint8_t> packed;
    return PackMap(u, packed) && StoreMap(m, packed);
}

void DropRemoved(Map& m, const std::function<bool(ResType, int16_t)>& which)
{
    UnpackedMap u;
    MapView v = View(m);
    if (!UnpackMap(v.bytes(), v.size(), u))
        return;
    for (MapType& t : u.types)
        t.entries.erase(std::remove_if(t.entries.begin(), t.entries.end(),
                                       [&](const MapEntry& e) { return (e.attrs & kAttrRemoved) && which(t.type, e.id); }),
                        t.entries.end());
    std::vector<uint8_t> packed;
    if (PackMap(u, packed))
        StoreMap(m, packed);
}

// A 'PICT' of a module is the Windows bitmap of that id behind a picture
// header: a bitmap picture that DrawPicture draws as it stands.
Handle BuildBitmapPicture(HMODULE module, SInt16 id, Handle existing)
{
    const char* name = MAKEINTRESOURCEA(UInt16(id));
    HRSRC found = FindLibraryResource(&module, name, MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* bits = loaded ? LockResource(loaded) : nullptr;
    DWORD size = found ? SizeofResource(module, found) : 0;
    if (!bits || size < 40)
        return nullptr;
    Handle h = existing ? MemSetHandleSize(existing, SInt32(size + 24)) : MemNewHandle(SInt32(size + 24));
    if (!h || !*h)
        return nullptr;
    std::memcpy(*h + 24, bits, size);
    SetDIBPictureHeader(reinterpret_cast<PicHandle>(h), 64);
    return h;
}

Handle FetchModuleResource(const Map& m, ResType type, SInt16 id, Handle existing)
{
    HMODULE module = m.module == g.app ? nullptr : m.module;
    std::string typeName;
    int number = WindowsResourceType(type, typeName);
    const char* winType = number ? MAKEINTRESOURCEA(number) : typeName.c_str();
    const char* name = MAKEINTRESOURCEA(UInt16(id));
    std::string iconName;
    UInt32 flags;
    switch (ClassifyResourceType(type)) {
    case ResourceKind::Raw:
        flags = g.resLoad ? 11 : 10;
        break;
    case ResourceKind::LengthWord:
        flags = g.resLoad ? 7 : 6;
        break;
    case ResourceKind::Icon:
        iconName = "#" + std::to_string(id);
        name = iconName.c_str();
        winType = MAKEINTRESOURCEA(2);  // RT_BITMAP
        flags = 11;
        break;
    case ResourceKind::Dialog:
    case ResourceKind::ItemList: {
        Handle h = TbxBuildDialogResource(module, type, id, existing);
        g.lastError = h ? OSErr(noErr) : resNotFound;
        return h;
    }
    case ResourceKind::Menu: {
        Handle menu = existing && *existing ? existing : TbxBuildMenuResource(module, id);
        g.lastError = menu ? OSErr(noErr) : resNotFound;
        return menu;
    }
    case ResourceKind::Picture: {
        Handle pict = BuildBitmapPicture(module, id, existing);
        g.lastError = pict ? OSErr(noErr) : resNotFound;
        return pict;
    }
    default:
        g.lastError = resNotFound;
        return nullptr;
    }
    Handle h = nullptr;
    bool ok = GetModuleResource(module, name, winType, flags, existing, &h, nullptr);
    g.lastError = ok ? OSErr(noErr) : resNotFound;
    return ok ? h : nullptr;
}

std::string ModuleResourceName(const Map& m, ResType type, SInt16 id)
{
    Handle names = GetTbxResource(m.module == g.app ? nullptr : m.module, id, NamesResourceType(type).c_str());
    std::string name = names ? ResourceNameFromPayload(reinterpret_cast<const uint8_t*>(*names),
                                                       size_t(MemHandleSize(names)))
                             : "NoName";
    if (names)
        MemDisposeHandle(&names);
    return name;
}

// Loads the data of an entry of the current map as Get1Resource does.
Handle LoadEntry(Map& m, int t, int r)
{
    MapView v = View(m);
    uint8_t* ref = v.ref(t, r);
    if (RefAttrs(ref) & kAttrRemoved) {
        g.lastError = resNotFound;
        return nullptr;
    }
    Handle existing = reinterpret_cast<Handle>(uintptr_t(RefHandle(ref)));
    Handle h;
    if (m.isModule)
        h = FetchModuleResource(m, v.typeAt(t), RefId(ref), existing);
    else if (!g.resLoad)
        h = existing ? existing : NewEmptyResourceHandle();
    else
        h = LoadFileResource(m, ref, existing);
    if (!h) {
        g.lastError = resNotFound;
        return nullptr;
    }
    uint32_t token = 0;
    HandleAddress(h, token);
    ref = View(m).ref(t, r);
    Put32(ref + kRefHandle, token);
    ref[kRefAttrs] &= uint8_t(~kAttrChanged);
    SetResourceFlag(h, true);
    g.lastError = noErr;
    return h;
}

// A picture whose record names a metafile takes it along; a record that
// names one no longer there cannot be released cleanly.
OSErr ReleasePicture(PicHandle pic)
{
    bool namesMetafile = *pic && MemHandleSize(reinterpret_cast<Handle>(pic)) >= SInt32(sizeof(Picture)) &&
                         ((*pic)->kind == 1 || (*pic)->kind == 2) && (*pic)->metafileToken != 0;
    HENHMETAFILE metafile = namesMetafile ? pict::PictureMetafile(pic) : nullptr;
    bool deletable = metafile && GetEnhMetaFileHeader(metafile, 0, nullptr) != 0;
    KillPicture(pic);  // deletes the metafile it still references
    return namesMetafile && !deletable ? kResBadFile : OSErr(noErr);
}

OSErr ReleaseAt(const Where& w)
{
    uint8_t* ref = RefOf(w);
    if (RefAttrs(ref) & kAttrChanged)
        return noErr;
    Handle h = reinterpret_cast<Handle>(uintptr_t(RefHandle(ref)));
    Put32(ref + kRefHandle, 0);
    ref[kRefAttrs] &= uint8_t(~kAttrNew);
    SetResourceFlag(h, false);
    ResType type = View(g.maps[w.map]).typeAt(w.type);
    TbxReleaseDialogResource(type, h);
    if (type == ::FourCC("MENU")) {
        TbxDisposeMenuResource(h);  // frees the handle with its items and Win32 menu
        return noErr;
    }
    if (type == ::FourCC("PICT"))
        return ReleasePicture(reinterpret_cast<PicHandle>(h));
    MemDisposeHandle(&h);
    return noErr;
}

void RemoveMap(size_t index)
{
    Map m = g.maps[index];
    g.maps.erase(g.maps.begin() + long(index));
    if (g.current == index)
        g.current = 0;
    else if (g.current > index)
        --g.current;
    MemDisposeHandle(&m.h);
    Relink();
}

void InsertMap(const Map& m)
{
    g.maps.insert(g.maps.begin(), m);
    g.current = 0;
    Relink();
}

}  // namespace tbxrm

using namespace tbxrm;

short InitResourceChain(HINSTANCE appInstance)
{
    if (g.started)
        return noErr;
    g = Chain();
    g.started = true;
    g.app = appInstance;
    indexLists.clear();
    Map app;
    app.h = MemNewHandle(kEmptyMapLength);
    if (!app.h) {
        g.started = false;
        return memFullErr;
    }
    app.isModule = true;
    app.module = appInstance;
    StoreMap(app, EmptyMap());
    InsertMap(app);
    PreloadExtraResources();
    g.lastError = noErr;
    return noErr;
}

void DisposeResourceChain()
{
    if (!g.started)
        return;
    while (!g.maps.empty()) {
        MapView v = View(g.maps[0]);
        for (int t = 0; t < v.typeCount(); ++t)
            for (int r = 0; r < v.refCount(t); ++r) {
                Handle h = reinterpret_cast<Handle>(uintptr_t(RefHandle(v.ref(t, r))));
                Where w;
                if (h && v.typeAt(t) != ::FourCC("MENU") && FindHandle(h, w) && w.map == 0 && w.type == t &&
                    w.ref == r) {
                    v.ref(t, r)[kRefAttrs] &= uint8_t(~kAttrChanged);
                    ReleaseAt(w);
                }
            }
        RemoveMap(0);
    }
    indexLists.clear();
    g = Chain();
}

extern "C" {

OSErr TBXAPI ResError()
{
    OSErr e = g.lastError;
    g.lastError = noErr;
    return e;
}

void TBXAPI SetResLoad(Boolean load)
{
    g.resLoad = (load & 0xFF) != 0;
    g.lastError = noErr;
}

SInt16 TBXAPI CurResFile()
{
    EnsureChain();
    return g.maps.empty() ? 0 : g.maps[g.current].refnum;
}

void TBXAPI UseResFile(SInt16 refNum)
{
    EnsureChain();
    for (size_t i = 0; i < g.maps.size(); ++i)
        if (g.maps[i].refnum == refNum && refNum != -1) {
            g.current = i;
            g.lastError = noErr;
            return;
        }
    g.lastError = resFNotFound;
}

SInt16 TBXAPI OpenModuleRes(HMODULE module)
{
    EnsureChain();
    SInt16 ref = g.lastModuleRef;
    for (int tries = 0; tries < 128; ++tries) {
        ref = ref >= 256 ? 129 : SInt16(ref + 1);
        if (MapOfRefnum(ref))
            continue;
        Map m;
        m.h = MemNewHandle(kEmptyMapLength);
        if (!m.h || !StoreMap(m, EmptyMap())) {
            MemDisposeHandle(&m.h);
            g.lastError = memFullErr;
            return -1;
        }
        m.refnum = ref;
        m.isModule = true;
        m.module = module;
        InsertMap(m);
        g.lastModuleRef = ref;
        g.lastError = noErr;
        return ref;
    }
    g.lastError = ioErr;
    return -1;
}

void TBXAPI CloseModuleRes(SInt16 refNum)
{
    EnsureChain();
    if (refNum == 0) {
        g.lastError = kResCloseAppMap;
        return;
    }
    for (size_t i = 0; i < g.maps.size(); ++i) {
        if (g.maps[i].refnum != refNum || !g.maps[i].isModule)
            continue;
        MapView v = View(g.maps[i]);
        OSErr err = noErr;
        for (int t = 0; t < v.typeCount(); ++t)
            for (int r = 0; r < v.refCount(t); ++r)
                if (RefHandle(v.ref(t, r)) && !(RefAttrs(v.ref(t, r)) & kAttrRemoved)) {
                    v.ref(t, r)[kRefAttrs] &= uint8_t(~kAttrChanged);  // module maps are never written
                    if (ReleaseAt({i, t, r}) != noErr)
                        err = kResBadFile;
                }
        RemoveMap(i);
        g.lastError = err;
        return;
    }
    g.lastError = resNotFound;
}

Handle TBXAPI Get1Resource(ResType type, SInt16 id)
{
    EnsureChain();
    if (id == 0)
        id = kDefaultId;
    Map& m = g.maps[g.current];
    MapView v = View(m);
    int t = v.findType(type);
    for (int r = 0; t >= 0 && r < v.refCount(t); ++r) {
        uint8_t* ref = v.ref(t, r);
        if (RefId(ref) != id || (RefAttrs(ref) & kAttrRemoved))
            continue;
        Handle h = reinterpret_cast<Handle>(uintptr_t(RefHandle(ref)));
        if (h && (!g.resLoad || *h)) {
            g.lastError = noErr;
            return h;
        }
        return LoadEntry(m, t, r);
    }
    if (!m.isModule) {
        g.lastError = resNotFound;
        return nullptr;
    }
    Handle h = FetchModuleResource(m, type, id, nullptr);
    if (!h)
        return nullptr;
    if (!AddEntry(m, type, id, ModuleResourceName(m, type, id), 0, h)) {
        MemDisposeHandle(&h);
        g.lastError = resNotFound;
        return nullptr;
    }
    SetResourceFlag(h, true);
    g.lastError = noErr;
    return h;
}

Handle TBXAPI GetResource(ResType type, SInt16 id)
{
    EnsureChain();
    size_t saved = g.current;
    Handle found = nullptr;
    for (size_t i = saved; i < g.maps.size() && !found; ++i) {
        g.current = i;
        found = Get1Resource(type, id);
    }
    g.current = saved;
    g.lastError = found ? OSErr(noErr) : resNotFound;
    return found;
}

SInt16 TBXAPI Count1Types()
{
    EnsureChain();
    g.lastError = noErr;
    return SInt16(View(g.maps[g.current]).typeCount());
}

void TBXAPI Get1IndType(ResType* type, SInt16 index)
{
    EnsureChain();
    MapView v = View(g.maps[g.current]);
    if (type)
        *type = index >= 1 && index <= v.typeCount() ? v.typeAt(index - 1) : 0;
    g.lastError = noErr;
}

SInt16 TBXAPI Count1Resources(ResType type)
{
    EnsureChain();
    MapView v = View(g.maps[g.current]);
    int t = v.findType(type), n = 0;
    for (int r = 0; t >= 0 && r < v.refCount(t); ++r)
        n += !(RefAttrs(v.ref(t, r)) & kAttrRemoved);
    g.lastError = noErr;
    return SInt16(n);
}

Handle TBXAPI Get1IndResource(ResType type, SInt16 index)
{
    EnsureChain();
    Map& m = g.maps[g.current];
    MapView v = View(m);
    int t = v.findType(type), seen = 0;
    if (index < 1)
        index = 1;
    for (int r = 0; t >= 0 && r < v.refCount(t); ++r) {
        if (RefAttrs(v.ref(t, r)) & kAttrRemoved || ++seen < index)
            continue;
        Handle h = reinterpret_cast<Handle>(uintptr_t(RefHandle(v.ref(t, r))));
        if (h && (!g.resLoad || *h)) {
            g.lastError = noErr;
            return h;
        }
        return LoadEntry(m, t, r);
    }
    g.lastError = resNotFound;
    return nullptr;
}

SInt16 TBXAPI CountResources(ResType type)
{
    EnsureChain();
    std::vector<IndexEntry>& list = indexLists[type];
    list.clear();
    for (const Map& m : g.maps) {
        MapView v = View(m);
        int t = v.findType(type);
        for (int r = 0; t >= 0 && r < v.refCount(t); ++r)
            if (!(RefAttrs(v.ref(t, r)) & kAttrRemoved))
                list.push_back({m.h, t, r, m.refnum});
    }
    g.lastError = noErr;
    return SInt16(list.size());
}

Handle TBXAPI GetIndResource(ResType type, SInt16 index)
{
    EnsureChain();
    if (!indexLists.count(type))
        CountResources(type);
    const std::vector<IndexEntry>& list = indexLists[type];
    if (index < 1 || size_t(index) > list.size()) {
        g.lastError = resNotFound;
        return nullptr;
    }
    const IndexEntry& e = list[size_t(index) - 1];
    // The list is as the last count left it: the map may have changed since.
    for (size_t i = 0; i < g.maps.size(); ++i) {
        MapView v = View(g.maps[i]);
        if (g.maps[i].h != e.map || e.type >= v.typeCount() || v.typeAt(e.type) != type ||
            e.ref >= v.refCount(e.type))
            continue;
        size_t saved = g.current;
        g.current = i;
        Handle h = Get1Resource(type, RefId(v.ref(e.type, e.ref)));
        g.current = saved;
        return h;
    }
    g.lastError = resNotFound;
    return nullptr;
}

static SInt16 SmallestFreeId(ResType type, size_t from, size_t to)
{
    std::vector<bool> used(32768, false);
    for (size_t i = from; i < to; ++i) {
        MapView v = View(g.maps[i]);
        int t = v.findType(type);
        for (int r = 0; t >= 0 && r < v.refCount(t); ++r)
            if (RefId(v.ref(t, r)) > 128)
                used[size_t(RefId(v.ref(t, r)))] = true;
    }
    for (int id = 129; id < 32768; ++id)
        if (!used[size_t(id)])
            return SInt16(id);
    return -1;
}

SInt16 TBXAPI UniqueID(ResType type)
{
    EnsureChain();
    g.lastError = noErr;
    return SmallestFreeId(type, 0, g.maps.size());
}

SInt16 TBXAPI Unique1ID(ResType type)
{
    EnsureChain();
    g.lastError = noErr;
    return SmallestFreeId(type, g.current, g.current + 1);
}

void TBXAPI GetResInfo(Handle h, SInt16* id, ResType* type, StringPtr name)
{
    Where w;
    if (!FindHandle(h, w)) {
        g.lastError = resNotFound;
        return;
    }
    MapView v = View(g.maps[w.map]);
    if (id)
        *id = RefId(v.ref(w.type, w.ref));
    if (type)
        *type = v.typeAt(w.type);
    if (name)
        memcpy(name, v.name(w.type, w.ref), size_t(v.name(w.type, w.ref)[0]) + 1);
    g.lastError = noErr;
}

void TBXAPI getresinfo(Handle h, SInt16* id, ResType* type, char* name)
{
    Str255 p;
    GetResInfo(h, id, type, name ? p : nullptr);
    if (name && g.lastError == noErr) {
        memcpy(name, p + 1, p[0]);
        name[p[0]] = 0;
    }
}

SInt16 TBXAPI GetResAttrs(Handle h)
{
    Where w;
    if (!FindHandle(h, w)) {
        g.lastError = resNotFound;
        return 0;
    }
    g.lastError = noErr;
    return RefAttrs(RefOf(w));
}

void TBXAPI SetResAttrs(Handle h, SInt16 attrs)
{
    Where w;
    if (!FindHandle(h, w)) {
        g.lastError = resNotFound;
        return;
    }
    RefOf(w)[kRefAttrs] |= uint8_t(attrs);
    g.lastError = noErr;
}

void TBXAPI ChangedResource(Handle h) { SetResAttrs(h, resChanged); }

void TBXAPI AddResource(Handle h, ResType type, SInt16 id, ConstStr255Param name)
{
    EnsureChain();
    Where w;
    if (!h || FindHandle(h, w)) {
        g.lastError = addResFailed;
        return;
    }
    Map& m = g.maps[g.current];
    if (MemHandleSize(m.h) != SInt32(Get32(reinterpret_cast<uint8_t*>(*m.h) + kMapMapLength))) {
        g.lastError = kResBadFile;
        return;
    }
    if (id == 0)
        id = kDefaultId;
    std::string n = name ? std::string(reinterpret_cast<const char*>(name + 1), name[0]) : std::string();
    if (!AddEntry(m, type, id, n, kAttrNew | kAttrChanged, h)) {
        g.lastError = addResFailed;
        return;
    }
    SetResourceFlag(h, true);
    g.lastError = noErr;
}

void TBXAPI addresource(Handle h, ResType type, SInt16 id, const char* name)
{
    Str255 p = {};
    if (name) {
        size_t n = strnlen(name, 255);
        p[0] = uint8_t(n);
        memcpy(p + 1, name, n);
    }
    AddResource(h, type, id, p);
}

void TBXAPI RemoveResource(Handle h)
{
    Where w;
    if (!FindHandle(h, w)) {
        g.lastError = rmvResFailed;
        return;
    }
    uint8_t* ref = RefOf(w);
    SetResourceFlag(h, false);
    Put32(ref + kRefHandle, 0);
    ref[kRefAttrs] = uint8_t((ref[kRefAttrs] & 0xFC) | kAttrRemoved);
    g.lastError = noErr;
}

void TBXAPI DetachResource(Handle h)
{
    Where w;
    if (!FindHandle(h, w)) {
        g.lastError = resNotFound;
        return;
    }
    g.lastError = noErr;
    uint8_t* ref = RefOf(w);
    if (RefAttrs(ref) & kAttrChanged)
        return;
    Put32(ref + kRefHandle, 0);
    ref[kRefAttrs] &= uint8_t(~kAttrNew);
    SetResourceFlag(h, false);
}

void TBXAPI ReleaseResource(Handle h)
{
    Where w;
    if (!FindHandle(h, w)) {
        g.lastError = resNotFound;
        return;
    }
    g.lastError = ReleaseAt(w);
}

static OSErr WriteResourceOf(Handle h)
{
    Where w;
    if (!FindHandle(h, w))
        return noErr;
    Map& m = g.maps[w.map];
    if (m.isModule)
        return kResModuleWrite;
    if (!(RefAttrs(RefOf(w)) & kAttrChanged))
        return noErr;
    return RewriteResourceFile(m, Rewrite::Write, h);
}

void TBXAPI WriteResource(Handle h)
{
    if (!h || !*h) {
        g.lastError = resNotFound;
        return;
    }
    // The data must stay while it goes to the file: no purging meanwhile.
    int32_t state = MemHandleOp(h, 0);
    MemHandleOp(h, bm::kChangeClearPurgeable);
    g.lastError = WriteResourceOf(h);
    MemHandleOp(h, bm::kChangeSetState, state);
}

void TBXAPI UpdateResFile(SInt16 refNum)
{
    EnsureChain();
    if (refNum == 0) {
        g.lastError = kResAppMapUpdate;
        return;
    }
    Map* m = refNum == -1 ? nullptr : MapOfRefnum(refNum);
    if (!m || m->isModule) {
        g.lastError = resFNotFound;
        return;
    }
    g.lastError = RewriteResourceFile(*m, Rewrite::Update, nullptr);
}

void TBXAPI CloseResFile(SInt16 refNum)
{
    EnsureChain();
    if (refNum == 0) {
        g.lastError = kResCloseAppMap;
        return;
    }
    Map* m = MapOfRefnum(refNum);
    if (!m || m->isModule) {
        g.lastError = resNotFound;
        return;
    }
    OSErr err = RewriteResourceFile(*m, Rewrite::Update, nullptr);
    size_t index = size_t(m - g.maps.data());
    MapView v = View(*m);
    for (int t = 0; t < v.typeCount(); ++t)
        for (int r = 0; r < v.refCount(t); ++r)
            if (RefHandle(v.ref(t, r))) {
                v.ref(t, r)[kRefAttrs] &= uint8_t(~kAttrChanged);
                if (ReleaseAt({index, t, r}) != noErr && err == noErr)
                    err = kResBadFile;
            }
    if (FSClose(refNum) != noErr)
        err = kResBadFile;
    RemoveMap(index);
    g.lastError = err == noErr ? OSErr(noErr) : kResBadFile;
}

}  // extern "C"
