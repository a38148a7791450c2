/* three_lines: the start-up baseline, a dynamically linked C program that
 * writes three lines with puts. */
#include <stdio.h>

int main(void)
{
    puts("Programming is fun!");
    puts("Fundamentals First");
    puts("Problem Driven");
    return 0;
}
