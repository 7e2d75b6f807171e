// How the build-time generators write what they made.
#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

// Writes beside the target and renames, so a failed run leaves no half file.
inline void write_generated_file(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) throw std::runtime_error("writing " + temporary);
    }
    std::filesystem::rename(temporary, path);
}
