// The preference store opened over arbitrary bytes (and, when the input starts with 'W', a
// write-ahead log beside them). Whatever it finds, it must open, and a file it kept saving
// to must open cleanly afterwards with what was written.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/SqlitePreferenceStore.h"

namespace fs = std::filesystem;

namespace {
const fs::path& folder() {
    static const fs::path dir = [] {
        const char* shm = "/dev/shm";
        std::string tmpl = (fs::is_directory(shm) ? fs::path(shm) : fs::temp_directory_path()).string() +
                           "/citybus-fuzz-XXXXXX";
        if (!::mkdtemp(tmpl.data())) abort();
        return fs::path(tmpl);
    }();
    return dir;
}
void write(const fs::path& p, const char* data, std::size_t n) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(data, static_cast<std::streamsize>(n));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const fs::path dir = folder();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
    const fs::path file = dir / "prefs.db";
    const char* data = reinterpret_cast<const char*>(bytes);
    if (size > 1 && data[0] == 'W') {
        const std::size_t half = (size - 1) / 2;
        write(file, data + 1, half);
        write(fs::path(file.string() + "-wal"), data + 1 + half, size - 1 - half);
    } else {
        write(file, data, size);
    }

    bool saving = false;
    {
        cb::SqlitePreferenceStore s(file, [](const std::string&) {});
        (void)s.getInt("TotalCash");
        (void)s.getString("NameAvatar");
        s.setInt("TotalCash", 1234);
        s.setString("NameAvatar", "Fuzz");
        saving = s.savesToFile() && !s.hasUnsavedChanges();
    }
    if (!saving) return 0;
    std::vector<std::string> lines;
    cb::SqlitePreferenceStore again(file, [&](const std::string& l) { lines.push_back(l); });
    if (again.opening() != cb::SqlitePreferenceStore::Opening::Clean || !lines.empty() ||
        again.getInt("TotalCash") != 1234 || again.getString("NameAvatar") != "Fuzz")
        __builtin_trap();
    return 0;
}
