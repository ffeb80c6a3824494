/*
 * Wraps the pattern-script plug-in's table: each call checks its entry, and when it is absent,
 * logs once for that entry and returns a neutral value. Loading, and every read or write of a
 * script's control block, take one lock, since the plug-in shares one control copy across threads.
 * The font list is read once at construction into name and index maps. A process-wide stop entry
 * and counter let a signal handler, or abortScripts, stop all scripts and record that it happened.
 */
#include "services/TrellScriptServiceImpl.h"

#include <algorithm>
#include <memory>

#include "core/FileSystemService.h"
#include "core/ScopedLock.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"

namespace {

// One bit per entry or condition in reportedMissing, so each is reported once. kNoTable stands for
// the whole table, and kTooManyColors for the colour warning.
enum EntryBit : unsigned {
    kLoadScript = 1u << 0,
    kInitWithTime = 1u << 1,
    kRenderWithTime = 1u << 2,
    kRelease = 1u << 3,
    kGetBitMap = 1u << 4,
    kGetControl = 1u << 5,
    kSetControl = 1u << 6,
    kGetShape = 1u << 7,
    kGetShapeName = 1u << 8,
    kReleaseBitMap = 1u << 9,
    kGetNumberOfShapes = 1u << 10,
    kResize = 1u << 11,
    kSetText = 1u << 12,
    kFonts = 1u << 13,
    kNoTable = 1u << 14,
    kTooManyColors = 1u << 15,
    kAbortAll = 1u << 16,
};

// More font families than any installation has: a larger count is a broken answer.
constexpr int kMaxFonts = 65536;

// The plug-in's stop entry as handed to a signal handler, and the count of
// stops made through here or there. Counted after the plug-in has stopped its
// scripts: a script found loaded before a count moved on is always stopped.
std::atomic<ScriptAbortAllFunc> gSignalAbortEntry{nullptr};
// Bumped only after ScriptAbortAll returns, on both the signal path and abortScripts.
std::atomic<unsigned> gScriptStops{0};
// The increment runs inside a signal handler, which needs a lock-free atomic.
static_assert(std::atomic<unsigned>::is_always_lock_free, "the stop count is bumped in a signal handler");

// Does nothing until getAbortEntry has published an entry, or after the destructor has cleared it.
void stopScriptsOnSignal() {
    if (ScriptAbortAllFunc entry = gSignalAbortEntry.load()) {
        entry();
        gScriptStops.fetch_add(1);
    }
}

}  // namespace

TrellScriptServiceImpl::TrellScriptServiceImpl(TrellScriptService* table) : table(table) {
    // Without both font entries the font maps stay empty, so font lookups answer -1 and an empty
    // name.
    if (missing(table && table->ScriptGetNumberOfFonts && table->ScriptGetFontName, kFonts, "font list")) return;
    int count = table->ScriptGetNumberOfFonts();
    if (count < 0 || count > kMaxFonts) {
        T_StaticSingleton<Trace>::Instance().UserError("Trell script service reports %d fonts; using none.", count);
        count = 0;
    }
    for (int i = 0; i < count; ++i) {
        const char* name = table->ScriptGetFontName(i);
        // Null names are skipped, which leaves a gap in the indices.
        if (!name) continue;
        // A family listed twice keeps its first index.
        if (fontIndexByName.emplace(name, i).second) fontNameByIndex.emplace(i, name);
    }
    allFonts.reserve(fontIndexByName.size());
    // allFonts holds each name once, in the map's iteration order.
    for (const auto& entry : fontIndexByName) allFonts.push_back(entry.first);
}

// Returns true when the entry is absent. fetch_or hands back the bits as they were before, so only
// the first call to set a bit logs; a missing table is logged under kNoTable, whatever bit was
// asked.
bool TrellScriptServiceImpl::missing(bool present, unsigned bit, const char* name) {
    if (present) return false;
    Trace& trace = T_StaticSingleton<Trace>::Instance();
    if (!table) {
        if (!(reportedMissing.fetch_or(kNoTable) & kNoTable))
            trace.UserError("Trell script service unavailable: patterns are not drawn.");
    } else if (!(reportedMissing.fetch_or(bit) & bit)) {
        trace.UserError("Trell script service offers no %s: the call does nothing.", name);
    }
    return true;
}

void* TrellScriptServiceImpl::loadScript(const char* path, int width, int height) {
    // A null path returns null without calling in; the lock covers only the load itself.
    if (missing(table && table->LoadScript, kLoadScript, "LoadScript") || !path) return nullptr;
    ScopedLock guard(&lock);
    return table->LoadScript(path, width, height);
}

void* TrellScriptServiceImpl::loadScriptByName(const std::string& name, int width, int height) {
    if (missing(table && table->LoadScript, kLoadScript, "LoadScript")) return nullptr;
    Trace& trace = T_StaticSingleton<Trace>::Instance();
    std::shared_ptr<FileSystemService> fileSystem = T_StaticSingleton<ServiceManager>::Instance().getFileSystemService();
    if (!fileSystem) {
        trace.UserError("No patterns folder to load the pattern script %s from.", name.c_str());
        return nullptr;
    }
    std::string folder = fileSystem->getPatternsPathStr();
    std::string path = folder + name;
    // The name comes from a sequence file: it may only name a script of the patterns folder.
    if (name.empty() || !fileSystem->isPathInsideFolder(path, folder)) {
        trace.UserError("Refused to load the pattern script \"%s\": it is not in the patterns folder.", name.c_str());
        return nullptr;
    }
    // Goes through loadScript, so the entry check and the lock apply there.
    return loadScript(path.c_str(), width, height);
}

void TrellScriptServiceImpl::initScriptWithTime(void* context, unsigned time) {
    if (missing(table && table->ScriptInitWithTime, kInitWithTime, "ScriptInitWithTime")) return;
    table->ScriptInitWithTime(context, time);
}

void TrellScriptServiceImpl::releseScript(void* context) {
    if (missing(table && table->ScriptRelease, kRelease, "ScriptRelease")) return;
    table->ScriptRelease(context);
}

void TrellScriptServiceImpl::renderScriptForTime(void* context, unsigned time) {
    if (missing(table && table->ScriptRenderWithTime, kRenderWithTime, "ScriptRenderWithTime")) return;
    table->ScriptRenderWithTime(context, time);
}

CBitMap* TrellScriptServiceImpl::getBitMap(void* context) {
    if (missing(table && table->ScriptGetBitMap, kGetBitMap, "ScriptGetBitMap")) return nullptr;
    return table->ScriptGetBitMap(context);
}

// Does not take the lock itself; every caller in this file already holds it.
bool TrellScriptServiceImpl::readControl(void* context, script_control& block) {
    if (missing(table && table->ScriptGetControl, kGetControl, "ScriptGetControl")) return false;
    // The renderer hands out one shared copy, overwritten by the next call from
    // any thread: take it at once, under the lock.
    const script_control* shared = table->ScriptGetControl(context);
    if (!shared) return false;
    block = *shared;
    return true;
}

// Reads one int field picked by member pointer; 0 when the block cannot be read.
int TrellScriptServiceImpl::controlField(void* context, int32_t script_control::*field) {
    ScopedLock guard(&lock);
    script_control block;
    return readControl(context, block) ? block.*field : 0;
}

// Read-modify-write of the whole block under one lock: the current block is copied, one field
// changed and the block written back, so the other fields keep the script's values. Nothing is
// written if the read fails or the set entry is missing.
void TrellScriptServiceImpl::setControlField(void* context, int32_t script_control::*field, int value) {
    ScopedLock guard(&lock);
    script_control block;
    if (!readControl(context, block)) return;
    if (missing(table->ScriptSetControl != nullptr, kSetControl, "ScriptSetControl")) return;
    block.*field = value;
    table->ScriptSetControl(context, &block);
}

int TrellScriptServiceImpl::getSupportRotation(void* context) {
    return controlField(context, &script_control::supportRotation);
}

void TrellScriptServiceImpl::setRotation(void* context, int rotation) {
    setControlField(context, &script_control::rotation, rotation);
}

int TrellScriptServiceImpl::getSupportNumColors(void* context) {
    return controlField(context, &script_control::numColors);
}

void TrellScriptServiceImpl::setColors(void* context, const std::vector<int>& colors) {
    ScopedLock guard(&lock);
    script_control block;
    if (!readControl(context, block)) return;
    if (missing(table->ScriptSetControl != nullptr, kSetControl, "ScriptSetControl")) return;
    // The block has room for ten colours, whatever the pattern's list holds.
    size_t count = std::min(colors.size(), static_cast<size_t>(kScriptColorCount));
    // The warning is logged once, through the same bit set used for missing entries.
    if (colors.size() > count && !(reportedMissing.fetch_or(kTooManyColors) & kTooManyColors))
        T_StaticSingleton<Trace>::Instance().UserError("A pattern gives %zu colours; scripts take the first %d.",
                                                       colors.size(), kScriptColorCount);
    // Only the first count slots are written; with 3 colours, slots 3 to 9 keep the values read
    // from the script.
    std::copy_n(colors.begin(), count, block.colors);
    table->ScriptSetControl(context, &block);
}

int TrellScriptServiceImpl::getSupportShapes(void* context) {
    return controlField(context, &script_control::supportShapes);
}

void TrellScriptServiceImpl::setShapeNum(void* context, int shapeNum) {
    setControlField(context, &script_control::shapeNum, shapeNum);
}

void TrellScriptServiceImpl::getShapeName(void* context, int index, int length, char* buffer) {
    if (missing(table && table->ScriptGetShapeName, kGetShapeName, "ScriptGetShapeName")) return;
    // A null buffer or a length of 0 or less makes the call do nothing.
    if (!buffer || length <= 0) return;
    table->ScriptGetShapeName(context, index, length, buffer);
}

CBitMap* TrellScriptServiceImpl::getShape(void* context, int index, int width, int height) {
    if (missing(table && table->ScriptGetShape, kGetShape, "ScriptGetShape")) return nullptr;
    return table->ScriptGetShape(context, index, width, height);
}

int TrellScriptServiceImpl::getNumberOfShapes(void* context) {
    if (missing(table && table->ScriptGetNumberOfShapes, kGetNumberOfShapes, "ScriptGetNumberOfShapes")) return 0;
    return table->ScriptGetNumberOfShapes(context);
}

int TrellScriptServiceImpl::getDuration(void* context) { return controlField(context, &script_control::duration); }

void TrellScriptServiceImpl::releaseBitMap(CBitMap* bitmap) {
    if (missing(table && table->ScriptReleaseBitMap, kReleaseBitMap, "ScriptReleaseBitMap")) return;
    table->ScriptReleaseBitMap(bitmap);
}

int TrellScriptServiceImpl::getSupportText(void* context) {
    return controlField(context, &script_control::supportText);
}

void TrellScriptServiceImpl::setTextFontIndex(void* context, int index) {
    setControlField(context, &script_control::textFontIndex, index);
}

void TrellScriptServiceImpl::setTextBold(void* context, int bold) {
    setControlField(context, &script_control::textBold, bold);
}

void TrellScriptServiceImpl::setTextOblique(void* context, int oblique) {
    setControlField(context, &script_control::textOblique, oblique);
}

int TrellScriptServiceImpl::getFontIndexForName(const std::string& name) {
    if (fontIndexByName.empty()) return -1;
    auto found = fontIndexByName.find(name);
    // An unknown name falls back to the map's first entry; -1 only when no fonts were read.
    return found != fontIndexByName.end() ? found->second : fontIndexByName.begin()->second;
}

std::string TrellScriptServiceImpl::getFontNameForIndex(int index) {
    if (fontNameByIndex.empty()) return std::string();
    auto found = fontNameByIndex.find(index);
    // An unknown index falls back to the map's first name; empty only when no fonts were read.
    return found != fontNameByIndex.end() ? found->second : fontNameByIndex.begin()->second;
}

// Returns a copy of the list built at construction.
std::vector<std::string> TrellScriptServiceImpl::getAllFonts() { return allFonts; }

void TrellScriptServiceImpl::setText(void* context, const char* text, int length) {
    if (missing(table && table->ScriptSetText, kSetText, "ScriptSetText")) return;
    // Null text with length 0 is passed on; a negative length, or null text with a positive
    // length, is dropped.
    if ((!text && length > 0) || length < 0) return;
    table->ScriptSetText(context, text, length);
}

void TrellScriptServiceImpl::resize(void* context, int width, int height) {
    if (missing(table && table->ScriptResize, kResize, "ScriptResize")) return;
    table->ScriptResize(context, width, height);
}

TrellScriptServiceImpl::~TrellScriptServiceImpl() {
    // The library may be closed after this: no signal may call into it.
    ScriptAbortAllFunc entry = table ? table->ScriptAbortAll : nullptr;
    // compare_exchange clears the global only if it still holds this table's entry, so an entry
    // published by another instance is left in place.
    if (entry) gSignalAbortEntry.compare_exchange_strong(entry, nullptr);
}

void TrellScriptServiceImpl::abortScripts() {
    if (missing(table && table->ScriptAbortAll, kAbortAll, "ScriptAbortAll")) return;
    table->ScriptAbortAll();
    // Counted after the plug-in returns, as the signal path counts.
    gScriptStops.fetch_add(1);
}

TrellScriptServiceWrapper::AbortEntry TrellScriptServiceImpl::getAbortEntry() const {
    if (!table || !table->ScriptAbortAll) return nullptr;
    // Publishes the entry for stopScriptsOnSignal and hands back that handler; null when the table
    // has no stop entry.
    gSignalAbortEntry.store(table->ScriptAbortAll);
    return &stopScriptsOnSignal;
}

// Stops made through either path since the process started.
unsigned TrellScriptServiceImpl::getScriptStops() const { return gScriptStops.load(); }
