/*
 * Passes the arguments after the program name to runInstaller.
 */
#include "entry/Entry.h"

int main(int argc, char** argv) {
    return morlune::runInstaller({argv + 1, argv + argc}, argc, argv);
}
