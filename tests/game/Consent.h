// A player who accepted the privacy policy at an earlier start, for programs started on a fresh
// user folder that play past the first question.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace miravel::test {

inline void give_consent(const std::string& user_dir) {
    std::filesystem::create_directories(user_dir);
    std::ofstream(user_dir + "/privacy_consent.cfg") << "[privacy]\naccepted=true\n";
}

}  // namespace miravel::test
