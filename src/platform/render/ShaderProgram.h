#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <epoxy/gl.h>

namespace cb {

/// Which GLSL header a shader body is compiled under. Bodies keep to the subset both accept.
enum class ShaderDialect { Desktop330, Es300 };

/// A linked GL program built from header-less vertex and fragment bodies.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(ShaderProgram&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    ShaderProgram& operator=(ShaderProgram&& other) noexcept;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// The full source for a body under the given dialect, with `defines` (whole #define
    /// lines) after the header.
    static std::string withHeader(std::string_view body, ShaderDialect dialect,
                                  std::string_view defines = {});

    /// Compiles and links; attribute locations are bound by name before linking.
    bool build(std::string_view vertexBody, std::string_view fragmentBody, ShaderDialect dialect,
               const std::vector<std::pair<GLuint, const char*>>& attributes, std::string& error,
               std::string_view defines = {});

    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    void use() const { glUseProgram(id_); }

private:
    GLuint id_ = 0;
};

}  // namespace cb
