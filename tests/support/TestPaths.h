#pragma once

#include <filesystem>
#include <string>

namespace sagebrush::test {

// The bundled content folder, as the game ships it.
[[nodiscard]] std::filesystem::path contentDir();

// A file beside the tests (fixtures live next to the tests that use them).
[[nodiscard]] std::filesystem::path testFile(const std::string& relative);

// A fresh, empty folder for one test; removed when the object goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const noexcept { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace sagebrush::test
