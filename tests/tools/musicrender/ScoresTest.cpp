// The music scores under art/music: what abc2midi would not complain about but
// would still play wrongly.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

// Bar lines outside chord symbols, decorations and comments.
int bar_lines(const std::string& line) {
    int bars = 0;
    char closing = 0;
    for (char c : line) {
        if (closing) {
            if (c == closing) closing = 0;
        } else if (c == '%') {
            break;
        } else if (c == '"' || c == '!') {
            closing = c;
        } else if (c == '|') {
            ++bars;
        }
    }
    return bars;
}

TEST(MusicScores, EveryVoiceKeepsInStep) {
    // Voices are written section by section; one bar short in one voice
    // shifts it against all the others for the rest of the piece.
    int scores = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(MIRAVEL_SOURCE_DIR) / "art/music")) {
        if (entry.path().extension() != ".abc") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++scores;
        std::ifstream in(entry.path());
        std::map<std::string, int> bars;
        std::string voice = "1", line;
        bool body = false;
        while (std::getline(in, line)) {
            if (line.rfind("K:", 0) == 0) body = true;
            if (line.rfind("V:", 0) == 0) {
                voice = line.substr(2, line.find_first_of(" \t", 2) - 2);
                bars[voice];
                continue;
            }
            if (!body || line.rfind("%", 0) == 0 || (line.size() > 1 && line[1] == ':' && std::isalpha(static_cast<unsigned char>(line[0]))))
                continue;
            bars[voice] += bar_lines(line);
        }
        ASSERT_FALSE(bars.empty());
        const int first = bars.begin()->second;
        EXPECT_GT(first, 8);
        for (const auto& [v, n] : bars) EXPECT_EQ(n, first) << "voice " << v;
    }
    EXPECT_EQ(scores, 15);
}

}  // namespace
