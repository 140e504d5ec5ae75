// tobble-icon DIR: writes the game's icon into DIR (packaging/icons in the source tree): the scalable SVG and a PNG
// at each installed size.
#include "tools/appicon/AppIcon.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

// Exits with 2 for a wrong argument count, 1 at the first file that fails, and 0 once all are
// written. Files written before a failure stay in place.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tobble-icon OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::vector<tools::IconShape> shapes = tools::GameIconShapes();
    std::error_code error;
    // The error is not examined here: a folder that could not be made shows up when the SVG fails
    // to open.
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path svgFile = folder / tools::ICON_SVG_NAME;
    std::ofstream svg(svgFile, std::ios::binary | std::ios::trunc);
    svg << tools::IconSvg(shapes);
    // A failed open sets the same stream state as a failed write, so one test covers both.
    if (!svg) {
        std::fprintf(stderr, "tobble-icon: cannot write %s\n", svgFile.string().c_str());
        return 1;
    }
    std::printf("%s\n", svgFile.string().c_str());
    for (int size : tools::ICON_SIZES) {
        const std::filesystem::path file = folder / tools::IconPngName(size);
        std::string reason;
        if (!engine::WritePng(file, tools::RenderIcon(shapes, size), &reason)) {
            std::fprintf(stderr, "tobble-icon: %s\n", reason.c_str());
            return 1;
        }
        std::printf("%s\n", file.string().c_str());
    }
    return 0;
}
