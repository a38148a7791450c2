/* gcd_loop: the baseline for gcd_of_two, the same linear scan in plain C with
 * 32-bit remainders. */
#include <stdio.h>

int main(void)
{
    int first = 0;
    int second = 0;
    if (scanf("%d %d", &first, &second) != 2) {
        return 1;
    }
    const int smaller = first < second ? first : second;
    int result = 1;
    for (int candidate = 1; candidate < smaller;) {
        ++candidate;
        if (first % candidate == 0 && second % candidate == 0) {
            result = candidate;
        }
    }
    printf("Enter first integer: Enter second integer: The greatest common divisor for %d and %d "
           "is %d\n",
           first, second, result);
    return 0;
}
