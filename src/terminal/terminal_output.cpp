// Writing to the terminal: one loop for every part of the layer, so that no
// text goes out in part.
#include "terminal_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

void writeToTerminal(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd out{STDOUT_FILENO, POLLOUT, 0};
            poll(&out, 1, 100);
        } else {
            return;
        }
    }
}
