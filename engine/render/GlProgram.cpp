/*
 * Compiles a vertex and a fragment body into one linked program and sets its uniforms. A shared
 * flag picks the GLSL dialect when the program is constructed, so it must be set before that;
 * existing programs keep theirs. Failures at any stage throw with the driver's log, after the GL
 * objects made so far are deleted.
 */
#include "engine/render/GlProgram.h"

#include "engine/render/GlApi.h"

#include <glm/gtc/type_ptr.hpp>

#include <stdexcept>
#include <vector>

namespace engine {

namespace {
bool gles = false;

GLuint Compile(std::string_view name, GLenum stage, const std::string& source)
{
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed character, so that the log still reads as an ended string when the
    // driver reports a length of 0.
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    glDeleteShader(shader);
    throw std::runtime_error(std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader: " + log.data());
}
} // namespace

void GlProgram::UseGles(bool useGles)
{
    gles = useGles;
}

// GLSL wants the version line before any other code, so bodies must not bring their own. GLES
// fragment shaders have no default precision for floats or shadow samplers, hence the extra lines.
std::string GlProgram::WithVersion(std::string_view body, bool fragment)
{
    std::string source = gles ? "#version 300 es\n" : "#version 330 core\n";
    if (gles)
        source += fragment ? "precision highp float;\nprecision highp sampler2DShadow;\n" : "precision highp float;\n";
    source += body;
    return source;
}

GlProgram::GlProgram(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody)
{
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, WithVersion(vertexBody, false));
    GLuint fragment = 0;
    try {
        fragment = Compile(name, GL_FRAGMENT_SHADER, WithVersion(fragmentBody, true));
    } catch (...) {
        // A constructor that throws gets no destructor call, so the vertex shader must be freed
        // here.
        glDeleteShader(vertex);
        throw;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    glLinkProgram(_program);
    // Attached shaders are only marked for deletion; GL frees them together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE)
        return;
    GLint length = 0;
    glGetProgramiv(_program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetProgramInfoLog(_program, length, nullptr, log.data());
    glDeleteProgram(_program);
    throw std::runtime_error(std::string(name) + " program: " + log.data());
}

GlProgram::~GlProgram()
{
    if (_program)
        glDeleteProgram(_program);
}

void GlProgram::Use() const
{
    glUseProgram(_program);
}

// Caches by the pointer, not the characters: the same name at another address is asked for again.
// A missing uniform is cached as -1, which the glUniform calls silently ignore.
int GlProgram::Location(const char* uniform)
{
    auto found = _locations.find(uniform);
    if (found != _locations.end())
        return found->second;
    const int location = glGetUniformLocation(_program, uniform);
    _locations.emplace(uniform, location);
    return location;
}

// Like the other overloads, this writes to the program in use, so call Use on this one first.
void GlProgram::Set(const char* uniform, int value)
{
    glUniform1i(Location(uniform), value);
}

void GlProgram::Set(const char* uniform, float value)
{
    glUniform1f(Location(uniform), value);
}

void GlProgram::Set(const char* uniform, glm::vec2 value)
{
    glUniform2fv(Location(uniform), 1, glm::value_ptr(value));
}

void GlProgram::Set(const char* uniform, glm::vec3 value)
{
    glUniform3fv(Location(uniform), 1, glm::value_ptr(value));
}

void GlProgram::Set(const char* uniform, glm::vec4 value)
{
    glUniform4fv(Location(uniform), 1, glm::value_ptr(value));
}

void GlProgram::Set(const char* uniform, const glm::mat4& value)
{
    // No transpose: glm stores matrices by column, as GL expects.
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

} // namespace engine
