#include "app/Usage.h"

#include <cstdio>

void printUsage()
{
    std::fputs("usage: kestrane                          open the conversion window\n"
               "       kestrane ROOM.ase                 convert into ROOM.t3d in the same folder\n"
               "       kestrane IN.ase OUT.t3d [/FLAGS]  convert into OUT.t3d; FLAGS, a decimal number,\n"
               "                                         replaces the polygon flags derived from IN.ase\n"
               "       kestrane /UNINSTALL               remove the stored options\n"
               "Every texture is taken as 256 x 256 pixels. Exit status: 0 converted,\n"
               "1 the conversion failed, 2 invalid command line.\n",
               stderr);
}
