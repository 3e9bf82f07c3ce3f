/*
 * Turns header-less shader bodies into a linked GL program. build puts the dialect's header and
 * the defines before each body, compiles both stages, links them, and only then replaces the
 * program held in id_. When any stage fails, id_ is left alone and the driver's log goes into
 * error. The object owns its program, so destroying it or moving another into it needs the GL
 * context current.
 */
#include "platform/render/ShaderProgram.h"

namespace cb {

namespace {

// Returns 0 and fills error on failure; otherwise the caller owns the shader and must delete it.
GLuint compile(GLenum type, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::string log(std::size_t(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (id_) glDeleteProgram(id_);
}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
    if (this != &other) {
        if (id_) glDeleteProgram(id_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

// The #version line has to come before everything else in the source, so the defines follow the
// header. ES fragment shaders have no default precision for float or sampler2DShadow, hence the
// extra lines there.
std::string ShaderProgram::withHeader(std::string_view body, ShaderDialect dialect,
                                      std::string_view defines) {
    std::string source = dialect == ShaderDialect::Es300
                             ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                               "precision highp sampler2DShadow;\n"
                             : "#version 330 core\n";
    source += defines;
    source += body;
    return source;
}

bool ShaderProgram::build(std::string_view vertexBody, std::string_view fragmentBody,
                          ShaderDialect dialect,
                          const std::vector<std::pair<GLuint, const char*>>& attributes,
                          std::string& error, std::string_view defines) {
    GLuint vs = compile(GL_VERTEX_SHADER, withHeader(vertexBody, dialect, defines), error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, withHeader(fragmentBody, dialect, defines), error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // A bound location takes effect at the next link, so this must come before glLinkProgram.
    for (const auto& [location, name] : attributes) glBindAttribLocation(program, location, name);
    glLinkProgram(program);
    // While attached, the shaders are only marked for deletion; they go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(std::size_t(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        error = "link: " + log;
        glDeleteProgram(program);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = program;
    return true;
}

}  // namespace cb
