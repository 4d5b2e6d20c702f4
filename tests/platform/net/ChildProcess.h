/*
 * Forks and execs an external program for a test and sends its stdout and stderr to a log file
 * that can be read back as text. Signalling, waiting and destruction go through one liveness
 * check, which also reaps the child and stores its exit status. After that the pid is no longer
 * signalled or waited on. Two free helpers build a log path unique to the test process and ask the
 * shell whether a program is installed.
 */
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// A program the test starts and always stops, with its output in a log file.
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& args, const std::string& logPath)
        : _log(logPath) {
        _pid = fork();
        if (_pid == 0) {
            int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                // If the log cannot be opened, the child keeps the test's own stdout and stderr.
                dup2(fd, 1);
                dup2(fd, 2);
            }
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(program.c_str()));
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execvp(program.c_str(), argv.data());
            // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers
            // copied from the test process; Wait then reports 127 << 8, which is 32512.
            _exit(127);
        }
    }
    ~ChildProcess() {
        if (Alive()) {
            kill(_pid, SIGKILL);
            Wait(5.0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return _pid; }
    bool Alive() {
        // A failed fork leaves -1 here, and kill(-1, ...) would signal every process the user may
        // reach. A reaped pid can be given to another process, so _exited ends its use too.
        if (_pid <= 0 || _exited) return false;
        int status = 0;
        if (waitpid(_pid, &status, WNOHANG) == _pid) {
            _exited = true;
            _status = status;
            return false;
        }
        return true;
    }
    void Signal(int sig) {
        if (Alive()) kill(_pid, sig);
    }
    // The exit status (as waitpid reports it), or -1 if it is still running after `seconds`.
    int Wait(double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (Alive() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return _exited ? _status : -1;
    }
    std::string Output() const {
        std::ifstream f(_log);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Resident memory in kB, from /proc.
    long RssKb() const {
        std::ifstream f("/proc/" + std::to_string(_pid) + "/status");
        std::string line;
        while (std::getline(f, line))
            if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
        return -1;
    }

private:
    pid_t _pid = -1;
    bool _exited = false;
    int _status = 0;
    std::string _log;
};

inline std::string TestLogPath(const std::string& name) {
    return ::testing::TempDir() + "turf_" + name + "_" + std::to_string(getpid()) + ".log";
}

inline bool ProgramInstalled(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}
