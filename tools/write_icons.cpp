// Writes the program's icon as PNGs into a hicolor icon theme folder, one per size:
//   write_icons OUTDIR NAME SIZE...  ->  OUTDIR/SIZExSIZE/apps/NAME.png
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "content/AppIcon.h"

// Takes each size from the third argument on and has cb::AppIcon::writePng fill its own folder, so
// 48 goes to 48x48/apps. Bad usage or a size outside 8 to 1024 returns 2 and a failed write
// returns 1; icons written earlier stay.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: write_icons OUTDIR NAME SIZE...\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::string name = argv[2];
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::cerr << "write_icons: size out of range: " << argv[i] << "\n";
            return 2;
        }
        const std::string s = std::to_string(size);
        const auto dir = out / (s + "x" + s) / "apps";
        // With an error code this call doesn't throw; a missing folder shows up as a failed write.
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (!cb::AppIcon::writePng((dir / (name + ".png")).string(), size)) {
            std::cerr << "write_icons: cannot write " << (dir / (name + ".png")).string() << "\n";
            return 1;
        }
    }
    return 0;
}
