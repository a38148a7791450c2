/* city_order that reads each name into a buffer of 100 bytes: a longer
   name is cut, and its rest is taken as the next name. */
#include <stdio.h>
#include <string.h>

static void read_city(char* city, int size)
{
    if (fgets(city, size, stdin) == NULL) {
        city[0] = '\0';
    }
    city[strcspn(city, "\n")] = '\0';
}

int main(void)
{
    char first[100];
    char second[100];
    printf("@PROMPT_1@");
    fflush(stdout);
    read_city(first, sizeof first);
    printf("@PROMPT_2@");
    fflush(stdout);
    read_city(second, sizeof second);
    if (strcmp(first, second) < 0) {
        printf("The cities in alphabetical order are %s %s\n", first, second);
    } else {
        printf("The cities in alphabetical order are %s %s\n", second, first);
    }
    return 0;
}
