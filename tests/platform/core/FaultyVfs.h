/*
 * Wraps the default SQLite file system so that a test can count writes and have chosen ones
 * refused. Constructing the class registers it as the default; from then on each file SQLite opens
 * by default is a File header whose method table forwards to the real file stored behind it. Only
 * the write method steps in: it advances a shared counter and compares it with the window set by
 * failFrom. A store must therefore be opened after the wrapper is built and closed before the
 * wrapper goes away.
 */
#pragma once
// A SQLite file system over the default one whose writes fail on demand, the way a full disk
// (ENOSPC: SQLITE_FULL) or a failing drive (EIO: SQLITE_IOERR_WRITE) makes them fail.
#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace cb::test {

class FaultyVfs {
public:
    /// Becomes the default file system of the process until destroyed.
    FaultyVfs() {
        // Looked up before registering, while the default is still the real file system. The copy
        // below keeps its other entry points, so only opening is replaced.
        state().base = sqlite3_vfs_find(nullptr);
        vfs_ = *state().base;
        vfs_.zName = "citybus-faulty";
        // SQLite allocates this many bytes for each open file: room for our header followed by the
        // real file's own structure.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + state().base->szOsFile;
        vfs_.pNext = nullptr;
        vfs_.xOpen = &open;
        state().writes = 0;
        heal();
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyVfs() { sqlite3_vfs_unregister(&vfs_); }
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    /// Fails `count` writes, starting with the n-th from now (1: the next one), with `code`.
    void failFrom(int n, int code = SQLITE_FULL, int count = INT_MAX) {
        // With 10 writes so far, failFrom(1, code, 2) sets the window to 11 up to but not
        // including 13, so writes 11 and 12 fail. An unlimited count is kept as INT_MAX, since
        // adding to it would overflow.
        state().failAt = state().writes + n;
        state().failUntil = count == INT_MAX ? INT_MAX : state().failAt + count;
        state().code = code;
    }
    /// Space is back: every write goes through again.
    void heal() { state().failAt = state().failUntil = INT_MAX; }
    /// Writes asked for so far, failed ones included.
    int writes() const { return state().writes; }

private:
    struct File {
        sqlite3_file base;
        // The real file begins right behind this header, in the same block that SQLite allocated.
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    struct State {
        sqlite3_vfs* base = nullptr;
        int writes = 0, failAt = INT_MAX, failUntil = INT_MAX, code = SQLITE_FULL;
    };
    // The callbacks are plain functions and reach their data here, so the counter and the window
    // belong to the process, not to an object. Keep only one FaultyVfs alive at a time.
    static State& state() {
        static State s;
        return s;
    }
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real(); }

    static int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        State& s = state();
        const int n = ++s.writes;
        if (n >= s.failAt && n < s.failUntil) {
            // Sets errno to match the result code, for callers that ask for the system's error.
            errno = s.code == SQLITE_FULL ? ENOSPC : EIO;
            return s.code;
        }
        return real(f)->pMethods->xWrite(real(f), data, amount, offset);
    }

    static const sqlite3_io_methods* methods() {
        static const sqlite3_io_methods m = {
            3,
            [](sqlite3_file* f) {
                sqlite3_file* r = real(f);
                const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
                f->pMethods = nullptr;
                return rc;
            },
            [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), p, n, o); },
            &write,
            [](sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); },
            [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
            [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); },
            [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
            [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
            [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
            [](sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); },
            [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
            [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
            [](sqlite3_file* f, int pg, int sz, int extend, void volatile** out) {
                return real(f)->pMethods->xShmMap(real(f), pg, sz, extend, out);
            },
            [](sqlite3_file* f, int offset, int n, int flags) {
                return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
            },
            [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
            [](sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); },
            [](sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
                return real(f)->pMethods->xFetch(real(f), o, n, out);
            },
            [](sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); },
        };
        return &m;
    }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        File* file = reinterpret_cast<File*>(f);
        // Zeroed first, so that a base open that leaves the method pointer alone reads as null
        // below and not as leftover memory.
        std::memset(file->real(), 0, static_cast<std::size_t>(state().base->szOsFile));
        const int rc = state().base->xOpen(state().base, name, file->real(), flags, outFlags);
        // The real file's methods must be version 3 (shared memory, memory maps) to be wrapped.
        f->pMethods = rc == SQLITE_OK && file->real()->pMethods && file->real()->pMethods->iVersion >= 3
                          ? methods()
                          : nullptr;
        // SQLite does not call xClose on a file whose pMethods is null, so the real file has to be
        // closed here or its handle would leak.
        if (rc == SQLITE_OK && !f->pMethods && file->real()->pMethods) {
            file->real()->pMethods->xClose(file->real());
            return SQLITE_CANTOPEN;
        }
        return rc;
    }

    sqlite3_vfs vfs_{};
};

}  // namespace cb::test
