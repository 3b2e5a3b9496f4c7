/*
 * Writes the usage and version texts. printUsage takes its stream from the caller, whereas
 * printVersion writes to standard output. Neither looks at the result of its write, so a caller
 * that must know whether the text arrived has to flush and test the stream afterwards.
 */
#include "app/Usage.h"

void printUsage(std::FILE* out)
{
    // The pieces form one string, written as it is and not as a format. It repeats the option
    // names of LONG_OPTIONS and the values in ExitStatus.h, so a change there needs one here.
    std::fputs("usage: kestrane                          open the conversion window\n"
               "       kestrane ROOM.ase                 convert into ROOM.t3d in the same folder\n"
               "       kestrane IN.ase OUT.t3d [/FLAGS]  convert into OUT.t3d; FLAGS, a decimal number,\n"
               "                                         replaces the polygon flags derived from IN.ase\n"
               "       kestrane [--quiet] /UNINSTALL     remove the stored options; --quiet, for an\n"
               "                                         uninstaller, leaves out the message\n"
               "       kestrane --lenient IN.ase ...     convert a file of another exporter too, taking\n"
               "                                         missing lines as 3ds Max writes them (warnings\n"
               "                                         on standard error)\n"
               "       kestrane --map IN.ase ...         write the brush inside a map, for the editor's\n"
               "                                         paste and map import and blender_t3d\n"
               "       kestrane --sync IN.ase ...        report success only once the T3D file and its\n"
               "                                         folder are on the disk\n"
               "       kestrane --help | --version       show this text or the version\n"
               "Options beginning with -- go before every other parameter.\n"
               "Every texture is taken as 256 x 256 pixels. Exit status: 0 converted,\n"
               "1 the conversion failed, 2 invalid command line.\n",
               out);
}

void printVersion()
{
    // KESTRANE_VERSION has to be a string literal, since it is joined to its neighbours at compile
    // time.
    std::fputs("kestrane " KESTRANE_VERSION "\n", stdout);
}
