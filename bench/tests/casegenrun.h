#pragma once
// Runs the built case-file generator (CASEGEN) with its arguments and gives
// what it wrote to standard output and its exit status.
#include <sys/wait.h>

#include <cstdio>
#include <string>

struct CasegenOutput {
    std::string out;
    int status;
};

inline CasegenOutput casegen(const std::string& args) {
    const std::string command = std::string(CASEGEN) + " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    CasegenOutput run{"", -1};
    if (pipe == nullptr) return run;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
