/* sentinel_sum that reads with %i, which takes 010 as eight and 0x1A as
   twenty-six. */
#include <stdio.h>

int main(void)
{
    int sum = 0;
    int value = 0;
    printf("@PROMPT_1@");
    fflush(stdout);
    while (scanf("%i", &value) == 1 && value != 0) {
        sum += value;
        printf("@PROMPT_1@");
        fflush(stdout);
    }
    printf("The sum is %d\n", sum);
    return 0;
}
