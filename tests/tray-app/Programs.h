#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace morlune::tray_app {

// Starts `program` with exactly these arguments and environment, `input` on its standard input
// and its output thrown away. Returns its process id, or -1 when it could not be started. When
// `inputTaken` is given, it tells whether the program took all of `input` (a program that stops
// reading early gives its writer a broken pipe).
pid_t startProgram(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, const std::string& input = "",
                   bool* inputTaken = nullptr);

// Starts it as above with its standard input left open: `input` is the pipe's end to write to,
// for the caller to close. Its standard output and error go to `output` and `errors` when given.
pid_t startProgramWithInput(const std::vector<std::string>& arguments,
                            const std::vector<std::string>& environment, int& input,
                            int output = -1, int errors = -1);

// Runs it to its end with no input: its exit status (as `exitStatus` gives it) and what it wrote.
struct Finished {
    int status;
    std::string output;
    std::string errors;
};
Finished runProgram(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment);

// Its exit status once it has exited, or -1 when it has not within `seconds` (it is then killed)
// or ended by a signal.
int exitStatus(pid_t pid, int seconds = 20);

// Whether it is still running.
bool running(pid_t pid);

}  // namespace morlune::tray_app
