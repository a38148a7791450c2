/* gcd_of_two with an int counter: after the candidate 2147483647 it
   steps past the largest int. */
#include <stdio.h>

static int greatest_common_divisor(int first, int second)
{
    int result = 1;
    for (int k = 2; k <= first && k <= second; k++) {
        if (first % k == 0 && second % k == 0) {
            result = k;
        }
    }
    return result;
}

int main(void)
{
    int first = 0;
    int second = 0;
    printf("@PROMPT_1@");
    fflush(stdout);
    scanf("%d", &first);
    printf("@PROMPT_2@");
    fflush(stdout);
    scanf("%d", &second);
    printf("The greatest common divisor for %d and %d is %d\n", first, second,
           greatest_common_divisor(first, second));
    return 0;
}
