// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A child process of the tests, with its standard output read through a pipe. The tests end every
// child they start, by its process id.

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace calquino::reliability {

class ChildProcess {
public:
    // With a working folder, the child starts there; with input, its standard input is a pipe
    // that writeLine feeds (otherwise it inherits the test's).
    explicit ChildProcess(const std::vector<std::string>& argv, const std::string& workingFolder = "",
                          bool input = false) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        int in[2] = {-1, -1};
        if (input && ::pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            ::dup2(fds[1], 1);
            if (input) ::dup2(in[0], 0);
            if (!workingFolder.empty() && ::chdir(workingFolder.c_str()) != 0) ::_exit(126);
            std::vector<char*> args;
            for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        out_ = fds[0];
        if (input) {
            ::close(in[0]);
            in_ = in[1];
        }
    }
    ~ChildProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        if (out_ >= 0) ::close(out_);
        if (in_ >= 0) ::close(in_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of output, or "" at its end or when none came within the time.
    std::string readLine(std::chrono::milliseconds within = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + within;
        for (;;) {
            const std::size_t nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !fill(static_cast<int>(left.count()))) return "";
        }
    }
    // Every line still to come, until the child has closed its output.
    std::vector<std::string> remainingLines() {
        while (fill(20000)) {
        }
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t nl; (nl = buffer_.find('\n', start)) != std::string::npos; start = nl + 1)
            lines.push_back(buffer_.substr(start, nl - start));
        buffer_.erase(0, start);
        return lines;
    }
    // Writes a line (LF added) to the child's standard input; false when the child has gone.
    bool writeLine(const std::string& line) {
        const std::string bytes = line + "\n";
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(in_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    // Closes the child's standard input: the end of its input.
    void closeInput() {
        if (in_ >= 0) ::close(in_);
        in_ = -1;
    }
    void kill(int signal) { ::kill(pid_, signal); }
    pid_t pid() const { return pid_; }
    // The exit status as waitpid gives it.
    int wait() {
        if (pid_ <= 0) return status_;
        while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return status_;
    }

private:
    // Reads what is there; false at the end of the output or after timeoutMs without any.
    bool fill(int timeoutMs) {
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return false;
        char chunk[4096];
        const ssize_t n = ::read(out_, chunk, sizeof chunk);
        if (n <= 0) return false;
        buffer_.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int in_ = -1;
    int status_ = 0;
    std::string buffer_;
};

}  // namespace calquino::reliability
