#include "cli/cliapp.h"

int main(int argc, char **argv)
{
    return zov::runCli(argc, argv);
}
