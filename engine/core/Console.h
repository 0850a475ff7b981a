// One print facility for console lines; tests capture what was printed.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace mv {

void print_line(const std::string& line);

// While alive, lines are collected here (and still echoed when `echo`).
class ConsoleCapture {
public:
    explicit ConsoleCapture(bool echo = false);
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& fragment) const;
    void clear() { lines_.clear(); }

private:
    friend void print_line(const std::string&);
    std::vector<std::string> lines_;
    bool echo_;
    ConsoleCapture* prev_;
};

}  // namespace mv
