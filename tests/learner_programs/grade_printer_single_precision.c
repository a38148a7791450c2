/* grade_printer that keeps the score in single precision: 89.999999 is
   90 as a float, and gets an A. */
#include <stdio.h>

static void print_grade(float score)
{
    if (score >= 90.0f) {
        printf("A\n");
    } else if (score >= 80.0f) {
        printf("B\n");
    } else if (score >= 70.0f) {
        printf("C\n");
    } else if (score >= 60.0f) {
        printf("D\n");
    } else {
        printf("F\n");
    }
}

int main(void)
{
    float score = 0.0f;
    printf("@PROMPT_1@");
    fflush(stdout);
    if (scanf("%f", &score) != 1) {
        fprintf(stderr, "grade_printer: expected a real number for the score\n");
        return 1;
    }
    printf("The grade is ");
    print_grade(score);
    return 0;
}
