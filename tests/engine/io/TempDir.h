// A private temporary folder per test, and a fixture that points the user and resource folders
// at temporary ones so nothing touches the real user folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/Files.h"
#include "engine/io/TempDir.h"

namespace mv::test {

using mv::TempDir;

inline void write_raw(const std::string& abs, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(abs).parent_path());
    std::ofstream(abs, std::ios::binary) << content;
}

inline std::string read_raw(const std::string& abs) {
    std::ifstream in(abs, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class IoFolders : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(user.path().empty());
        ASSERT_FALSE(res.path().empty());
        Files::set_user_dir(user.path());
        Files::set_res_dir(res.path());
    }
    void TearDown() override {
        Files::set_user_dir("");
        Files::set_res_dir("");
    }
    TempDir user;
    TempDir res;
};

}  // namespace mv::test
