/* sentinel_loop: the baseline for sentinel_sum, a plain C loop that writes and
 * flushes the same prompt before each read. */
#include <stdio.h>

int main(void)
{
    int sum = 0;
    for (;;) {
        fputs("Enter an integer (the input ends if it is 0): ", stdout);
        fflush(stdout);
        int value = 0;
        if (scanf("%d", &value) != 1) {
            return 1;
        }
        if (value == 0) {
            break;
        }
        sum += value;
    }
    printf("The sum is %d\n", sum);
    return 0;
}
