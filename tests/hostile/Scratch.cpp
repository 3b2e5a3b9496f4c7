/*
 * Gives tests a temporary folder, byte-exact file access, a scene text to spoil, and child
 * processes in which to run things. The folder made by the constructor is the working directory a
 * test can hand to runProgram, which forks and replaces the child with the program. runInChild
 * forks too but calls a function in the child, so becomeNobody and limitFileSize, which change
 * their process for good, belong inside that function. Both runners wait for their child and
 * reduce its end to one int.
 */
#include "tests/hostile/Scratch.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <csignal>
#include <linux/fs.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Hostile {
namespace {

void clearImmutableFlags(const fs::path& folder)
{
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Checked before the open because opening a FIFO for reading would wait for a writer.
        if (!it->is_regular_file(ec))
            continue;
        // Reading rights are enough for both ioctls, and an immutable file refuses to be opened
        // for writing.
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL) != 0) {
            // The set call replaces all the flags, so the ones just read go back with only this
            // bit taken out.
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }
}

} // namespace

ScratchFolder::ScratchFolder()
{
    std::string pattern = (fs::temp_directory_path() / "kestrane-hostile-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    // mkdtemp has replaced the six X's in place, so pattern now holds the real name.
    m_path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // Must precede remove_all: an immutable file cannot be unlinked, even by root.
    clearImmutableFlags(m_path);
    std::error_code ignored;
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_path, ignored);
}

std::string readBytes(const fs::path& file)
{
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

std::string TriangleScene::text() const
{
    return "*3DSMAX_ASCIIEXPORT\t200\n"
           "*SCENE {\n\t*SCENE_BACKGROUND_STATIC 0.1 0.2 0.3\n}\n"
           "*MATERIAL_LIST {\n"
           "\t*MATERIAL_COUNT " + materialCount + "\n"
           "\t*MATERIAL 0 {\n"
           "\t\t*MATERIAL_NAME \"Wall\"\n"
           "\t\t*MAP_DIFFUSE {\n\t\t\t*MAP_NAME \"Map #1\"\n\t\t\t*BITMAP \"c:\\maps\\brick.bmp\"\n\t\t}\n"
           "\t}\n"
           "}\n" + beforeObject +
           "*GEOMOBJECT {\n"
           "\t*NODE_NAME " + nodeName + "\n"
           "\t*NODE_TM {\n"
           "\t\t*INHERIT_POS 0 0 0\n\t\t*INHERIT_ROT 0 0 0\n\t\t*INHERIT_SCL 0 0 0\n"
           "\t\t*TM_ROW0 1 0 0\n\t\t*TM_ROW1 0 1 0\n\t\t*TM_ROW2 0 0 1\n"
           "\t\t*TM_POS 0 0 0\n\t\t*TM_ROTAXIS 0 0 0\n\t\t*TM_ROTANGLE 0\n"
           "\t\t*TM_SCALE 1 1 1\n\t\t*TM_SCALEAXIS 0 0 0\n\t\t*TM_SCALEAXISANG 0\n"
           "\t}\n"
           "\t*MESH {\n"
           "\t\t*MESH_NUMVERTEX " + numVertex + "\n"
           "\t\t*MESH_NUMFACES " + numFaces + "\n"
           "\t\t*MESH_VERTEX_LIST {\n"
           "\t\t\t*MESH_VERTEX 0 0 0 0\n\t\t\t*MESH_VERTEX 1 64 0 0\n\t\t\t*MESH_VERTEX 2 0 64 0\n"
           "\t\t}\n"
           "\t\t*MESH_FACE_LIST {\n"
           "\t\t\t*MESH_FACE 0: A: 0 B: 1 C: 2 AB: 1 BC: 1 CA: 1 *MESH_SMOOTHING 1 *MESH_MTLID 0\n"
           "\t\t}\n"
           "\t\t*MESH_NUMTVERTEX " + numTVertex + "\n"
           "\t\t*MESH_TVERTLIST {\n"
           "\t\t\t*MESH_TVERT 0 0 0 0\n\t\t\t*MESH_TVERT 1 1 0 0\n\t\t\t*MESH_TVERT 2 0 1 0\n"
           "\t\t}\n"
           "\t\t*MESH_TFACELIST {\n\t\t\t*MESH_TFACE 0 0 1 2\n\t\t}\n"
           "\t}\n"
           "\t*PROP_MOTIONBLUR 0\n\t*PROP_CASTSHADOW 1\n\t*PROP_RECVSHADOW 0\n"
           "\t*MATERIAL_REF 0\n"
           "}\n";
}

int runProgram(const fs::path& folder, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    std::string program = KESTRANE_EXE;
    argv.push_back(program.data());
    // argv holds pointers into these strings, so the vector is complete before the first pointer
    // is taken and stays unchanged until execv.
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::string config = (folder / ".config").string();

    const pid_t child = ::fork();
    if (child == 0) {
        const int devNull = ::open("/dev/null", O_WRONLY);
        // Runs in the child only, so the test keeps its own output, directory and environment. A
        // failed setup or execv ends as status 127, which the caller sees as an ordinary exit
        // status.
        if (devNull < 0 || ::dup2(devNull, 1) < 0 || ::dup2(devNull, 2) < 0 || ::chdir(folder.c_str()) != 0)
            ::_exit(127);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        // No display: a mode that would open a window (uninstall's message
        // box) then prints instead of waiting for a person.
        ::unsetenv("QT_QPA_PLATFORM");
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    // A child killed by a signal has no exit status and gives -1, as does a failed fork or wait.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int runInChild(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    // Only the low eight bits of the result reach the parent: 256 comes back as 0, and -1 as 255.
    // Keep results within 0 to 255.
    if (child == 0)
        ::_exit(body());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool becomeNobody()
{
    constexpr uid_t NOBODY = 65534;
    // The group goes first: once setuid has given up root, setgid to another group would be
    // refused.
    return ::setgid(NOBODY) == 0 && ::setuid(NOBODY) == 0;
}

void limitFileSize(std::size_t bytes)
{
    // By default this signal kills the process at the first write past the limit; ignored, it lets
    // the write return an error.
    std::signal(SIGXFSZ, SIG_IGN);
    // Lowering the hard limit along with the soft one keeps an unprivileged process from raising
    // it again.
    const struct rlimit limit {bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

bool runsAsRoot()
{
    return ::geteuid() == 0;
}

} // namespace Hostile
