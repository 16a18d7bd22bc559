// Every shader file of assets/shaders, as the engine hands it to a context (includes expanded, the
// version header in front), checked by the reference GLSL compiler as GLSL 3.30 core and as GLSL
// ES 3.00: a shader that one kind of context would refuse fails here, on any machine, rather than
// as a blank screen on a phone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kiln/render/glsl_source.h"
#include "kiln/render/shader_sources.h"
#include "support/temp_dir.h"

extern char** environ;

namespace kiln {
namespace {

struct Verdict {
    bool accepted = false;
    std::string output;  // the compiler's messages
};

// Compiles `text` as the stage its file name's extension names (.vert, .frag). The compiler
// runs with an argument list, never through a shell.
Verdict validate(const test::TempDir& scratch, const std::string& fileName,
                 const std::string& text) {
    const std::filesystem::path source = scratch / fileName;
    const std::filesystem::path messages = scratch / (fileName + ".log");
    std::ofstream(source, std::ios::binary) << text;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::string program = ORBEL_GLSLANG_VALIDATOR;
    std::string path = source.string();
    char* argv[] = {program.data(), path.data(), nullptr};
    pid_t pid = 0;
    Verdict verdict;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
        verdict.output = "cannot run " + program;
    } else {
        int status = 0;
        waitpid(pid, &status, 0);
        verdict.accepted = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::ostringstream log;
        log << std::ifstream(messages).rdbuf();
        verdict.output = log.str();
    }
    posix_spawn_file_actions_destroy(&actions);
    return verdict;
}

class ShaderCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string(ORBEL_GLSLANG_VALIDATOR).empty()) {
            GTEST_FAIL() << "glslangValidator was not found when the build was configured "
                            "(tools/install-deps.sh installs it)";
        }
    }
    test::TempDir scratch;
};

// The stage files of the game's shaders; lighting.glsl and the like are only included.
std::vector<std::string> stageFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(ORBEL_ASSETS_DIR "/shaders")) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".vert" || extension == ".frag") {
            files.push_back(entry.path().filename().string());
        }
    }
    return files;
}

TEST_F(ShaderCheckTest, EveryShaderCompilesAsGlsl330AndAsGlslEs300) {
    const std::vector<std::string> files = stageFiles();
    ASSERT_GE(files.size(), 8u) << "the shaders folder of " << ORBEL_ASSETS_DIR;
    for (const std::string& file : files) {
        ASSERT_FALSE(embeddedShaderSource(file).empty()) << file << " is not built into the engine";
        for (const GlApi api : {GlApi::Core33, GlApi::Es30}) {
            const Verdict verdict =
                validate(scratch, file, glslForContext(api, expandedShaderSource(file)));
            EXPECT_TRUE(verdict.accepted) << file << " as " << glApiName(api) << ":\n"
                                          << verdict.output;
        }
    }
}

// What desktop GL takes and ES does not: each of these must fail the check on the ES side, and
// pass it on the desktop side (so the check, not a typo, is what refuses it).
TEST_F(ShaderCheckTest, DesktopOnlyConstructsFailTheEsCheck) {
    struct Case {
        const char* what;
        const char* file;  // its extension names the stage
        const char* body;
    };
    const Case cases[] = {
        {"a uniform with an initial value", "case.frag",
         "uniform float strength = 0.75;\nout vec4 c;\nvoid main() { c = vec4(strength); }\n"},
        {"a one-dimensional texture", "case.frag",
         "uniform sampler1D ramp;\nout vec4 c;\nvoid main() { c = texture(ramp, 0.5); }\n"},
        {"noperspective interpolation", "case.frag",
         "noperspective in vec4 v;\nout vec4 c;\nvoid main() { c = v; }\n"},
        {"a clip distance", "case.vert",
         "void main() {\n  gl_Position = vec4(0.0);\n  gl_ClipDistance[0] = 1.0;\n}\n"},
    };
    for (const Case& c : cases) {
        const Verdict desktop = validate(scratch, c.file, glslForContext(GlApi::Core33, c.body));
        EXPECT_TRUE(desktop.accepted) << c.what << " as GLSL 3.30:\n" << desktop.output;
        const Verdict es = validate(scratch, c.file, glslForContext(GlApi::Es30, c.body));
        EXPECT_FALSE(es.accepted) << c.what << " passed as GLSL ES 3.00";
    }
}

}  // namespace
}  // namespace kiln
