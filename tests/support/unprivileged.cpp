// A test's body in a child process without root's rights.
#include "unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

// Forks a child that drops root's rights if it has them, runs the body and sends its string
// through a pipe to the parent.
std::string asUnprivileged(const std::function<std::string()>& body) {
    int ends[2];
    if (::pipe(ends) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        // Groups and gid go before the uid, since setuid takes away the right to change them.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedUser) != 0 || ::setuid(kUnprivilegedUser) != 0)) {
            const std::string said = "gave up no rights";
            [[maybe_unused]] ssize_t n = ::write(ends[1], said.data(), said.size());
            ::_exit(1);
        }
        const std::string said = body();
        [[maybe_unused]] ssize_t n = ::write(ends[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string said;
    char buffer[512];
    // Reading to end of file before waitpid keeps a child with a full pipe from blocking forever.
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
    ::close(ends[0]);
    ::waitpid(child, nullptr, 0);
    return said;
}
