/*
 * Hands the command line to RunPocopoco, whose result becomes the exit status.
 */
#include "app/PocopocoApp.h"

int main(int argc, char **argv) { return RunPocopoco(argc, argv); }
