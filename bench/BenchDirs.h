// Folders the benchmarks write into: a fresh one under the system's temporary folder, removed
// with everything in it when the benchmark is done.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/io/Files.h"

namespace miravel::bench {

class ScratchDir {
public:
    ScratchDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "miravel-bench-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The game's user folder (saves, settings) in a scratch folder, and its resources from the build.
// Declare it before the tree, so the folder outlives what writes into it.
class UserDir : public ScratchDir {
public:
    UserDir() {
        mv::Files::set_user_dir(path());
        mv::Files::set_res_dir(MIRAVEL_RES_DIR);
    }
};

}  // namespace miravel::bench
