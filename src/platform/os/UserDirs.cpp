#include "platform/os/UserDirs.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace cb {

namespace {

// Without "." parts or a trailing slash, so that two spellings of a folder compare equal.
std::filesystem::path tidy(const std::filesystem::path& p) {
    std::filesystem::path n = p.lexically_normal();
    if (!n.has_filename() && n.has_parent_path() && n != n.root_path()) n = n.parent_path();
    return n;
}

std::filesystem::path homeDir() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : "";
}

}  // namespace

std::optional<std::filesystem::path> UserDirs::parse(const std::string& text, const std::string& name,
                                                     const std::filesystem::path& home) {
    // Lines are XDG_NAME_DIR="$HOME/Folder" or XDG_NAME_DIR="/absolute": shell quoting, but
    // only these two forms (as xdg-user-dirs writes them); anything else is skipped.
    const std::string key = "XDG_" + name + "_DIR=";
    std::istringstream in(text);
    std::optional<std::filesystem::path> found;
    for (std::string line; std::getline(in, line);) {
        line.erase(0, line.find_first_not_of(" \t"));
        if (line.rfind(key, 0) != 0) continue;
        std::string v = line.substr(key.size());
        if (v.size() < 2 || v.front() != '"') continue;
        std::string out;
        bool closed = false;
        for (std::size_t i = 1; i < v.size(); ++i) {
            if (v[i] == '\\' && i + 1 < v.size()) {
                out += v[++i];
            } else if (v[i] == '"') {
                closed = true;
                break;
            } else {
                out += v[i];
            }
        }
        if (!closed) continue;
        std::filesystem::path p;
        if (out.rfind("$HOME", 0) == 0 && (out.size() == 5 || out[5] == '/')) {
            if (home.empty()) continue;
            p = home / out.substr(out.size() > 5 ? 6 : 5);
        } else if (!out.empty() && out[0] == '/') {
            p = out;
        } else {
            continue;
        }
        found = tidy(p);  // the last entry wins, as in the shell
    }
    // "$HOME/" alone means the folder is disabled.
    if (found && !home.empty() && *found == tidy(home)) return std::nullopt;
    return found;
}

std::optional<std::filesystem::path> UserDirs::find(const std::string& name) {
    const std::string var = "XDG_" + name + "_DIR";
    if (const char* v = std::getenv(var.c_str()); v && *v == '/') return std::filesystem::path(v);
    std::filesystem::path config;
    if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && *c == '/')
        config = c;
    else if (!homeDir().empty())
        config = homeDir() / ".config";
    else
        return std::nullopt;
    std::ifstream in(config / "user-dirs.dirs");
    if (!in) return std::nullopt;
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    return parse(text, name, homeDir());
}

}  // namespace cb
