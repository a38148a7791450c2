/* integer_quotient that names itself, in words of its own, and ends with
   status 2: the exercise leaves the wording, the stream and the status open. */
#include <stdio.h>

int main(void)
{
    const int dividend = 4;
    const int divisor = 0;
    if (divisor == 0) {
        fputs("integer_quotient: cannot divide by zero\n", stderr);
        return 2;
    }
    printf("%d\n", dividend / divisor);
    return 0;
}
