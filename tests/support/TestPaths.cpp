/*
 * Resolves content and test files from folders fixed at build time, and gives each TempDir a
 * folder of its own.
 */
#include "support/TestPaths.h"

#include <atomic>
#include <random>
#include <unistd.h>

namespace sagebrush::test {

std::filesystem::path contentDir() {
    return SAGEBRUSH_CONTENT_DIR;
}

std::filesystem::path testFile(const std::string& relative) {
    return std::filesystem::path(SAGEBRUSH_TEST_DIR) / relative;
}

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device device;
    // The process id separates parallel runs, the counter separates folders within one run.
    path_ = std::filesystem::temp_directory_path() / ("sagebrush-test-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(counter++) + "-" + std::to_string(device()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing out of the destructor, which would
    // end the process.
    std::filesystem::remove_all(path_, ignored);
}

} // namespace sagebrush::test
