/*
 * Copies a folder's files between the in-memory file system and the page's local storage. Restore
 * fills the folder and remembers each stored text in Module.hatcheryStored; Store compares against
 * that cache, writes what differs and removes entries whose files are gone. Restore should run
 * first, since Store knows only the entries in the cache. Outside the browser the calls report 0
 * files and success.
 */
#include "platform/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Files are kept as byte strings (one character per byte) under "hatchery:" + their path.

// clang-format off
EM_JS(int, hatchery_storage_restore, (const char* folderText), {
    var folder = UTF8ToString(folderText);
    var prefix = "hatchery:" + folder + "/";
    try { FS.mkdirTree(folder); } catch (e) {}
    var store;
    try { store = window.localStorage; } catch (e) { store = null; }
    if (!store) {
        console.warn("storage: the browser gives this page no local storage; nothing is kept");
        return 0;
    }
    var cache = Module.hatcheryStored = Module.hatcheryStored || {};
    var count = 0;
    for (var i = 0; i < store.length; ++i) {
        var key = store.key(i);
        if (!key || key.indexOf(prefix) !== 0) continue;
        var name = key.substring(prefix.length);
        // The prefix for "/data" also matches keys of deeper folders such as "/data/old/x"; a
        // slash left in the name gives those away.
        if (!name || name.indexOf("/") >= 0 || name === "." || name === "..") continue;
        var text = store.getItem(key);
        var bytes = new Uint8Array(text.length);
        // Undoes the one-character-per-byte form: character code 233 becomes byte 0xE9.
        for (var j = 0; j < text.length; ++j) bytes[j] = text.charCodeAt(j) & 255;
        FS.writeFile(folder + "/" + name, bytes);
        cache[key] = text;
        ++count;
    }
    return count;
});

// Returns 1 for success, also when the page has no storage at all, and 0 only when a write was
// refused.
EM_JS(int, hatchery_storage_store, (const char* folderText), {
    var folder = UTF8ToString(folderText);
    var prefix = "hatchery:" + folder + "/";
    var store;
    try { store = window.localStorage; } catch (e) { return 1; }
    if (!store) return 1;
    var cache = Module.hatcheryStored = Module.hatcheryStored || {};
    var seen = {};
    var ok = 1;
    var names = FS.readdir(folder);
    for (var i = 0; i < names.length; ++i) {
        var name = names[i];
        if (name === "." || name === ".." || name.indexOf(".tmp-") >= 0 || name.endsWith(".log") ||
            name.endsWith(".jsonl"))
            continue;
        var path = folder + "/" + name;
        if (!FS.isFile(FS.stat(path).mode)) continue;
        var key = prefix + name;
        // Marked before the write, so a refused file keeps its older stored copy instead of being
        // removed below.
        seen[key] = true;
        var bytes = FS.readFile(path);
        var parts = [];
        // Each byte becomes a call argument and engines limit how many a call may take, so the
        // file goes in pieces: 20000 bytes make 8192, 8192 and 3616.
        for (var j = 0; j < bytes.length; j += 8192)
            parts.push(String.fromCharCode.apply(null, bytes.subarray(j, j + 8192)));
        var text = parts.join("");
        if (cache[key] === text) continue;
        try {
            // setItem throws when the quota is full. The cache then keeps its old text, so the
            // next Store tries this file again, and the loop goes on with the others.
            store.setItem(key, text);
            cache[key] = text;
        } catch (e) {
            console.error("storage: cannot keep " + path + " (" + text.length + " bytes): " + e);
            ok = 0;
        }
    }
    for (var k in cache) {
        // The cache may hold entries of other folders too, hence the prefix test.
        if (k.indexOf(prefix) === 0 && !seen[k]) {
            store.removeItem(k);
            delete cache[k];
        }
    }
    return ok;
});
// clang-format on

namespace platform::BrowserStorage {

int Restore(const std::string& folder) {
    return hatchery_storage_restore(folder.c_str());
}

bool Store(const std::string& folder) {
    return hatchery_storage_store(folder.c_str()) != 0;
}

}  // namespace platform::BrowserStorage

#else

namespace platform::BrowserStorage {

int Restore(const std::string&) {
    return 0;
}

bool Store(const std::string&) {
    return true;
}

}  // namespace platform::BrowserStorage

#endif
