/*
 * Asks for confirmation on the given streams, then opens the preference store on the settings file
 * and wipes it. Nothing is touched before a yes, and the wipe happens only when the store reports
 * that it saves to the file.
 */
#include "app/ResetSettings.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/core/SqlitePreferenceStore.h"

namespace cb {

int resetSettings(const std::filesystem::path& settingsFile, std::istream& in, std::ostream& out) {
    out << "This clears City Bus's settings (controls, sound, graphics, accessibility and the\n"
           "window) kept in " << settingsFile.string() << ".\n"
           "Progress, coins and buses are kept.\n"
           "Clear the settings? [y/N] " << std::flush;
    std::string answer;
    std::getline(in, answer);
    std::transform(answer.begin(), answer.end(), answer.begin(), [](unsigned char c) { return std::tolower(c); });
    // An answer of blanks alone is erased whole here. On the empty string left over, the next
    // search returns npos, and npos + 1 wraps to 0, so that erase is harmless too.
    answer.erase(0, answer.find_first_not_of(" \t"));
    answer.erase(answer.find_last_not_of(" \t\r") + 1);
    if (answer != "y" && answer != "yes") {
        out << "\nNothing changed.\n";
        return 1;
    }
    std::string why;
    {
        std::error_code ec;
        if (settingsFile.has_parent_path()) std::filesystem::create_directories(settingsFile.parent_path(), ec);
        // The callback writes into why, which is declared outside this block so that it outlives
        // the store and can still be printed below. Only the last line reported is kept.
        SqlitePreferenceStore store(settingsFile, [&why](const std::string& line) { why = line; });
        // A running game holds the file: a wipe then would reach only this process's memory.
        if (store.savesToFile()) {
            store.wipe();
            out << "Settings cleared.\n";
            return 0;
        }
    }
    out << "Nothing changed: City Bus may be running, or the settings file cannot be written";
    if (!why.empty()) out << " (" << why << ")";
    out << ". Close City Bus and try again.\n";
    return 1;
}

}  // namespace cb
