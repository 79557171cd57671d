#pragma once

#include <cerrno>
#include <csignal>
#include <functional>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

/** How a piece of work run in a child process ended. */
struct ChildOutcome
{
    enum class Ending
    {
        returned,
        crashed,
        hung,
        notStarted
    };

    Ending ending = Ending::notStarted;
    bool answer = false;    // what the work returned, when it returned
    int signal = 0;         // what ended it, when it crashed

    bool returnedTrue() const noexcept { return ending == Ending::returned && answer; }

    std::string describe() const
    {
        switch (ending)
        {
            case Ending::returned:   return answer ? "returned true" : "returned false";
            case Ending::crashed:    return "crashed (signal " + std::to_string (signal) + ")";
            case Ending::hung:       return "was still running at the time limit";
            case Ending::notStarted: return "could not be started";
        }

        return {};
    }
};

/** Runs work in a forked copy of this test program, so that a crash or a hang in it fails one
    case instead of ending the program or stalling the suite. A child still running after the
    time limit, which only a hang reaches, is killed. */
inline ChildOutcome runInChildProcess (const std::function<bool()>& work, int timeLimitMilliseconds = 30000)
{
    int pipeEnds[2];

    if (pipe (pipeEnds) != 0)
        return {};

    const auto child = fork();

    if (child < 0)
    {
        close (pipeEnds[0]);
        close (pipeEnds[1]);
        return {};
    }

    if (child == 0)
    {
        close (pipeEnds[0]);
        const char answer = work() ? 1 : 0;
        [[maybe_unused]] const auto written = write (pipeEnds[1], &answer, 1);
        _exit (0);
    }

    close (pipeEnds[1]);
    ChildOutcome outcome;

    // The child's answer arrives, or its end of the pipe closes when it dies without one.
    pollfd readable { pipeEnds[0], POLLIN, 0 };
    int ready;

    do
        ready = poll (&readable, 1, timeLimitMilliseconds);
    while (ready < 0 && errno == EINTR);

    char answer = 0;

    if (ready == 0)
    {
        kill (child, SIGKILL);
        outcome.ending = ChildOutcome::Ending::hung;
    }
    else if (read (pipeEnds[0], &answer, 1) == 1)
    {
        outcome.ending = ChildOutcome::Ending::returned;
        outcome.answer = answer != 0;
    }
    else
    {
        outcome.ending = ChildOutcome::Ending::crashed;
    }

    int status = 0;
    waitpid (child, &status, 0);
    close (pipeEnds[0]);

    if (outcome.ending == ChildOutcome::Ending::crashed && WIFSIGNALED (status))
        outcome.signal = WTERMSIG (status);

    return outcome;
}
