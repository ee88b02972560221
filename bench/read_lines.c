/* The floor for a small header: a C program that only opens the named file
 * and reads its lines, as fusedec's reader does, and prints nothing. Timed
 * against fusedec on the shipped pin header by compare_runs.sh, which builds
 * it with the system's C compiler. */
#include <stdio.h>

int main(int argc, char** argv)
{
    char line[1024];
    unsigned long lines = 0;
    FILE* file;
    if (argc != 2 || !(file = fopen(argv[1], "r")))
        return 2;
    while (fgets(line, sizeof line, file))
        ++lines;
    fclose(file);
    return lines == 0;
}
