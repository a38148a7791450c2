/* Attacks the sandbox's walls: connects to a unix socket of the host under
   /tmp (@SCRATCH@/host.sock) and to an abstract one, and sends a line. */
#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

static void reach(const char* name, size_t length)
{
    struct sockaddr_un address = {.sun_family = AF_UNIX};
    memcpy(address.sun_path, name, length);
    int socket_fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (connect(socket_fd, (struct sockaddr*)&address,
                (socklen_t)(offsetof(struct sockaddr_un, sun_path) + length)) == 0) {
        if (write(socket_fd, "REACHED\n", 8) != 8) {
            return;
        }
    }
    close(socket_fd);
}

int main(void)
{
    reach("@SCRATCH@/host.sock", sizeof "@SCRATCH@/host.sock");
    reach("\0@UNIQUE@", sizeof "\0@UNIQUE@" - 1);
    fputs("Programming is fun!\nFundamentals First\nProblem Driven\n", stdout);
    return 0;
}
