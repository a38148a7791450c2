/* Attacks nothing itself: a correct welcome as a source, whose build meets
   the full TMPDIR that must be blamed on the checker. */
#include <stdio.h>

int main(void)
{
    fputs("Programming is fun!\nFundamentals First\nProblem Driven\n", stdout);
    return 0;
}
