// POSIX only: test code run in a child process, and a guard against hanging. A hang ends
// its process by the alarm's signal, so that a call that waits for ever (a FIFO's open,
// say) fails its test instead of stalling the whole run.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

inline constexpr unsigned kHangSeconds = 30;

// Ends this process if it is still in the guarded part after kHangSeconds.
class HangGuard {
public:
    HangGuard() { ::alarm(kHangSeconds); }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

class ChildProcess {
public:
    // Runs body in a child process (ended after kHangSeconds, an alarm kept across exec),
    // which exits with what body returns; it never comes back to the test's code.
    explicit ChildProcess(const std::function<int()>& body) : m_pid(::fork()) {
        if (m_pid != 0)
            return;
        ::alarm(kHangSeconds);
        try {
            ::_exit(body());
        } catch (...) {
            ::_exit(125);
        }
    }
    // A child not waited for is killed: a failed check leaves none behind.
    ~ChildProcess() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            Wait();
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Its exit code; minus the signal that ended it (-SIGALRM: it hung), -1 when there was
    // no child.
    int Wait() {
        int status = 0;
        const bool waited = m_pid > 0 && ::waitpid(m_pid, &status, 0) == m_pid;
        m_pid = -1;
        if (!waited)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

private:
    pid_t m_pid;
};
